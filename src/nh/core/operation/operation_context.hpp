#pragma once

#include "nh/core/memory/allocator_sfun.hpp"
#include "nh/core/options.hpp"

namespace NH {

/// What an operation takes from its front end, which outlives it. The extents are read whenever set-up reshapes.
struct OperationContext {
  const char* name;  ///< For error messages.
  AllocatorSFun& allocator;
  const IndexVector& windowDims;
  const IndexVector& inputDims;
  OutputModeEnum outputMode;

  int nDims() const { return static_cast<int>(inputDims.size()); }
};

}  // namespace NH
