/*
 * Plays a host that builds one filter, makes calls in a random order and compares each outcome
 * with a verdict worked out beforehand. A verdict holds the errors that are due and those that are
 * merely allowed. start() has to succeed before anything else runs, and finish() comes last. In
 * between, extents_ is what the host holds, taken_ what the filter last accepted, and isStale_
 * says that the two must be brought together before the next step. Calls to the filter that can
 * fail go through call(), which also watches the arrays.
 */
#include "host_run.hpp"

using NH::OutputModeEnum;
using NH::PadTypeEnum;
using NH::setupModeT;

HostRun::HostRun(Choices& choices, bool hasFixptResults) : choices_(choices), hasFixptResults_(hasFixptResults) {}

HostRun::Type HostRun::chooseType(const char* name) {
  // Floating point draws no bytes here, and its handles carry a name without a type.
  if (!hasFixptResults_) return {block_, {name}};
  const korvin::FixptSpec spec = choices_.spec(name, choices_.oneIn(8) ? 70 : 4);
  trace(name, ": ", reference::Fixed(spec));
  return {block_, spec};
}

// A deque keeps references valid as it grows, so the derived classes may hold on to what this
// returns.
LentArray& HostRun::addArray(const char* name, LentArray::Role role, Element element) {
  return arrays_.emplace_back(name, role, std::move(element), choices_);
}

void HostRun::play() {
  // After a refused construction filter_ is null, so none of the calls below may be made.
  if (!start()) return;
  // The proper order is usual; leaving a part out now and then tests the calls that come too
  // early.
  if (!choices_.oneIn(16)) createWorkVectors();
  if (!choices_.oneIn(16)) handOverArrays();
  for (int calls = choices_.between(0, 11); calls > 0; --calls) makeAnyCall();
  if (!choices_.oneIn(16)) step();
  finish();
}

void HostRun::makeAnyCall() {
  switch (choices_.between(0, 15)) {
    case 0: return createWorkVectors();
    case 1:
    case 2: return handOverArrays();
    case 3: return setUpWrongly();
    case 4: return runStage(static_cast<setupModeT>(choices_.between(-1, 7)));
    case 5: return tune();
    case 6: return updatePointers();
    case 7: return chooseExtents();
    case 8: chooseExtents(); return runStage(setupModeT::Resize);
    case 9: return choices_.forceInstructionSet();
    // Remembered for finish(), which has to know whether ranges should have been saved.
    case 10: hasLogMap_ = !choices_.oneIn(4); return filter_->setFixptLogMap(hasLogMap_ ? &logMap_ : nullptr);
    default: return step();
  }
}

// The order matters: the arrays are remembered before the action, and `expect` states the new
// results before verify() compares. After a failure `expect` is skipped, so the arrays must be
// unchanged.
bool HostRun::call(const char* name, Verdict verdict, const std::function<void()>& action,
                   const std::function<void()>& expect) {
  for (LentArray& array : arrays_) array.remember();
  const bool succeeded = attempt(name, verdict, action);
  if (succeeded && expect) expect();
  for (const LentArray& array : arrays_) array.verify();
  return succeeded;
}

// Extents

void HostRun::chooseDimensionCounts() {
  const auto choose = [&](Dims& dims) {
    // 13 dimensions are the most that optionErrors() accepts; 0 and 14 lie just outside.
    dims.assign(!choices_.oneIn(4)   ? 2
                : !choices_.oneIn(8) ? choices_.among({1, 3})
                                     : choices_.among({0, 4, 13, 14}),
                1);
  };
  choose(extents_.window);
  choose(extents_.input);
  if (rowKernel_ != nullptr) choose(extents_.rowKernel);
}

void HostRun::chooseExtents() {
  std::vector<int*> all;
  for (Dims* dims : {&extents_.window, &extents_.rowKernel, &extents_.input}) {
    const bool isWindow = dims != &extents_.input;
    const bool isAroundPrePadding = isWindow && choices_.oneIn(8);
    // Keeps an array's extents as they are, though the loop that cuts them down may still change
    // them.
    const bool stays = filter_ != nullptr && choices_.oneIn(3);
    for (std::size_t d = 0; d < dims->size(); ++d) {
      int& extent = *all.emplace_back(&(*dims)[d]);
      if (stays) continue;
      if (d >= 2) {
        extent = d < 4 && choices_.oneIn(isWindow ? 8 : 2) ? choices_.between(0, 3) : 1;
      } else if (isAroundPrePadding) {
        // Pre-padding needs both extents above 10, so these fall on either side of that limit.
        extent = choices_.between(10, 13);
      } else {
        extent = isWindow && choices_.coin() ? choices_.between(1, 5) : choices_.extent();
      }
    }
  }
  // The input gives way first, so that slow types get large windows too.
  const auto excess = [&](const int* extent) {
    const bool isInput = !extents_.input.empty() && (extent == &extents_.input[0] || extent == &extents_.input[0] + 1);
    // For fixed point an input extent of 20 weighs 19 * 16 = 304 and a window extent of 100 only
    // 99, so the input is cut first.
    return (*extent - 1.0) * (isInput && hasFixptResults_ ? 16 : 1);
  };
  while (!isAffordable()) {
    int& largest = **std::max_element(all.begin(), all.end(), [&](int* a, int* b) { return excess(a) < excess(b); });
    // Takes off a third but at least 1, so the loop comes to an end: 1000 becomes 667, and 2
    // becomes 1.
    largest -= std::max(largest / 3, 1);
  }
  trace("window ", extents_.window, ", row kernel ", extents_.rowKernel, ", input ", extents_.input);
}

bool HostRun::isAffordable() const {
  // Such a filter is refused at construction, so its extents need no cutting. This also covers
  // zero dimensions, for which chooseExtents() would have no extent to cut.
  if (optionErrors() != 0) return true;
  bool overflows = false;
  for (const double size : arraySizes(extents_)) {
    overflows = overflows || sizeErrors(size) != 0;
    // A size that is itself an error may stay, since the filter has to refuse it; one that is
    // merely too large for the test is cut.
    if (size > std::min<double>(LentArray::kMostElements, mostWork_) && sizeErrors(size) == 0) return false;
  }
  return overflows || work(extents_) <= mostWork_;
}

std::vector<double> HostRun::arraySizes(const Extents& extents) const {
  return {elementsOf(extents.window), elementsOf(extents.input), outputElements(extents.input, extents.window, mode_)};
}

double HostRun::work(const Extents& extents) const {
  return outputElements(extents.input, extents.window, mode_) * elementsOf(extents.window);
}

// Rules

Errors HostRun::optionErrors() const {
  return rangeErrors(mode_, OutputModeEnum::Valid, OutputModeEnum::Full) |
         errorIf(lacksBlock_ || extents_.nDims() < 1, kInvalidArgument) | errorIf(extents_.nDims() > 13, kSizeOverflow);
}

Errors HostRun::readingErrors(const Extents& extents) const {
  Errors errors = errorIf(lacksInputDims_ && !extents.input.empty(), kInvalidArgument);
  for (const Dims* dims : {&extents.window, &extents.rowKernel, &extents.input}) {
    for (const int extent : *dims) errors |= errorIf(extent < 0, kInvalidArgument);
  }
  return errors;
}

Errors HostRun::extentErrors(const Extents& extents) const {
  Errors errors = readingErrors(extents);
  for (const double size : arraySizes(extents)) errors |= sizeErrors(size);
  return errors;
}

Errors HostRun::windowErrors(const Dims& window) const {
  Errors errors = 0;
  // Only the first two dimensions may be wider than 1: a 3 x 3 x 2 window is refused, while 3 x 3
  // x 0 passes here.
  for (std::size_t d = 2; d < window.size(); ++d) errors |= errorIf(window[d] > 1, kInvalidArgument);
  return errors;
}

Errors HostRun::paddingErrors(const Dims& window, const Dims& input) const {
  // Every padding but the constant one takes its samples from the input, so an empty input cannot
  // supply any output.
  const bool needsSamples = pad_ != PadTypeEnum::Constant && outputElements(input, window, mode_) > 0;
  return errorIf(needsSamples && elementsOf(input) == 0, kInvalidArgument);
}

bool HostRun::readsExtents(setupModeT mode) const { return mode == setupModeT::Bind || mode == setupModeT::Resize; }

/// For a call in which the filter takes `extents` over. One that lacks a type reads them and checks nothing more, so it
/// takes over any that it can read.
Verdict HostRun::reshapingVerdict(const Extents& extents) {
  const Errors errors = extentErrors(extents);
  const Errors checked = lacksType() ? readingErrors(extents) : errors;
  // Recorded before the call is made, so ask for this verdict only once per call and only for one
  // that follows.
  if (checked == 0) taken_ = extents;
  if (lacksType()) return {checked, errors};
  return {errors | errorIf(!padValue_->isReachable(), kInvalidArgument)};
}

// Calls

bool HostRun::start() {
  trace("pad ", static_cast<int>(pad_), ", output mode ", static_cast<int>(mode_), ", re-set-up ", reSetupEachStep_,
        ", lacks a type ", lacksType());
  choices_.forceInstructionSet();
  korvin::setPreference("UseIPPL", choices_.oneIn(3));
  korvin::setWarningSink([](std::string_view, std::string_view text) { finding("the host was warned: ", text); });
  chooseDimensionCounts();
  chooseExtents();
  builtWith_ = taken_ = extents_;
  // Bad options must be refused here; bad extents may be, or may wait for a later call.
  return call("construction", {optionErrors(), extentErrors(extents_)}, [&] { filter_ = construct(); });
}

void HostRun::createWorkVectors() {
  korvin::createWorkVectors(block_, *filter_->getAllocator());
  hasWorkVectors_ = true;
}

void HostRun::lendArrays() {
  for (LentArray& array : arrays_) array.lend();
}

void HostRun::handOverArrays() {
  fitArrays(extents_);
  lendArrays();
  // Without work vectors reshapingVerdict() is not asked, so taken_ stays as it was.
  const Verdict verdict =
      hasWorkVectors_ ? reshapingVerdict(extents_) | Verdict{0, earlyErrors()} : Verdict{kOutOfOrder};
  isStale_ = !call("set-up", verdict, [&] { setUp(padValue_->argument<void>()); });
  // Does not depend on success: after a set-up refused for its extents the filter still counts as
  // set up, and isStale_ makes the next step read them again.
  isSetUp_ = hasWorkVectors_;
}

void HostRun::runStage(setupModeT mode) {
  trace("stage ", static_cast<int>(mode));
  const auto run = [&](Verdict verdict) { return call("setup(mode)", verdict, [&] { filter_->setup(mode); }); };
  if (!isSetUp_) {
    // Stages outside this range must succeed even before the set-up.
    run({errorIf(mode >= setupModeT::Bind && mode <= setupModeT::BeginStep, kOutOfOrder)});
  } else if (NH::reshapes(mode)) {
    const Extents extents = readsExtents(mode) || isStale_ ? extents_ : taken_;
    fitArrays(extents);
    isStale_ = !run(reshapingVerdict(extents) | Verdict{0, mode == setupModeT::Initialize ? earlyErrors() : 0});
  } else if (readsExtents(mode)) {
    // Reads the extents without reshaping: only unreadable ones must be refused now, and the next
    // step has to take them over.
    run({readingErrors(extents_), extentErrors(extents_)});
    isStale_ = true;
  } else if (mode == setupModeT::BeginStep) {
    fitArrays(isStale_ ? extents_ : taken_);
    const Verdict reshaping = isStale_ ? reshapingVerdict(extents_) : Verdict{};
    // run() has to stand first, or the call would be skipped whenever reshaping cannot fail. A
    // failure from the early errors alone leaves the extents accepted.
    isStale_ = !run(reshaping | Verdict{0, earlyErrors()}) && reshaping.mayFail();
  } else {
    run({});
  }
}

void HostRun::tune() {
  // A fixed-point pad value can be replaced only after a set-up. The arrays learn of the refusal
  // beforehand, as the filter then keeps what it has.
  const bool isRefused = padValue_->isFixpt() && !isSetUp_;
  void* window = window_ != nullptr ? window_->replacement(isRefused) : nullptr;
  void* rowKernel = rowKernel_ != nullptr ? rowKernel_->replacement(isRefused) : nullptr;
  void* padValue = isRefused ? padValue_->spare() : padValue_->lendAnother();
  call("tune", {errorIf(isRefused, kOutOfOrder)}, [&] { filter_->tune(window, rowKernel, padValue); });
}

void HostRun::step() {
  const auto compute = [&] { filter_->computeOutputs(); };
  if (!isSetUp_) {
    call("step", {kOutOfOrder}, compute);
    return;
  }
  const bool reshapes = reSetupEachStep_ || isStale_;
  const Extents extents = reshapes ? extents_ : taken_;
  fitArrays(extents);
  const Verdict reshaping = reshapingVerdict(extents);
  Verdict verdict = reshaping;
  for (const LentArray& array : arrays_) {
    // A needed array that cannot be reached must raise the error, and one that is not needed may.
    // A filter that lacks a type checks neither.
    if (!array.isReachable() && !lacksType()) (array.isNeeded() ? verdict.due : verdict.allowed) |= kInvalidArgument;
  }
  const bool succeeded = call("step", verdict, compute, [&] {
    // Without its types the filter computes nothing, and call() then expects the output unchanged.
    if (!lacksType()) expectResults(extents);
  });
  // An unreachable array alone does not make the extents stale, as they had been accepted by then.
  isStale_ = reshapes && !succeeded && reshaping.mayFail();
}

void HostRun::finish() {
  call("destruction", {}, [&] { filter_.reset(); });
  // A lacking type shows in the block's status, which must be set in that case and in no other.
  if ((block_.errorStatus != nullptr) != lacksType())
    finding("the error status does not say whether a type is lacking");
  if (!hasLogMap_) {
    // Entries in logMap_ come from a map that was set earlier, and they excuse ranges saved since.
    if (logMap_.empty() && !block_.savedRanges.empty()) finding("ranges were saved that nobody asked for");
    return;
  }
  for (const LentArray& array : arrays_) array.verifyLog(block_.savedRanges);
}
