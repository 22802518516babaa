/// @file
/// The host's functions, preferences, warnings and text. This is the host's only process-wide state, and any thread
/// may use it at any time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "korvin/array.hpp"
#include "korvin/export.hpp"

/// Calls a host function. There is one: "orlgetpref" takes a preference's name and answers with its value.
/// @returns 0 on success, and the caller then owns the answer; otherwise every output is null.
KORVIN_API int zexCallZelta_800(int nOut, zxArray* out[], int nIn, zxArray* in[], const char* function);

/// Raises a warning, with a text formatted as by printf.
[[gnu::format(printf, 2, 3)]] KORVIN_API void zexWarnMsgIdAndTxt_800(const char* id, const char* format, ...);

/// Writes a text formatted as by printf, and returns its length.
[[gnu::format(printf, 1, 2)]] KORVIN_API int zexPrintf_800(const char* format, ...);

namespace korvin {

/// Receives what zexPrintf_800() has formatted.
using TextSink = std::function<void(std::string_view text)>;
/// Receives a warning's identifier and its formatted text.
using WarningSink = std::function<void(std::string_view id, std::string_view text)>;

/// Sets a preference. One that was never set reads as false.
KORVIN_API void setPreference(std::string_view name, bool value);

/// Sets a preference to any array, which the host takes over. Null makes queries for that preference fail.
KORVIN_API void setPreferenceArray(std::string_view name, zxArray* value);

/// Redirects text; an empty function restores standard output. Sinks are called one at a time, and may call the host.
KORVIN_API void setTextSink(TextSink sink);

/// Redirects warnings; an empty function restores standard error.
KORVIN_API void setWarningSink(WarningSink sink);

}  // namespace korvin
