/// @file
/// The checks of arguments that several of the host's entries share, and the one wording of their errors.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "korvin/block.hpp"
#include "korvin/fixpt_format.hpp"

namespace korvin {

[[noreturn]] inline void rejectArgument(const std::string& operation, const char* argument, std::int64_t value,
                                        const char* expected) {
  throw std::invalid_argument(operation + ": " + argument + " is " + std::to_string(value) + "; expected " + expected);
}

inline void checkWordLength(const std::string& operation, const char* argument, int wordLength) {
  if (wordLength < 1 || wordLength > kMaxWordLength) rejectArgument(operation, argument, wordLength, "1 to 64");
}

inline KorvStruct& checkedBlock(const char* operation, KorvStruct* block) {
  if (block == nullptr) throw std::invalid_argument(std::string(operation) + ": block is null");
  return *block;
}

}  // namespace korvin
