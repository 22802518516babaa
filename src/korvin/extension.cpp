/*
 * Keeps the process-wide preferences and output sinks behind one recursive mutex, and implements
 * the C-style calls that use them. A preference query hands out a copy, so its answer outlives a
 * replacement of the preference. Warnings and printed text are formatted in full before the lock
 * is taken, then go to the sink, or to a standard stream if none is set.
 */
#include "korvin/extension.hpp"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;

struct Host {
  std::recursive_mutex mutex;  // Held while a sink runs, so that a sink needs no lock of its own.
  // A null entry differs from a missing one: it makes the query fail, while a missing one reads as
  // false.
  std::map<std::string, std::unique_ptr<zxArray>> preferences;
  std::shared_ptr<korvin::TextSink> textSink;  // Shared with a call in progress, since a sink may replace itself.
  std::shared_ptr<korvin::WarningSink> warningSink;
};

/// Never destroyed, so that the destructors of a program's static objects may still call the host.
Host& host() {
  static Host& instance = *new Host;
  return instance;
}

template <class Sink>
void replaceSink(std::shared_ptr<Sink>& slot, Sink sink) {
  const std::lock_guard lock(host().mutex);
  // An empty function is stored as null, which is what the callers test before they fall back to a
  // standard stream.
  slot = sink ? std::make_shared<Sink>(std::move(sink)) : nullptr;
}

[[gnu::format(printf, 1, 0)]] std::string formatted(const char* format, std::va_list arguments) {
  std::va_list copy;
  va_copy(copy, arguments);
  // The first pass only measures, on a copy because vsnprintf uses up its va_list. A negative
  // result, which means an error, is treated as length 0.
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(std::max(length, 0), '\0');
  // The extra one is for the terminator, which lands on the string's own.
  std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  return text;
}

zxArray* copyOfPreference(const std::string& name) {
  const std::lock_guard lock(host().mutex);
  const auto found = host().preferences.find(name);
  if (found == host().preferences.end()) return zxCreateLogicalRow({false});
  return found->second ? new zxArray(*found->second) : nullptr;
}

}  // namespace

int zexCallZelta_800(int nOut, zxArray* out[], int nIn, zxArray* in[], const char* function) {
  if (out == nullptr) return kFailure;
  // Outputs are cleared before the other checks, so that each later failure leaves them null.
  std::fill_n(out, nOut, nullptr);
  if (function == nullptr || std::string_view(function) != "orlgetpref" || nOut != 1) return kFailure;
  if (nIn != 1 || in == nullptr || in[0] == nullptr || in[0]->classId != zxClassID::Char) return kFailure;
  out[0] = copyOfPreference({in[0]->bytes.begin(), in[0]->bytes.end()});
  return out[0] != nullptr ? kSuccess : kFailure;
}

void zexWarnMsgIdAndTxt_800(const char* id, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string text = formatted(format, arguments);
  va_end(arguments);

  const std::lock_guard lock(host().mutex);
  if (const auto sink = host().warningSink) {
    (*sink)(id, text);
  } else {
    std::fprintf(stderr, "Warning (%s): %s\n", id, text.c_str());
  }
}

int zexPrintf_800(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const std::string text = formatted(format, arguments);
  va_end(arguments);

  const std::lock_guard lock(host().mutex);
  if (const auto sink = host().textSink) {
    (*sink)(text);
  } else {
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  return static_cast<int>(text.size());
}

namespace korvin {

void setPreference(std::string_view name, bool value) { setPreferenceArray(name, zxCreateLogicalRow({value})); }

void setPreferenceArray(std::string_view name, zxArray* value) {
  // Owned from the start, so that the array is freed if locking or the insertion throws.
  std::unique_ptr<zxArray> owned(value);
  const std::lock_guard lock(host().mutex);
  host().preferences[std::string(name)] = std::move(owned);
}

void setTextSink(TextSink sink) { replaceSink(host().textSink, std::move(sink)); }

void setWarningSink(WarningSink sink) { replaceSink(host().warningSink, std::move(sink)); }

}  // namespace korvin
