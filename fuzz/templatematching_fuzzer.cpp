// NH::TemplateMatchingSFun against its reference, under any sequence of calls.
#include <climits>

#include "host_run.hpp"
#include "support/matching_fixpt_reference.hpp"

namespace {

using NH::AlgorithmModeEnum;
using NH::SearchMethodEnum;
using NH::TMModeEnum;

/// The rules and the calls that are the same for every element type.
class MatchingRules : public HostRun {
 protected:
  using HostRun::HostRun;

  bool hasNeighbourhood() const { return asked_.mode == TMModeEnum::BestMatchAndNeighbourhood; }

  Errors optionErrors() const override {
    return HostRun::optionErrors() |
           rangeErrors(asked_.metric, AlgorithmModeEnum::Convolution, AlgorithmModeEnum::MaxAD) |
           rangeErrors(asked_.mode, TMModeEnum::MetricMatrix, TMModeEnum::BestMatchAndNeighbourhood);
  }

  // The size of the neighbourhood counts only in the mode that returns one. Its sign needs a test
  // of its own because the product of two negative extents is positive: -1 by -1 gives 1.
  Errors extentErrors(const Extents& extents) const override {
    const Errors errors = HostRun::extentErrors(extents) | windowErrors(extents.window);
    if (!hasNeighbourhood()) return errors;
    return errors | errorIf(asked_.nhoodN < 0, kInvalidArgument) |
           sizeErrors(elementsOf({asked_.nhoodN, asked_.nhoodN}));
  }

  bool readsExtents(NH::setupModeT mode) const override { return NH::reshapes(mode); }

  /// Only the windows that lie in the image are read.
  double work(const Extents& extents) const override {
    // Counts the placements as in Valid mode whatever mode_ is. An image of 10 by 10 and a window
    // of 3 by 3 give 64 placements of 9 elements, 576 in all.
    return outputElements(extents.input, extents.window, NH::OutputModeEnum::Valid) * elementsOf(extents.window);
  }

  void lendArrays() override {
    // 46341 is the smallest number whose square, 2147488281, exceeds the largest 32-bit int. The
    // choice comes before fitArrays(), which sizes the neighbourhood by it.
    asked_.nhoodN = choices_.oneIn(32) ? choices_.among({-1, 46341, INT_MAX}) : choices_.between(0, 6);
    fitArrays(extents_);
    // Lending follows the fitting, because a new fixed-point handle may be sized by the present
    // plane.
    for (LentArray* array : {window_, image_, &roi_, padValue_}) array->lend();
    for (LentArray* array : {metric_, &location_, nhoodMetric_, &nhoodValid_, &roiValid_}) {
      array->lend(/*nullKeepsIt=*/true);
    }
  }

  void updatePointers() override {
    if (choices_.coin()) {
      // Settled before replacement() is called, which must not move an array whose update is
      // refused. Inputs and results are judged apart, since bool images can go with fixed-point
      // results.
      const bool isRefused = image_->isFixpt() && !isSetUp_;
      void *image = image_->replacement(isRefused), *wanted = window_->replacement(isRefused);
      call("updateInputPointers", {errorIf(isRefused, kOutOfOrder)},
           [&] { filter_->updateInputPointers(image, wanted); });
      return;
    }
    const bool isRefused = hasFixptResults_ && !isSetUp_;
    std::vector<void*> to;
    // The list has the order of the parameters of updateOutputPointers(). Filling a vector first
    // also fixes the order in which choices are drawn, which the arguments of a single call would
    // leave open.
    for (LentArray* array : {metric_, &location_, nhoodMetric_, &nhoodValid_, &roiValid_}) {
      to.push_back(array->replacement(isRefused));
    }
    call("updateOutputPointers", {errorIf(isRefused, kOutOfOrder)},
         [&] { filter_->updateOutputPointers(to[0], to[1], to[2], to[3], to[4]); });
  }

  /// Mostly in or across the image, but up to the ends of int.
  void moveROI() {
    const std::size_t nDims = asked_.nDims();
    // The first half holds the starts and the second half the sizes: in two dimensions, entries 0
    // and 1 are starts, 2 and 3 sizes.
    asked_.roi.resize(2 * nDims);
    for (std::size_t d = 0; d < nDims; ++d) {
      // Clamped so that an empty or huge image still gives a usable range to choose from.
      const int extent = std::clamp(extentOf(asked_.imageDims, d), 1, 5000);
      int &first = asked_.roi[d], &size = asked_.roi[nDims + d];
      const bool isAnywhere = d < 4 && choices_.oneIn(4);
      // With an extent of 10 the usual start is 0 to 5 and the size 1 to 10, so the region may
      // pass the far edge, up to 15. Anywhere means a start of -6 to 16 and a size of -1 to 22.
      first = isAnywhere ? choices_.between(-6, extent + 6) : choices_.between(0, extent / 2);
      size = isAnywhere ? choices_.between(-1, extent + 12) : choices_.between(1, extent);
      if (!isAnywhere || !choices_.oneIn(4)) continue;
      // Near the ends of int, the sum of start and size no longer fits an int.
      if (choices_.coin()) first = choices_.among({INT_MIN, INT_MIN + 3, INT_MAX - 1, INT_MAX});
      if (choices_.coin()) size = choices_.among({INT_MIN, INT_MAX});
    }
  }

  void fitArrays(const Extents& extents) override {
    // The extents go into asked_ first, because moveROI() and metricDims() take them from there.
    asked_.templateDims = extents.window;
    asked_.imageDims = extents.input;
    if (roiProcessing_) moveROI();
    trace("  ", asked_);
    const Dims none{0};
    const bool searches = asked_.mode != TMModeEnum::MetricMatrix;
    window_->fit(extents.window);
    image_->fit(extents.input);
    roi_.fit({static_cast<int>(asked_.roi.size())});
    // Has to follow fit(), which has just filled the array with random numbers. Without ROI
    // processing asked_.roi stays empty and nothing is copied.
    roi_.assign(asked_.roi);
    // The metric matrix is a result only when no search is made, and its extents are worked out
    // only for a window and image without errors.
    metric_->fit(searches || extentErrors(extents) != 0 ? none : reference::metricDims(asked_));
    location_.fit(searches ? Dims{static_cast<int>(asked_.nDims())} : none);
    nhoodMetric_->fit(hasNeighbourhood() ? Dims{asked_.nhoodN, asked_.nhoodN} : none);
    nhoodValid_.fit({hasNeighbourhood() ? 1 : 0});
    roiValid_.fit({asked_.roiValidOutput ? 1 : 0});
  }

  // Members are initialized in the order of their declaration and several draw from choices_, so
  // moving one changes what the same input leads to.
  const bool roiProcessing_ = choices_.coin();
  // The extents and the region start out empty until fitArrays() fills them in, and lendArrays()
  // sets nhoodN before each fitting.
  reference::Matching asked_{{},
                             {},
                             choices_.option(TMModeEnum::MetricMatrix, TMModeEnum::BestMatchAndNeighbourhood),
                             choices_.option(AlgorithmModeEnum::Convolution, AlgorithmModeEnum::MaxAD),
                             mode_,
                             choices_.option(SearchMethodEnum::Exhaustive, SearchMethodEnum::CoarseToFine),
                             {},
                             /*nhoodN=*/0,
                             /*roiValidOutput=*/choices_.coin()};

  // These stay null until the constructor of MatchingRun sets them, as their element types are
  // known only there. The arrays below have the same types in every run and can be added here.
  LentArray* image_ = nullptr;
  LentArray* metric_ = nullptr;
  LentArray* nhoodMetric_ = nullptr;
  LentArray& roi_ = addArray("roi", LentArray::Input, Element::of<int>());
  LentArray& location_ = addArray("location", LentArray::Result, Element::of<int>());
  LentArray& nhoodValid_ = addArray("nhoodValid", LentArray::Result, Element::of<bool>());
  LentArray& roiValid_ = addArray("roiValid", LentArray::Result, Element::of<bool>());
};

// Adds what depends on the element types: the typed arrays, the calls to the filter and the
// comparison with the reference.
template <class TTemplate, class TImage, class TOut>
class MatchingRun final : public MatchingRules {
  using Filter = NH::TemplateMatchingSFun<TTemplate, TImage, TOut>;

 public:
  explicit MatchingRun(Choices& choices) : MatchingRules(choices, NH::isFixpt<TOut>) {
    window_ = &addArray("templateData", LentArray::Input, Element::of<TTemplate>(filterType_));
    image_ = &addArray("imageData", LentArray::Input, Element::of<TImage>(inputType_));
    padValue_ = &addArray("padValue", LentArray::Input, Element::of<TImage>(inputType_));  // Never read, so empty.
    metric_ = &addArray("metric", LentArray::Result, Element::of<TOut>(outputType_));
    nhoodMetric_ = &addArray("nhoodMetric", LentArray::Result, Element::of<TOut>(outputType_));
  }

 private:
  Filter& filter() { return static_cast<Filter&>(*filter_); }

  std::unique_ptr<NH::FrontEnd> construct() override {
    const auto with = [&](auto&... types) {
      return std::make_unique<Filter>(blockArgument(), countArgument(extents_.window), extents_.window.data(),
                                      countArgument(extents_.input), inputDimsArgument(), pad_, mode_, asked_.metric,
                                      asked_.mode, reSetupEachStep_, roiProcessing_, asked_.roiValidOutput,
                                      asked_.search, types...);
    };
    // The accumulator comes first and the template's type last, unlike in the median filter.
    return hasTypes_ ? with(accumulatorType_, inputType_, outputType_, filterType_) : with();
  }

  void setUp(const void* padValue) override {
    filter().setup(window_->argument<TTemplate>(), image_->argument<TImage>(), roi_.argument<int>(),
                   metric_->argument<TOut>(), location_.argument<int>(), asked_.nhoodN, nhoodMetric_->argument<TOut>(),
                   nhoodValid_.argument<bool>(), roiValid_.argument<bool>(), padValue, valueIsComplex_);
  }

  void setUpWrongly() override {
    if constexpr (NH::isFixpt<TImage>) {
      // One handle of the image's type serves as template, image and pad value. It comes from
      // spare(), so the handles and reach of the lent arrays stay as they were.
      auto* both = static_cast<Fixpt*>(image_->spare());
      call("set-up with the image as the template", {kInvalidArgument}, [&] {
        filter().setup(both, both, nullptr, metric_->argument<Fixpt>(), nullptr, 0, nullptr, nullptr, nullptr, both,
                       false);
      });
    }
  }

  void expectResults(const Extents& /*extents*/) override {
    const auto wanted = window_->read<Model<TTemplate>>();
    const auto image = image_->read<Model<TImage>>();
    const auto match = [&](const Model<TOut>& zero, const auto&... specs) {
      reference::Match<Model<TOut>> outputs({{0}, {0}}, zero, false);
      // The reference starts from the contents before the call, so elements that it does not write
      // are expected to stay as they are.
      outputs.metric = metric_->read<Model<TOut>>();
      outputs.nhoodMetric = nhoodMetric_->read<Model<TOut>>();
      reference::match(asked_, wanted, image, specs..., outputs);
      metric_->expect(outputs.metric);
      nhoodMetric_->expect(outputs.nhoodMetric);
      Array<int> location;
      location.values.assign(outputs.location.begin(), outputs.location.end());
      // expect() copies as many elements as the array has, so outputs that the mode does not ask
      // for are empty and take nothing.
      location_.expect(location);
      nhoodValid_.expect(Array<bool>({1}, outputs.nhoodValid));
      roiValid_.expect(Array<bool>({1}, outputs.roiValid));
    };
    if constexpr (NH::isFixpt<TOut>) {
      // The zero carries the output's specification, which a fixed-point value needs and a plain
      // TOut{} does not have.
      match(reference::Fixed(outputType_.spec()), accumulatorType_.spec(), outputType_.spec());
    } else {
      match(TOut{});
    }
  }
};

}  // namespace

void play(Choices& choices) {
  using QEMFixpt::Fixpt;
  switch (choices.between(0, 11)) {
    case 0: return MatchingRun<Fixpt, Fixpt, Fixpt>(choices).play();
    // Here the template and image are plain bool arrays and only the results go through
    // fixed-point handles.
    case 1: return MatchingRun<bool, bool, Fixpt>(choices).play();
    default: return playFloatingPoint<MatchingRun>(choices);
  }
}
