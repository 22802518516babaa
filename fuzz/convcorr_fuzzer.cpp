// NH::ConvCorrSFun against its reference, under any sequence of calls.
#include <climits>

#include "host_run.hpp"
#include "support/conv_corr_reference.hpp"

namespace {

using NH::AlgorithmModeEnum;
using NH::NormEnum;
using NH::OutputModeEnum;

/// The rules that hold for every element type.
class ConvCorrRules : public HostRun {
 protected:
  using HostRun::HostRun;

  /// A separable filter's kernels count as a column and a row.
  static int lengthOf(const Dims& dims) { return static_cast<int>(std::min<double>(elementsOf(dims), INT_MAX)); }
  // lengthOf() caps the count at INT_MAX, since a product of many extents may not fit an int and
  // converting a larger double would be undefined.
  static Dims columnOf(const Extents& extents) { return {lengthOf(extents.window), 1}; }
  static Dims rowOf(const Extents& extents) { return {1, lengthOf(extents.rowKernel)}; }
  // A column of 3 and a row of 4 act as one 3 x 4 window.
  Dims windowOf(const Extents& extents) const {
    return isSeparable_ ? Dims{lengthOf(extents.window), lengthOf(extents.rowKernel)} : extents.window;
  }

  /// The elements of the padded input or of the array between the passes, if the filter has one.
  double innerElements(const Extents& extents) const {
    // The column pass comes first; this is what it leaves for the row pass.
    if (isSeparable_) return outputElements(extents.input, columnOf(extents), mode_);
    // Judged by the extents at construction, since a later resize does not change whether the
    // filter pre-pads: built with 11 x 11 it still does at 3 x 3, while one built with 10 x 12
    // does not.
    const bool isPrePadded = builtWith().nDims() == 2 && mode_ != OutputModeEnum::Valid &&
                             std::min(extentOf(builtWith().window, 0), extentOf(builtWith().window, 1)) > 10;
    // Same output pads as far as full output reaches, and full output twice as far.
    return isPrePadded ? outputElements(extents.input, extents.window, OutputModeEnum{static_cast<int>(mode_) + 1}) : 0;
  }

  // The room for the inner array, which stays as construction made it. In valid mode a shorter
  // column leaves more inner rows: for a 10 x 8 input a column of 3 gives 8 x 8 = 64 elements and
  // a column of 1 all 80. A filter that is set up again at each step therefore has room for the
  // whole input.
  double innerCapacity(const Extents& extents) const {
    const bool columnMayShrink = isSeparable_ && reSetupEachStep_ && mode_ == OutputModeEnum::Valid;
    return std::max(innerElements(extents), columnMayShrink ? elementsOf(extents.input) : 0);
  }

  // The inner array is listed too, so that the size rules of the base class and the limits in
  // isAffordable() cover it.
  std::vector<double> arraySizes(const Extents& extents) const override {
    return {elementsOf(extents.window), elementsOf(extents.rowKernel), elementsOf(extents.input),
            outputElements(extents.input, windowOf(extents), mode_), innerElements(extents)};
  }

  // Counts the two passes apart. For a 10 x 8 input in valid mode, a column of 3 and a row of 3
  // read 64 * 3 + 48 * 3 = 336 samples, against 48 * 9 = 432 for the same window in one pass.
  double work(const Extents& extents) const override {
    if (!isSeparable_) return HostRun::work(extents);
    return innerElements(extents) * elementsOf(extents.window) +
           outputElements(extents.input, windowOf(extents), mode_) * elementsOf(extents.rowKernel);
  }

  Errors optionErrors() const override {
    return HostRun::optionErrors() | rangeErrors(pad_, NH::PadTypeEnum::Constant, NH::PadTypeEnum::Circular) |
           rangeErrors(algorithm_, AlgorithmModeEnum::Convolution, AlgorithmModeEnum::Correlation);
  }

  // Judges the window that both kernels form together, and whether the inner array still fits its
  // first allotment. During construction builtWith() is extents_ itself, so kCannotGrow can only
  // come from a later change.
  Errors extentErrors(const Extents& extents) const override {
    return HostRun::extentErrors(extents) | windowErrors(windowOf(extents)) |
           paddingErrors(windowOf(extents), extents.input) |
           errorIf(innerElements(extents) > innerCapacity(builtWith()), kCannotGrow);
  }

  /// The kernel's norm is taken ahead of the step.
  Errors earlyErrors() const override { return errorIf(isNormalised() && !window_->isReachable(), kInvalidArgument); }

  // The square root's type matters only when a norm is taken; a plain filter does without it.
  bool lacksType() const override {
    return HostRun::lacksType() || (hasFixptResults_ && isNormalised() && !hasSqrtType_);
  }

  // option() now and then gives a norm just outside the enum, and that counts as normalised.
  bool isNormalised() const { return norm_ != NormEnum::Plain; }

  // Has to be declared before norm_, whose initialiser reads it. A separable filter is always
  // plain, as its constructor takes no norm.
  const bool isSeparable_ = choices_.oneIn(3);
  const AlgorithmModeEnum algorithm_ = choices_.option(AlgorithmModeEnum::Convolution, AlgorithmModeEnum::Correlation);
  const NormEnum norm_ = isSeparable_ ? NormEnum::Plain : choices_.option(NormEnum::Plain, NormEnum::Normalized);
  const bool hasSqrtType_ = !choices_.oneIn(8);
};

template <class TKernel, class TIn, class TOut>
class ConvCorrRun final : public ConvCorrRules {
  using Filter = NH::ConvCorrSFun<TKernel, TIn, TOut>;

 public:
  // The members input_ and output_ are initialised before this body runs, so they come first among
  // the arrays. The pad value is an array of real numbers, so that it can hold one part or two.
  explicit ConvCorrRun(Choices& choices) : ConvCorrRules(choices, NH::isFixpt<TOut>) {
    trace("algorithm ", static_cast<int>(algorithm_), ", norm ", static_cast<int>(norm_), ", separable ", isSeparable_);
    window_ = &addArray("kernel", LentArray::Input, Element::of<TKernel>(filterType_));
    if (isSeparable_) rowKernel_ = &addArray("kernel2", LentArray::Input, Element::of<TKernel>(filterType_));
    padValue_ = &addArray("padValue", LentArray::Input, Element::of<NH::RealOf<TIn>>(inputType_));
  }

 private:
  Filter& filter() { return static_cast<Filter&>(*filter_); }

  std::unique_ptr<NH::FrontEnd> construct() override {
    const auto single = [&](auto&... types) {
      return std::make_unique<Filter>(blockArgument(), countArgument(extents_.window), extents_.window.data(),
                                      countArgument(extents_.input), inputDimsArgument(), pad_, mode_, algorithm_,
                                      norm_, reSetupEachStep_, types...);
    };
    const auto with = [&](auto&... types) {
      if (!isSeparable_) return single(types...);
      return std::make_unique<Filter>(blockArgument(), countArgument(extents_.window), extents_.window.data(),
                                      countArgument(extents_.rowKernel), extents_.rowKernel.data(),
                                      countArgument(extents_.input), inputDimsArgument(), pad_, mode_, algorithm_,
                                      reSetupEachStep_, types...);
    };
    // With no types the packs are empty, which picks the constructors without handles.
    if (!hasTypes_) return with();
    // Only the filter with one kernel can take a fifth type; the separable one stops at four.
    if (hasSqrtType_ && !isSeparable_) return single(inputType_, outputType_, filterType_, accumulatorType_, sqrtType_);
    return with(inputType_, outputType_, filterType_, accumulatorType_);
  }

  void setUp(const void* padValue) override {
    if (isSeparable_) {
      filter().setup(window_->argument<TKernel>(), rowKernel_->argument<TKernel>(), input_.argument<TIn>(),
                     output_.argument<TOut>(), padValue, valueIsComplex_);
    } else {
      filter().setup(window_->argument<TKernel>(), input_.argument<TIn>(), output_.argument<TOut>(), padValue,
                     valueIsComplex_);
    }
  }

  void setUpWrongly() override {
    auto* kernel = static_cast<TKernel*>(window_->spare());
    auto* output = static_cast<TOut*>(output_.spare());
    // Uses the overload that belongs to the other kind of filter. The verdict is kInvalidArgument
    // even before the work vectors exist, where a regular set-up would be out of order, so the
    // number of kernels is judged first.
    call("set-up with the wrong number of kernels", {kInvalidArgument}, [&] {
      isSeparable_ ? filter().setup(kernel, input_.argument<TIn>(), output, padValue_->spare(), false)
                   : filter().setup(kernel, kernel, input_.argument<TIn>(), output, padValue_->spare(), false);
    });
  }

  void fitArrays(const Extents& extents) override {
    const Dims window = windowOf(extents);
    const bool hasOutput = outputElements(extents.input, window, mode_) > 0;
    // An empty window can still give outputs, but no products, and then neither the first kernel
    // nor the input has to be there.
    const bool hasProducts = hasOutput && elementsOf(window) > 0;
    // A separable filter needs all of a kernel, not only its first plane.
    window_->fit(isSeparable_ ? columnOf(extents) : window, hasProducts);
    // Asked for as soon as there is output, even if the column is empty and no product is formed.
    if (isSeparable_) rowKernel_->fit(rowOf(extents), hasOutput);
    input_.fit(extents.input, hasProducts);
    output_.fit(reference::outputDims(extents.input, window, mode_));
    // No element if the pad value goes unused, two for a complex value with a complex input,
    // otherwise one.
    padValue_->fit({!usesPadValue() ? 0 : kIsComplex<TIn> && valueIsComplex_ ? 2 : 1});
  }

  // Joins the parts that fitArrays() has laid out. If there are none the value is unused and a
  // default one stands in; a real value for a complex input gets 0 as its imaginary part.
  Model<TIn> readPadValue() const {
    const auto parts = padValue_->read<Model<NH::RealOf<TIn>>>().values;
    if constexpr (NH::isFixpt<TIn>) {
      return parts.empty() ? reference::Fixed(inputType_.spec()) : parts[0];
    } else if constexpr (kIsComplex<TIn>) {
      return parts.empty() ? TIn{} : TIn(parts[0], valueIsComplex_ ? parts[1] : 0);
    } else {
      return parts.empty() ? TIn{} : parts[0];
    }
  }

  void expectResults(const Extents& /*extents*/) override {
    if constexpr (NH::isFixpt<TOut>) {
      const ConvCorrSpecs specs{inputType_.spec(), outputType_.spec(), filterType_.spec(), accumulatorType_.spec(),
                                sqrtType_.spec()};
      // Turns a sum into a pad value, which expectSums() passes to the separable reference only.
      // Fixed point converts it to the input's type, while floating point below keeps the sum as
      // it is.
      expectSums(reference::FixedPointSums{specs},
                 [&](const reference::Fixed& sum) { return reference::Fixed(specs.input).assign(sum); });
    } else {
      expectSums(reference::FloatingPointSums<TOut>{}, [](const TOut& sum) { return sum; });
    }
  }

  template <class Sums, class AsPadValue>
  void expectSums(const Sums& sums, AsPadValue asPadValue) {
    const auto before = output_.read<Model<TOut>>().values;
    // Both references take before[0], so an empty output has to leave here; it has nothing to
    // check either.
    if (before.empty()) return;
    const ConvCorrSettings settings{pad_, mode_, algorithm_, norm_};
    const auto kernel = window_->read<Model<TKernel>>();
    const auto input = input_.read<Model<TIn>>();
    output_.expect(isSeparable_ ? reference::separable(sums, settings, kernel, rowKernel_->read<Model<TKernel>>(),
                                                       input, readPadValue(), before[0], asPadValue)
                                : reference::convCorr(sums, settings, kernel, input, readPadValue(), before[0]));
  }

  LentArray& input_ = addArray("input", LentArray::Input, Element::of<TIn>(inputType_));
  LentArray& output_ = addArray("output", LentArray::Result, Element::of<TOut>(outputType_));
};

}  // namespace

void play(Choices& choices) {
  using QEMFixpt::Fixpt;
  // A byte that leaves 7 when divided by 8 picks fixed point; the other remainders go on to draw a
  // floating-point combination.
  choices.oneIn(8) ? ConvCorrRun<Fixpt, Fixpt, Fixpt>(choices).play() : playFloatingPoint<ConvCorrRun>(choices);
}
