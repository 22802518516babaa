#pragma once

#include "ipp/ipp.hpp"

namespace NH {

/// A rectangle of results and the samples under their kernel's origin. Steps are in elements, from column to column.
struct IppImages {
  const float* source;
  int sourceStep;
  float* destination;
  int destinationStep;
  IppiSize roi;
};

/// Convolves through IPP. A failure raises a host warning, and leaves the destination as the failed call left it.
void filterWithIPP(const float* kernel, IppiSize kernelSize, const IppImages& images);

}  // namespace NH
