// Convolution and correlation by their definitions.
#pragma once

#include <optional>

#include "support/fixpt_reference.hpp"
#include "support/window_reference.hpp"

struct ConvCorrSettings {
  NH::PadTypeEnum pad = NH::PadTypeEnum::Replicate;
  NH::OutputModeEnum mode = NH::OutputModeEnum::Same;
  NH::AlgorithmModeEnum algorithm = NH::AlgorithmModeEnum::Correlation;
  NH::NormEnum norm = NH::NormEnum::Plain;
  bool reSetupEachStep = false;
};

inline std::ostream& operator<<(std::ostream& out, const ConvCorrSettings& settings) {
  return out << "pad " << static_cast<int>(settings.pad) << ", output mode " << static_cast<int>(settings.mode)
             << ", algorithm " << static_cast<int>(settings.algorithm) << ", norm " << static_cast<int>(settings.norm);
}

/// The data types of a fixed-point convolution.
struct ConvCorrSpecs {
  korvin::FixptSpec input;
  korvin::FixptSpec output;
  korvin::FixptSpec filter;
  korvin::FixptSpec accumulator;
  korvin::FixptSpec sqrt;
};

namespace reference {

/// The steps of floating-point arithmetic with results of type T.
template <class T>
struct FloatingPointSums {
  T zero() const { return T{}; }
  T output(const T& value) const { return value; }

  template <class X>
  static X square(const X& x) {
    if constexpr (kIsComplex<X>) {
      return x * std::conj(x);
    } else {
      return x * x;
    }
  }

  T root(const T& energy) const { return T(std::sqrt(std::real(energy))); }

  T normalise(const T& sum, const T& windowEnergy, const T& kernelRoot) const {
    const T divisor = root(windowEnergy) * kernelRoot;
    return divisor == T{} ? T{} : sum / divisor;
  }
};

/// The same steps in fixed point, each rounded into its own type.
struct FixedPointSums {
  ConvCorrSpecs specs;

  Fixed zero() const { return Fixed(specs.accumulator).assign(0); }
  Fixed output(const Fixed& value) const { return Fixed(specs.output).assign(value); }
  static Fixed square(const Fixed& x) { return x.norm(); }

  Fixed root(const Fixed& energy) const { return Fixed(specs.sqrt).assignSqrt(energy); }

  Fixed normalise(const Fixed& sum, const Fixed& windowEnergy, const Fixed& kernelRoot) const {
    const Fixed divisor = zero().assign(root(windowEnergy) * kernelRoot);
    return divisor.isZero() ? zero() : zero().assignQuotient(sum, divisor);
  }
};

/// The output array after a step, if it held `untouched` before.
template <class Sums, class TKernel, class TIn, class TOut>
Array<TOut> convCorr(const Sums& sums, const ConvCorrSettings& settings, const Array<TKernel>& kernel,
                     const Array<TIn>& input, const TIn& padValue, const TOut& untouched) {
  auto weights = kernel.values;
  if (settings.algorithm == NH::AlgorithmModeEnum::Convolution) std::reverse(weights.begin(), weights.end());
  const auto energyOf = [&](const auto& values) {
    TOut energy = sums.zero();
    for (const auto& value : values) energy += sums.square(value);
    return energy;
  };
  // The kernel's norm is formed once a step, whether or not a window needs it.
  std::optional<TOut> kernelRoot;
  if (settings.norm != NH::NormEnum::Plain) kernelRoot = sums.root(energyOf(kernel.values));
  const Padded<TIn> padded{input, settings.pad, padValue};
  return filter(padded, kernel.dims, settings.mode, untouched, [&](const auto& samples) {
    TOut sum = sums.zero();
    for (std::size_t i = 0; i < samples.size(); ++i) sum += samples[i] * weights[i];
    if (kernelRoot) sum = sums.normalise(sum, energyOf(samples), *kernelRoot);
    return sums.output(sum);
  });
}

/// The same for a column kernel and then a row kernel. `asPadValue` converts a sum to the type of the pad value.
template <class Sums, class TKernel, class TIn, class TOut, class AsPadValue>
Array<TOut> separable(const Sums& sums, const ConvCorrSettings& settings, Array<TKernel> column, Array<TKernel> row,
                      const Array<TIn>& input, const TIn& padValue, const TOut& untouched, AsPadValue asPadValue) {
  column.dims = {static_cast<int>(column.values.size()), 1};
  row.dims = {1, static_cast<int>(row.values.size())};
  const auto rowPadValue = [&] {
    if (column.values.empty()) return sums.output(sums.zero());
    TOut sum = sums.output(TOut(column.values[0]));
    for (std::size_t i = 1; i < column.values.size(); ++i) sum += column.values[i];
    return sums.output(sum * padValue);
  };
  // Where no constant pad is read, none is formed, and any value will do.
  using RowPadValue = decltype(asPadValue(rowPadValue()));
  const bool readsPadValue = settings.pad == NH::PadTypeEnum::Constant && settings.mode != NH::OutputModeEnum::Valid;
  const RowPadValue rowPad = readsPadValue ? asPadValue(rowPadValue()) : RowPadValue(padValue);
  const Array<TOut> between = convCorr(sums, settings, column, input, padValue, untouched);
  return convCorr(sums, settings, row, between, rowPad, untouched);
}

}  // namespace reference
