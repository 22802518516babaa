/// @file
/// The limit on the size of every array.
#pragma once

#include <cstdint>

#include "korvin/exception.hpp"
#include "nh/core/export.hpp"

namespace NH {

/// Raised for an array of 2³¹ elements or more.
using SizeOverflow = foundation::core::except::Exception<Zelta::legacy_two_part::p64bitsize, std::exception, void>;

/// Returns `count`, or raises SizeOverflow if it is 2³¹ or more.
NH_API std::int32_t checkedIntCount(std::uint64_t count);

}  // namespace NH
