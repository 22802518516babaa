/// @file
/// The fixed-point values that a caller has handed to a filter.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "nh/core/memory/allocator_sfun.hpp"

namespace NH {

/// One of the caller's arrays, as far as it is a fixed-point value that the filter must free and log.
struct ArrayHandle {
  /// `isResult` says whether the filter writes the array. Only then is its own range logged.
  template <class T>
  ArrayHandle([[maybe_unused]] T* data, bool isResult) : logSelf(isResult) {
    if constexpr (isFixpt<T>) value = data;
  }

  QEMFixpt::Fixpt* value = nullptr;  ///< Null for every other element type.
  bool logSelf;                      ///< Whether its type's own range is logged, besides those of its products.
};

/// The arrays of one set-up; at most four.
using ArrayHandles = std::initializer_list<ArrayHandle>;

/// Owns each value once, however often and in however many roles it is handed over.
class HandedValues {
 public:
  HandedValues();

  /// Becomes the owner of `value`, unless that is null.
  void takeOver(QEMFixpt::Fixpt* value);

  /// Says which arrays are in use from now on.
  void use(ArrayHandles arrays) { inUse_.assign(arrays); }

  /// Frees every value but `padValue` and the arrays in use.
  void freeUnused(const QEMFixpt::Fixpt* padValue);

  /// Enters the logs of the arrays in use into the allocator's log map.
  void logRanges(const AllocatorSFun& allocator) const;

 private:
  std::vector<ArrayHandle> inUse_;
  std::vector<std::unique_ptr<QEMFixpt::Fixpt>> owned_;
};

}  // namespace NH
