#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <random>
#include <type_traits>
#include <vector>

/// One time step of something, ready to be repeated.
struct Workload {
  std::function<void()> step;
  double outputs;  ///< Times are compared per output.
};

/// A square image and a window.
struct Shape {
  int side;
  int windowRows;
  int windowColumns = windowRows;

  std::size_t pixels() const { return static_cast<std::size_t>(side) * side; }
  std::size_t taps() const { return static_cast<std::size_t>(windowRows) * windowColumns; }
};

/// An array that every copy of a step shares.
template <class T>
using Shared = std::shared_ptr<T[]>;

/// The same numbers for every contender: uniform in [0, 1), in the range of a 16-bit word, or true or false.
template <class T>
Shared<T> noise(std::size_t count) {
  std::mt19937 random(count);
  std::uniform_real_distribution<float> uniform;
  Shared<T> values(new T[count]);
  for (std::size_t i = 0; i < count; ++i) {
    if constexpr (std::is_integral_v<T>) {
      values[i] = static_cast<T>(random() % (std::is_same_v<T, bool> ? 2 : 32768));
    } else if constexpr (std::is_floating_point_v<T>) {
      values[i] = uniform(random);
    } else {
      values[i] = {uniform(random), uniform(random)};
    }
  }
  return values;
}
