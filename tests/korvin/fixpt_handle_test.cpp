/*
 * Exercises fixed-point values made by the factory, the types that korvin::fixptType derives for
 * them, and the range records of types that log. A test builds a type against a KorvStruct, gives
 * it to the factory and owns the resulting value through Handle. Values keep stored integers in
 * their own or in borrowed storage and put products into work spaces, whose types come from an
 * operand's type. Logging adds results to the type's record, and a record reaches the block's
 * savedRanges when it is saved under a name.
 */
#include <gmock/gmock.h>

#include <array>
#include <cstdint>
#include <korvin/korvin.hpp>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {

using korvin::FixptSpec;
using QEMFixpt::Fixpt;
using QEMFixpt::FixptFactory;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::Pair;
using testing::ThrowsMessage;
using Handle = std::unique_ptr<Fixpt>;

// The value is a real number and not a stored integer: 5 at fraction length 2 is stored as 20.
Handle scalar(KorvStruct& block, const FixptSpec& spec, long value) {
  return Handle(FixptFactory::createFixpt(korvin::fixptType(block, spec), 1, value));
}

// Signed 8-bit values with 16-bit products of fraction length 0, so 50 times 50 fits its product
// as 2500, while a value at fraction length 1 ends at 127 / 2 = 63.5.
FixptSpec logging(const char* name, int fractionLength, bool isComplex = false) {
  FixptSpec spec{name, true, 8, fractionLength, isComplex, 16, 0};
  spec.logRange = true;
  return spec;
}

void save(const Fixpt& value) { fxpInstrumentLogSaveNamed(value.type().logRecord(), value.type().name().c_str()); }

// Complex elements lie as pairs of real and imaginary part, so element 1 starts at index 2. At
// fraction length 1, -5 is stored as -10, and assigning a real number also clears the imaginary
// part. After the rebind, writes go to the second array.
TEST(FixptHandle, WalksInterleavedStorageAndCanBeRebound) {
  KorvStruct block;
  const auto type = korvin::fixptType(block, {"z", true, 12, 1, true});
  std::array<std::int16_t, 4> first{1, 2, 3, 4};
  std::array<std::int16_t, 4> second{5, 6, 7, 8};
  const Handle value(FixptFactory::createFixpt(type, first.data(), 2));
  EXPECT_EQ(value->size(), 2);
  EXPECT_FALSE(value->ownsStorage());

  value->at(1) = -5;
  value->doRebindValuePointer(second.data());
  value->at(0) = 0;
  EXPECT_THAT(first, ElementsAre(1, 2, -10, 0));
  EXPECT_THAT(second, ElementsAre(0, 0, 7, 8));
}

TEST(FixptHandle, OwnedStorageStartsAtItsInitialValueAndIsNeverRebound) {
  KorvStruct block;
  const Handle value(FixptFactory::createFixpt(korvin::fixptType(block, {"z", true, 16, 2, true}), 3, 5));
  std::array<std::int16_t, 6> other{};
  value->doRebindValuePointer(other.data());
  EXPECT_TRUE(value->ownsStorage());
  for (int element = 0; element < 3; ++element) {
    EXPECT_TRUE(value->at(element).doGetUpdatedIntArray() == 20 && value->doGetUpdatedImagIntArray() == 0);
  }
}

// Slot 0 holds real products, 1 mixed ones, 2 the norm and 3 complex ones. A real value's norm
// shares slot 0, so taking it reuses the object that an earlier product returned. In u * x the
// signed right operand supplies the work space and u stays without one.
TEST(FixptHandle, KeepsOneWorkSpaceForEachKindOfProduct) {
  KorvStruct block;
  const Handle z = scalar(block, {"z", true, 16, 0, true}, 3);
  const Handle x = scalar(block, {"x", true}, 2);
  const Handle u = scalar(block, {"u", false}, 2);

  const Fixpt* real = &(*u * *x);
  EXPECT_EQ(real->type().name(), "x product");
  EXPECT_EQ(&x->norm(), real);
  EXPECT_EQ(&x->getRealProdWorkSpace(), real);
  EXPECT_THAT(x->workSpaces(), ElementsAre(real, nullptr, nullptr, nullptr, nullptr));
  EXPECT_THAT(u->workSpaces(), testing::Each(nullptr));

  const Fixpt* mixed = &(*z * *x);
  const Fixpt* norm = &z->norm();
  const Fixpt* complex = &(*z * *z);
  EXPECT_THAT(z->workSpaces(), ElementsAre(nullptr, mixed, norm, complex, nullptr));
}

TEST(FixptType, SpelledOutInFullNamesItsProducts) {
  KorvStruct block;
  const QEMFixpt::QEMDataAttributesHandle type(8, 1, 9, 2, 10, 3, &block, korvin::Overflow::Wrap,
                                               korvin::Rounding::Nearest, false, true, "z", "real", "complex",
                                               QEMKorvCommon::overrideDType::Off, false);
  const auto summary = [](const QEMFixpt::QEMDataAttributesHandle& of) {
    return std::tuple(of.name(), of.isSigned(), of.wordLength(), of.fractionLength(), of.isComplex());
  };
  EXPECT_THAT(summary(type), FieldsAre("z", false, 8, 1, true));
  EXPECT_THAT(summary(type.realProductType(false)), FieldsAre("real", false, 9, 2, false));
  EXPECT_THAT(summary(type.complexProductType(true)), FieldsAre("complex", false, 10, 3, true));
}

TEST(FixptType, RejectsWhatHasNoMeaning) {
  KorvStruct block;
  const auto expectRejected = [&](const char* message, auto spoil) {
    FixptSpec spec{"x"};
    spoil(spec);
    EXPECT_THAT([&] { korvin::fixptType(block, spec); }, ThrowsMessage<std::invalid_argument>(HasSubstr(message)));
  };
  expectRejected("\"x\": wordLength is 0; expected 1 to 64", [](FixptSpec& spec) { spec.wordLength = 0; });
  expectRejected("productWordLength is 65", [](FixptSpec& spec) { spec.productWordLength = 65; });
  expectRejected("complexProductWordLength is -1", [](FixptSpec& spec) { spec.complexProductWordLength = -1; });
  expectRejected("rounding is 4", [](FixptSpec& spec) { spec.rounding = korvin::Rounding{4}; });
  expectRejected("overflow is 2", [](FixptSpec& spec) { spec.overflow = korvin::Overflow{2}; });
  EXPECT_THROW(FixptFactory::createFixpt(korvin::fixptType(block, {"x"}), -1, 0), std::invalid_argument);
  EXPECT_THROW(FixptFactory::createFixpt(korvin::fixptType(block, {"x"}), PTRDIFF_MAX, 0), std::invalid_argument);
}

TEST(RangeLog, SeesEveryResultAfterItIsLimited) {
  KorvStruct block;
  const Handle x = scalar(block, logging("x", 1), 50);
  const Handle sum = scalar(block, logging("sum", 1), 1);
  const Handle root = scalar(block, logging("root", 0), 0);
  const Handle z = scalar(block, logging("z", 0, true), 0);
  const Handle unused = scalar(block, logging("unused", 0), 7);
  const Handle silent = scalar(block, {"silent"}, 0);
  EXPECT_NE(dynamic_cast<QEMFixpt::FixptMinMaxLog*>(x.get()), nullptr);

  *sum += *x * *x;
  // The sum 1 + 2500 was already limited to 63.5, stored as 127. Dividing by 4 gives 31.75, which
  // rounds down to 31, or 15.5.
  sum->doDivideByPow2(2);
  x->doSqrt(*root);
  *z = -4;
  *silent = 3;
  for (const Fixpt* value : {sum.get(), root.get(), z.get(), unused.get(), silent.get(), &x->getRealProdWorkSpace()}) {
    save(*value);
  }
  // Initial values are not logged: the 7 of unused is absent, and sum starts at 15.5 rather than
  // 1. The 0 in z's range is the imaginary part of -4.
  EXPECT_THAT(block.savedRanges, ElementsAre(Pair("root", FieldsAre(7, 7)), Pair("sum", FieldsAre(15.5, 63.5)),
                                             Pair("x product", FieldsAre(2500, 2500)), Pair("z", FieldsAre(-4, 0))));
}

TEST(RangeLog, RecordsOutliveTheirValuesAndMergeAcrossScalings) {
  KorvStruct block;
  const auto recordOf = [&](int fractionLength, long value) {
    return (*scalar(block, logging("x", fractionLength), 0) = value).type().logRecord();
  };
  fxpBlockProperties* entry = recordOf(4, 5);
  fxpLogUpdateMinMax(entry, entry);
  // The limits are merged as real numbers. The stored integers are 5 * 16 = 80 and 40 / 8 = 5, so
  // comparing those would turn the order round.
  fxpLogUpdateMinMax(entry, recordOf(-3, 40));
  fxpInstrumentLogSaveNamed(entry, "x");
  EXPECT_THAT(block.savedRanges, ElementsAre(Pair("x", FieldsAre(5, 40))));

  // Saving again under the same name widens the saved range instead of replacing it.
  fxpInstrumentLogSaveNamed(recordOf(0, -1), "x");
  EXPECT_THAT(block.savedRanges, ElementsAre(Pair("x", FieldsAre(-1, 40))));
}

TEST(RangeLog, AllValuesOfATypeShareItsProductTypesAndTheirLogs) {
  KorvStruct block;
  const auto type = korvin::fixptType(block, logging("x", 0));
  const Handle two(FixptFactory::createFixpt(type, 1, 2));
  Handle three(FixptFactory::createFixpt(type, 1, 3));
  const fxpBlockProperties* first = (*three * *three).type().logRecord();
  // Dropping this value leaves its 9 in the shared record, which the other value's 4 then widens.
  three.reset();
  const Fixpt& second = *two * *two;
  EXPECT_EQ(first, second.type().logRecord());
  EXPECT_EQ(type.realProductType(false).logRecord(), second.type().logRecord());
  EXPECT_THAT(second.type().logRecord()->range, FieldsAre(4, 9));
  EXPECT_NE(type.realProductType(true).logRecord(), second.type().logRecord());
  EXPECT_EQ(type.productTypes().size(), 2);
}

TEST(RangeLog, ValuesOutliveTheirBlock) {
  // The optional lets the block be destroyed while x lives; the product, the assignment and the
  // save must then work without it.
  std::optional<KorvStruct> block(std::in_place);
  const Handle x = scalar(*block, logging("x", 0), 3);
  block.reset();
  *x = *x * *x;
  save(*x);
  EXPECT_THAT(x->type().logRecord()->range, FieldsAre(9, 9));
}

}  // namespace
