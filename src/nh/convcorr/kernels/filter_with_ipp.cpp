/*
 * Convolves a single-precision rectangle through IPP. The kernel is reversed into a copy, IPP is
 * asked how large its buffers must be, the specification is initialised in one of them, and the
 * filter runs with the other as scratch. The first step that fails ends the call with its status,
 * which reaches the host as a warning, so the caller continues.
 */
#include "nh/convcorr/kernels/filter_with_ipp.hpp"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "korvin/korvin.hpp"

namespace NH {
namespace {

template <class T>
using IppBuffer = std::unique_ptr<T, decltype(&ippsFree)>;

IppStatus tryFilter(const float* kernel, IppiSize kernelSize, const IppImages& images) {
  // IPP correlates.
  const int taps = kernelSize.width * kernelSize.height;
  const IppBuffer<float> kernelCopy(ippsMalloc_32f(taps), ippsFree);
  if (!kernelCopy) return kIppNoMemory;
  std::reverse_copy(kernel, kernel + taps, kernelCopy.get());

  constexpr int kChannels = 1;
  int specSize = 0;
  int workSize = 0;
  IppStatus status =
      ippiFilterBorderGetSize(kernelSize, images.roi, kIppFloat32, kIppFloat32, kChannels, &specSize, &workSize);
  if (status != ippStsNoErr) return status;

  const IppBuffer<std::uint8_t> specMemory(ippsMalloc_8u(specSize), ippsFree);
  if (!specMemory) return kIppNoMemory;
  const IppBuffer<std::uint8_t> work(ippsMalloc_8u(workSize), ippsFree);
  if (!work) return kIppNoMemory;

  auto* spec = reinterpret_cast<IppiFilterBorderSpec*>(specMemory.get());
  status = ippiFilterBorderInit_32f(kernelCopy.get(), kernelSize, kIppFloat32, kChannels, kIppRoundMode, spec);
  if (status != ippStsNoErr) return status;

  // IPP takes steps in bytes, so a column of 100 floats gives 400. With the in-memory border it
  // reads the samples around the rectangle from the source, which must therefore hold them.
  constexpr int kBytes = sizeof(float);
  const float borderValue = 0;
  return ippiFilterBorder_32f_C1R(images.source, images.sourceStep * kBytes, images.destination,
                                  images.destinationStep * kBytes, images.roi, kIppBorderInMemory, &borderValue, spec,
                                  work.get());
}

}  // namespace

void filterWithIPP(const float* kernel, IppiSize kernelSize, const IppImages& images) {
  const IppStatus status = tryFilter(kernel, kernelSize, images);
  if (status != ippStsNoErr) zexWarnMsgIdAndTxt_800("pelgrax:qbippl:ipplError", "%s", ippGetStatusString(status));
}

}  // namespace NH
