/*
 * Applies one kernel to one input as a window operation. The constructor picks the plain or the
 * normalized algorithm, and compute() checks the arrays before it runs the plan. An optional
 * padded copy of the input goes along: it is bound ahead of the base's set-up, reshaped after the
 * base and filled before the pass.
 */
#pragma once

#include <optional>

#include "nh/convcorr/kernels/normalized_conv_corr_algorithm.hpp"
#include "nh/convcorr/pre_pad_record.hpp"
#include "nh/core/operation/window_operation.hpp"

namespace NH {

struct ConvCorrOptions {
  PadTypeEnum padType;
  KernelOrder order;
  NormEnum norm;
};

/// The front end's buffers that an operation reads and writes.
template <class TKernel, class TIn, class TOut>
struct ConvCorrArrays {
  // References, because the buffers may still be without data when an operation is built. They
  // must outlive this struct.
  const NamedBuffer<TKernel>& kernel;
  const NamedBuffer<TIn>& input;
  const NamedBuffer<TOut>& output;
};

/// Convolves or correlates one input with one kernel.
template <class TKernel, class TIn, class TOut>
class ConvCorr : public WindowOperation<AnyCorrelation, TraversableDataBlock<TKernel>, PadExtendedInput<TIn, TOut>> {
  using Base = typename ConvCorr::WindowOperation;
  using TInput = PadExtendedInput<TIn, TOut>;

 public:
  ConvCorr(const OperationContext& context, const ConvCorrOptions& options,
           const ConvCorrArrays<TKernel, TIn, TOut>& arrays)
      : Base(context, {context.nDims(), arrays.kernel},
             {context.allocator, context.nDims(), arrays.input, options.padType}, arrays.output) {
    if (PrePadRecord<TIn>::isWanted(context)) prePad_.emplace(context_, input_.dataBlock);
    createKernel(options);
  }

  void setup(setupModeT mode) override {
    if (mode == setupModeT::Bind && prePad_) prePad_->bind();
    Base::setup(mode);
  }

  void compute() override {
    if (!this->beginPass(output_, this->scope_)) return;
    // A kernel without taps needs no samples, and may leave a padded copy without any.
    if (window_.count > 0 && input_.lacksSamples()) return;
    // Needed even for a kernel without taps, as the pass still gets the output. Kernel and input
    // are asked for only if there are taps to apply.
    output_.requirePlane(context_.name, "output");
    if (window_.count > 0) {
      window_.requirePlane(context_.name, "kernel");
      input_.dataBlock.requirePlane(context_.name, "input");
      // Repeated at each step, once the input's data is known to be there.
      if (prePad_) prePad_->fill(input_.redirector, *input_.padValue);
    }
    computePass(*this->getPlan(), this->kernel(), output_);
  }

 protected:
  void reshape() override {
    Base::reshape();
    if (prePad_) prePad_->reshape();
  }

 private:
  using Base::context_;
  using Base::input_;
  using Base::output_;
  using Base::window_;

  // Any norm but Plain takes the normalized algorithm. `this->template` is required because
  // buildKernel is a template in a dependent base.
  void createKernel(const ConvCorrOptions& options) {
    if (options.norm == NormEnum::Plain) {
      this->template buildKernel<ConvCorrAlgorithm<TKernel, TInput>>(options.order);
    } else {
      this->template buildKernel<NormalizedConvCorrAlgorithm<TKernel, TInput>>(options.order, context_.name);
    }
  }

  std::optional<PrePadRecord<TIn>> prePad_;
};

}  // namespace NH
