// NH::MedianFilterSFun against its reference, under any sequence of calls.
#include "host_run.hpp"
#include "support/median_filter_reference.hpp"

namespace {

// T is the element type of both input and output, yet in fixed point the two take their
// specifications from separate handles, inputType_ and outputType_.
template <class T>
class MedianRun final : public HostRun {
  using Filter = NH::MedianFilterSFun<T, T>;

 public:
  // The members input_ and output_ are initialized before this body runs, so the pad value is the
  // last of the three to be added. It has the input's type because it stands in for input samples.
  explicit MedianRun(Choices& choices) : HostRun(choices, NH::isFixpt<T>) {
    padValue_ = &addArray("padValue", LentArray::Input, Element::of<T>(inputType_));
  }

 private:
  std::unique_ptr<NH::FrontEnd> construct() override {
    const auto with = [&](auto&... types) {
      return std::make_unique<Filter>(blockArgument(), countArgument(extents_.window), extents_.window.data(),
                                      countArgument(extents_.input), inputDimsArgument(), pad_, mode_, reSetupEachStep_,
                                      types...);
    };
    // The test is made at run time, so both forms of the constructor call have to compile for
    // every T.
    return hasTypes_ ? with(inputType_, outputType_, accumulatorType_) : with();
  }

  void setUp(const void* padValue) override {
    static_cast<Filter&>(*filter_).setup(input_.argument<T>(), output_.argument<T>(), padValue, valueIsComplex_);
  }

  Errors optionErrors() const override {
    return HostRun::optionErrors() | rangeErrors(pad_, NH::PadTypeEnum::Constant, NH::PadTypeEnum::Circular);
  }

  Errors extentErrors(const Extents& extents) const override {
    return HostRun::extentErrors(extents) | windowErrors(extents.window) |
           paddingErrors(extents.window, extents.input) |
           errorIf(!std::is_same_v<T, bool> && elementsOf(extents.window) == 0, kInvalidArgument);
  }

  void fitArrays(const Extents& extents) override {
    input_.fit(extents.input, work(extents) > 0);
    output_.fit(reference::outputDims(extents.input, extents.window, mode_));
    // An unused pad value gets no elements, so the sanitizer reports a filter that reads it all
    // the same.
    padValue_->fit({usesPadValue() ? 1 : 0});
  }

  void expectResults(const Extents& extents) override {
    const auto before = output_.read<Model<T>>();
    // An empty output has no first element to take as the untouched value, and nothing to predict.
    if (before.values.empty()) return;
    const auto input = input_.read<Model<T>>();
    const Model<T>& untouched = before.values[0];
    // An unused pad value is an empty array without values[0], so the untouched element fills the
    // slot with a value of the right type.
    const reference::Padded<Model<T>> padded{input, pad_,
                                             usesPadValue() ? padValue_->read<Model<T>>().values[0] : untouched};
    output_.expect(reference::filter(padded, extents.window, mode_, untouched, [&](const auto& samples) {
      if constexpr (NH::isFixpt<T>) {
        return reference::median(samples, {inputType_.spec(), outputType_.spec(), accumulatorType_.spec()});
      } else {
        return reference::median(samples);
      }
    }));
  }

  LentArray& input_ = addArray("input", LentArray::Input, Element::of<T>(inputType_));
  LentArray& output_ = addArray("output", LentArray::Result, Element::of<T>(outputType_));
};

}  // namespace

void play(Choices& choices) {
  // Of the eight values one picks fixed point, one picks bool, and the other six are shared by
  // float and double.
  switch (choices.between(0, 7)) {
    case 0: return MedianRun<QEMFixpt::Fixpt>(choices).play();
    case 1: return MedianRun<bool>(choices).play();
    default: return choices.coin() ? MedianRun<float>(choices).play() : MedianRun<double>(choices).play();
  }
}
