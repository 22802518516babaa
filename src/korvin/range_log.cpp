/*
 * Tracks the extremes of real-world values in records and merges them by name into the ledger that
 * owns the records.
 */
#include "korvin/range_log.hpp"

#include <algorithm>
#include <cmath>

namespace korvin {
namespace {

// An empty range is +infinity to -infinity, so the first value sets both ends.
void widen(Range& range, Range other) { range = {std::min(range.min, other.min), std::max(range.max, other.max)}; }

}  // namespace

fxpBlockProperties* RangeLedger::recordFor(fxpBlockProperties*& slot) {
  const std::lock_guard lock(mutex_);
  // Appending to a deque leaves its elements in place, so pointers given out earlier stay valid.
  if (slot == nullptr) slot = &records_.emplace_back(fxpBlockProperties{Range{}, this});
  return slot;
}

void RangeLedger::save(const std::string& name, Range range) {
  if (range.empty()) return;
  const std::lock_guard lock(mutex_);
  widen(saved_[name], range);
}

}  // namespace korvin

void fxp_CRUDE_LogUpdateMinMax(fxpBlockProperties* record, fxpScalarOversized stored, const fxpDataTypeProp* format) {
  // A stored 20 with fractionLength 3 is logged as 2.5.
  const double value = std::scalbln(static_cast<double>(stored), -long{format->fractionLength});
  korvin::widen(record->range, {value, value});
}

void fxpLogUpdateMinMax(fxpBlockProperties* entry, const fxpBlockProperties* other) {
  korvin::widen(entry->range, other->range);
}

void fxpInstrumentLogSaveNamed(fxpBlockProperties* record, const char* name) {
  if (record->ledger != nullptr) record->ledger->save(name, record->range);
}
