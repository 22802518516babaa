/*
 * Checks what a parameter object reports about a numeric array: first word length, sign and
 * integer property for six classes, then the values of a complex row and the bounds check on its
 * index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <korvin/korvin.hpp>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace {

using Array = std::unique_ptr<zxArray>;
using QEMKorvCommon::qemZxArrayParam;

TEST(ArrayParam, DescribesTheElementType) {
  const std::tuple<zxClassID, int, bool, bool> cases[] = {
      {zxClassID::Double, 64, true, false}, {zxClassID::Single, 32, true, false}, {zxClassID::Int8, 8, true, true},
      {zxClassID::Uint16, 16, false, true}, {zxClassID::Int32, 32, true, true},   {zxClassID::Uint64, 64, false, true}};
  for (const auto& expected : cases) {
    // Picks the class by type, which works because zxClassID occurs once in the tuple.
    const zxClassID classId = std::get<zxClassID>(expected);
    const Array array(zxCreateNumericRow({1.0}, classId));
    const qemZxArrayParam param(array.get());
    EXPECT_EQ(std::tuple(classId, param.getWordLength(), param.isSigned(), param.isInteger()), expected);
  }
  // Text is no numeric class and reports a word length of 0.
  EXPECT_EQ(qemZxArrayParam(Array(zxCreateString("text")).get()).getWordLength(), 0);
  EXPECT_THROW(zxCreateNumericRow({}, zxClassID::Char), std::invalid_argument);
}

TEST(ArrayParam, ReadsTheElements) {
  const Array array(zxCreateNumericRow({{0.25, -4}, 3.5, INFINITY}));
  const qemZxArrayParam param(array.get());
  EXPECT_EQ(param.getNumberOfElements(), 3U);
  EXPECT_TRUE(param.isComplex());
  EXPECT_EQ(param.getRealValueAsDouble(1), 3.5);
  EXPECT_EQ(param.getImagValueAsDouble(0), -4);
  // A signed byte holds 3.5 · 2^5 = 112 but not 3.5 · 2^6 = 224, so 5 is the limit. The infinite
  // element must be left out.
  EXPECT_EQ(param.getBestPrecisionFracLength(8), 5);
  EXPECT_THROW(std::ignore = param.getRealValueAsDouble(3), std::out_of_range);
}

}  // namespace
