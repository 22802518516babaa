/// @file
/// Fixed-point values that log their range.
#pragma once

#include <cstddef>

#include "korvin/export.hpp"
#include "korvin/fixpt.hpp"
#include "korvin/range_log.hpp"

namespace QEMFixpt {

/// A value of a type with `logRange`. It enters every result that it takes in the type's log record, after rounding and
/// limiting, and both parts of a complex one. What its storage held to begin with is not logged.
class KORVIN_API FixptMinMaxLog final : public Fixpt {
 public:
  using Fixpt::operator=;
  /// Assigns the value, like the base's.
  FixptMinMaxLog& operator=(const FixptMinMaxLog& other) {
    doEquals(other);
    return *this;
  }

  /// A complex value compares its norm() with the other's, so both are rounded, limited and logged as products.
  [[nodiscard]] bool doIsLessThan(const Fixpt& other) const override;
  /// @copydoc doIsLessThan
  [[nodiscard]] bool doIsGreaterThan(const Fixpt& other) const override;

 private:
  friend class FixptFactory;
  FixptMinMaxLog(const QEMDataAttributesHandle& type, void* storage, std::ptrdiff_t count)
      : Fixpt(type, storage, count), record_(type.logRecord()) {}

  void updateLogReal() override;
  void updateLogImag() override;

  fxpBlockProperties* record_;
};

}  // namespace QEMFixpt
