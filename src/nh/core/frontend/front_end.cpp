/*
 * Drives one operation through its stages and decides when the extents are read again. The
 * constructor registers the data types, describe() settles the dimension count, and start() binds
 * the data and reshapes for the first time; after that each computeOutputs() reshapes if it has to
 * and then computes. The flag isStale_ links these steps: it is set before the extents are read
 * and cleared only when the operation has taken them, so a failure in between makes the next step
 * try again.
 */
#include "nh/core/frontend/front_end.hpp"

#include <algorithm>
#include <cstring>
#include <new>

#include "nh/core/data/range_log.hpp"
#include "nh/core/errors.hpp"
#include "nh/core/operation/operation_context.hpp"

namespace NH {

using QEMFixpt::Fixpt;

FrontEnd::FrontEnd(KorvStruct* block, const Options& options, Types types) : OstrelSFunCache(block), options_(options) {
  checkOutputMode(options.name, options.outputMode);
  for (const auto& [typeName, type] : types) {
    getAllocator()->registerType(typeName, *type);
    // The input's and the kernel's own ranges are the caller's: the filter saves only what it formed from them.
    const bool isTheCallers = std::strcmp(typeName, "input") == 0 || std::strcmp(typeName, "filter") == 0;
    loggedTypes_.push_back({*type, !isTheCallers});
  }
}

FrontEnd::~FrontEnd() = default;

OperationContext FrontEnd::describe(HostExtents window, HostExtents input, int nDimsOther) {
  // Zero means that describe() has not run yet, since it leaves at least 2 behind.
  if (nDims_ != 0) rejectCall(options_.name, "the operation's construction", "a second time");
  const int largest = std::max({window.count, input.count, nDimsOther});
  if (largest < 1) rejectArgument(options_.name, "the dimension count", largest, "at least 1");
  nDims_ = std::max(largest, 2);
  windowExtents_ = std::move(window);
  inputExtents_ = std::move(input);
  windowExtents_.dims.resize(nDims_);
  inputExtents_.dims.resize(nDims_);
  return {options_.name, *getAllocator(), windowExtents_.dims, inputExtents_.dims, options_.outputMode};
}

void FrontEnd::fillAllDims() {
  isStale_ = true;
  windowExtents_.read(options_.name, nDims_);
  inputExtents_.read(options_.name, nDims_);
}

void FrontEnd::start(ArrayHandles arrays, const void* padValue, bool valueIsComplex) {
  isSetUp_ = false;
  // The old shape is dropped first, so that a failed set-up cannot leave it paired with new
  // arrays.
  operation().forgetShape();  // It has the new arrays already, and what follows may fail.
  handed_.use(arrays);
  padValue_ = padValue;
  valueIsComplex_ = valueIsComplex;
  // Comes after use(), which decides what still counts as in use; values of an earlier set-up go
  // here.
  handed_.freeUnused(asFixpt(padValue));
  getAllocator()->updatePointers();
  operation().setup(setupModeT::Bind);
  operation().setup(setupModeT::DeriveViews);
  // Set before the extents are read: if those are bad, the data stays bound, and a later step can
  // resize once the host has corrected them.
  isSetUp_ = true;
  fillAllDims();
  reshape(setupModeT::Initialize);
}

void FrontEnd::setup(setupModeT mode) {
  if (mode >= setupModeT::Bind && mode <= setupModeT::BeginStep) requireSetUp("setup(mode)");
  // The nested call reads the extents and reshapes, then the step's own stage goes on with a shape
  // that is up to date.
  if (mode == setupModeT::BeginStep && isStale_) setup(setupModeT::Resize);
  if (readsExtents(mode) || (reshapes(mode) && isStale_)) fillAllDims();
  if (reshapes(mode)) return reshape(mode);
  operation().setup(mode);
  if (mode == setupModeT::Finish) saveRangeLogs();
}

void FrontEnd::finish() noexcept {
  try {
    setup(setupModeT::Finish);
  } catch (const std::bad_alloc&) {
    // A destructor must not throw, so the failure goes to the block's error status instead.
    korvin::setErrorStatus(getAllocator()->block(), "NH::FrontEnd: out of memory; the saved range logs are incomplete");
  }
}

void FrontEnd::reshape(setupModeT mode) {
  isStale_ = true;
  operation().setup(mode);
  // Part of every reshape, so a caller that has just resized need not send the pad value itself.
  sendPadValue();
  isStale_ = false;
}

void FrontEnd::computeOutputs() {
  requireSetUp("computeOutputs");
  if (options_.reSetupEachStep || isStale_) {
    setup(setupModeT::Resize);
  } else {
    sendPadValue();
  }
  operation().compute();
}

void FrontEnd::sendPadValue() {
  if (useConstantPad()) operation().setPadValue(padValue_, valueIsComplex_);
}

void FrontEnd::saveRangeLogs() const {
  const AllocatorSFun& allocator = *getAllocator();
  if (allocator.logMap == nullptr) return;
  // Every working value has one of these types, and the arrays may have others.
  handed_.logRanges(allocator);
  for (const auto& [type, logSelf] : loggedTypes_) logFixptMinMax(type, *allocator.logMap, logSelf);
  saveFixptLogs(*allocator.logMap);
}

void FrontEnd::requireSetUp(const char* call) const {
  if (!isSetUp_) rejectCall(options_.name, call, "before the set-up with data pointers");
}

void FrontEnd::requireDistinct(ArrayHandle window, ArrayHandle input) const {
  // Arrays of other element types have null here, so two nulls are no clash.
  if (window.value != nullptr && window.value == input.value) {
    rejectArgument(options_.name, "the window's fixed-point value", "the input's", "a value of its own");
  }
}

void FrontEnd::takeOver(ArrayHandles arrays, const void* padValue) {
  for (const ArrayHandle& array : arrays) handed_.takeOver(array.value);
  handed_.takeOver(asFixpt(padValue));
}

void FrontEnd::replacePadValue(const void* padValue) {
  handed_.takeOver(asFixpt(padValue));
  // The new value is already owned at this point, so it is freed with the filter even if this
  // throws.
  if (options_.padIsFixpt) requireSetUp("tune");
  // Null keeps the pad value that is in use.
  if (padValue == nullptr) return;
  padValue_ = padValue;
  // Frees the former pad value, unless it is the same object or also one of the arrays.
  handed_.freeUnused(asFixpt(padValue));
}

Fixpt* FrontEnd::asFixpt(const void* padValue) const {
  return options_.padIsFixpt ? static_cast<Fixpt*>(const_cast<void*>(padValue)) : nullptr;
}

}  // namespace NH
