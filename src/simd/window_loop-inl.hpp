// The one window loop. It holds a block of positions in registers, walks the input columns outside and the tap rows
// inside, and feeds each load to every column of positions whose windows cover it. Each lane thus meets its taps in
// storage order.
//
// Part of panel.cpp, which includes it once for each instruction set.

// A block stays in registers only if the loops over it are unrolled. Under a sanitizer that takes minutes to compile.
#if HWY_IS_ASAN
#define NH_UNROLL_BLOCK
#else
#define NH_UNROLL_BLOCK _Pragma("GCC unroll 16")
#endif

HWY_BEFORE_NAMESPACE();
namespace simd::HWY_NAMESPACE {
namespace {

template <class Reducer, class TWeight, class TSample>
class WindowLoop {
 public:
  static bool run(const Panel<TWeight, TSample>& panel) {
    if (panel.size.columns == kPanelColumns && panel.window.columns >= kPanelColumns - 1) {
      return reduceColumns<kReducers / kPanelColumns, kPanelColumns>(panel, 0);
    }
    bool exact = true;
    for (Index column = 0; column < panel.size.columns; ++column) {
      exact &= reduceColumns<kReducers / 2, 1>(panel, column);
    }
    return exact;
  }

 private:
  using Result = Reduced<TWeight, TSample>;

  static constexpr Index kVectorRows = sizeof(Vector<Result>) / sizeof(Result);

  /// Half of the registers hold reducers; the rest are for samples, weights and products.
  static constexpr Index kRegisters = HWY_ARCH_X86 && HWY_TARGET > HWY_AVX3 ? 16 : 32;
  static constexpr Index kReducers = kRegisters / 2 * sizeof(Vector<Result>) / sizeof(Reducer);

  template <Index kVectors, Index kColumns>
  static bool reduceColumns(const Panel<TWeight, TSample>& panel, Index column) {
    const Index rows = panel.size.rows;
    const Target<Result> target{panel.target.data + column * panel.target.stride, panel.target.stride};
    const Index tallEnd = rows - rows % (kVectors * kVectorRows);
    const Index wholeEnd = rows - rows % kVectorRows;
    bool exact = reduceBlocks<kVectors, kColumns>(panel, {0, column}, tallEnd, target);
    exact &= reduceBlocks<1, kColumns>(panel, {tallEnd, column}, wholeEnd, {target.data + tallEnd, target.stride});
    if (wholeEnd == rows) return exact;

    // A whole vector would overrun the target, so the last rows go through a copy.
    Result rest[kColumns][kVectorRows] = {};
    for (Index c = 0; c < kColumns; ++c) {
      std::copy_n(target.data + wholeEnd + c * target.stride, rows - wholeEnd, rest[c]);
    }
    exact &= reduceBlocks<1, kColumns>(panel, {wholeEnd, column}, rows, {rest[0], kVectorRows});
    for (Index c = 0; c < kColumns; ++c) {
      std::copy_n(rest[c], rows - wholeEnd, target.data + wholeEnd + c * target.stride);
    }
    return exact;
  }

  /// Reduces whole blocks from `first`, whose value goes to the start of `target`, down to `endRow`.
  template <Index kVectors, Index kColumns>
  HWY_NOINLINE static bool reduceBlocks(const Panel<TWeight, TSample>& panel, Point first, Index endRow,
                                        Target<Result> target) {
    const auto norm = broadcast(static_cast<Real<Result>>(panel.norm));
    bool exact = true;
    for (Index row = first.row; row < endRow; row += kVectors * kVectorRows) {
      const Taps taps{panel.columns + first.column, row, panel.weights, panel.window};
      Result* const values = target.data + (row - first.row);
      Reducer block[kColumns][kVectors];
      NH_UNROLL_BLOCK
      for (Index i = 0; i < kColumns * kVectors; ++i) {
        const Index c = i / kVectors, v = i % kVectors;
        block[c][v].start(
            {taps.columns[c] + row + v * kVectorRows, taps.weights, values + c * target.stride + v * kVectorRows});
      }
      addWindows(block, taps, std::make_index_sequence<kColumns - 1>());
      NH_UNROLL_BLOCK
      for (Index i = 0; i < kColumns * kVectors; ++i) {
        const Index c = i / kVectors, v = i % kVectors;
        if constexpr (Reducer::kMayNeedRecovery) {
          exact &= hn::AllFalse(Tag<Result>(), hn::IsNaN(block[c][v].doubt(norm)));
        }
        store(block[c][v].value(norm), values + c * target.stride + v * kVectorRows);
      }
    }
    return exact;
  }

  struct Taps {
    const TSample* const* columns;
    Index row;
    const TWeight* weights;
    Size window;
  };

  /// The block's columns of positions come under way one by one, share the middle input columns, and end one by one.
  template <class Block, std::size_t... kStep>
  HWY_INLINE static void addWindows(Block& block, const Taps& taps, std::index_sequence<kStep...>) {
    constexpr Index kLast = sizeof...(kStep);
    (addInputColumn<0, kStep>(block, taps, kStep), ...);
    for (Index input = kLast; input < taps.window.columns; ++input) addInputColumn<0, kLast>(block, taps, input);
    (addInputColumn<kStep + 1, kLast>(block, taps, taps.window.columns + kStep), ...);
  }

  /// Gives the taps in one input column to the block's columns kFirst to kLast.
  template <Index kFirst, Index kLast, std::size_t kColumns, std::size_t kVectors>
  HWY_INLINE static void addInputColumn(Reducer (&block)[kColumns][kVectors], const Taps& taps, Index input) {
    const TSample* const column = taps.columns[input] + taps.row;
    Index tap = 0;
    do {
      Vector<TSample> samples[kVectors];
      NH_UNROLL_BLOCK
      for (std::size_t v = 0; v < kVectors; ++v) samples[v] = loadSamples<TWeight>(column + tap + v * kVectorRows);
      NH_UNROLL_BLOCK
      for (Index c = kFirst; c <= kLast; ++c) {
        const TWeight& weight = taps.weights[(input - c) * taps.window.rows + tap];
        NH_UNROLL_BLOCK
        for (std::size_t v = 0; v < kVectors; ++v) block[c][v].add(samples[v], weight);
      }
    } while (++tap < taps.window.rows);
  }
};

}  // namespace
}  // namespace simd::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();
