#include "nh/core/data/range_log.hpp"

namespace NH {

// Goes by the type rather than by a value's own work spaces: the type's products include those of values that are gone,
// such as the handles that a second set-up replaced.
void logFixptMinMax(const QEMFixpt::QEMDataAttributesHandle& type, korvin::FixptLogMap& logMap, bool logSelf) {
  for (const auto& product : type.productTypes()) logFixptMinMax(product, logMap, true);
  if (!logSelf) return;
  fxpBlockProperties* record = type.logRecord();
  const auto [entry, isNew] = logMap.emplace(type.name(), record);
  if (!isNew) fxpLogUpdateMinMax(entry->second, record);
}

void logFixptMinMax(const QEMFixpt::Fixpt& value, korvin::FixptLogMap& logMap, bool logSelf) {
  logFixptMinMax(value.type(), logMap, logSelf);
}

void saveFixptLogs(const korvin::FixptLogMap& logMap) {
  for (const auto& [name, record] : logMap) fxpInstrumentLogSaveNamed(record, name.c_str());
}

}  // namespace NH
