/*
 * Keeps the fixed-point values alive for as long as an array or the pad value uses them. New
 * values are taken over first, then use() names the current arrays, and freeUnused() drops the
 * rest.
 */
#include "nh/core/frontend/handed_values.hpp"

#include <algorithm>

#include "nh/core/data/range_log.hpp"

namespace NH {

using QEMFixpt::Fixpt;

HandedValues::HandedValues() {
  // Room for the values of two set-ups, so that taking them over cannot fail.
  constexpr std::size_t kMostValues = 5;
  // Four arrays and one pad value make five.
  inUse_.reserve(kMostValues);
  owned_.reserve(2 * kMostValues);
}

void HandedValues::takeOver(Fixpt* value) {
  const auto isIt = [value](const std::unique_ptr<Fixpt>& owned) { return owned.get() == value; };
  // A second unique_ptr to the same value would free it twice, as when one value is both array and
  // pad value.
  if (value != nullptr && std::none_of(owned_.begin(), owned_.end(), isIt)) {
    owned_.push_back(std::unique_ptr<Fixpt>(value));
  }
}

void HandedValues::freeUnused(const Fixpt* padValue) {
  const auto isUnused = [&](const std::unique_ptr<Fixpt>& owned) {
    const auto isIt = [&](const ArrayHandle& array) { return array.value == owned.get(); };
    return owned.get() != padValue && std::none_of(inUse_.begin(), inUse_.end(), isIt);
  };
  owned_.erase(std::remove_if(owned_.begin(), owned_.end(), isUnused), owned_.end());
}

void HandedValues::logRanges(const AllocatorSFun& allocator) const {
  for (const ArrayHandle& array : inUse_) logRange(allocator, array.value, array.logSelf);
}

}  // namespace NH
