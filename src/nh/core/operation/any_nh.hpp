/// @file
/// The interfaces of the operation objects that do a front end's work.
#pragma once

#include "nh/core/export.hpp"
#include "nh/core/options.hpp"

namespace NH {

class AnyPlan;

/// A neighbourhood operation.
class NH_API AnyNH {
 public:
  AnyNH() = default;
  AnyNH(const AnyNH&) = delete;
  AnyNH& operator=(const AnyNH&) = delete;
  virtual ~AnyNH() = default;

  /// Passes one stage of the life cycle down the operation's objects.
  virtual void setup(setupModeT mode) = 0;

  /// Computes the outputs from the current data.
  virtual void compute() = 0;

  /// Refuses to compute until set-up has reshaped it again. For arrays that may not have the extents that it knows.
  virtual void forgetShape() = 0;

  /// Stores the constant pad value: one input element, or its real part alone unless `valueIsComplex`.
  virtual void setPadValue(const void* value, bool valueIsComplex) = 0;

  /// The plan that cuts its positions into sectors; of two passes, the first one's. It stays the operation's.
  virtual AnyPlan* getPlan() = 0;

  /// The operation itself.
  virtual AnyNH* getNH() const { return const_cast<AnyNH*>(this); }
};

/// An operation that filters its input in one pass, or in two.
class NH_API AnyCorrelation : public AnyNH {
 public:
  /// The first pass; the operation itself if it has only one.
  virtual AnyCorrelation* getConvCorr1() const { return const_cast<AnyCorrelation*>(this); }

  /// The second pass; the operation itself if it has only one.
  virtual AnyCorrelation* getConvCorr2() const { return const_cast<AnyCorrelation*>(this); }
};

}  // namespace NH
