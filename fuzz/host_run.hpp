// What the targets of the three host filters share: a host that makes calls in any order, and knows what each must do.
//
// It frees no fixed-point handle that a filter has taken, so the sanitizers see one that is freed twice or never.
#pragma once

#include <deque>
#include <memory>
#include <nh/nh.hpp>

#include "lent_array.hpp"
#include "verdict.hpp"

struct Extents {
  Dims window;
  Dims rowKernel;  ///< Of a separable filter.
  Dims input;

  int nDims() const { return static_cast<int>(std::max({window.size(), rowKernel.size(), input.size()})); }
};

class HostRun {
 public:
  virtual ~HostRun() = default;

  /// Constructs the filter, makes some calls and destroys it.
  void play();

 protected:
  using Fixpt = QEMFixpt::Fixpt;
  using Type = QEMFixpt::QEMDataAttributesHandle;

  /// `hasFixptResults` says whether the filter needs data types.
  HostRun(Choices& choices, bool hasFixptResults);

  /// Adds one of the filter's arguments.
  LentArray& addArray(const char* name, LentArray::Role role, Element element);

  /// @name The calls whose arguments differ between the filters
  /// @{
  virtual std::unique_ptr<NH::FrontEnd> construct() = 0;
  virtual void setUp(const void* padValue) = 0;
  /// A set-up with new handles that the filter must refuse. It keeps the arrays that it has.
  virtual void setUpWrongly() {}
  virtual void updatePointers() {}
  /// @}

  /// @name What differs in their rules
  /// @{
  virtual Errors optionErrors() const;
  virtual Errors extentErrors(const Extents& extents) const;
  /// The errors that it may raise as it initialises or begins a step.
  virtual Errors earlyErrors() const { return 0; }
  virtual bool lacksType() const { return hasFixptResults_ && !hasTypes_; }
  virtual bool readsExtents(NH::setupModeT mode) const;
  /// The element counts of the arrays, the filter's own among them.
  virtual std::vector<double> arraySizes(const Extents& extents) const;
  /// The samples that a step reads.
  virtual double work(const Extents& extents) const;
  virtual void lendArrays();
  virtual void fitArrays(const Extents& extents) = 0;
  /// Tells the results what a step makes of them.
  virtual void expectResults(const Extents& extents) = 0;
  /// @}

  /// Makes a call that must leave every array as it is, but for what `expect` says after a success.
  bool call(const char* name, Verdict verdict, const std::function<void()>& action,
            const std::function<void()>& expect = {});

  /// What is due to a window that goes over an input, and to the padding of that.
  Errors windowErrors(const Dims& window) const;
  Errors paddingErrors(const Dims& window, const Dims& input) const;

  const Extents& builtWith() const { return filter_ != nullptr ? builtWith_ : extents_; }
  bool usesPadValue() const { return pad_ == NH::PadTypeEnum::Constant && mode_ != NH::OutputModeEnum::Valid; }

  /// The constructor's arguments, which now and then are null.
  KorvStruct* blockArgument() { return lacksBlock_ ? nullptr : &block_; }
  int* inputDimsArgument() { return lacksInputDims_ ? nullptr : extents_.input.data(); }
  static int countArgument(const Dims& dims) { return static_cast<int>(dims.size()); }

  Choices& choices_;
  const bool hasFixptResults_;
  const NH::PadTypeEnum pad_ = choices_.option(NH::PadTypeEnum::Constant, NH::PadTypeEnum::Circular);
  const NH::OutputModeEnum mode_ = choices_.option(NH::OutputModeEnum::Valid, NH::OutputModeEnum::Full);
  const bool reSetupEachStep_ = choices_.coin();
  const bool valueIsComplex_ = choices_.coin();
  /// Whether the constructor gets the data types. Floating point may be given them too.
  const bool hasTypes_ = hasFixptResults_ != choices_.oneIn(32);

  KorvStruct block_;
  Type inputType_ = chooseType("input");
  Type outputType_ = chooseType("output");
  Type filterType_ = chooseType("filter");
  Type accumulatorType_ = chooseType("accumulator");
  Type sqrtType_ = chooseType("sqrt");

  Extents extents_;  ///< The host's own arrays, which the filter borrows.
  bool isSetUp_ = false;

  /// The derived constructor names the arrays that tune() replaces, as far as the filter has them.
  LentArray* window_ = nullptr;
  LentArray* rowKernel_ = nullptr;
  LentArray* padValue_ = nullptr;

 private:
  Type chooseType(const char* name);
  void chooseDimensionCounts();
  void chooseExtents();
  bool isAffordable() const;
  Errors readingErrors(const Extents& extents) const;
  Verdict reshapingVerdict(const Extents& extents);

  bool start();
  void makeAnyCall();
  void createWorkVectors();
  void handOverArrays();
  void runStage(NH::setupModeT mode);
  void tune();
  void step();
  void finish();

  const bool lacksBlock_ = choices_.oneIn(256);
  const bool lacksInputDims_ = choices_.oneIn(256);
  // The exact model of fixed point is slow.
  const double mostWork_ = (hasFixptResults_ ? 100 : 20'000) * (choices_.oneIn(8) ? 8 : 1);
  std::deque<LentArray> arrays_;
  korvin::FixptLogMap logMap_;
  bool hasLogMap_ = false;
  bool hasWorkVectors_ = false;
  Extents builtWith_;
  Extents taken_;        // The last extents that the filter has read and accepted.
  bool isStale_ = true;  // It is to read them again before it steps.

 protected:
  std::unique_ptr<NH::FrontEnd> filter_;
};

/// Plays a `Run<TWindow, TInput, TOutput>` of one of the eight floating-point combinations.
template <template <class, class, class> class Run>
void playFloatingPoint(Choices& choices) {
  const auto playIn = [&choices](auto real) {
    using Real = decltype(real);
    using Complex = std::complex<Real>;
    switch (choices.between(0, 5)) {
      case 0: return Run<Real, Complex, Complex>(choices).play();
      case 1: return Run<Complex, Real, Complex>(choices).play();
      case 2: return Run<Complex, Complex, Complex>(choices).play();
      default: return Run<Real, Real, Real>(choices).play();
    }
  };
  choices.coin() ? playIn(float{}) : playIn(double{});
}
