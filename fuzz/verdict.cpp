/*
 * Runs one call under test and holds its outcome against a verdict. attempt turns an exception
 * into a bit of the error set and looks for that bit among the due and allowed ones. A mismatch
 * either way goes to finding, which aborts the process, so a return from attempt means that the
 * outcome was acceptable.
 */
#include "verdict.hpp"

#include <stdexcept>
#include <string>
#include <typeinfo>

#include "nh/core/memory/size_overflow.hpp"

namespace {

Errors kindOf(const std::exception& error) {
  // typeid sees the dynamic type, so std::invalid_argument does not also count as its base
  // std::logic_error. An unlisted type gives 0, which no verdict covers.
  const std::type_info& type = typeid(error);
  return errorIf(type == typeid(std::invalid_argument), kInvalidArgument) |
         errorIf(type == typeid(std::logic_error), kOutOfOrder) |
         errorIf(type == typeid(std::length_error), kCannotGrow) |
         errorIf(dynamic_cast<const NH::SizeOverflow*>(&error) != nullptr, kSizeOverflow);
}

}  // namespace

double elementsOf(const Dims& dims) { return outputElements(dims, {}, NH::OutputModeEnum::Same); }

double outputElements(const Dims& input, const Dims& window, NH::OutputModeEnum mode) {
  double count = 1;
  for (std::size_t d = 0; d < std::max(input.size(), window.size()); ++d) {
    // Extents of 5 and 3 with a mode of value 0 give 5 − 2 = 3; a window larger than the input is
    // cut off at 0.
    count *= std::max(extentOf(input, d) + (static_cast<int>(mode) - 1) * (extentOf(window, d) - 1.0), 0.0);
  }
  return count;
}

bool attempt(const char* name, Verdict verdict, const std::function<void()>& call) {
  trace(name);
  try {
    call();
  } catch (const std::exception& error) {
    trace("  raised ", error.what());
    if ((kindOf(error) & (verdict.due | verdict.allowed)) == 0) finding(name, " had no cause to raise ", error.what());
    return false;
  }
  if (verdict.due != 0) finding(name, " raised nothing; the set of errors that were due is ", verdict.due);
  return true;
}

std::ostream& operator<<(std::ostream& out, const Dims& dims) {
  out << '{';
  for (const int extent : dims) out << ' ' << extent;
  return out << " }";
}
