/// @file
/// The interface of the object that does template matching's work.
#pragma once

#include "nh/core/operation/any_nh.hpp"

namespace NH {

/// An operation that compares a template with the windows of an image.
class NH_API AnyTemplateMatching : public AnyNH {};

}  // namespace NH
