/*
 * Narrows an element count to 32 signed bits: 2147483647 passes, 2147483648 raises SizeOverflow
 * instead of turning negative.
 */
#include "nh/core/memory/size_overflow.hpp"

#include <boost/numeric/conversion/cast.hpp>

namespace NH {

std::int32_t checkedIntCount(std::uint64_t count) {
  try {
    return boost::numeric_cast<std::int32_t>(count);
  } catch (const boost::numeric::positive_overflow&) {
    throw SizeOverflow(Zelta::legacy_two_part::p64bitsize());
  }
}

}  // namespace NH
