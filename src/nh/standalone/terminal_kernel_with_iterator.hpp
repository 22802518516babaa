#pragma once

#include "nh/standalone/nd_iterator.hpp"
#include "nh/standalone/while_loop.hpp"

namespace NH {

/// Lays the window on one position of the input and leads the algorithm over its taps, in storage order.
template <class Algorithm>
class TerminalKernelWithIterator {
 public:
  using Value = typename Algorithm::Value;

  /// The kernel moves the window's origin.
  template <class TWindow, class TInput>
  TerminalKernelWithIterator(TWindow& window, const TInput& input)
      : window_(window), input_(input.dataBlock), algorithm_(window, input), taps_(window.nDims()) {}

  const Block& input() const { return input_; }

  template <class SectorKind>
  Value valueAt(const SectorKind& sector, const IndexVector& position) {
    window_.origin = position;
    return algorithm_.evaluate(sector, [this](auto visit) { taps_.run(window_, input_, window_, visit); });
  }

 private:
  TraversableBlock& window_;
  const Block& input_;
  Algorithm algorithm_;
  WhileLoop<StorageOrderIterator> taps_;
};

}  // namespace NH
