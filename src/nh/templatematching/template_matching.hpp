/*
 * Matches a template against an image one step at a time, writing either the metric of each
 * searched position or the place of the smallest metric, with the metrics around it on request.
 * The constructor picks the kernel once from the options; compute() then places the image, begins
 * a pass and hands plan and kernel to a compute or search pass. The neighbourhood pass uses the
 * same kernel but moves the image's origin, so each step has to place the image again. The
 * caller's arrays are held by reference and must outlive the operation.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "nh/convcorr/kernels/conv_corr_algorithm.hpp"
#include "nh/core/operation/window_operation.hpp"
#include "nh/templatematching/any_template_matching.hpp"
#include "nh/templatematching/matching_arguments.hpp"
#include "nh/templatematching/metrics/logical_algorithms.hpp"
#include "nh/templatematching/metrics/max_ad_algorithm.hpp"
#include "nh/templatematching/metrics/sad_algorithm.hpp"
#include "nh/templatematching/metrics/ssd_algorithm.hpp"

namespace NH {

/// A step is one pass over the positions that the search region shares with the region of interest, which writes their
/// metric or looks for the best, and perhaps a second pass over the neighbourhood of that. No step depends on the one
/// before, or on how it ended.
template <class TTemplate, class TImage, class TOut>
class TemplateMatching final
    : public WindowOperation<AnyTemplateMatching, TraversableDataBlock<TTemplate>, Input<TImage, TOut>> {
  using Base = typename TemplateMatching::WindowOperation;
  using TInput = Input<TImage, TOut>;

 public:
  TemplateMatching(const OperationContext& context, const MatchingOptions& options,
                   const MatchingArrays<TTemplate, TImage, TOut>& arrays)
      : Base(context, {context.nDims(), arrays.templateData}, {context.allocator, context.nDims(), arrays.imageData},
             arrays.metric),
        options_(options),
        arrays_(arrays),
        roiRegion_(context.nDims()),
        neighbourhood_(context.nDims()),
        nhoodOutput_(context.nDims(), arrays.nhoodMetric) {
    // The scope holds a pointer, so what readROI() writes at each step reaches beginPass() without
    // setting the scope again.
    if (options.roiProcessing) scope_.second = &roiRegion_;
    createKernel();
  }

  // The region of interest is read before beginPass(), which is given the scope that points to it,
  // and the arrays are checked before the first output is written.
  void compute() override {
    if (this->lacksValues()) return;
    if (options_.roiProcessing) readROI();
    placeImage({0, 0});
    const bool hasPositions = this->beginPass(output_, scope_);
    requireArrays();

    // The empty region is ruled out first, so extents such as 4 by 0 give false wherever the
    // region starts.
    if (options_.roiValidOutput) arrays_.roiValid[0] = !isROIEmpty() && scope_.second->isInside(supportRegion_);
    if (options_.tmMode == TMModeEnum::MetricMatrix) {
      if (hasPositions) computePass(*this->getPlan(), this->kernel(), output_);
    } else if (isROIEmpty()) {
      reportNoMatch();
    } else {
      // A region that is not empty but shares no position with the search region comes here too,
      // with `hasPositions` false.
      findBestMatch(hasPositions);
      if (hasNeighbourhood()) computeNeighbourhood();
    }
  }

 private:
  using Base::context_;
  using Base::input_;
  using Base::output_;
  using Base::scope_;
  using Base::supportRegion_;
  using Base::unrestrictedRegion_;
  using Base::window_;

  // Both product-sum modes fall to the default, and so would a value outside the enumeration, so
  // the options have to be checked before the operation is built.
  void createKernel() {
    const AlgorithmModeEnum metric = options_.algorithmMode;
    if constexpr (std::is_same_v<TTemplate, bool>) {
      switch (metric) {
        case AlgorithmModeEnum::SAD:
        case AlgorithmModeEnum::SSD: return this->template buildKernel<LogicalSumAlgorithm>(CountedTaps::Differing);
        case AlgorithmModeEnum::MaxAD: return this->template buildKernel<LogicalMaxADAlgorithm>();
        default: return this->template buildKernel<LogicalSumAlgorithm>(CountedTaps::BothTrue);
      }
    } else {
      switch (metric) {
        case AlgorithmModeEnum::SAD: return this->template buildKernel<SADAlgorithm<TTemplate, TInput>>();
        case AlgorithmModeEnum::SSD: return this->template buildKernel<SSDAlgorithm<TTemplate, TInput>>();
        case AlgorithmModeEnum::MaxAD: return this->template buildKernel<MaxADAlgorithm<TTemplate, TInput>>();
        default: return this->template buildKernel<ConvCorrAlgorithm<TTemplate, TInput>>(KernelOrder::Convolution);
      }
    }
  }

  bool hasNeighbourhood() const { return options_.tmMode == TMModeEnum::BestMatchAndNeighbourhood; }

  // Only the first two dimensions follow `nhoodN`: with three dimensions and `nhoodN` 5, the block
  // is 5 by 5 by 1.
  void reshape() override {
    Base::reshape();
    if (!hasNeighbourhood()) return;
    if (arrays_.nhoodN < 0) rejectArgument(context_.name, "nhoodN", arrays_.nhoodN, "0 or more");
    for (int d = 0; d < context_.nDims(); ++d) neighbourhood_.dims[d] = d < 2 ? arrays_.nhoodN : 1;
    nhoodOutput_.resize(neighbourhood_.dims);
  }

  // With two dimensions, the entries 1, 2, 5, 6 give a start of (1, 2) and extents of 5 by 6.
  void readROI() {
    checkNotNull(context_.name, "roi", arrays_.roi);
    const int nDims = context_.nDims();
    std::copy_n(arrays_.roi, nDims, roiRegion_.block.loc.begin());
    std::copy_n(arrays_.roi + nDims, nDims, roiRegion_.block.dims.begin());
  }

  // One extent of 0 or less is enough. Without `roiProcessing` the extents do not count, since
  // readROI() has not filled them.
  bool isROIEmpty() const {
    const IndexVector& extents = roiRegion_.block.dims;
    return options_.roiProcessing && *std::min_element(extents.begin(), extents.end()) <= 0;
  }

  void requireArrays() const {
    const char* name = context_.name;
    window_.requirePlane(name, "templateData");
    input_.dataBlock.requirePlane(name, "imageData");
    if (options_.tmMode == TMModeEnum::MetricMatrix) {
      output_.requirePlane(name, "metric");
    } else {
      checkNotNull(name, "location", arrays_.location.data());
    }
    if (hasNeighbourhood()) {
      nhoodOutput_.requirePlane(name, "nhoodMetric");
      checkNotNull(name, "nhoodValid", arrays_.nhoodValid.data());
    }
    if (options_.roiValidOutput) checkNotNull(name, "roiValid", arrays_.roiValid.data());
  }

  /// Says where the image's first element lies among the positions of the next pass.
  void placeImage(Position at) {
    input_.dataBlock.origin[0] = at.row;
    input_.dataBlock.origin[1] = at.column;
  }

  void clearLocation() { std::fill_n(arrays_.location.data(), context_.nDims(), 0); }

  void reportNoMatch() {
    clearLocation();
    if (!hasNeighbourhood()) return;
    arrays_.nhoodValid[0] = false;
    for (Index i = 0; i < nhoodOutput_.count; ++i) setZero(nhoodOutput_[i]);
  }

  // The search gives an index into `output_`, and adding the origin turns it into a position:
  // index 2 with origin 5 gives 7. Clearing first matters when there is nothing to search, as the
  // location then ends up at the origin itself.
  void findBestMatch(bool hasPositions) {
    const Location& location = arrays_.location;
    clearLocation();
    if (hasPositions) searchPass(*this->getPlan(), this->kernel(), output_, options_.searchMethod, location);
    for (int d = 0; d < context_.nDims(); ++d) location[d] = static_cast<std::int32_t>(location[d] + output_.origin[d]);
  }

  // For a best match at row 5 and `nhoodN` 3, the corner is row 4 and the rows are 4 to 6. A
  // neighbourhood that leaves the regions only makes the flag false; the pass over it is still
  // begun. The flag is settled before the image is moved, while the corner and the regions count
  // in the same positions.
  void computeNeighbourhood() {
    IndexVector& corner = neighbourhood_.loc;
    for (int d = 0; d < context_.nDims(); ++d) corner[d] = arrays_.location[d] - windowOrigin(neighbourhood_.dims[d]);
    arrays_.nhoodValid[0] = supportRegion_.contains(neighbourhood_) && scope_.second->contains(neighbourhood_);

    // The image's own coordinates may not fit the plan's 32 bits here, so this pass counts from the corner.
    placeImage({-corner[0], -corner[1]});
    // With the corner at row 4 the image's origin is -4, so its row 4 becomes position 0 of
    // `nhoodOutput_`.
    if (this->beginPass(nhoodOutput_, nhoodScope_)) computePass(*this->getPlan(), this->kernel(), nhoodOutput_);
  }

  const MatchingOptions options_;
  const MatchingArrays<TTemplate, TImage, TOut>& arrays_;
  RestrictedRegion roiRegion_;
  Block neighbourhood_;
  Output<TOut> nhoodOutput_;
  const Scope nhoodScope_{&unrestrictedRegion_, &unrestrictedRegion_, SectorMode::ToOutside};  // All of its output.
};

}  // namespace NH
