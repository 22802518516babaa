#pragma once

#include <cstdint>

#include "nh/core/data/data_block.hpp"
#include "nh/core/geometry/sector.hpp"

namespace NH {

/// Two entries, row and column, in which a search leaves the best position that it has seen since set-up.
using Location = NamedBuffer<std::int32_t>;

class AnyKernel {
 public:
  virtual ~AnyKernel() = default;

  virtual void setup(setupModeT mode) = 0;

  /// Whether it computes the inside and the edges faster as one boundary sector than apart.
  virtual bool prefersOneSector() const = 0;
};

/// Evaluates the windows of a sector, in its first two dimensions. The searches write nothing to `destination`; they
/// count their positions from its origin.
template <class T>
class Kernel : public AnyKernel {
 public:
  virtual void computeInside(const InsideSector& sector, const Output<T>& destination) = 0;
  virtual void computeBoundary(const BoundarySector& sector, const Output<T>& destination) = 0;
  virtual void computeOutside(const OutsideSector& sector, const Output<T>& destination) = 0;

  virtual void fullSearchInside(const InsideSector& sector, const Output<T>& destination, const Location& best) = 0;
  virtual void fullSearchBoundary(const BoundarySector& sector, const Output<T>& destination, const Location& best) = 0;
  virtual void fullSearchOutside(const OutsideSector& sector, const Output<T>& destination, const Location& best) = 0;

  virtual void stepSearchInside(const InsideSector& sector, const Output<T>& destination, const Location& best) = 0;
  virtual void stepSearchBoundary(const BoundarySector& sector, const Output<T>& destination, const Location& best) = 0;
  virtual void stepSearchOutside(const OutsideSector& sector, const Output<T>& destination, const Location& best) = 0;
};

}  // namespace NH
