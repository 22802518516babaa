/// @file
/// What template matching keeps of its caller's arguments.
#pragma once

#include <cstdint>

#include "nh/core/memory/named_buffer.hpp"
#include "nh/core/options.hpp"

namespace NH {

/// The arguments of the constructor.
struct MatchingOptions {
  AlgorithmModeEnum algorithmMode;  ///< The metric.
  TMModeEnum tmMode;                ///< Which outputs are written.
  bool roiProcessing;               ///< Whether the region of interest restricts the positions.
  bool roiValidOutput;              ///< Whether `roiValid` is written.
  SearchMethodEnum searchMethod;    ///< How the best match is looked for.
};

/// The arguments of the set-up. The operation refers to them, so it follows when the front end replaces one.
template <class TTemplate, class TImage, class TOut>
struct MatchingArrays {
  NamedBuffer<TTemplate> templateData;  ///< What is looked for.
  NamedBuffer<TImage> imageData;        ///< Where it is looked for.
  const std::int32_t* roi = nullptr;    ///< The region of interest: its first position, then its extents.
  NamedBuffer<TOut> metric;             ///< The metric matrix.
  NamedBuffer<std::int32_t> location;   ///< The position of the best match.
  Index nhoodN = 0;                     ///< The neighbourhood's rows, and its columns.
  NamedBuffer<TOut> nhoodMetric;        ///< The metric around the best match.
  NamedBuffer<bool> nhoodValid;         ///< Whether the neighbourhood lies among the positions that were searched.
  NamedBuffer<bool> roiValid;           ///< Whether the region of interest lies in the search region.
};

}  // namespace NH
