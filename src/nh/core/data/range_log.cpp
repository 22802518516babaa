#include "nh/core/data/range_log.hpp"

namespace NH {

void logFixptMinMax(const QEMFixpt::Fixpt& value, korvin::FixptLogMap& logMap, bool logSelf) {
  const auto workSpaces = value.workSpaces();
  for (std::size_t i = 0; i < workSpaces.size(); ++i) {
    const bool isTheHosts = i + 1 == workSpaces.size();
    if (workSpaces[i] != nullptr) logFixptMinMax(*workSpaces[i], logMap, !isTheHosts);
  }
  fxpBlockProperties* record = value.type().logRecord();
  if (!logSelf || record == nullptr) return;
  const auto [entry, isNew] = logMap.emplace(value.type().name(), record);
  if (!isNew) fxpLogUpdateMinMax(entry->second, record);
}

void saveFixptLogs(const korvin::FixptLogMap& logMap) {
  for (const auto& [name, record] : logMap) fxpInstrumentLogSaveNamed(record, name.c_str());
}

}  // namespace NH
