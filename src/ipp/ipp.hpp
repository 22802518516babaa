// The filter primitives of the single-precision path. They see an image as rows of `width` samples, a step in bytes
// apart, and keep no state between calls. C linkage lets a test put its own in their place at link time.
#pragma once

#include <cstdint>

using IppStatus = int;
constexpr IppStatus ippStsNoErr = 0;
constexpr IppStatus kIppNoMemory = -2;
constexpr IppStatus kIppNullPointer = -101;
constexpr IppStatus kIppBadSize = -102;
constexpr IppStatus kIppBadStep = -103;
constexpr IppStatus kIppUnsupportedMode = -104;

using IppDataType = int;
constexpr IppDataType kIppFloat32 = 13;

using IppRoundMode = int;
constexpr IppRoundMode kIppRoundMode = 2;

using IppiBorderType = int;
/// The samples around the region of interest are read from the source's memory.
constexpr IppiBorderType kIppBorderInMemory = 0xF0;

struct IppiSize {
  int width;
  int height;
};

/// A prepared kernel, in memory from ippsMalloc_8u.
struct IppiFilterBorderSpec;

extern "C" {

/// Memory for `count` elements, to be released by ippsFree; null if there is none or `count` is negative.
float* ippsMalloc_32f(int count);
std::uint8_t* ippsMalloc_8u(int count);

/// Accepts null.
void ippsFree(void* memory);

/// A static text for any status.
const char* ippGetStatusString(IppStatus status);

/// Reports the bytes of the prepared kernel, and of the work buffer for regions no larger than `roi`. Only one channel
/// of kIppFloat32 is supported.
IppStatus ippiFilterBorderGetSize(IppiSize kernelSize, IppiSize roi, IppDataType dataType, IppDataType kernelType,
                                  int channels, int* specSize, int* bufferSize);

/// Prepares `spec` with a copy of `kernel`, which is stored row by row.
IppStatus ippiFilterBorderInit_32f(const float* kernel, IppiSize kernelSize, IppDataType dataType, int channels,
                                   IppRoundMode roundMode, IppiFilterBorderSpec* spec);

/// Correlates with the kernel as given, anchored at floor((extent − 1) / 2). Each sum starts at +0 and takes its taps
/// in storage order. Only kIppBorderInMemory is supported, so `borderValue` is not read.
IppStatus ippiFilterBorder_32f_C1R(const float* source, int sourceStep, float* destination, int destinationStep,
                                   IppiSize roi, IppiBorderType border, const float* borderValue,
                                   const IppiFilterBorderSpec* spec, std::uint8_t* buffer);
}
