// NH, through its public interface.
#pragma once

#include <algorithm>
#include <array>
#include <nh/nh.hpp>

#include "workload.hpp"

namespace ours {

// An aggregate, so callers may give just the leading fields: {PadTypeEnum::Constant} keeps the
// other three defaults. Reordering the fields would change what such lists mean.
struct Options {
  NH::PadTypeEnum pad = NH::PadTypeEnum::Replicate;
  NH::OutputModeEnum mode = NH::OutputModeEnum::Same;
  NH::AlgorithmModeEnum algorithm = NH::AlgorithmModeEnum::Correlation;
  NH::NormEnum norm = NH::NormEnum::Plain;
};

/// A filter with all that must outlive it.
template <class Filter, class T>
struct Rig {
  // Only the first `dimensions` extents count. The third image extent repeats the side, and the
  // third window extent repeats the window's rows.
  Rig(Shape shape, NH::OutputModeEnum mode, int dimensions = 2)
      : imageDims{shape.side, shape.side, shape.side},
        windowDims{shape.windowRows, shape.windowColumns, shape.windowRows} {
    std::size_t pixels = 1, taps = 1;
    for (int d = 0; d < dimensions; ++d) {
      pixels *= imageDims[d];
      taps *= windowDims[d];
      // Uses the mode's numeric value: 1 keeps the extent, 0 shrinks it by the window's extent
      // less one, and 2 enlarges it by as much. With side 1024 and window 5 that is 1024, 1020 or
      // 1028.
      outputs *= imageDims[d] + (static_cast<int>(mode) - 1) * (windowDims[d] - 1);
    }
    image = noise<T>(pixels);
    window = noise<T>(taps);
    output = noise<T>(outputs);
  }

  template <class... Arguments>
  Filter& build(Arguments&&... arguments) {
    // The order matters: the filter is constructed, then its allocator says which work vectors to
    // create, and only then do callers run setup on the returned reference. The filter receives
    // the address of `block`, so a rig must stay where it was built; the makers below allocate it
    // on the heap.
    filter = std::make_unique<Filter>(&block, arguments...);
    korvin::createWorkVectors(block, *filter->getAllocator());
    return *filter;
  }

  std::array<int, 3> imageDims, windowDims;
  std::array<int, 3> indices{};  ///< A best match, or a kernel's origin.
  std::size_t outputs = 1;
  Shared<T> image, window, output;
  // Value-initialised to zero. Filters get its address, not a copy, so it has to live as long as
  // the rig.
  T padValue{};
  KorvStruct block;
  // Declared last and so destroyed first, while the block and the arrays that the filter was given
  // still exist.
  std::unique_ptr<Filter> filter;
};

template <class AnyRig>
Workload stepsOf(const std::shared_ptr<AnyRig>& rig) {
  // The step owns a share of the rig, so filter and data live as long as some copy of the step.
  // Copies run the same filter on the same arrays.
  return {[rig] { rig->filter->computeOutputs(); }, static_cast<double>(rig->outputs)};
}

// One element type serves for kernel, image and output alike. The rig is given the same output
// mode as the filter, since it sizes the output array by it.
template <class T>
Workload correlation(Shape shape, Options options = {}) {
  auto rig = std::make_shared<Rig<NH::ConvCorrSFun<T, T, T>, T>>(shape, options.mode);
  rig->build(2, rig->windowDims.data(), 2, rig->imageDims.data(), options.pad, options.mode, options.algorithm,
             options.norm, false)
      .setup(rig->window.get(), rig->image.get(), rig->output.get(), &rig->padValue, false);
  return stepsOf(rig);
}

inline Workload separable(Shape shape) {
  const Options options;
  auto rig = std::make_shared<Rig<NH::ConvCorrSFun<float, float, float>, float>>(shape, options.mode);
  // Window rows and columns become the lengths of two one-dimensional kernels. Both kernels point
  // to the start of the same noise, which holds rows × columns values and is thus long enough for
  // either.
  rig->build(1, &rig->windowDims[0], 1, &rig->windowDims[1], 2, rig->imageDims.data(), options.pad, options.mode,
             options.algorithm, false)
      .setup(rig->window.get(), rig->window.get(), rig->image.get(), rig->output.get(), nullptr, false);
  return stepsOf(rig);
}

inline Workload fixedPoint(Shape shape) {
  using QEMFixpt::Fixpt;
  const Options options;
  auto rig = std::make_shared<Rig<NH::ConvCorrSFun<Fixpt, Fixpt, Fixpt>, std::int16_t>>(shape, options.mode);
  // Noise for 16-bit words runs from 0 to 32767, which 15 fraction bits turn into values from 0 to
  // just under 1. A 5 × 5 window therefore sums to less than 25, which fits a signed 16-bit result
  // with 10 fraction bits, as that reaches almost 32.
  auto word = korvin::fixptType(rig->block, {"word", true, 16, 15, false, 32, 30});
  auto result = korvin::fixptType(rig->block, {"result", true, 16, 10});
  auto sum = korvin::fixptType(rig->block, {"sum", true, 40, 30});
  const auto over = [](const auto& type, const Shared<std::int16_t>& data, std::size_t count) {
    return QEMFixpt::FixptFactory::createFixpt(type, data.get(), static_cast<std::ptrdiff_t>(count));
  };
  rig->build(2, rig->windowDims.data(), 2, rig->imageDims.data(), options.pad, options.mode, options.algorithm,
             options.norm, false, word, result, word, sum)
      .setup(over(word, rig->window, shape.taps()), over(word, rig->image, shape.pixels()),
             over(result, rig->output, rig->outputs), nullptr, false);
  return stepsOf(rig);
}

inline Workload matching(Shape shape, NH::AlgorithmModeEnum metric,
                         NH::TMModeEnum mode = NH::TMModeEnum::MetricMatrix) {
  constexpr auto kValid = NH::OutputModeEnum::Valid;
  auto rig = std::make_shared<Rig<NH::TemplateMatchingSFun<float, float, float>, float>>(shape, kValid);
  // The rig must be sized for the same mode as the filter. In best-match mode the outputs still
  // count window positions, so the time per output of a search can be compared with that of a
  // whole metric matrix.
  rig->build(2, rig->windowDims.data(), 2, rig->imageDims.data(), NH::PadTypeEnum::Constant, kValid, metric, mode,
             false, false, false, NH::SearchMethodEnum::Exhaustive)
      .setup(rig->window.get(), rig->image.get(), nullptr, rig->output.get(), rig->indices.data(), 0, nullptr, nullptr,
             nullptr, nullptr, false);
  return stepsOf(rig);
}

template <class T>
Workload median(Shape shape) {
  const Options options;
  auto rig = std::make_shared<Rig<NH::MedianFilterSFun<T, T>, T>>(shape, options.mode);
  // A median has no weights, so only the extents of the window are passed on.
  rig->build(2, rig->windowDims.data(), 2, rig->imageDims.data(), options.pad, options.mode, false)
      .setup(rig->image.get(), rig->output.get(), nullptr, false);
  return stepsOf(rig);
}

inline Workload standAlone(Shape shape, int dimensions) {
  const Options options;
  auto rig = std::make_shared<Rig<NH::CorrelationStandAlone<float>, float>>(shape, options.mode, dimensions);
  // Puts the kernel's origin in its middle: index 2 for a window of 5, and 1 for a window of 4.
  // The rows decide it for every dimension.
  rig->indices.fill((shape.windowRows - 1) / 2);
  // Bypasses `build`, because this filter takes neither a block nor work vectors. It gets its data
  // pointers in the constructor, so setup has no arguments.
  rig->filter = std::make_unique<NH::CorrelationStandAlone<float>>(
      dimensions, rig->windowDims.data(), rig->imageDims.data(), options.pad, options.mode, &rig->padValue,
      rig->indices.data(), rig->window.get(), rig->image.get(), rig->output.get());
  rig->filter->setup();
  return {[rig] { rig->filter->invoke(); }, static_cast<double>(rig->outputs)};
}

}  // namespace ours
