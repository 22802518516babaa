// Every error names the operation, the argument and the value.
#pragma once

#include <string>

#include "nh/core/index.hpp"
#include "nh/core/options.hpp"

namespace NH {

/// Raises std::invalid_argument: "<operation>: <argument> is <value>; expected <expected>".
[[noreturn]] void rejectArgument(const char* operation, const std::string& argument, const std::string& value,
                                 const std::string& expected);
[[noreturn]] void rejectArgument(const char* operation, const std::string& argument, Index value,
                                 const std::string& expected);

/// Raises std::logic_error: "<operation>: <call> was called <when>".
[[noreturn]] void rejectCall(const char* operation, const char* call, const char* when);

void checkNotNull(const char* operation, const char* argument, const void* pointer);
void checkPadType(const char* operation, PadTypeEnum padType);
void checkOutputMode(const char* operation, OutputModeEnum outputMode);

/// Raises std::length_error if an array that cannot grow is too small.
void checkCapacity(const char* operation, const char* array, Index needed, Index capacity);

/// For messages: "kernelDims[2]".
std::string entryName(const char* vector, Index entry);

}  // namespace NH
