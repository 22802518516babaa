// An array that a host lends to a filter.
#pragma once

#include <cstring>
#include <korvin/korvin.hpp>
#include <optional>
#include <vector>

#include "choices.hpp"
#include "support/fixpt_reference.hpp"

/// What stands for the library's element type T in the references.
template <class T>
using Model = std::conditional_t<std::is_same_v<T, QEMFixpt::Fixpt>, reference::Fixed, T>;

/// An element type as a value, so that what the filters share is compiled once.
struct Element {
  /// `type` counts only if T is the fixed-point value.
  template <class T>
  static Element of(const QEMFixpt::QEMDataAttributesHandle& type) {
    if constexpr (std::is_same_v<T, QEMFixpt::Fixpt>) {
      return {reference::elementBytes(type.spec()), nullptr, nullptr, type};
    } else {
      return of<T>();
    }
  }

  template <class T>
  static Element of() {
    return {sizeof(T), [](void* to, std::mt19937& random, Values kind) { new (to) T(randomValue<T>(random, kind)); },
            [](const void* a, const void* b) { return sameBits(*static_cast<const T*>(a), *static_cast<const T*>(b)); },
            std::nullopt};
  }

  std::size_t bytes;
  void (*draw)(void* to, std::mt19937& random, Values kind);
  bool (*same)(const void* a, const void* b);
  std::optional<QEMFixpt::QEMDataAttributesHandle> fixptType;
};

/// It changes its size in place, as the extents do. The sanitizer sees any access outside its present elements, and any
/// to where it lay before it was moved.
class LentArray {
 public:
  static constexpr int kMostElements = 1 << 14;
  enum Role { Input, Result };

  LentArray(const char* name, Role role, Element element, Choices& choices);
  LentArray(const LentArray&) = delete;
  LentArray& operator=(const LentArray&) = delete;
  ~LentArray();

  /// Takes new extents and new contents, which in a result are all alike. Extents that overflow leave it empty.
  /// `isNeeded` says whether a step cannot do without its elements.
  void fit(const Dims& dims, bool isNeeded = true);

  /// Decides what the next set-up gets: nothing, what the last one got, or an array somewhere else.
  void lend(bool nullKeepsIt = false);
  /// That decision: the elements, or the fixed-point handle.
  template <class T>
  T* argument() const {
    return static_cast<T*>(argument_);
  }

  /// The pad value of tune(): null, which keeps the present one, or what a set-up could get.
  void* lendAnother();
  /// The argument of a pointer update: null, or the storage, which has moved unless the call `willBeRefused`.
  void* replacement(bool willBeRefused);
  /// A fixed-point handle that the array does not keep track of; for other types the elements.
  void* spare() const;

  bool isFixpt() const { return element_.fixptType.has_value(); }
  bool isNeeded() const { return isNeeded_; }
  /// Whether the filter has been given all of the first plane.
  bool isReachable() const;

  template <class T>
  void assign(const std::vector<T>& values) {
    std::copy(values.begin(), values.end(), reinterpret_cast<T*>(storage_));
  }

  /// Notes the contents before a call. read() gives those, expect() says what is to become of them, verify() checks.
  void remember() { expected_.assign(storage_, storage_ + count_ * element_.bytes); }
  void verify() const;

  template <class T>
  Array<T> read() const {
    if constexpr (std::is_same_v<T, reference::Fixed>) {
      return readFixed();
    } else {
      Array<T> array(dims_);
      std::copy_n(reinterpret_cast<const T*>(expected_.data()), count_, array.data());
      return array;
    }
  }

  template <class T>
  void expect(const Array<T>& array) {
    std::copy_n(array.values.begin(), count_, reinterpret_cast<T*>(expected_.data()));
  }
  void expect(const Array<reference::Fixed>& array);

  /// Checks that the ranges which the filter has saved hold every value that it has written here.
  void verifyLog(const korvin::SavedRanges& saved) const;

 private:
  void move();
  void lendElements();
  void draw(std::byte* to, Values kind);
  Array<reference::Fixed> readFixed() const;
  std::size_t planeCount() const { return count_ == 0 ? 0 : countOf({extentOf(dims_, 0), extentOf(dims_, 1)}); }

  const char* name_;
  Role role_;
  Element element_;
  Choices& choices_;
  std::mt19937 random_;

  Dims dims_{0};
  std::size_t count_ = 0;
  bool isNeeded_ = false;
  std::byte* storage_;
  std::vector<std::byte> expected_;
  korvin::Range written_;

  void* argument_ = nullptr;
  std::size_t reach_ = 0;       // The elements that the filter can get at.
  std::size_t handleSize_ = 0;  // Those that its fixed-point handle claims, with or without storage.
};
