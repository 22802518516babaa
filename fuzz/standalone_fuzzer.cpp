// NH::CorrelationStandAlone against its reference, under any sequence of calls.
#include "choices.hpp"
#include "support/standalone_driver.hpp"
#include "verdict.hpp"

namespace {

using NH::OutputModeEnum;
using NH::PadTypeEnum;

// The three lists have one entry for each dimension and must be equally long, since shapeErrors()
// indexes all of them by the dimensions of the image.
struct Shape {
  Dims kernel;
  Dims origin;
  Dims image;

  bool operator!=(const Shape& other) const {
    return kernel != other.kernel || origin != other.origin || image != other.image;
  }
};

// The products are doubles, so extents whose product no integer type could hold still give a
// number to compare. Callers unpack them in this order: taps, samples, outputs.
std::array<double, 3> arraySizes(const Shape& shape, OutputModeEnum mode) {
  return {elementsOf(shape.kernel), elementsOf(shape.image), outputElements(shape.image, shape.kernel, mode)};
}

// Collects the errors that construction may report for a shape; zero means that it has to succeed.
Errors shapeErrors(const Shape& shape, PadTypeEnum pad, OutputModeEnum mode) {
  const auto [taps, samples, outputs] = arraySizes(shape, mode);
  Errors errors = sizeErrors(std::max({taps, samples, outputs})) |
                  errorIf(shape.image.size() >= 20 && mode != OutputModeEnum::Valid, kSizeOverflow) |
                  errorIf(shape.image.empty(), kInvalidArgument) |
                  errorIf(pad != PadTypeEnum::Constant && samples == 0 && outputs > 0, kInvalidArgument);
  for (std::size_t d = 0; d < shape.image.size(); ++d) {
    // The last comparison also catches empty and negative kernels: with an extent of 0, even
    // origin 0 is not below it.
    errors |=
        errorIf(shape.image[d] < 0 || shape.origin[d] < 0 || shape.origin[d] >= shape.kernel[d], kInvalidArgument);
  }
  return errors;
}

/// One that is quick to compute, or that overflows.
Shape chooseShape(Choices& choices, OutputModeEnum mode) {
  const int nDims = choices.oneIn(32) ? choices.among({0, 8, 19, 20}) : choices.between(1, 4);
  Shape shape{Dims(nDims, 1), Dims(nDims, 0), Dims(nDims, 1)};
  // Dimensions from the sixth on keep extent 1, so a shape of 19 or 20 dimensions does not grow
  // out of hand.
  for (int d = 0; d < std::min(nDims, 5); ++d) {
    shape.kernel[d] = d < 2 && choices.coin() ? choices.extent() : choices.between(1, 3);
    shape.image[d] = d < 2 || choices.oneIn(4) ? choices.extent() : choices.between(1, 3);
  }
  for (;;) {
    const auto [taps, samples, outputs] = arraySizes(shape, mode);
    // A shape that is bound to be refused costs nothing to compute, so it is kept at its full
    // size.
    if (sizeErrors(std::max({taps, samples, outputs})) != 0) break;
    if (std::max({taps, samples, outputs}) <= 10'000 && taps * outputs <= 50'000) break;
    int& largest =
        *std::max(std::max_element(shape.kernel.begin(), shape.kernel.end()),
                  std::max_element(shape.image.begin(), shape.image.end()), [](auto a, auto b) { return *a < *b; });
    // Takes off a third, but at least 1, so that the loop ends: 300 becomes 200, then 134, then
    // 90, and 2 becomes 1.
    largest -= std::max(largest / 3, 1);
  }
  for (int d = 0; d < nDims; ++d) {
    const int taps = shape.kernel[d];
    // Chosen after the shrinking, as the range depends on the final kernel. The rare values -1 and
    // taps are the nearest ones outside it; the clamp keeps the range from being empty when taps
    // is 0.
    shape.origin[d] =
        choices.oneIn(128) ? choices.among({-1, taps}) : choices.between(0, std::clamp(taps, 1, 5000) - 1);
  }
  return shape;
}

// Predicts the outcome of construction, stops if it was refused, and otherwise makes up to six
// calls or so on the same filter, each checked against the reference.
template <class T>
void playWith(Choices& choices) {
  using Driver = StandAloneDriver<T>;
  using Argument = typename Driver::Argument;
  const auto pad = choices.option(PadTypeEnum::Constant, PadTypeEnum::Circular);
  const auto mode = choices.option(OutputModeEnum::Valid, OutputModeEnum::Full);
  const Shape shape = chooseShape(choices, mode);
  const auto null = choices.oneIn(8) ? static_cast<Argument>(choices.between(0, 7)) : Argument::None;
  trace("kernel ", shape.kernel, ", origin ", shape.origin, ", image ", shape.image, ", pad ", static_cast<int>(pad),
        ", output mode ", static_cast<int>(mode), ", null argument ", static_cast<int>(null));
  // A null pad value is allowed as long as the padding does not use it.
  const bool mayBeNull = null == Argument::None || (null == Argument::PadValue && pad != PadTypeEnum::Constant);
  const Errors errors = rangeErrors(pad, PadTypeEnum::Constant, PadTypeEnum::Circular) |
                        rangeErrors(mode, OutputModeEnum::Valid, OutputModeEnum::Full) | shapeErrors(shape, pad, mode) |
                        errorIf(!mayBeNull, kInvalidArgument);

  // Arguments that are to be refused get arrays of one element.
  const auto arrayOf = [&](const Dims& dims) { return Array<T>(errors == 0 ? dims : Dims{1}); };
  std::mt19937 random(choices.between(0, 255));
  Driver driver(
      {arrayOf(shape.kernel), shape.origin, arrayOf(shape.image), pad, mode, randomValue<T>(random, choices.values())});
  reference::NDCorrelation<T>& problem = driver.problem;
  // Puts the real extents back over the placeholder of one element, so that a refused shape
  // reaches the constructor without its memory ever being allocated.
  problem.kernel.dims = shape.kernel;
  problem.image.dims = shape.image;

  choices.forceInstructionSet();
  if (!attempt("construction", {errors}, [&] { driver.construct(null); })) return;

  bool isSetUp = false;
  const auto hasChanged = [&] { return Shape{problem.kernel.dims, problem.origin, problem.image.dims} != shape; };
  const auto call = [&](bool computes) {
    for (Array<T>* array : {&problem.kernel, &problem.image}) {
      const Values kind = choices.values();
      for (T& value : array->values) value = randomValue<T>(random, kind);
    }
    // The marker shows writes: after a set-up or a refused call, expected still holds it
    // everywhere, and a changed element is a finding.
    std::fill(driver.output.values.begin(), driver.output.values.end(), Driver::kUnwritten);
    const auto before = problem;
    Array<T> expected = driver.output;
    if (!computes) {
      // Or-ing keeps an earlier success, so a refused set-up does not make a later invoke count as
      // out of order.
      isSetUp |= attempt("setup", {errorIf(hasChanged(), kOutOfOrder)}, [&] { driver.filter->setup(); });
    } else if (attempt("invoke", {errorIf(hasChanged() || !isSetUp, kOutOfOrder)}, [&] { driver.filter->invoke(); })) {
      expected = reference::correlateND(before);
    }
    if (!sameBits(driver.output, expected)) finding("the output is ", driver.output, "; expected ", expected);
    if (!sameBits(problem.kernel, before.kernel) || !sameBits(problem.image, before.image)) finding("an input changed");
  };

  // Now and then the first set-up is left out, so that an invoke can come too early.
  if (!choices.oneIn(8)) call(/*computes=*/false);
  for (int calls = choices.between(0, 5); calls > 0; --calls) {
    switch (choices.between(0, 7)) {
      case 0: choices.forceInstructionSet(); break;
      case 1: call(/*computes=*/false); break;
      case 2: {
        Dims& dims = *choices.among({&problem.kernel.dims, &problem.origin, &problem.image.dims});
        // There is at least one entry, since a shape without dimensions is refused at
        // construction.
        int& entry = dims[choices.between(0, static_cast<int>(dims.size()) - 1)];
        const int original = std::exchange(entry, choices.extent());
        if (entry != original) call(choices.coin());
        // Restored so that the calls after this one see the shape of construction again and are
        // expected to succeed.
        entry = original;
        break;
      }
      default: call(/*computes=*/true);
    }
  }
}

}  // namespace

void play(Choices& choices) { choices.coin() ? playWith<float>(choices) : playWith<double>(choices); }
