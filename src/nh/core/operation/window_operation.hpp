#pragma once

#include <memory>
#include <utility>

#include "nh/core/geometry/moving_roi_plan.hpp"
#include "nh/core/kernel/passes.hpp"
#include "nh/core/kernel/terminal_kernel.hpp"
#include "nh/core/operation/any_nh.hpp"
#include "nh/core/operation/operation_context.hpp"

namespace NH {

/// The object tree that the host's filters share: a window over an input, the positions that the output mode gives it,
/// the plan that cuts those into sectors and the kernel that evaluates them.
template <class Interface, class TWindow, class TInput>
class WindowOperation : public Interface {
 public:
  using Value = typename TInput::Value;

  void setup(setupModeT mode) override {
    if (lacksValues() && mode != setupModeT::Finish) return;
    if (mode == setupModeT::BeginStep && !isShaped_) rejectCall(context_.name, "compute", "before set-up");
    if (reshapes(mode)) {
      forgetShape();
      reshape();
    }
    kernel_->setup(mode);
    plan_.setup(mode);
    if (reshapes(mode)) isShaped_ = true;
  }

  void forgetShape() final { isShaped_ = false; }

  void setPadValue(const void* value, bool valueIsComplex) override {
    if (!lacksValues()) input_.setPadValue(context_.name, value, valueIsComplex);
  }

  Plan* getPlan() final { return &plan_; }

  const TWindow& window() const { return window_; }
  TInput& input() { return input_; }
  const Output<Value>& output() const { return output_; }
  Kernel<Value>& kernel() { return *kernel_; }

 protected:
  WindowOperation(const OperationContext& context, TWindow window, TInput input, const NamedBuffer<Value>& outputData)
      : context_(context),
        window_(std::move(window)),
        input_(std::move(input)),
        output_(context.nDims(), outputData),
        supportRegion_(context.nDims()),
        scope_{&supportRegion_, &unrestrictedRegion_, sectorModeOf(context.outputMode)},
        plan_(context.allocator, {&window_, &input_.dataBlock, &output_, &scope_, input_.isDistanceBased()}) {}

  /// The derived constructor calls this once, with the algorithm that it has chosen.
  template <class Algorithm, class... Options>
  void buildKernel(const Options&... options) {
    kernel_ = std::make_unique<TerminalKernel<Algorithm>>(context_.allocator, window_, input_, options...);
  }

  /// Without all its fixed-point values an operation does nothing; the host's error status says why.
  bool lacksValues() const { return context_.allocator.lacksType(); }

  /// Takes the front end's extents over.
  virtual void reshape() {
    for (int d = 0; d < context_.nDims(); ++d) {
      const Index extent = context_.windowDims[d];
      if (d >= 2 && extent > 1) {
        rejectArgument(context_.name, entryName("the window's extents", d), extent, "1 beyond two dimensions");
      }
      window_.loc[d] = -windowOrigin(extent);
    }
    window_.resize(context_.windowDims);
    input_.dataBlock.resize(context_.inputDims);
    supportRegion_.fitSupport(window_, context_.inputDims, context_.outputMode);
    [[maybe_unused]] const Index outputCount = numElements(supportRegion_.block.dims);
    if constexpr (TInput::kIsPadded) input_.requireSamples(context_.name, isOutputUsed() ? outputCount : 0);
  }

  /// False for a first pass whose second one has no positions.
  virtual bool isOutputUsed() const { return true; }

  /// Plans a pass over `scope` into `output`. Returns whether there is anything to compute.
  bool beginPass(Output<Value>& output, const Scope& scope) {
    plan_.geometry.output = &output;
    plan_.geometry.scope = &scope;
    this->setup(setupModeT::BeginStep);
    return !lacksValues() && output.count > 0;
  }

  const OperationContext context_;
  TWindow window_;
  TInput input_;
  Output<Value> output_;
  RestrictedRegion supportRegion_;
  UnrestrictedRegion unrestrictedRegion_;
  Scope scope_;

 private:
  MovingROIPlan plan_;
  std::unique_ptr<Kernel<Value>> kernel_;
  bool isShaped_ = false;
};

}  // namespace NH
