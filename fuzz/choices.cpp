/*
 * Turns the fuzzer's bytes into choices. Every choice comes down to byte(), which takes the
 * input's bytes in order and then draws from a generator seeded by all of them, so the same input
 * gives the same run. A draw that is added, dropped or moved therefore changes what the bytes
 * after it mean. LLVMFuzzerTestOneInput() hands the choices to the target's play().
 */
#include "choices.hpp"

#include <hwy/targets.h>

#include <climits>
#include <numeric>
#include <vector>

#include "verdict.hpp"

Choices::Choices(const std::uint8_t* bytes, std::size_t size)
    : next_(bytes),
      end_(bytes + size),
      sequel_(std::accumulate(next_, end_, 1U, [](unsigned hash, unsigned byte) { return hash * 16777619U + byte; })) {}

int Choices::byte() { return next_ != end_ ? *next_++ : static_cast<int>(sequel_() % 256); }

// One byte serves up to 256 values and two serve more; a range of one value still costs a byte.
// For -9 to 9 a byte of 200 gives 200 % 19 = 10, hence 1.
int Choices::between(int low, int high) {
  const int count = high - low + 1;
  int value = byte();
  if (count > 256) value = value * 256 + byte();
  return low + value % count;
}

std::uint64_t Choices::bits() {
  std::uint64_t value = 0;
  for (int i = 0; i < 8; ++i) value = value * 256 + byte();
  return value;
}

int Choices::extent() {
  const int kind = byte();
  if (kind < 150) return between(1, 5);
  if (kind < 200) return between(6, 13);
  if (kind < 232) return between(14, 70);
  if (kind < 240) return between(71, 300);
  if (kind < 242) return between(301, 5000);
  if (kind < 251) return 0;
  if (kind < 252) return among({-1, INT_MIN});
  return among({1 << 16, 1 << 30, INT_MAX - 1, INT_MAX});
}

int Choices::wordLength() { return coin() ? among({8, 16, 32, 64}) : between(1, 64); }

korvin::FixptSpec Choices::spec(const char* name, int reach) {
  const auto fractionOf = [&](int word) { return word / 2 + between(-reach, reach); };
  korvin::FixptSpec spec{name};
  spec.isSigned = !oneIn(4);
  spec.isComplex = oneIn(4);
  spec.wordLength = wordLength();
  spec.fractionLength = fractionOf(spec.wordLength);
  spec.productWordLength = wordLength();
  spec.productFractionLength = fractionOf(spec.productWordLength);
  spec.rounding = static_cast<korvin::Rounding>(between(0, 3));
  spec.overflow = coin() ? korvin::Overflow::Saturate : korvin::Overflow::Wrap;
  spec.logRange = coin();
  if (oneIn(4)) {
    spec.complexProductWordLength = wordLength();
    spec.complexProductFractionLength = fractionOf(*spec.complexProductWordLength);
  }
  return spec;
}

void Choices::forceInstructionSet() {
  // Static, because Highway reports only the forced target once one is set: the list has to be
  // read before the first call below.
  static const std::vector<std::int64_t> targets = hwy::SupportedAndGeneratedTargets();
  const std::size_t index = between(0, static_cast<int>(targets.size()));
  trace("instruction set: ", index < targets.size() ? hwy::TargetName(targets[index]) : "the best");
  // An index one past the end passes 0, which lifts an earlier choice.
  hwy::SetSupportedTargetsForTest(index < targets.size() ? targets[index] : 0);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  Choices choices(bytes, size);
  play(choices);
  return 0;
}
