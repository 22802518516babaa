/// @file
/// The interface of the object that does template matching's work.
#pragma once

#include "nh/core/operation/any_nh.hpp"

namespace NH {

class AnyPlan;

/// An operation that compares a template with the windows of an image.
class NH_API AnyTemplateMatching : public AnyNH {
 public:
  /// The plan that cuts its passes into sectors. It stays the operation's.
  virtual AnyPlan* getPlan() = 0;
};

}  // namespace NH
