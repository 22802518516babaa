/*
 * Turns failed preconditions into standard exceptions: a bad argument, a call out of order and an
 * array that is too small each have their own type. The checks return silently when all is well
 * and build message strings only on failure.
 */
#include "nh/core/errors.hpp"

#include <stdexcept>

namespace NH {

void rejectArgument(const char* operation, const std::string& argument, const std::string& value,
                    const std::string& expected) {
  // The parentheses make the first sum a std::string, since two C strings cannot be added.
  throw std::invalid_argument(operation + (": " + argument) + " is " + value + "; expected " + expected);
}

void rejectArgument(const char* operation, const std::string& argument, Index value, const std::string& expected) {
  rejectArgument(operation, argument, std::to_string(value), expected);
}

void rejectCall(const char* operation, const char* call, const char* when) {
  throw std::logic_error(std::string(operation) + ": " + call + " was called " + when);
}

void checkNotNull(const char* operation, const char* argument, const void* pointer) {
  if (pointer == nullptr) rejectArgument(operation, argument, "null", "a pointer to its data");
}

void checkPadType(const char* operation, PadTypeEnum padType) {
  // An enum can hold a number that names no enumerator, such as 7 cast from an integer, so the
  // range itself is tested.
  if (padType < PadTypeEnum::Constant || padType > PadTypeEnum::Circular) {
    rejectArgument(operation, "padType", static_cast<Index>(padType), "1 (constant) to 4 (circular)");
  }
}

void checkOutputMode(const char* operation, OutputModeEnum outputMode) {
  if (outputMode < OutputModeEnum::Valid || outputMode > OutputModeEnum::Full) {
    rejectArgument(operation, "outputMode", static_cast<Index>(outputMode), "0 (valid) to 2 (full)");
  }
}

void checkCapacity(const char* operation, const char* array, Index needed, Index capacity) {
  // An exact fit passes: 12 needed of 12 returns, 13 throws.
  if (needed <= capacity) return;
  throw std::length_error(std::string(operation) + ": " + array + " needs " + std::to_string(needed) +
                          " elements; the extents at construction gave it " + std::to_string(capacity));
}

std::string entryName(const char* vector, Index entry) { return vector + ("[" + std::to_string(entry) + "]"); }

}  // namespace NH
