/*
 * Builds fixed-point types as handles on shared attributes. Specs are checked where attributes are
 * made, so derived and product types pass the same test as those that a caller describes. Log
 * records and product types come into being on first request and are then kept in the attributes,
 * where all copies of a handle find them.
 */
#include "korvin/fixpt_type.hpp"

#include <utility>

#include "korvin/arguments.hpp"

namespace korvin {
namespace {

void check(const FixptSpec& spec) {
  const std::string type = "korvin::FixptSpec \"" + spec.name + '"';
  checkWordLength(type, "wordLength", spec.wordLength);
  checkWordLength(type, "productWordLength", spec.productWordLength);
  if (spec.complexProductWordLength) checkWordLength(type, "complexProductWordLength", *spec.complexProductWordLength);
  // A scoped enum can hold a number without an enumerator: static_cast<Rounding>(7) compares
  // greater than Nearest and is rejected. The test relies on Floor staying the first enumerator
  // and Nearest the last.
  if (spec.rounding < Rounding::Floor || spec.rounding > Rounding::Nearest) {
    rejectArgument(type, "rounding", static_cast<int>(spec.rounding), "0 (floor) to 3 (nearest)");
  }
  if (spec.overflow != Overflow::Wrap && spec.overflow != Overflow::Saturate) {
    rejectArgument(type, "overflow", static_cast<int>(spec.overflow), "0 (wrap) or 1 (saturate)");
  }
}

}  // namespace

QEMFixpt::QEMDataAttributesHandle fixptType(KorvStruct& block, const FixptSpec& spec) { return {block, spec}; }

}  // namespace korvin

namespace QEMFixpt {

QEMDataAttributesHandle::Attributes::Attributes(korvin::FixptSpec typeSpec,
                                                std::shared_ptr<korvin::RangeLedger> blockLedger)
    : spec(std::move(typeSpec)), ledger(std::move(blockLedger)) {
  // Checks the member, because `typeSpec` has been moved from by now.
  korvin::check(spec);
}

QEMDataAttributesHandle::QEMDataAttributesHandle(KorvStruct& block, const korvin::FixptSpec& spec)
    : attributes_(std::make_shared<Attributes>(spec, block.rangeLedger)) {}

QEMDataAttributesHandle::QEMDataAttributesHandle(int wordLength, int fractionLength, int productWordLength,
                                                 int productFractionLength, int complexProductWordLength,
                                                 int complexProductFractionLength, KorvStruct* block,
                                                 fxpModeOverflow_tag overflow, fxpModeRounding_tag rounding,
                                                 bool isSigned, bool isComplex, const std::string& name,
                                                 const std::string& productName, const std::string& complexProductName,
                                                 QEMKorvCommon::overrideDType /*mode*/, bool logRange)
    : QEMDataAttributesHandle(
          korvin::checkedBlock("QEMFixpt::QEMDataAttributesHandle", block),
          {name, isSigned, wordLength, fractionLength, isComplex, productWordLength, productFractionLength, rounding,
           overflow, logRange, complexProductWordLength, complexProductFractionLength}) {
  // The constructor delegated to has named both products "<name> product". The names must be
  // replaced before the first product type is made, since a product type keeps the name it was
  // made with.
  attributes_->productName = productName;
  attributes_->complexProductName = complexProductName;
}

QEMDataAttributesHandle::QEMDataAttributesHandle(const QEMDataAttributesHandle& parent, int wordLength,
                                                 int fractionLength, bool isComplex, const std::string& name) {
  // The new attributes share the parent's ledger but start without a record or products. Product
  // names are not inherited: a type "a" has "a product", whose own product is "a product product".
  korvin::FixptSpec derived = parent.spec();
  derived.name = name;
  derived.wordLength = wordLength;
  derived.fractionLength = fractionLength;
  derived.isComplex = isComplex;
  attributes_ = std::make_shared<Attributes>(std::move(derived), parent.attributes_->ledger);
}

// Hands over the slot itself, so that the ledger can fill it under its mutex. A const method may
// do so because constness does not reach through the shared pointer.
fxpBlockProperties* QEMDataAttributesHandle::logRecord() const {
  return attributes_->ledger->recordFor(attributes_->logRecord);
}

QEMDataAttributesHandle QEMDataAttributesHandle::realProductType(bool isComplex) const {
  return productType(false, isComplex);
}

QEMDataAttributesHandle QEMDataAttributesHandle::complexProductType(bool isComplex) const {
  return productType(true, isComplex);
}

std::vector<QEMDataAttributesHandle> QEMDataAttributesHandle::productTypes() const {
  const std::lock_guard lock(attributes_->productsMutex);
  std::vector<QEMDataAttributesHandle> made;
  for (const auto& product : attributes_->products) {
    if (product) made.push_back(QEMDataAttributesHandle(product));
  }
  return made;
}

QEMDataAttributesHandle QEMDataAttributesHandle::productType(bool ofComplexFactors, bool isComplex) const {
  // Held from the lookup to the assignment, so that two threads cannot each make a type of the
  // same kind.
  const std::lock_guard lock(attributes_->productsMutex);
  std::shared_ptr<Attributes>& product = attributes_->products[2 * int{ofComplexFactors} + int{isComplex}];
  if (!product) {
    const korvin::FixptSpec& own = spec();
    // The two lengths fall back separately: with productWordLength 32, complexProductWordLength 40
    // and no complex fraction length, the complex product has 40 bits and productFractionLength.
    const int wordLength =
        ofComplexFactors ? own.complexProductWordLength.value_or(own.productWordLength) : own.productWordLength;
    const int fractionLength = ofComplexFactors ? own.complexProductFractionLength.value_or(own.productFractionLength)
                                                : own.productFractionLength;
    const std::string& name = ofComplexFactors ? attributes_->complexProductName : attributes_->productName;
    // This constructor reads only the spec and the ledger of `*this` and takes no lock, so it can
    // run while productsMutex is held.
    product = QEMDataAttributesHandle(*this, wordLength, fractionLength, isComplex, name).attributes_;
  }
  return QEMDataAttributesHandle(product);
}

}  // namespace QEMFixpt
