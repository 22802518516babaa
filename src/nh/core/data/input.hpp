#pragma once

#include "nh/core/data/data_block.hpp"
#include "nh/core/data/pad_rules.hpp"
#include "nh/core/data/work_value.hpp"

namespace NH {

/// The caller's data, with nothing around them: a window that leaves them has no taps to read.
template <class TIn, class TOut>
class Input {
 public:
  using Sample = TIn;
  using Value = TOut;
  static constexpr bool kIsPadded = false;

  template <class Alloc>
  Input(Alloc& allocator, int nDims, const NamedBuffer<TIn>& data)
      : dataBlock(nDims, data), constantValue(allocator, "output"), padValue(allocator, "input") {}

  /// Whether a tap outside the data reads a sample, so that its value depends on where it lies.
  bool isDistanceBased() const { return redirector != nullptr; }

  /// `value` points to one sample; to its real part alone unless `valueIsComplex`.
  void setPadValue(const char* operation, const void* value, [[maybe_unused]] bool valueIsComplex) {
    const auto* parts = static_cast<const RealOf<TIn>*>(value);
    requireElements(operation, "padValue", parts, 1);
    if constexpr (isComplex<TIn>) {
      *padValue = TIn(parts[0], valueIsComplex ? parts[1] : 0);
    } else if constexpr (isFixpt<TIn>) {
      *padValue = const_cast<TIn*>(parts)->at(0);  // The front end owns the value; only its position changes.
    } else {
      *padValue = *parts;
    }
  }

  TraversableDataBlock<TIn> dataBlock;
  WorkValue<TOut> constantValue;  ///< The result of a position whose window is not read.
  WorkValue<TIn> padValue;
  PadRedirector redirector = nullptr;
};

/// The caller's data, continued on every side by a pad rule.
template <class TIn, class TOut>
class PadExtendedInput : public Input<TIn, TOut> {
 public:
  static constexpr bool kIsPadded = true;

  template <class Alloc>
  PadExtendedInput(Alloc& allocator, int nDims, const NamedBuffer<TIn>& data, PadTypeEnum padType)
      : Input<TIn, TOut>(allocator, nDims, data) {
    this->redirector = redirectorOf(padType);
  }

  /// The sample at `index`, in the data or anywhere around them. Dimensions that `index` lacks count as 0.
  template <class Indices>
  TIn& getBoundaryElement(const Indices& index) const {
    const TraversableDataBlock<TIn>& block = this->dataBlock;
    Index element = 0;
    for (std::size_t d = 0; d < index.size(); ++d) {
      const bool isOutside = index[d] < 0 || index[d] >= block.dims[d];
      if (isOutside && this->redirector == nullptr) return *this->padValue;
      element += (isOutside ? this->redirector(index[d], block.dims[d]) : index[d]) * block.strides[d];
    }
    return block[element];
  }

  /// Raises std::invalid_argument if `outputCount` results would need samples, and the data have none to repeat.
  void requireSamples(const char* operation, Index outputCount) const {
    if (this->isDistanceBased() && this->dataBlock.count == 0 && outputCount > 0) {
      rejectArgument(operation, "the input's element count", 0, "at least 1, unless the padding is constant");
    }
  }
};

}  // namespace NH
