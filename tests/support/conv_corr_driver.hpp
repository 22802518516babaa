// A convolution filter with its block and its arrays, built and set up as a host would.
#pragma once

#include <memory>
#include <nh/nh.hpp>
#include <optional>

#include "support/conv_corr_reference.hpp"
#include "support/fixpt_array.hpp"

/// Separable if it is given a second kernel. Tests may change any member between steps.
template <class TKernel, class TIn = TKernel>
struct ConvCorrDriver {
  using TOut = decltype(TKernel{} * TIn{});
  using Filter = NH::ConvCorrSFun<TKernel, TIn, TOut>;
  // Fills the output before a step and goes to the reference as its `untouched`, so an element
  // that the filter skips keeps a value that the reference expects only outside the written part.
  static constexpr TOut kUntouched = TOut(-77);

  ConvCorrDriver(const ConvCorrSettings& options, Array<TKernel> kernel1, Array<TIn> data,
                 std::optional<Array<TKernel>> rowKernel = std::nullopt)
      : settings(options), kernel(std::move(kernel1)), kernel2(std::move(rowKernel)), input(std::move(data)) {
    // The members are read here, since the parameters they came from have been moved from. The
    // constructor for two kernels takes no norm, so settings.norm plays no part in building a
    // separable filter.
    filter = kernel2 ? std::make_unique<Filter>(&block, kernel.nDims(), kernel.dims.data(), kernel2->nDims(),
                                                kernel2->dims.data(), input.nDims(), input.dims.data(), settings.pad,
                                                settings.mode, settings.algorithm, settings.reSetupEachStep)
                     : std::make_unique<Filter>(&block, kernel.nDims(), kernel.dims.data(), input.nDims(),
                                                input.dims.data(), settings.pad, settings.mode, settings.algorithm,
                                                settings.norm, settings.reSetupEachStep);
    // The allocator comes from the filter, so this cannot run before the construction above.
    korvin::createWorkVectors(block, *filter->getAllocator());
  }

  // For two kernels the window has a row for each element of `kernel` and a column for each
  // element of `kernel2`, however these are shaped: a 1 x 5 and a 3 x 1 kernel give a 5 x 3
  // window. The current members are used, so the result follows a test's changes.
  Dims outputDims() const {
    const Dims window =
        kernel2 ? Dims{static_cast<int>(countOf(kernel.dims)), static_cast<int>(countOf(kernel2->dims))} : kernel.dims;
    return reference::outputDims(input.dims, window, settings.mode);
  }

  /// Makes an output of the current extents and hands all arrays over.
  ConvCorrDriver& setUp() {
    // The assignment can put the output into other memory, so the filter must be given the new
    // pointer before it steps again.
    output = Array<TOut>(outputDims(), kUntouched);
    return handOver();
  }

  /// Hands the arrays over as they are.
  ConvCorrDriver& handOver() {
    // Bare pointers are passed, so a test that replaces or resizes an array has to call this or
    // setUp() before the next step. Calling this one keeps an output that the test has made
    // itself.
    if (kernel2) {
      filter->setup(kernel.data(), kernel2->data(), input.data(), output.data(), &padValue, kIsComplex<TIn>);
    } else {
      filter->setup(kernel.data(), input.data(), output.data(), &padValue, kIsComplex<TIn>);
    }
    return *this;
  }

  const Array<TOut>& step() {
    // Without this, results of the step before could pass for results of this one. The reference
    // returned is to `output` itself, so copy it to compare two steps.
    std::fill(output.values.begin(), output.values.end(), kUntouched);
    filter->computeOutputs();
    return output;
  }

  Array<TOut> expected() const {
    const reference::FloatingPointSums<TOut> sums;
    if (!kernel2) return reference::convCorr(sums, settings, kernel, input, padValue, kUntouched);
    // The column pass yields elements of TOut, so the row pass can take its pad value in that type
    // unchanged.
    return reference::separable(sums, settings, kernel, *kernel2, input, padValue, kUntouched,
                                [](const TOut& sum) { return sum; });
  }

  ConvCorrSettings settings;
  Array<TKernel> kernel;
  std::optional<Array<TKernel>> kernel2;
  Array<TIn> input;
  Array<TOut> output;
  TIn padValue = TIn(1.5);
  KorvStruct block;
  // Declared last and so destroyed first, while the block and the arrays whose pointers it was
  // given still exist.
  std::unique_ptr<Filter> filter;
};

/// The same for fixed point.
struct FixptConvCorrDriver {
  using Fixed = reference::Fixed;
  using Fixpt = QEMFixpt::Fixpt;
  using Filter = NH::ConvCorrSFun<Fixpt, Fixpt, Fixpt>;
  using Type = QEMFixpt::QEMDataAttributesHandle;

  // Members are initialised in the order of their declaration, and later ones rely on earlier
  // ones: the types need the block and the specs, and the arrays need their types. The pad value
  // is an array of one element, because it too is handed over by a handle.
  FixptConvCorrDriver(const ConvCorrSettings& options, const ConvCorrSpecs& types, const Array<Fixed>& kernel1,
                      const Array<Fixed>& data, const std::optional<Array<Fixed>>& rowKernel = std::nullopt)
      : settings(options),
        specs(types),
        kernel(filterType, specs.filter, kernel1),
        input(inputType, specs.input, data),
        padValue(inputType, specs.input, Array<Fixed>({1}, Fixed(specs.input, reference::Rational(3, 4), -1))) {
    Dims window = kernel.dims;
    if (rowKernel) {
      kernel2.emplace(filterType, specs.filter, *rowKernel);
      window = {static_cast<int>(countOf(kernel.dims)), static_cast<int>(countOf(kernel2->dims))};
      filter =
          std::make_unique<Filter>(&block, kernel.nDims(), kernel.dims.data(), kernel2->nDims(), kernel2->dims.data(),
                                   input.nDims(), input.dims.data(), settings.pad, settings.mode, settings.algorithm,
                                   settings.reSetupEachStep, inputType, outputType, filterType, accumulatorType);
    } else {
      filter = std::make_unique<Filter>(&block, kernel.nDims(), kernel.dims.data(), input.nDims(), input.dims.data(),
                                        settings.pad, settings.mode, settings.algorithm, settings.norm,
                                        settings.reSetupEachStep, inputType, outputType, filterType, accumulatorType,
                                        sqrtType);
    }
    // Made once, from the extents at construction. setUp() hands over this same array, so it does
    // not follow later changes of the extents as the floating-point driver's output does.
    output.emplace(outputType, specs.output,
                   Array<Fixed>(reference::outputDims(input.dims, window, settings.mode), untouched));
    korvin::createWorkVectors(block, *filter->getAllocator());
  }

  FixptConvCorrDriver& setUp() {
    if (kernel2) {
      filter->setup(kernel.newHandle(), kernel2->newHandle(), input.newHandle(), output->newHandle(),
                    padValue.newHandle(), false);
    } else {
      filter->setup(kernel.newHandle(), input.newHandle(), output->newHandle(), padValue.newHandle(), false);
    }
    return *this;
  }

  Array<Fixed> step() {
    filter->computeOutputs();
    return output->read();
  }

  // The pad value is read back from its array, so that the reference starts from what the input
  // type can hold. For two kernels the row pass pads with a sum of the output type, which is first
  // converted to the input type and may be rounded by that.
  Array<Fixed> expected() const {
    const reference::FixedPointSums sums{specs};
    const Fixed pad = padValue.read().values[0];
    if (!kernel2) return reference::convCorr(sums, settings, kernel.read(), input.read(), pad, untouched);
    return reference::separable(sums, settings, kernel.read(), kernel2->read(), input.read(), pad, untouched,
                                [&](const Fixed& sum) { return Fixed(specs.input).assign(sum); });
  }

  ConvCorrSettings settings;
  ConvCorrSpecs specs;
  Fixed untouched{specs.output, 1};
  KorvStruct block;
  Type inputType = korvin::fixptType(block, specs.input);
  Type outputType = korvin::fixptType(block, specs.output);
  Type filterType = korvin::fixptType(block, specs.filter);
  Type accumulatorType = korvin::fixptType(block, specs.accumulator);
  Type sqrtType = korvin::fixptType(block, specs.sqrt);
  FixptArray kernel;
  std::optional<FixptArray> kernel2;
  FixptArray input;
  FixptArray padValue;
  std::optional<FixptArray> output;
  korvin::FixptLogMap logMap;
  std::unique_ptr<Filter> filter;
};

/// Calls `check` with every pad type, output mode and direction.
template <class Check>
void forEachSetting(NH::NormEnum norm, Check check) {
  // The two directions of a pad type and output mode follow each other directly. reSetupEachStep
  // keeps its default of false.
  for (const auto pad : reference::kPadTypes) {
    for (const auto mode : reference::kOutputModes) {
      for (const auto algorithm : {NH::AlgorithmModeEnum::Convolution, NH::AlgorithmModeEnum::Correlation}) {
        check(ConvCorrSettings{pad, mode, algorithm, norm});
      }
    }
  }
}
