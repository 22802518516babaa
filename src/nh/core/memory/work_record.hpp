/// @file
/// The record through which a filter asks its host for memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace NH {

/// One work vector that the host must create. The host's code is built separately and reads and writes these records
/// in place, so their layout is fixed.
struct WorkRecord {
  void* data = nullptr;                 ///< The vector's address, fetched by every set-up with data pointers.
  std::int32_t count = 0;               ///< Its elements; a complex one counts once.
  std::int32_t hostType = 0;            ///< The host's identifier of the element type.
  std::int32_t vectorIndex = -1;        ///< Written by the host once it has created the vector.
  std::string fixptTypeName;            ///< The registered data type of a fixed-point vector; else empty.
  bool isFixpt = false;                 ///< Whether the elements are fixed-point values.
  std::int32_t callerFlag = 0;          ///< 1 for a plan's bookkeeping, 0 for the padded input.
  bool isComplex = false;               ///< Whether an element has a real and an imaginary part.
  std::array<std::int32_t, 5> reserved{};  ///< The host's own.
};

static_assert(offsetof(WorkRecord, data) == 0 && offsetof(WorkRecord, count) == 8);
static_assert(offsetof(WorkRecord, hostType) == 12 && offsetof(WorkRecord, vectorIndex) == 16);
static_assert(offsetof(WorkRecord, fixptTypeName) == 24 && offsetof(WorkRecord, isFixpt) == 56);
static_assert(offsetof(WorkRecord, callerFlag) == 60 && offsetof(WorkRecord, isComplex) == 64);
static_assert(sizeof(WorkRecord) == 88);

}  // namespace NH
