// Running statistics. Each takes its first value whatever that is and replaces it only by a strictly better one, so
// ties keep the earlier value, and a NaN neither replaces a value nor is replaced.
#pragma once

#include "nh/core/data/element.hpp"
#include "nh/core/data/work_value.hpp"
#include "nh/core/kernel/loop_bounds.hpp"
#include "nh/core/memory/allocator_sfun.hpp"

namespace NH {

template <class T>
class StatisticsCollector {
 public:
  explicit StatisticsCollector(AllocatorSFun& allocator) : value_(allocator, "accumulator") {}

  void clear() { hasValue_ = false; }
  T& value() const { return *value_; }

 protected:
  template <class IsBetter>
  bool takeIf(const T& candidate, IsBetter isBetter) {
    if (hasValue_ && !isBetter(candidate, value())) return false;
    value() = candidate;
    hasValue_ = true;
    return true;
  }

 private:
  WorkValue<T> value_;
  bool hasValue_ = false;
};

template <class T>
class MinCollector : public StatisticsCollector<T> {
 public:
  using StatisticsCollector<T>::StatisticsCollector;

  /// Returns whether it took the candidate.
  bool collect(const T& candidate) {
    return this->takeIf(candidate, [](const T& offered, const T& held) { return isGreater(held, offered); });
  }
};

template <class T>
class MinIdxCollector : public MinCollector<T> {
 public:
  using MinCollector<T>::MinCollector;

  void collect(const T& candidate, Position at) {
    if (MinCollector<T>::collect(candidate)) position_ = at;
  }

  Position position() const { return position_; }

 private:
  Position position_{};
};

template <class T>
class MaxCollector : public StatisticsCollector<T> {
 public:
  using StatisticsCollector<T>::StatisticsCollector;

  void collect(const T& candidate) {
    this->takeIf(candidate, [](const T& offered, const T& held) {
      if constexpr (std::is_same_v<T, std::complex<float>>) {
        // Not the squared modulus, which rounds differently: stored results depend on it.
        const auto squares = [](T z) { return z.real() * z.real() + z.imag() * z.imag(); };
        return squares(offered) > squares(held);
      } else {
        return isGreater(offered, held);
      }
    });
  }
};

}  // namespace NH
