/*
 * Backs the arrays lent to a filter with memory whose surroundings are poisoned, so that a stray
 * access is reported where it happens. An array holds one room of a static pool at a time, and
 * fit() opens just the bytes of its present elements. lend(), lendAnother() and replacement()
 * decide which pointer or handle the filter gets and keep reach_ in step with it. verify()
 * compares the storage with expected_, so remember() has to run before the filter is called, and
 * expect() between remember() and verify().
 */
#include "lent_array.hpp"

#include <sanitizer/asan_interface.h>

#include "verdict.hpp"

using QEMFixpt::FixptFactory;
using reference::Fixed;

namespace {

/// Poisoned memory for the largest array. The rooms take turns, so one stays poisoned for long after it was left.
class Rooms {
 public:
  Rooms() { __asan_poison_memory_region(memory_.data(), memory_.size()); }

  // The queue must not be empty: the living arrays, plus the second room that move() holds for a
  // moment, have to fit into kCount.
  std::byte* take() {
    std::byte* room = free_.front();
    free_.pop_front();
    return room;
  }

  void leave(std::byte* room, std::size_t bytes) {
    __asan_poison_memory_region(room, bytes);
    free_.push_back(room);
  }

 private:
  static constexpr std::size_t kCount = 32;
  static constexpr std::size_t kGap = 4096 + 8;  // The odd bytes give the rooms every alignment within a vector.
  static constexpr std::size_t kStride = LentArray::kMostElements * sizeof(std::complex<double>) + kGap;

  std::deque<std::byte*> allRooms() {
    std::deque<std::byte*> all;
    for (std::size_t i = 0; i < kCount; ++i) all.push_back(&memory_[kGap + i * kStride]);
    return all;
  }

  // Must be declared before free_, whose initializer takes addresses inside this buffer.
  std::vector<std::byte> memory_ = std::vector<std::byte>(kGap + kCount * kStride);
  std::deque<std::byte*> free_ = allRooms();
};

Rooms rooms;

}  // namespace

LentArray::LentArray(const char* name, Role role, Element element, Choices& choices)
    : name_(name),
      role_(role),
      element_(std::move(element)),
      choices_(choices),
      random_(choices.between(0, 255)),
      storage_(rooms.take()) {}

LentArray::~LentArray() { rooms.leave(storage_, count_ * element_.bytes); }

void LentArray::fit(const Dims& dims, bool isNeeded) {
  // Closes the old elements while count_ still tells how many there are; afterwards the new count
  // opens its own.
  __asan_poison_memory_region(storage_, count_ * element_.bytes);
  dims_ = elementsOf(dims) <= kMostElements ? dims : Dims{0};
  count_ = countOf(dims_);
  isNeeded_ = isNeeded;
  __asan_unpoison_memory_region(storage_, count_ * element_.bytes);

  const Values kind = role_ == Input && count_ > 0 ? choices_.values() : Values::Ordinary;
  for (std::size_t i = 0; i < count_; ++i) {
    std::byte* to = storage_ + i * element_.bytes;
    if (role_ == Input || i == 0) {
      draw(to, kind);
    } else {
      // Copies of one drawn element let a reference take the first as the value of all that the
      // filter leaves alone.
      std::copy_n(storage_, element_.bytes, to);
    }
  }
}

void LentArray::draw(std::byte* to, Values kind) {
  if (!isFixpt()) return element_.draw(to, random_, kind);
  const korvin::FixptSpec& spec = element_.fixptType->spec();
  const std::size_t partBytes = reference::partBytes(spec);
  for (std::size_t offset = 0; offset < element_.bytes; offset += partBytes) {
    auto bits = static_cast<std::int64_t>(std::uint64_t{random_()} << 32 | random_());
    if (kind == Values::Ties) bits %= 2;
    // The arithmetic shift keeps fractionLength + 3 signed bits. With 12 fraction bits it shifts
    // by 49 and leaves 15 bits, -16384 to 16383, which are values from -4 to just under 4.
    if (kind == Values::Ordinary) bits >>= 64 - std::clamp(spec.fractionLength + 3, 2, 64);
    std::memcpy(to + offset, &bits, partBytes);
  }
  if (role_ == Result) Fixed::load(spec, to).store(to);  // The model has no bits beyond the word.
}

void LentArray::move() {
  const std::size_t bytes = count_ * element_.bytes;
  // Taken before the old room is left, so the two differ and the old address stays poisoned.
  std::byte* room = rooms.take();
  __asan_unpoison_memory_region(room, bytes);
  std::copy_n(storage_, bytes, room);
  rooms.leave(std::exchange(storage_, room), bytes);
}

void LentArray::lend(bool nullKeepsIt) {
  if (!choices_.oneIn(32)) return lendElements();
  trace("  no ", name_);
  argument_ = nullptr;
  // A raw pointer that null leaves in force still reaches the elements, as they have not moved;
  // otherwise the filter has nothing.
  if (isFixpt() || !nullKeepsIt) reach_ = 0;
}

void* LentArray::lendAnother() {
  if (choices_.coin()) return nullptr;
  lendElements();
  return argument_;
}

void LentArray::lendElements() {
  if (!isFixpt()) {
    if (choices_.coin()) move();
    argument_ = storage_;
    reach_ = kMostElements;
  } else if (argument_ == nullptr || choices_.coin()) {
    move();
    handleSize_ = choices_.coin() ? kMostElements : planeCount();
    // One element short of the plane makes isReachable() false: a plane of 12 gets a handle of 11.
    // The guard stops an empty plane from wrapping round to a huge size.
    if (handleSize_ > 0 && choices_.oneIn(32)) --handleSize_;
    const bool hasStorage = !choices_.oneIn(32);
    trace("  a new ", name_, " of ", handleSize_, hasStorage ? "" : ", without storage");
    argument_ = FixptFactory::createFixpt(*element_.fixptType, hasStorage ? storage_ : nullptr, handleSize_);
    reach_ = hasStorage ? handleSize_ : 0;
  }
}

void* LentArray::replacement(bool willBeRefused) {
  if (choices_.coin()) return nullptr;
  // The filter keeps its old pointer after a refusal, so moving here would poison memory that it
  // may still use.
  if (willBeRefused) return storage_;
  trace("  another ", name_);
  move();
  // The new storage serves as many elements as the handle claims, even if the handle was made
  // without storage: reach_ then goes from 0 to handleSize_.
  reach_ = !isFixpt() ? kMostElements : argument_ != nullptr ? handleSize_ : 0;
  return storage_;
}

void* LentArray::spare() const {
  return isFixpt() ? static_cast<void*>(FixptFactory::createFixpt(*element_.fixptType, storage_, count_)) : storage_;
}

bool LentArray::isReachable() const { return reach_ >= planeCount(); }

Array<Fixed> LentArray::readFixed() const {
  const korvin::FixptSpec& spec = element_.fixptType->spec();
  Array<Fixed> array(dims_, Fixed(spec));
  for (std::size_t i = 0; i < count_; ++i) array.values[i] = Fixed::load(spec, expected_.data(), i);
  return array;
}

void LentArray::expect(const Array<Fixed>& array) {
  for (std::size_t i = 0; i < count_; ++i) array.values[i].store(expected_.data(), i);
  // Without elements planeCount() - 1 would wrap round.
  if (count_ == 0) return;
  // One value of each step will do for the log.
  const auto last = array.values[planeCount() - 1].re().convert_to<double>();
  written_ = {std::min(written_.min, last), std::max(written_.max, last)};
}

void LentArray::verify() const {
  for (std::size_t i = 0; i < count_; ++i) {
    const std::byte *actual = storage_ + i * element_.bytes, *expected = &expected_[i * element_.bytes];
    // Fixed-point elements have no same function, so their bytes are compared. An array that
    // expect() did not touch is held to its snapshot, which exposes a write to an input.
    if (isFixpt() ? !std::equal(actual, actual + element_.bytes, expected) : !element_.same(actual, expected)) {
      finding("element ", i, " of ", name_, ' ', dims_, " is wrong");
    }
  }
}

void LentArray::verifyLog(const korvin::SavedRanges& saved) const {
  // written_ is tested first because only the fixed-point expect() widens it, and fixptType has no
  // value for other types.
  if (written_.empty() || argument_ == nullptr || !element_.fixptType->spec().logRange) return;
  const auto entry = saved.find(element_.fixptType->name());
  if (entry == saved.end() || entry->second.min > written_.min || entry->second.max < written_.max) {
    finding("the saved range of ", name_, " lacks ", written_.min, " to ", written_.max);
  }
}
