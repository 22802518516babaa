/*
 * Sums the products of an N-dimensional kernel and the image samples under it. The constructor
 * fixes the shapes, a set-up that reshapes plans the sectors and sizes the scratch memory, and
 * each step then calls setup() with BeginStep before compute(). The fast path and the general loop
 * share one window, input and output, held by reference.
 */
#pragma once

#include "korvin/extension.hpp"
#include "nh/core/operation/any_nh.hpp"
#include "nh/standalone/correlation_algorithm.hpp"
#include "nh/standalone/loop_iterator.hpp"
#include "nh/standalone/plane_path.hpp"
#include "nh/standalone/terminal_kernel_with_iterator.hpp"

namespace NH {

/// The caller's description of a correlation. The arrays stay the caller's, and have `nDims` entries each.
struct CorrelationShape {
  int nDims;
  const int* kernelDims;
  const int* kernelOrigin;
  const int* imageDims;
  OutputModeEnum outputMode;
};

/// Correlates one image with one kernel in all their dimensions. Its shape is fixed at construction.
template <class T>
class Correlation final : public AnyCorrelation {
 public:
  /// `name` is for error messages. The buffers and the shape's arrays must outlive the operation.
  Correlation(const char* name, Allocator& allocator, const CorrelationShape& shape, PadTypeEnum padType,
              const NamedBuffer<T>& kernelData, const NamedBuffer<T>& imageData, const NamedBuffer<T>& outputData)
      : name_(name),
        shape_(shape),
        window_(shape.nDims, kernelData),
        input_(allocator, shape.nDims, imageData, padType),
        output_(shape.nDims, outputData),
        supportRegion_(shape.nDims),
        scope_{&supportRegion_, &unrestrictedRegion_, sectorModeOf(shape.outputMode)},
        plan_(allocator, {&window_, &input_.dataBlock, &output_, &scope_, input_.isDistanceBased()}),
        loopIterator_(Kernel(window_, input_)),
        fastPath_(window_, input_, output_) {
    window_.resize({shape.kernelDims, shape.kernelDims + shape.nDims});
    // The first tap's offset from the position that the window is laid on: origin 2 in a kernel of
    // 5 gives −2, so the taps run from −2 to 2.
    for (int d = 0; d < shape.nDims; ++d) window_.loc[d] = -shape.kernelOrigin[d];
    input_.dataBlock.resize({shape.imageDims, shape.imageDims + shape.nDims});
    supportRegion_.fitSupport(window_, input_.dataBlock.dims, shape.outputMode);
    input_.requireSamples(name_, numElements(supportRegion_.block.dims));
  }

  void setup(setupModeT mode) override {
    if (mode == setupModeT::BeginStep) {
      if (!isSetUp_) rejectCall(name_, "invoke", "before set-up");
      requireUnchangedShape("invoke");
    } else if (reshapes(mode)) {
      requireUnchangedShape("setup");
      // Cleared before the work starts, so that after a set-up that throws part-way the steps are
      // still rejected.
      forgetShape();
    }
    plan_.setup(mode);
    if (reshapes(mode)) {
      fastPath_.reserve();
      isSetUp_ = true;
    }
  }

  void compute() override {
    // The fast path declines small planes: 3 outputs by 2 taps make 6 products, fewer than its 8.
    // It may also give up part-way; the general loop then assigns each position anew, whatever was
    // written before.
    if (output_.count > 0 && !fastPath_.compute()) loopIterator_.run(plan_, output_);
  }

  void forgetShape() override { isSetUp_ = false; }

  void setPadValue(const void* value, bool valueIsComplex) override {
    input_.setPadValue(name_, value, valueIsComplex);
    zexPrintf_800("ALLOCATOR Pad Value: %f \n", static_cast<double>(*input_.padValue));
  }

  StationaryROIPlan* getPlan() override { return &plan_; }

 private:
  using Kernel = TerminalKernelWithIterator<CorrelationAlgorithm<T>>;

  void requireUnchangedShape(const char* call) const {
    for (int d = 0; d < shape_.nDims; ++d) {
      const auto require = [&](const char* vector, const int* entries, Index original) {
        if (entries[d] == original) return;
        const std::string change =
            " had changed from " + std::to_string(original) + " to " + std::to_string(entries[d]);
        rejectCall(name_, call, ("after " + entryName(vector, d) + change).c_str());
      };
      require("kernelDims", shape_.kernelDims, window_.dims[d]);
      require("imageDims", shape_.imageDims, input_.dataBlock.dims[d]);
      // The window keeps the origin negated, so a stored −2 is compared as 2.
      require("kernelOrigin", shape_.kernelOrigin, -window_.loc[d]);
    }
  }

  const char* name_;
  // Copies the pointers, not the entries, so a later change by the caller shows up against the
  // extents kept in the blocks.
  CorrelationShape shape_;
  // Members further down are built from references to these, so the order of declaration matters.
  TraversableDataBlock<T> window_;
  PadExtendedInput<T, T> input_;
  Output<T> output_;
  RestrictedRegion supportRegion_;
  UnrestrictedRegion unrestrictedRegion_;
  Scope scope_;
  StationaryROIPlan plan_;
  LoopIterator<Kernel> loopIterator_;
  PlanePath<T> fastPath_;
  bool isSetUp_ = false;
};

}  // namespace NH
