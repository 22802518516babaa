/*
 * Feeds stored integers to the type's log record, one part at a time, and orders complex values by
 * norm().
 */
#include "korvin/fixpt_min_max_log.hpp"

namespace QEMFixpt {

// This value's type alone picks the branch; `other` is not asked.
bool FixptMinMaxLog::doIsLessThan(const Fixpt& other) const {
  return type().isComplex() ? norm() < other.norm() : Fixpt::doIsLessThan(other);
}

bool FixptMinMaxLog::doIsGreaterThan(const Fixpt& other) const {
  return type().isComplex() ? norm() > other.norm() : Fixpt::doIsGreaterThan(other);
}

void FixptMinMaxLog::updateLogReal() { fxp_CRUDE_LogUpdateMinMax(record_, doGetUpdatedIntArray(), &format()); }

void FixptMinMaxLog::updateLogImag() { fxp_CRUDE_LogUpdateMinMax(record_, doGetUpdatedImagIntArray(), &format()); }

}  // namespace QEMFixpt
