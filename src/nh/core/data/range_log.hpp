// At the end of a run, the ranges that fixed-point values have taken go to the host under the names of their types.
#pragma once

#include "nh/core/memory/allocator_sfun.hpp"

namespace NH {

/// Enters the logs of the type's product types into the map, and with `logSelf` that of the type itself. Logs are
/// gathered by type, since every value of a type shares its log and its product types.
void logFixptMinMax(const QEMFixpt::QEMDataAttributesHandle& type, korvin::FixptLogMap& logMap, bool logSelf);

/// The same for the value's type.
void logFixptMinMax(const QEMFixpt::Fixpt& value, korvin::FixptLogMap& logMap, bool logSelf);

/// Hands every entry to the host.
void saveFixptLogs(const korvin::FixptLogMap& logMap);

/// logFixptMinMax(), if `value` is a fixed-point value that exists and the host wants the logs.
template <class T>
void logRange(const AllocatorSFun& allocator, [[maybe_unused]] const T* value, [[maybe_unused]] bool logSelf = true) {
  if constexpr (isFixpt<T>) {
    if (value != nullptr && allocator.logMap != nullptr) logFixptMinMax(*value, *allocator.logMap, logSelf);
  }
}

}  // namespace NH
