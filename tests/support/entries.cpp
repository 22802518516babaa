/*
 * Wraps the library's filters so that a test can drive each of them through the same numbered
 * stages and compare what came out. HostEntry turns a stage into calls on a host filter and leaves
 * construction and the handing over of arrays to its subclasses, while StandAlone maps the few
 * stages it needs by itself. An entry owns its block, types and arrays and makes them before the
 * first stage; the filter exists only between Construct and Destroy, so the other stages must lie
 * between these. Entry::live runs a stretch of the life cycle and collects outputs and ranges, and
 * entryKinds lists named factories for fresh entries.
 */
#include "support/entries.hpp"

#include <nh/nh.hpp>
#include <optional>

#include "support/array.hpp"

namespace {

using NH::AlgorithmModeEnum;
using NH::NormEnum;
using NH::OutputModeEnum;
using NH::PadTypeEnum;
using NH::TMModeEnum;
using QEMFixpt::Fixpt;
using Type = QEMFixpt::QEMDataAttributesHandle;

template <class T>
constexpr bool kIsFixpt = std::is_same_v<T, Fixpt>;

/// Both are odd, so an array that ends at a page is aligned to its element and no further.
constexpr int kRows = 37;
constexpr int kColumns = 7;
// 259 elements, whether the image is 7 x 37 or 37 x 7, so the same arrays serve before and after
// the resize.
constexpr int kPixels = kRows * kColumns;

/// A window's extents before and after the resize, which also turns the image upright.
struct Window {
  // Both need the same number of dimensions, since the resize copies one over the other in place.
  Dims before;
  Dims after;
};

/// An array of the caller's, of random content. Fixed-point elements have 16 bits.
template <class T>
class Operand {
 public:
  // The count is also the seed, so operands of equal count, type and kind have equal content in
  // every entry. That makes the outcomes of two entries comparable.
  Operand(std::size_t count, Guard guard, const Type& type, Values kind)
      : bytes(count * sizeof(Stored), guard), count_(count), type_(type) {
    std::mt19937 random(count);
    std::generate_n(reinterpret_cast<Stored*>(bytes.data()), count, [&] {
      if constexpr (std::is_same_v<Stored, std::int16_t>) {
        // The subtraction is unsigned and wraps below zero, and the cast to 16 bits brings the
        // value back: a remainder of 0 becomes -100 and one of 199 becomes 99.
        return static_cast<Stored>(random() % 200 - 100);
      } else {
        return randomValue<T>(random, kind);
      }
    });
  }

  /// What to release to a filter: a new fixed-point handle, which must not leak if the next one cannot be had.
  auto argument() const {
    if constexpr (kIsFixpt<T>) {
      return std::unique_ptr<T>(QEMFixpt::FixptFactory::createFixpt(type_, bytes.data(), count_));
    } else {
      // The deleter does nothing, as the memory stays with the operand. It lets callers use
      // release() alike for plain pointers and for handles.
      return std::unique_ptr<T, void (*)(T*)>(data(), [](T*) {});
    }
  }

  T* data() const { return reinterpret_cast<T*>(bytes.data()); }

  GuardedArray<std::byte> bytes;

 private:
  using Stored = std::conditional_t<kIsFixpt<T>, std::int16_t, T>;

  std::size_t count_;
  // Only a reference, so the type must outlive the operand. The entries declare their types ahead
  // of their operands for this reason.
  const Type& type_;
};

/// The life cycle that the three host filters share.
template <class Filter, class TIn>
class HostEntry : public Entry {
 public:
  // The filter is reached through an optional that is empty before Construct and after Destroy, so
  // no other stage may run then. Tune makes a new pad argument and gives it away, just as setting
  // up does.
  void run(Stage stage) final {
    switch (stage) {
      case Stage::Construct: construct(); return filter_->setFixptLogMap(&logMap_);
      case Stage::CreateWorkVectors: return korvin::createWorkVectors(block, *filter_->getAllocator());
      case Stage::SetUp: return setUp();
      case Stage::Step: return filter_->computeOutputs();
      case Stage::Tune: return filter_->tune(nullptr, nullptr, padValue_.argument().release());
      case Stage::Resize: return resize();
      case Stage::Destroy: return filter_.reset();
    }
  }

 protected:
  HostEntry(Guard guard, const Window& window, Values kind = Values::Ordinary)
      : guard_(guard), kind_(kind), window_(window.before), finalWindow_(window.after) {}

  virtual void construct() = 0;
  virtual void setUp() = 0;

  template <class T>
  Operand<T> operand(std::size_t count, const Type& type) const {
    // The braces build the result directly in the member it initialises, so an Operand need not be
    // copied or moved.
    return {count, guard_, type, kind_};
  }

  /// Builds the filter, with `types` as its last arguments if its results are fixed point.
  template <class TOut, class Arguments, class... Types>
  void build(const Arguments& arguments, Types&... types) {
    // The type arguments depend on TOut and not on the input's type: a filter of bool images with
    // fixed-point results gets them too. The choice is made at compile time, so each filter needs
    // only the constructor that suits its results.
    const auto emplace = [&](auto... leading) {
      if constexpr (kIsFixpt<TOut>) {
        filter_.emplace(&block, leading..., types...);
      } else {
        filter_.emplace(&block, leading...);
      }
    };
    std::apply(emplace, arguments);
  }

  // This and the next member come first because the initialisers of the operands below read them
  // through operand().
  Guard guard_;
  Values kind_;
  Dims window_;
  Dims finalWindow_;
  // Lies on its side at first, 7 x 37, until resize() turns it to 37 x 7.
  Dims image_{kColumns, kRows};
  // The five types all differ in fraction length, from 4 to 8, so values must be rescaled on their
  // way between them and taking one type for another changes the result.
  Type inputType_ = loggedType("the type of the input", 6);
  Type outputType_ = loggedType("the type of the output", 4);
  Type filterType_ = loggedType("the type of the window", 7);
  Type accumulatorType_ = loggedType("the type of the sums", 5);
  Type sqrtType_ = loggedType("the type of the roots", 8);
  Operand<TIn> input_ = operand<TIn>(kPixels, inputType_);
  Operand<TIn> padValue_ = operand<TIn>(1, inputType_);
  korvin::FixptLogMap logMap_;
  std::optional<Filter> filter_;

 private:
  /// Long names, since only those take an allocation to copy.
  Type loggedType(const char* name, int fractionLength) {
    korvin::FixptSpec spec;
    spec.name = name;
    spec.fractionLength = fractionLength;
    // A product of two values with 6 fractional bits has 12, so twice the length keeps its
    // fraction whole.
    spec.productFractionLength = 2 * fractionLength;
    spec.logRange = true;
    return korvin::fixptType(block, spec);
  }

  void resize() {
    // The filter was given pointers to these extents when it was built, and the setup call below
    // passes none. The new values therefore go into the same storage; replacing the vectors could
    // leave the filter with the old addresses.
    std::copy(finalWindow_.begin(), finalWindow_.end(), window_.begin());
    image_[0] = kRows;
    image_[1] = kColumns;
    filter_->setup(NH::setupModeT::Resize);
  }
};

enum class Form { Plain, Normalised, Separable };

template <class T>
class Convolution final : public HostEntry<NH::ConvCorrSFun<T, T, T>, T> {
 public:
  Convolution(Guard guard, const Window& window, Form form) : Convolution::HostEntry(guard, window), form_(form) {
    // Addresses of members are kept, so an entry has to stay where it was made. The same holds for
    // the other entries.
    this->outputs_ = {&output_.bytes};
  }

 private:
  void construct() override {
    int *const window = this->window_.data(), *const image = this->image_.data();
    const auto pad = PadTypeEnum::Constant;
    const auto mode = OutputModeEnum::Same;
    const auto algorithm = AlgorithmModeEnum::Correlation;
    const auto norm = form_ == Form::Normalised ? NormEnum::Normalized : NormEnum::Plain;
    if (form_ == Form::Separable) {
      // Both kernels get the same extents, so a 5 x 1 window stands for 5 x 5 in all. This form
      // has no norm and hence takes no type for roots.
      this->template build<T>(std::tuple(2, window, 2, window, 2, image, pad, mode, algorithm, false), this->inputType_,
                              this->outputType_, this->filterType_, this->accumulatorType_);
    } else {
      this->template build<T>(std::tuple(2, window, 2, image, pad, mode, algorithm, norm, false), this->inputType_,
                              this->outputType_, this->filterType_, this->accumulatorType_, this->sqrtType_);
    }
  }

  void setUp() override {
    // All arguments are made and owned before the first is released. If making one throws, those
    // made so far are freed; inside the call to setup() they are only released, which cannot
    // throw. The two kernel arguments share the same elements.
    auto kernel = kernel_.argument(), row = kernel_.argument(), input = this->input_.argument(),
         output = output_.argument(), pad = this->padValue_.argument();
    if (form_ == Form::Separable) {
      this->filter_->setup(kernel.release(), row.release(), input.release(), output.release(), pad.release(), false);
    } else {
      this->filter_->setup(kernel.release(), input.release(), output.release(), pad.release(), false);
    }
  }

  Form form_;
  // Sized for the window after the resize, because the life cycle steps again without handing over
  // new arrays. With the growing window only 2 of the 15 elements count at first.
  Operand<T> kernel_ = this->template operand<T>(countOf(this->finalWindow_), this->filterType_);
  Operand<T> output_ = this->template operand<T>(kPixels, this->outputType_);
};

template <class T, class TOut = T>
class Matching final : public HostEntry<NH::TemplateMatchingSFun<T, T, TOut>, T> {
 public:
  // The window turns along with the image and keeps its 15 elements, so the array sought fits
  // before and after.
  Matching(Guard guard, AlgorithmModeEnum metric, TMModeEnum mode, NH::SearchMethodEnum search)
      : Matching::HostEntry(guard, {{5, 3}, {3, 5}}), algorithm_(metric), mode_(mode), search_(search) {
    // All five are recorded in every mode. An operand that a mode leaves alone keeps its seeded
    // content, which is equal in each entry of the kind.
    this->outputs_ = {&metric_.bytes, &location_, &nhoodMetric_.bytes, &nhoodValid_.bytes, &roiValid_.bytes};
  }

 private:
  static constexpr int kNhoodN = 3;

  void construct() override {
    const std::tuple arguments(2, this->window_.data(), 2, this->image_.data(), PadTypeEnum::Constant,
                               OutputModeEnum::Valid, algorithm_, mode_, /*reSetupEachStep=*/false,
                               /*roiProcessing=*/true, /*roiValidOutput=*/true, search_);
    // The order differs from that of the convolution: the type of the sums leads here.
    this->template build<TOut>(arguments, this->accumulatorType_, this->inputType_, this->outputType_,
                               this->filterType_);
  }

  void setUp() override {
    auto wanted = wanted_.argument(), image = this->input_.argument(), pad = this->padValue_.argument();
    auto metric = metric_.argument(), nhoodMetric = nhoodMetric_.argument();
    this->filter_->setup(wanted.release(), image.release(), roi_, metric.release(),
                         reinterpret_cast<int*>(location_.data()), kNhoodN, nhoodMetric.release(), nhoodValid_.data(),
                         roiValid_.data(), pad.release(), false);
  }

  AlgorithmModeEnum algorithm_;
  TMModeEnum mode_;
  NH::SearchMethodEnum search_;
  // Uses the longer extent, 37, in both directions, so it can stay as it is when the image turns.
  int roi_[4] = {0, 0, kRows, kRows};
  Operand<T> wanted_ = this->template operand<T>(3 * 5, this->filterType_);
  // Counts the places where the window lies wholly inside the image: 35 x 3 after the resize and 3
  // x 35 before it, 105 either way.
  Operand<TOut> metric_ = this->template operand<TOut>((kRows - 2) * (kColumns - 4), this->outputType_);
  // Held as bytes, not as two ints, so that it can be listed among the outputs.
  GuardedArray<std::byte> location_{2 * sizeof(int), this->guard_};
  Operand<TOut> nhoodMetric_ = this->template operand<TOut>(kNhoodN * kNhoodN, this->outputType_);
  // The type is not read for bool elements; operand() merely asks for one.
  Operand<bool> nhoodValid_ = this->template operand<bool>(1, this->outputType_);
  Operand<bool> roiValid_ = this->template operand<bool>(1, this->outputType_);
};

template <class T>
class Median final : public HostEntry<NH::MedianFilterSFun<T, T>, T> {
 public:
  Median(Guard guard, const Window& window, Values kind = Values::Ordinary) : Median::HostEntry(guard, window, kind) {
    this->outputs_ = {&output_.bytes};
  }

 private:
  void construct() override {
    // A median has no window elements to pass, so only the input, output and sum types follow.
    this->template build<T>(
        std::tuple(2, this->window_.data(), 2, this->image_.data(), PadTypeEnum::Constant, OutputModeEnum::Same, false),
        this->inputType_, this->outputType_, this->accumulatorType_);
  }

  void setUp() override {
    auto input = this->input_.argument(), output = output_.argument(), pad = this->padValue_.argument();
    this->filter_->setup(input.release(), output.release(), pad.release(), false);
  }

  Operand<T> output_ = this->template operand<T>(kPixels, this->outputType_);
};

class StandAlone final : public Entry {
 public:
  explicit StandAlone(Guard guard)
      : kernel_(countOf(kernelDims_), guard, unused_, Values::Ordinary),
        image_(countOf(imageDims_), guard, unused_, Values::Ordinary),
        output_(countOf(imageDims_), guard, unused_, Values::Ordinary) {
    outputs_ = {&output_.bytes};
  }

  // Stages without a line here do nothing, which lets this filter go through the same life cycle.
  // It gets its arrays when it is built, so setting up passes none, and its second step works on
  // the same extents as the first.
  void run(Stage stage) override {
    if (stage == Stage::Construct) {
      filter_.emplace(3, kernelDims_.data(), imageDims_.data(), PadTypeEnum::Symmetric, OutputModeEnum::Same, nullptr,
                      origin_.data(), kernel_.data(), image_.data(), output_.data());
    }
    if (stage == Stage::SetUp) filter_->setup();
    if (stage == Stage::Step) filter_->invoke();
    if (stage == Stage::Destroy) filter_.reset();
  }

 private:
  // The extents and the unused type must be declared before the operands, whose constructors read
  // or refer to them: 45 kernel elements and 777 pixels.
  Dims kernelDims_{3, 5, 3}, origin_{1, 0, 2}, imageDims_{kRows, kColumns, 3};
  Type unused_ = korvin::fixptType(block, {});
  Operand<float> kernel_, image_, output_;
  std::optional<NH::CorrelationStandAlone<float>> filter_;
};

template <class E, class... Options>
EntryKind kind(std::string name, Options... options) {
  // The options are captured by value, so the factory outlives the local windows of entryKinds()
  // and can be called again and again for new entries.
  return {std::move(name), [=](Guard guard) { return std::make_unique<E>(guard, options...); }};
}

template <class T, class TOut = T>
void addMatching(std::vector<EntryKind>& kinds, const std::string& name, AlgorithmModeEnum metric) {
  using E = Matching<T, TOut>;
  using Search = NH::SearchMethodEnum;
  // Each metric gives three kinds, such as SsdMatrix, SsdBestMatch and SsdNeighbourhood; only the
  // second searches from coarse to fine.
  kinds.push_back(kind<E>(name + "Matrix", metric, TMModeEnum::MetricMatrix, Search::Exhaustive));
  kinds.push_back(kind<E>(name + "BestMatch", metric, TMModeEnum::BestMatch, Search::CoarseToFine));
  kinds.push_back(kind<E>(name + "Neighbourhood", metric, TMModeEnum::BestMatchAndNeighbourhood, Search::Exhaustive));
}

}  // namespace

void Entry::record(Stage stage) {
  if (stage == Stage::Step) {
    // The bytes are copied, since the next step writes to the same arrays. Outputs thus pile up
    // over the steps, while the ranges below are replaced and show the state after the latest
    // stage.
    for (const auto* output : outputs_) outcome_.outputs.emplace_back(output->begin(), output->end());
  }
  outcome_.ranges = asPairs(block.savedRanges);
}

// A life may be run in parts: live(0, 4) stops after the first step, and live(4) carries on with
// the same filter and outcome. The reference is to the entry's own outcome, which later calls
// extend.
const Outcome& Entry::live(std::size_t first, std::size_t end) {
  for (std::size_t i = first; i < end; ++i) {
    run(kLifeCycle[i]);
    record(kLifeCycle[i]);
  }
  return outcome_;
}

std::vector<EntryKind> entryKinds() {
  // The pre-padded window exceeds the image's shorter side both times: 13 rows against 7 before
  // the resize, 13 columns against 7 after it.
  const Window growing{{1, 2}, {3, 5}}, prePadded{{13, 11}, {11, 13}}, line{{2, 1}, {5, 1}};
  std::vector<EntryKind> kinds{
      kind<Convolution<double>>("Convolution", growing, Form::Plain),
      kind<Convolution<std::complex<float>>>("ComplexConvolution", growing, Form::Plain),
      kind<Convolution<float>>("NormalisedConvolution", growing, Form::Normalised),
      kind<Convolution<double>>("PrePaddedConvolution", prePadded, Form::Plain),
      kind<Convolution<double>>("SeparableConvolution", line, Form::Separable),
      kind<Convolution<float>>("IppConvolution", growing, Form::Plain),
      kind<Convolution<Fixpt>>("FixptConvolution", growing, Form::Plain),
      kind<Convolution<Fixpt>>("FixptNormalisedConvolution", growing, Form::Normalised),
      kind<Convolution<Fixpt>>("FixptPrePaddedConvolution", prePadded, Form::Plain),
      kind<Convolution<Fixpt>>("FixptSeparableConvolution", line, Form::Separable),
      kind<Median<float>>("NetworkMedian", Window{{1, 1}, {3, 3}}),
      kind<Median<double>>("RankedMedian", Window{{1, 1}, {8, 3}}),
      kind<Median<double>>("MedianAmongNaNs", Window{{1, 1}, {7, 7}}, Values::Special),
      kind<Median<bool>>("LogicalMedian", growing),
      kind<Median<Fixpt>>("FixptMedian", Window{{1, 1}, {2, 3}}),
      kind<StandAlone>("StandAlone"),
  };
  addMatching<double>(kinds, "Ssd", AlgorithmModeEnum::SSD);
  addMatching<float>(kinds, "IppProductSum", AlgorithmModeEnum::Convolution);
  // The images are bool here but the metrics are fixed point, so the filter takes plain pointers
  // for the former and handles for the latter.
  addMatching<bool, Fixpt>(kinds, "LogicalSad", AlgorithmModeEnum::SAD);
  addMatching<Fixpt>(kinds, "FixptSsd", AlgorithmModeEnum::SSD);
  kinds.push_back(kind<Matching<float>>("SadMatrix", AlgorithmModeEnum::SAD, TMModeEnum::MetricMatrix,
                                        NH::SearchMethodEnum::Exhaustive));
  kinds.push_back(kind<Matching<Fixpt>>("FixptMaxAdMatrix", AlgorithmModeEnum::MaxAD, TMModeEnum::MetricMatrix,
                                        NH::SearchMethodEnum::Exhaustive));
  return kinds;
}

EntryTest::EntryTest() {
  korvin::setPreference("UseIPPL", true);
  korvin::setTextSink([](auto /*text*/) {});
  // The sink holds a pointer to this fixture, so the destructor has to take it out again before
  // the fixture is gone. Preference and sinks are set outside any block and would otherwise carry
  // over into later tests.
  korvin::setWarningSink([this](auto /*id*/, auto /*text*/) { ++warnings; });
}

EntryTest::~EntryTest() {
  korvin::setPreference("UseIPPL", false);
  korvin::setTextSink({});
  korvin::setWarningSink({});
}
