/// @file
/// Fixed-point data types.
#pragma once

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "korvin/block.hpp"
#include "korvin/export.hpp"
#include "korvin/fixpt_format.hpp"
#include "korvin/range_log.hpp"

namespace korvin {

/// Describes a fixed-point type. A fraction length may be any int: negative, or longer than the word.
struct FixptSpec {
  std::string name;                        ///< What its ranges are saved under.
  bool isSigned = true;                    ///< Two's complement, or unsigned.
  int wordLength = 16;                     ///< 1 to 64, like the products'.
  int fractionLength = 0;                  ///< A value is its stored integer × 2^−fractionLength.
  bool isComplex = false;                  ///< Whether an element has two parts.
  int productWordLength = 32;              ///< Also the complex product's, unless that is given.
  int productFractionLength = 0;           ///< Likewise.
  Rounding rounding = Rounding::Floor;     ///< Applied first to every result, products too.
  Overflow overflow = Overflow::Saturate;  ///< Applied to the rounded result.
  bool logRange = false;                   ///< Values are QEMFixpt::FixptMinMaxLog.
  std::optional<int> complexProductWordLength = std::nullopt;  ///< For complex × complex, and a complex value's norm.
  std::optional<int> complexProductFractionLength = std::nullopt;  ///< Likewise.
};

}  // namespace korvin

namespace QEMFixpt {

/// A fixed-point type. Copies share their attributes and their log record, and may outlive the block.
/// Every constructor throws std::invalid_argument for a word length, rounding or overflow that has no meaning.
class KORVIN_API QEMDataAttributesHandle {
 public:
  /// The type that `spec` describes. Its products are named "<name> product".
  QEMDataAttributesHandle(KorvStruct& block, const korvin::FixptSpec& spec);

  /// A type spelled out in full, with the names of its products.
  QEMDataAttributesHandle(int wordLength, int fractionLength, int productWordLength, int productFractionLength,
                          int complexProductWordLength, int complexProductFractionLength, KorvStruct* block,
                          fxpModeOverflow_tag overflow, fxpModeRounding_tag rounding, bool isSigned, bool isComplex,
                          const std::string& name, const std::string& productName,
                          const std::string& complexProductName, QEMKorvCommon::overrideDType mode, bool logRange);

  /// A type with a log record of its own and `parent`'s signedness, product lengths, rounding, overflow and logging.
  QEMDataAttributesHandle(const QEMDataAttributesHandle& parent, int wordLength, int fractionLength, bool isComplex,
                          const std::string& name);

  /// Moving copies, so that no handle is ever empty.
  QEMDataAttributesHandle(const QEMDataAttributesHandle&) = default;
  /// Likewise.
  QEMDataAttributesHandle& operator=(const QEMDataAttributesHandle&) = default;

  /// The description of the type.
  [[nodiscard]] const korvin::FixptSpec& spec() const { return attributes_->spec; }

  ///@{
  /// A field of spec().
  [[nodiscard]] const std::string& name() const { return spec().name; }
  [[nodiscard]] bool isSigned() const { return spec().isSigned; }
  [[nodiscard]] bool isComplex() const { return spec().isComplex; }
  [[nodiscard]] int wordLength() const { return spec().wordLength; }
  [[nodiscard]] int fractionLength() const { return spec().fractionLength; }
  ///@}

  /// The log record, which lives at least as long as the block. It is never null, and stays empty unless the type logs.
  [[nodiscard]] fxpBlockProperties* logRecord() const;

  /// @name Product types
  /// A type has one of each kind, made on first use, and all its values share it and its log record for as long as the
  /// type lives: a product is then in the log of its type even after the value that formed it is gone.
  /// @{
  /// The type with the lengths and the name of this type's real product.
  [[nodiscard]] QEMDataAttributesHandle realProductType(bool isComplex) const;
  /// The type with the lengths and the name of this type's complex product.
  [[nodiscard]] QEMDataAttributesHandle complexProductType(bool isComplex) const;
  /// Those made so far, in the order real product (real, then complex), complex product (real, then complex).
  [[nodiscard]] std::vector<QEMDataAttributesHandle> productTypes() const;
  /// @}

 private:
  struct Attributes {
    Attributes(korvin::FixptSpec typeSpec, std::shared_ptr<korvin::RangeLedger> blockLedger);

    korvin::FixptSpec spec;
    std::string productName = spec.name + " product";
    std::string complexProductName = productName;
    std::shared_ptr<korvin::RangeLedger> ledger;
    fxpBlockProperties* logRecord = nullptr;  // Made on demand, since the ledger never lets a record go.
    std::mutex productsMutex;                 // Values of one type may form their first products on different threads.
    std::array<std::shared_ptr<Attributes>, 4> products;  // At 2 × (of complex factors) + (complex).
  };

  explicit QEMDataAttributesHandle(std::shared_ptr<Attributes> attributes) : attributes_(std::move(attributes)) {}
  [[nodiscard]] QEMDataAttributesHandle productType(bool ofComplexFactors, bool isComplex) const;

  std::shared_ptr<Attributes> attributes_;
};

}  // namespace QEMFixpt

namespace korvin {

/// The type that `spec` describes, whose range logs are saved in `block`.
/// @throws std::invalid_argument for a word length, rounding or overflow that has no meaning.
KORVIN_API QEMFixpt::QEMDataAttributesHandle fixptType(KorvStruct& block, const FixptSpec& spec);

}  // namespace korvin
