// The fuzzer's bytes, read as decisions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <korvin/fixpt_type.hpp>
#include <random>

#include "support/array.hpp"

/// Past its last byte an input goes on at random, from a seed that its bytes give, so even a short one is a whole run.
class Choices {
 public:
  Choices(const std::uint8_t* bytes, std::size_t size);

  /// Both ends included, and less than 2¹⁶ apart.
  int between(int low, int high);
  bool oneIn(int chances) { return between(1, chances) == chances; }
  bool coin() { return oneIn(2); }
  std::uint64_t bits();

  template <class T>
  T among(std::initializer_list<T> options) {
    return options.begin()[between(0, static_cast<int>(options.size()) - 1)];
  }

  /// A value from `first` to `last`, or now and then one just outside.
  template <class Enum>
  Enum option(Enum first, Enum last) {
    const int low = static_cast<int>(first), high = static_cast<int>(last);
    return static_cast<Enum>(oneIn(64) ? among({low - 1, high + 1}) : between(low, high));
  }

  /// Mostly small, but on both sides of every vector, tile and strip; now and then 0, negative or enormous.
  int extent();
  Values values() { return among({Values::Ordinary, Values::Ties, Values::Special}); }

  /// A type whose binary point lies up to `reach` bits from the middle of its word.
  korvin::FixptSpec spec(const char* name, int reach);

  /// Forces one of this CPU's instruction sets on the vector loops, or leaves them the choice.
  void forceInstructionSet();

 private:
  int byte();
  int wordLength();

  const std::uint8_t* next_;
  const std::uint8_t* end_;
  std::mt19937 sequel_;
};

/// Each target defines this.
void play(Choices& choices);
