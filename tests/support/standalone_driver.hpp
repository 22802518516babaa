// Runs NH::CorrelationStandAlone over arrays of its own.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "korvin/extension.hpp"
#include "nh/standalone/correlation_stand_alone.hpp"
#include "support/standalone_reference.hpp"

template <class T>
class StandAloneDriver {
 public:
  /// What the output holds until it is written.
  static constexpr T kUnwritten = -12345;

  explicit StandAloneDriver(reference::NDCorrelation<T> toSolve)
      : problem(std::move(toSolve)),
        output(reference::outputDims(problem.image.dims, problem.kernel.dims, problem.mode), kUnwritten) {
    korvin::setTextSink([this](std::string_view text) { printed += text; });
  }
  StandAloneDriver(const StandAloneDriver&) = delete;
  StandAloneDriver& operator=(const StandAloneDriver&) = delete;
  ~StandAloneDriver() { korvin::setTextSink({}); }

  enum class Argument { None, KernelDims, ImageDims, PadValue, Origin, Kernel, Image, Output };

  /// Passes a null pointer for the argument `null`.
  void construct(Argument null = Argument::None) {
    const auto as = [null](Argument argument, auto* pointer) { return argument == null ? nullptr : pointer; };
    filter.emplace(problem.image.nDims(), as(Argument::KernelDims, problem.kernel.dims.data()),
                   as(Argument::ImageDims, problem.image.dims.data()), problem.pad, problem.mode,
                   as(Argument::PadValue, &problem.padValue), as(Argument::Origin, problem.origin.data()),
                   as(Argument::Kernel, dataOf(problem.kernel)), as(Argument::Image, dataOf(problem.image)),
                   as(Argument::Output, dataOf(output)));
  }

  /// Constructs, sets up and invokes.
  const Array<T>& run() {
    construct();
    filter->setup();
    filter->invoke();
    return output;
  }

  reference::NDCorrelation<T> problem;
  Array<T> output;
  std::string printed;  ///< The host's text output.
  std::optional<NH::CorrelationStandAlone<T>> filter;

 private:
  /// An empty array must not be null. It gets the end of the kernel, where a sanitizer sees any access.
  T* dataOf(Array<T>& array) {
    return array.values.empty() ? problem.kernel.data() + problem.kernel.values.size() : array.data();
  }
};
