// Plays the host of a template-matching filter with fixed-point results.
#pragma once

#include "support/fixpt_array.hpp"
#include "support/matching_driver.hpp"

struct MatchingSpecs {
  korvin::FixptSpec accumulator;
  korvin::FixptSpec input;
  korvin::FixptSpec output;
  korvin::FixptSpec filter;
};

/// A block with the host's form of the four types.
struct MatchingHost {
  using Type = QEMFixpt::QEMDataAttributesHandle;

  template <class T>
  MatchingDriver<T, T, QEMFixpt::Fixpt> build(const reference::Matching& matching) {
    return {block, matching, /*reSetupEachStep=*/false, accumulator, input, output, filter};
  }

  /// One step of a new filter, on bool or reference::Fixed. It leaves its range logs in `block`.
  template <class T>
  void run(const reference::Matching& matching, Array<T> wanted, Array<T> image,
           reference::Match<reference::Fixed>& outputs) {
    FixptArray metric(output, specs.output, outputs.metric);
    FixptArray nhoodMetric(output, specs.output, outputs.nhoodMetric);
    korvin::FixptLogMap logMap;
    const auto step = [&](auto* wantedData, auto* imageData) {
      auto driver = build<std::remove_pointer_t<decltype(imageData)>>(matching);
      driver.filter.setFixptLogMap(&logMap);
      driver.setup(wantedData, imageData, metric.newHandle(), nhoodMetric.newHandle(), outputs);
      driver.filter.computeOutputs();
    };
    if constexpr (std::is_same_v<T, bool>) {
      step(wanted.data(), image.data());
    } else {
      step(FixptArray(filter, specs.filter, wanted).newHandle(), FixptArray(input, specs.input, image).newHandle());
    }
    outputs.metric = metric.read();
    outputs.nhoodMetric = nhoodMetric.read();
  }

  MatchingSpecs specs;
  KorvStruct block{};
  Type accumulator{block, specs.accumulator};
  Type input{block, specs.input};
  Type output{block, specs.output};
  Type filter{block, specs.filter};
};
