// A median filter with all that its host would keep for it: the block, the extents and the arrays.
#pragma once

#include <korvin/korvin.hpp>
#include <nh/nh.hpp>
#include <optional>

#include "support/fixpt_array.hpp"
#include "support/median_filter_reference.hpp"

struct MedianOptions {
  Dims window;
  NH::PadTypeEnum pad = NH::PadTypeEnum::Constant;
  NH::OutputModeEnum mode = NH::OutputModeEnum::Same;
  bool reSetupEachStep = false;
};

/// For float, double and bool. Its filter is built and has its work vectors; setup() hands it the arrays.
template <class T>
struct MedianFilterDriver {
  MedianFilterDriver(const MedianOptions& options, Array<T> samples, T pad = {}, T untouched = {})
      : window(options.window),
        input(std::move(samples)),
        output(reference::outputDims(input.dims, window, options.mode), untouched),
        padValue(pad),
        filter(&block, static_cast<int>(window.size()), window.data(), input.nDims(), input.dims.data(), options.pad,
               options.mode, options.reSetupEachStep) {
    korvin::createWorkVectors(block, *filter.getAllocator());
  }

  void setup() { filter.setup(input.data(), output.data(), &padValue, /*valueIsComplex=*/false); }

  const Array<T>& step() {
    filter.computeOutputs();
    return output;
  }

  const Array<T>& run() {
    setup();
    return step();
  }

  KorvStruct block;
  Dims window;
  Array<T> input;
  Array<T> output;
  T padValue;
  NH::MedianFilterSFun<T, T> filter;
};

/// The same for fixed point. The samples are stored in the type of `pad`, which need not be `types.input`.
struct FixptMedianFilterDriver {
  using Fixed = reference::Fixed;

  FixptMedianFilterDriver(const MedianOptions& options, const reference::MedianTypes& types,
                          const Array<Fixed>& samples, const Fixed& pad)
      : window(options.window),
        sampleType(korvin::fixptType(block, pad.spec())),
        outputType(korvin::fixptType(block, types.output)),
        input(sampleType, pad.spec(), samples),
        output(outputType, types.output,
               Array(reference::outputDims(samples.dims, window, options.mode), Fixed(types.output))),
        padValue(sampleType, pad.spec(), Array({1}, pad)) {
    auto inputType = korvin::fixptType(block, types.input);
    auto accumulatorType = korvin::fixptType(block, types.accumulator);
    filter.emplace(&block, static_cast<int>(window.size()), window.data(), input.nDims(), input.dims.data(),
                   options.pad, options.mode, options.reSetupEachStep, inputType, outputType, accumulatorType);
    korvin::createWorkVectors(block, *filter->getAllocator());
  }

  void setup() { filter->setup(input.newHandle(), output.newHandle(), padValue.newHandle(), /*valueIsComplex=*/false); }

  Array<Fixed> step() {
    filter->computeOutputs();
    return output.read();
  }

  Array<Fixed> run() {
    setup();
    return step();
  }

  /// Ends the run, and returns the ranges that the filter saves as it does so.
  const korvin::SavedRanges& finish() {
    korvin::FixptLogMap logMap;
    filter->setFixptLogMap(&logMap);
    filter.reset();
    return block.savedRanges;
  }

  KorvStruct block;
  Dims window;
  QEMFixpt::QEMDataAttributesHandle sampleType;
  QEMFixpt::QEMDataAttributesHandle outputType;
  FixptArray input;
  FixptArray output;
  FixptArray padValue;
  std::optional<NH::MedianFilterSFun<QEMFixpt::Fixpt, QEMFixpt::Fixpt>> filter;
};
