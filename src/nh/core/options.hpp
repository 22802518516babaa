/// @file
/// The options that a filter is built with.
#pragma once

#include <cstdint>

namespace NH {

/// What a window reads where it leaves the data.
enum class PadTypeEnum : std::int32_t {
  Constant = 1,   ///< The pad value: p p | a b c | p p
  Replicate = 2,  ///< The nearest sample: a a | a b c | c c
  Symmetric = 3,  ///< The mirror image: b a | a b c | c b
  Circular = 4,   ///< The other end: b c | a b c | a b
};

/// Which window positions make up the output, for data of extent n and a window of extent k.
enum class OutputModeEnum : std::int32_t {
  Valid = 0,  ///< The n − k + 1 windows that lie wholly in the data.
  Same = 1,   ///< The n windows whose origin lies in the data.
  Full = 2,   ///< The n + k − 1 windows that touch the data.
};

/// Whether any window of the output reads the pad value.
constexpr bool readsPadValue(PadTypeEnum padType, OutputModeEnum outputMode) {
  return padType == PadTypeEnum::Constant && outputMode != OutputModeEnum::Valid;
}

/// What a window gives. Template matching takes all five, and reads the first two alike as the convolution's sum.
enum class AlgorithmModeEnum : std::int32_t {
  Convolution = 0,  ///< The sum of products with the kernel turned by half a turn.
  Correlation = 1,  ///< The sum of products with the kernel as it is stored.
  SAD = 2,          ///< The sum of absolute differences.
  SSD = 3,          ///< The sum of squared differences.
  MaxAD = 4,        ///< The largest absolute difference.
};

/// Whether a sum of products is scaled. Every value but `Plain` means `Normalized`.
enum class NormEnum : std::int32_t {
  Plain = 0,       ///< The sum itself.
  Normalized = 1,  ///< The sum over the product of the window's and the kernel's norms; 0 where that product is 0.
};

/// What template matching delivers.
enum class TMModeEnum : std::int32_t {
  MetricMatrix = 0,               ///< The metric of every position.
  BestMatch = 1,                  ///< The position of the smallest metric.
  BestMatchAndNeighbourhood = 2,  ///< That position, and the metric around it.
};

/// How the best match is looked for. Every value but `Exhaustive` means `CoarseToFine`.
enum class SearchMethodEnum : std::int32_t {
  Exhaustive = 0,    ///< At every position.
  CoarseToFine = 1,  ///< At nine probes around the best so far, ever closer to it. May end in a local minimum.
};

/// The stages of a filter's life, each passed down its object tree. Any other value does nothing.
enum class setupModeT : std::int32_t {
  Bind = 0,         ///< Take the memory of the host's work vectors.
  DeriveViews = 1,  ///< Point views into that memory.
  Resize = 2,       ///< Read the extents again and recompute what depends on them.
  Initialize = 3,   ///< Compute what depends on the extents, and clear all running state.
  BeginStep = 4,    ///< Prepare one compute pass.
  EndStep = 5,      ///< Changes nothing.
  Finish = 6,       ///< Enter the fixed-point range logs into the host's log map.
};

/// Whether `mode` recomputes what depends on the extents.
constexpr bool reshapes(setupModeT mode) { return mode == setupModeT::Resize || mode == setupModeT::Initialize; }

/// Whether `mode` clears what the last pass has left behind.
constexpr bool restarts(setupModeT mode) { return mode == setupModeT::Initialize || mode == setupModeT::BeginStep; }

}  // namespace NH
