#pragma once

#include <algorithm>

#include "nh/core/data/input.hpp"
#include "nh/core/operation/operation_context.hpp"

namespace NH {

/// Under a large kernel the input is copied, with its padding around it, into the host's work vector "uPad" before
/// every step. That copy stands in for the input, and every window lies inside it.
template <class TIn>
class PrePadRecord {
 public:
  /// Decided once, from the extents at construction.
  static bool isWanted(const OperationContext& context) {
    constexpr Index kLargestUnpadded = 10;
    return context.nDims() == 2 && context.outputMode != OutputModeEnum::Valid &&
           std::min(context.windowDims[0], context.windowDims[1]) > kLargestUnpadded;
  }

  /// Turns `input` from the caller's data to the copy.
  PrePadRecord(const OperationContext& context, TraversableDataBlock<TIn>& input)
      : context_(context), source_(input), padded_(input) {
    padded_.data = &buffer_;
    prePadGeometry();
    capacity_ = padded_.count;
    declarePaddedInput();
  }

  void bind() { context_.allocator.bindWorkVector(buffer_); }

  /// Follows the current extents. The work vector cannot.
  void reshape() {
    prePadGeometry();
    checkCapacity(context_.name, "the padded input \"uPad\"", padded_.count, capacity_);
  }

  void fill(PadRedirector redirector, const TIn& padValue) const {
    source_.requirePlane(context_.name, "input");
    const Index rows = padded_.dims[0];
    const Index above = -padded_.origin[0];
    const Index height = source_.dims[0];
    const Index width = source_.dims[1];
    for (Index column = 0; column < padded_.dims[1]; ++column) {
      const Index to = column * rows;
      const Index from = column + padded_.origin[1];
      if (redirector == nullptr && (from < 0 || from >= width)) {
        for (Index row = 0; row < rows; ++row) buffer_[to + row] = padValue;
        continue;
      }
      const Index top = (redirector == nullptr ? from : redirector(from, width)) * height;
      const auto pad = [&](Index row) {
        buffer_[to + row] = redirector == nullptr ? padValue : source_[top + redirector(row - above, height)];
      };
      for (Index row = 0; row < above; ++row) pad(row);
      for (Index row = 0; row < height; ++row) buffer_[to + above + row] = source_[top + row];
      for (Index row = above + height; row < rows; ++row) pad(row);
    }
  }

 private:
  /// The copy reaches from the first tap of the first window to the last tap of the last.
  void prePadGeometry() {
    source_.resize(context_.inputDims);
    for (int d = 0; d < 2; ++d) {
      const Range window{-windowOrigin(context_.windowDims[d]), context_.windowDims[d]};
      const Range positions = computeOutputExtent(source_.dims[d], window, context_.outputMode);
      padded_.origin[d] = positions.start + window.start;
      padded_.dims[d] = positions.extent + window.extent - 1;
    }
    padded_.update();
  }

  void declarePaddedInput() {
    constexpr int kCallerFlag = 0;
    if constexpr (isFixpt<TIn>) {
      context_.allocator.declareFixptWorkVector(buffer_, capacity_, "uPad", "input", kCallerFlag);
    } else {
      context_.allocator.declareWorkVector(buffer_, capacity_, "uPad", kCallerFlag);
    }
  }

  const OperationContext& context_;
  TraversableDataBlock<TIn> source_;
  TraversableDataBlock<TIn>& padded_;
  NamedBuffer<TIn> buffer_;
  Index capacity_ = 0;
};

}  // namespace NH
