/// @file
/// Creation of fixed-point values.
#pragma once

#include <cstddef>

#include "korvin/export.hpp"
#include "korvin/fixpt.hpp"
#include "korvin/fixpt_type.hpp"

namespace QEMFixpt {

/// Creates handles that stand for element 0, logging ones if the type asks for that. The caller owns a handle until it
/// hands it to a front end. A negative count raises std::invalid_argument.
class KORVIN_API FixptFactory {
 public:
  /// A handle on `count` elements in the caller's storage, which may be null until the handle is rebound.
  static Fixpt* createFixpt(const QEMDataAttributesHandle& type, void* storage, std::ptrdiff_t count);

  /// A handle that owns `count` elements, each with the value of the integer `initialValue`.
  static Fixpt* createFixpt(const QEMDataAttributesHandle& type, std::ptrdiff_t count, long initialValue);
};

}  // namespace QEMFixpt
