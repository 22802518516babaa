/// @file
/// Range logs: the least and the greatest value that a fixed-point type took during a run.
#pragma once

#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <string>

#include "korvin/export.hpp"
#include "korvin/fixpt_format.hpp"

namespace korvin {

class RangeLedger;

/// An interval of real-world values, so that types of different scalings can share one. It starts empty.
struct Range {
  double min = std::numeric_limits<double>::infinity();   ///< The lower end.
  double max = -std::numeric_limits<double>::infinity();  ///< The upper end.

  /// Whether no value was logged.
  [[nodiscard]] bool empty() const { return min > max; }
};

/// Ranges by type name.
using SavedRanges = std::map<std::string, Range>;

}  // namespace korvin

/// The log record of one fixed-point type.
struct fxpBlockProperties {
  korvin::Range range;                    ///< The values so far.
  korvin::RangeLedger* ledger = nullptr;  ///< Owns the record, and is where it is saved.
};

namespace korvin {

/// Log records by type name: what a program hands to a front end to have its ranges saved.
using FixptLogMap = std::map<std::string, fxpBlockProperties*>;

/// Owns a block's log records and saved ranges. The block and its fixed-point types share it: a log map then stays
/// valid after the values are gone, and a value stays valid after the block is gone.
class KORVIN_API RangeLedger {
 public:
  /// Gives `slot` a record of its own unless it has one, and returns it. Threads may race for one slot.
  fxpBlockProperties* recordFor(fxpBlockProperties*& slot);

  /// Widens the range that is saved under `name` to include `range`. An empty range leaves no entry.
  void save(const std::string& name, Range range);

  /// All that save() was given.
  [[nodiscard]] const SavedRanges& saved() const { return saved_; }

 private:
  std::mutex mutex_;
  std::deque<fxpBlockProperties> records_;
  SavedRanges saved_;
};

}  // namespace korvin

/// Widens `record` to include the value that `stored` encodes in `format`.
KORVIN_API void fxp_CRUDE_LogUpdateMinMax(fxpBlockProperties* record, fxpScalarOversized stored,
                                          const fxpDataTypeProp* format);

/// Widens `entry` to include `other`, which may be the same record.
KORVIN_API void fxpLogUpdateMinMax(fxpBlockProperties* entry, const fxpBlockProperties* other);

/// Widens the `savedRanges` entry `name` of the record's block to include `record`, unless that has seen no value.
KORVIN_API void fxpInstrumentLogSaveNamed(fxpBlockProperties* record, const char* name);
