#pragma once

#include <algorithm>

#include "nh/convcorr/conv_corr.hpp"

namespace NH {

/// A kernel that is the product of a column and a row: the column goes over the input into an intermediate array, and
/// the row over that into the output.
template <class TKernel, class TIn, class TOut>
class ConvCorrSeparable final : public AnyCorrelation {
 public:
  struct RowKernel {
    const IndexVector& dims;
    const NamedBuffer<TKernel>& data;
  };

  /// `context` and `arrays` have the column as their kernel. With `kernelMayShrink` the intermediate array has room for
  /// the valid output of any column.
  ConvCorrSeparable(const OperationContext& context, const ConvCorrOptions& options,
                    const ConvCorrArrays<TKernel, TIn, TOut>& arrays, const RowKernel& row, bool kernelMayShrink)
      : context_(context),
        rowDims_(row.dims),
        usesPadValue_(readsPadValue(options.padType, context.outputMode)),
        intermediateDims_(context.inputDims),
        pass1_(*this, options, {arrays.kernel, arrays.input, intermediate_}),
        pass2_({context.name, context.allocator, row.dims, intermediateDims_, context.outputMode}, options,
               {row.data, intermediate_, arrays.output}) {
    Index& rows = intermediateDims_[0];
    const Index filteredRows = computeOutputExtent(rows, {0, context.windowDims[0]}, context.outputMode).extent;
    rows = kernelMayShrink && context.outputMode == OutputModeEnum::Valid ? std::max(rows, filteredRows) : filteredRows;
    capacity_ = numElements(intermediateDims_);
    context.allocator.allocate(intermediate_, capacity_, "output");
  }

  void setup(setupModeT mode) override {
    if (reshapes(mode)) isShaped_ = false;
    pass1_.setup(mode);
    if (reshapes(mode)) {
      const Output<TOut>& filtered = pass1_.output();
      std::transform(filtered.dims.begin(), filtered.dims.end(), intermediateDims_.begin(),
                     [](Index extent) { return std::max<Index>(extent, 0); });
    }
    pass2_.setup(mode);
    if (reshapes(mode)) isShaped_ = true;
  }

  void compute() override {
    if (!isShaped_) rejectCall(context_.name, "compute", "before set-up");
    pass1_.compute();
    pass2_.compute();
  }

  void forgetShape() override {
    isShaped_ = false;
    pass1_.forgetShape();
    pass2_.forgetShape();
  }

  void setPadValue(const void* value, bool valueIsComplex) override { pass1_.setPadValue(value, valueIsComplex); }

  AnyPlan* getPlan() override { return pass1_.getPlan(); }
  AnyCorrelation* getConvCorr1() const override { return pass1_.getConvCorr1(); }
  AnyCorrelation* getConvCorr2() const override { return pass2_.getConvCorr1(); }

 private:
  /// A caller may drive the passes one by one, so the first itself keeps within the intermediate array and pads it.
  class ColumnPass final : public ConvCorr<TKernel, TIn, TOut> {
    using Base = ConvCorr<TKernel, TIn, TOut>;

   public:
    ColumnPass(ConvCorrSeparable& owner, const ConvCorrOptions& options,
               const ConvCorrArrays<TKernel, TIn, TOut>& arrays)
        : Base(owner.context_, options, arrays), owner_(owner) {}

    void compute() override {
      Base::compute();
      if (owner_.usesPadValue_ && !this->lacksValues()) owner_.deriveRowPadValue();
    }

   private:
    void reshape() override {
      Base::reshape();
      const Index count = numElements(this->supportRegion_.block.dims);
      checkCapacity(owner_.context_.name, "the intermediate array", count, owner_.capacity_);
    }

    bool isOutputUsed() const override {
      const OperationContext& context = owner_.context_;
      return computeOutputExtent(context.inputDims[1], {0, owner_.rowDims_[1]}, context.outputMode).extent > 0;
    }

    ConvCorrSeparable& owner_;
  };

  /// Beside the input lie whole columns of pad values, which the first pass would turn into this. It is formed at the
  /// step, when the kernel's data and its extents are sure to belong together.
  void deriveRowPadValue() {
    const TraversableDataBlock<TKernel>& column = pass1_.window();
    column.requirePlane(context_.name, "kernel");
    TOut& sum = *pass1_.input().constantValue;
    if (column.count == 0) {
      setZero(sum);
    } else {
      sum = column[0];
      for (Index i = 1; i < column.count; ++i) sum += column[i];
      sum = sum * *pass1_.input().padValue;
    }
    *pass2_.input().padValue = sum;
  }

  const OperationContext context_;
  const IndexVector& rowDims_;
  bool usesPadValue_;
  IndexVector intermediateDims_;
  NamedBuffer<TOut> intermediate_;
  Index capacity_ = 0;
  ColumnPass pass1_;
  ConvCorr<TKernel, TOut, TOut> pass2_;
  bool isShaped_ = false;
};

}  // namespace NH
