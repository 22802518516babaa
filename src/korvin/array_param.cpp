/*
 * Derives the shape, the element's word and the best scaling of a host array. The word comes from
 * a table indexed by the class, the scaling from a scan of the elements.
 */
#include "korvin/array_param.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numeric>
#include <optional>

namespace QEMKorvCommon {
namespace {

struct Word {
  int length;
  bool isSigned;
};

Word wordOf(const zxArray* array) {
  // In the order of zxClassID from Double on: Int16 = 10 gives entry 10 − 6 = 4, a signed word of
  // 16 bits.
  constexpr std::array<Word, 10> kFromDouble{{{64, true},
                                              {32, true},
                                              {8, true},
                                              {8, false},
                                              {16, true},
                                              {16, false},
                                              {32, true},
                                              {32, false},
                                              {64, true},
                                              {64, false}}};
  // Keeps the index in the table; Logical = 3 would give −3.
  if (!zxIsNumeric(array)) return {0, false};
  return kFromDouble[static_cast<int>(array->classId) - static_cast<int>(zxClassID::Double)];
}

}  // namespace

std::size_t qemParamBase::getNumberOfElements() const {
  const std::size_t* extents = getDimensions();
  const std::size_t count = getNumberOfDimensions();
  if (extents == nullptr || count == 0) return 0;
  return std::accumulate(extents, extents + count, std::size_t{1}, std::multiplies<>());
}

std::size_t qemZxArrayParam::getNumberOfElements() const {
  return array_->dimensions.empty() ? 1 : qemParamBase::getNumberOfElements();
}

bool qemZxArrayParam::isSigned() const { return wordOf(array_).isSigned; }

int qemZxArrayParam::getWordLength() const { return wordOf(array_).length; }

int qemZxArrayParam::getBestPrecisionFracLength(int wordLength) const {
  // Stays unset until a finite nonzero part is found, because the bits may be negative: 0.1 is 0.8
  // × 2^−3. Starting from 0 would waste fraction bits on small values.
  std::optional<int> integerBits;
  for (const std::complex<double> number : array_->numbers) {
    for (const double part : {number.real(), number.imag()}) {
      if (part == 0 || !std::isfinite(part)) continue;
      int bits = 0;
      // With 8 bits, 4 needs 3 integer bits and leaves 4 for the fraction, while −4 needs 2 and
      // leaves 5: −4 × 32 = −128 just fits.
      if (std::frexp(part, &bits) == -0.5) --bits;  // A signed range includes the power of two at its lower end.
      integerBits = std::max(integerBits.value_or(bits), bits);
    }
  }
  return wordLength - 1 - integerBits.value_or(0);
}

}  // namespace QEMKorvCommon
