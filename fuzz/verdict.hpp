// Which errors a call must or may raise, and what happens when it does otherwise.
#pragma once

#include <cstdlib>
#include <functional>
#include <iostream>

#include "nh/core/options.hpp"
#include "support/array.hpp"

/// A set of the documented errors.
using Errors = unsigned;
inline constexpr Errors kInvalidArgument = 1, kOutOfOrder = 2, kCannotGrow = 4, kSizeOverflow = 8;

constexpr Errors errorIf(bool cause, Errors error) { return cause ? error : 0; }

template <class Enum>
constexpr Errors rangeErrors(Enum value, Enum first, Enum last) {
  return errorIf(value < first || value > last, kInvalidArgument);
}

/// Counts are doubles here, which hold the product of any extents.
double elementsOf(const Dims& dims);
double outputElements(const Dims& input, const Dims& window, NH::OutputModeEnum mode);
constexpr Errors sizeErrors(double elements) { return errorIf(elements >= 0x1p31, kSizeOverflow); }

struct Verdict {
  Errors due = 0;      ///< If there is any, the call must fail, with one of these or of the allowed ones.
  Errors allowed = 0;  ///< Their cause is there, but the library need not notice it yet.

  bool mayFail() const { return (due | allowed) != 0; }
  Verdict operator|(Verdict other) const { return {due | other.due, allowed | other.allowed}; }
};

/// Makes the call, holds it to the verdict and returns whether it succeeded.
bool attempt(const char* name, Verdict verdict, const std::function<void()>& call);

std::ostream& operator<<(std::ostream& out, const Dims& dims);

/// With NH_FUZZ_TRACE in the environment a run tells what it does.
template <class... Parts>
void trace(const Parts&... parts) {
  static const bool isWanted = std::getenv("NH_FUZZ_TRACE") != nullptr;
  if (isWanted) (std::cerr << ... << parts) << '\n';
}

template <class... Parts>
[[noreturn]] void finding(const Parts&... parts) {
  ((std::cerr << "FINDING: ") << ... << parts) << '\n';
  std::abort();
}
