/// @file
/// The interface through which a host drives any of its filters.
#pragma once

#include <memory>

#include "nh/core/export.hpp"
#include "nh/core/memory/allocator_sfun.hpp"

namespace NH {

/// One filter in one host block. It is used by one thread at a time and shares nothing with other filters.
class NH_API OstrelSFunCache {
 public:
  /// `block` must outlive the filter.
  explicit OstrelSFunCache(KorvStruct* block);
  virtual ~OstrelSFunCache();

  /// Replaces the window's data and the pad value between steps; each filter says which argument is which.
  virtual void tune(void* /*first*/, void* /*second*/, void* /*padValue*/) {}

  /// Replaces the input arrays between steps, in the filters that allow it.
  virtual void updateInputPointers(void* /*first*/, void* /*second*/) {}

  /// Replaces the output arrays between steps, in the filters that allow it.
  virtual void updateOutputPointers(void* /*first*/, void* /*second*/, void* /*third*/, void* /*fourth*/,
                                    void* /*fifth*/) {}

  /// Runs one time step.
  virtual void computeOutputs() = 0;

  /// Asks for the fixed-point range logs. They are entered into `logMap` and saved when the filter is destroyed, so the
  /// map must outlive it.
  virtual void setFixptLogMap(korvin::FixptLogMap* logMap) { allocator_->logMap = logMap; }

  /// Lists the work vectors that the host must create between construction and set-up.
  AllocatorSFun* getAllocator() const { return allocator_.get(); }

 private:
  std::unique_ptr<AllocatorSFun> allocator_;
};

}  // namespace NH
