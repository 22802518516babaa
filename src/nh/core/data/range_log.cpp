#include "nh/core/data/range_log.hpp"

namespace NH {
namespace {

// Goes by the type rather than the value's own work spaces: the type's products include those of values that are gone,
// such as the handles that a second set-up replaced.
void logTypeMinMax(const QEMFixpt::QEMDataAttributesHandle& type, korvin::FixptLogMap& logMap, bool logSelf) {
  for (const auto& product : type.productTypes()) logTypeMinMax(product, logMap, true);
  if (!logSelf) return;
  fxpBlockProperties* record = type.logRecord();
  const auto [entry, isNew] = logMap.emplace(type.name(), record);
  if (!isNew) fxpLogUpdateMinMax(entry->second, record);
}

}  // namespace

void logFixptMinMax(const QEMFixpt::Fixpt& value, korvin::FixptLogMap& logMap, bool logSelf) {
  logTypeMinMax(value.type(), logMap, logSelf);
}

void saveFixptLogs(const korvin::FixptLogMap& logMap) {
  for (const auto& [name, record] : logMap) fxpInstrumentLogSaveNamed(record, name.c_str());
}

}  // namespace NH
