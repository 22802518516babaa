/*
 * Runs a median as a one-pass window operation: the sample type picks the algorithm, set-up
 * reshapes, and compute() plans a pass and evaluates it into the output.
 */
#pragma once

#include <type_traits>

#include "nh/core/operation/window_operation.hpp"
#include "nh/medianfilter/majority_algorithm.hpp"
#include "nh/medianfilter/median_filter_algorithm.hpp"

namespace NH {

/// Takes the median under a window that is a shape alone, with no data of its own.
template <class T>
class MedianFilter final : public WindowOperation<AnyCorrelation, TraversableBlock, PadExtendedInput<T, T>> {
  using Base = typename MedianFilter::WindowOperation;
  using TInput = PadExtendedInput<T, T>;
  static constexpr bool kIsLogical = std::is_same_v<T, bool>;
  using Algorithm = std::conditional_t<kIsLogical, MajorityAlgorithm<TInput>, MedianFilterAlgorithm<TInput>>;

 public:
  MedianFilter(const OperationContext& context, PadTypeEnum padType, const NamedBuffer<T>& inputData,
               const NamedBuffer<T>& outputData)
      : Base(context, TraversableBlock(context.nDims()), {context.allocator, context.nDims(), inputData, padType},
             outputData) {
    this->template buildKernel<Algorithm>();
  }

  void compute() override {
    // This comes first because it rejects a call before set-up, and without output positions it
    // ends the pass before the arrays are checked.
    if (!this->beginPass(output_, this->scope_)) return;
    output_.requirePlane(context_.name, "output");
    if (this->window_.count > 0) this->input_.dataBlock.requirePlane(context_.name, "input");
    computePass(*this->getPlan(), this->kernel(), output_);
  }

 private:
  using Base::context_;
  using Base::output_;

  void reshape() override {
    // Majority counting takes an empty window, as 2 · 0 >= 0 gives true, but a selection has no
    // middle sample there. The test precedes the base class's changes to the extents.
    if (!kIsLogical && numElements(context_.windowDims) == 0) {
      rejectArgument(context_.name, "the window's element count", 0, "at least 1");
    }
    Base::reshape();
  }
};

}  // namespace NH
