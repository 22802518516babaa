// Cuts a rectangle of positions into strips of rows, and each strip into panels. The padded columns under a panel lie
// in a ring, so that each is gathered once for its strip.
#pragma once

#include <algorithm>

#include "simd/padded_column.hpp"
#include "simd/panel.hpp"
#include "simd/scratch_carver.hpp"

namespace simd {

template <class TWeight, class TSample>
class PanelWalk {
 public:
  using Result = Reduced<TWeight, TSample>;

  /// 0 if that would be too much; otherwise never less for more positions.
  static std::size_t scratchBytes(Size window, Size positions) {
    if (std::max(window.rows, window.columns) > kScratchLimit) return 0;  // The layout's products could overflow.
    const std::size_t bytes = Layout(ScratchCarver(), window, positions).bytes;
    return bytes <= kScratchLimit ? bytes : 0;
  }

  /// `scratch` holds at least scratchBytes.
  PanelWalk(const Windows<TSample>& windows, ScratchView scratch)
      : windows_(windows), layout_(ScratchCarver(scratch), windows.window, windows.positions.size) {}

  /// Room for the values of one panel.
  Target<Result> spareTarget() const { return {layout_.values, layout_.stripRows}; }

  /// Calls `visit(panel, first)` for every panel, with its first position counted from the first of all. The panel's
  /// target is the visitor's to set.
  template <class Visit>
  void forEachPanel(Reduction reduction, const Weights<TWeight>& weights, const Visit& visit) const {
    const auto& [image, window, positions] = windows_;
    TSample** const ring = layout_.ring;
    Panel<TWeight, TSample> panel{reduction, window, inTapOrder(weights), weights.norm, {}, ring, {}};

    for (Index row = 0; row < positions.size.rows; row += layout_.stripRows) {
      panel.size.rows = std::min(layout_.stripRows, positions.size.rows - row);
      const Index sampleRows = panel.size.rows + window.rows - 1;
      for (Index slot = 0; slot < layout_.slots; ++slot) {
        ring[slot] = layout_.samples + slot * layout_.slotLength;
        // What is read past the samples must not look like a NaN, nor be as slow as a denormal.
        std::fill_n(ring[slot] + sampleRows, kVectorSamples, TSample{});
      }
      Index gathered = 0;
      for (Index column = 0; column < positions.size.columns; column += kPanelColumns) {
        panel.size.columns = std::min(kPanelColumns, positions.size.columns - column);
        if (column > 0) std::rotate(ring, ring + kPanelColumns, ring + layout_.slots);
        for (; gathered < column + panel.size.columns + window.columns - 1; ++gathered) {
          const Point first{positions.first.row + row, positions.first.column + gathered};
          copyPaddedColumn(image, first, sampleRows, ring[gathered - column]);
        }
        visit(panel, Point{row, column});
      }
    }
  }

 private:
  static constexpr Index kScratchLimit = 64 << 20;
  static constexpr Index kVectorSamples = kVectorBytes / sizeof(TSample);

  /// Long runs of a column suit the prefetcher, as long as the ring stays in the second-level cache. A strip is a whole
  /// number of the loops' tallest blocks.
  static Index mostStripRows(Size window) {
    constexpr Index kRingBytes = 256 << 10, kRunBytes = 16 << 10, kBlockBytes = 8 * kVectorBytes;
    const Index bytes = std::clamp(kRingBytes / (window.columns + kPanelColumns - 1), kBlockBytes, kRunBytes);
    return (bytes - bytes % kBlockBytes) / Index{sizeof(Result)};
  }

  struct Layout {
    Layout(ScratchCarver carver, Size window, Size positions)
        : stripRows(std::min(positions.rows, mostStripRows(window))),
          slots(std::min(positions.columns, kPanelColumns) + window.columns - 1),
          slotLength(roundUp(stripRows + window.rows - 1, kVectorSamples) + kVectorSamples),
          samples(carver.take<TSample>(slots * slotLength)),
          ring(carver.take<TSample*>(slots)),
          weights(carver.take<TWeight>(elementsOf(window))),
          values(carver.take<Result>(stripRows * kPanelColumns)),
          bytes(carver.bytes()) {}

    Index stripRows, slots, slotLength;
    TSample* samples;
    TSample** ring;
    TWeight* weights;
    Result* values;
    std::size_t bytes;
  };

  const TWeight* inTapOrder(const Weights<TWeight>& weights) const {
    if (!weights.reversed) return weights.data;
    std::reverse_copy(weights.data, weights.data + elementsOf(windows_.window), layout_.weights);
    return layout_.weights;
  }

  Windows<TSample> windows_;
  Layout layout_;
};

}  // namespace simd
