/// @file
/// Correlation in any number of dimensions, without a host block.
#pragma once

#include <memory>

#include "nh/core/memory/allocator.hpp"
#include "nh/core/operation/any_nh.hpp"

namespace NH {

/// Correlates an image with a kernel of as many dimensions. It exists for float and for double.
///
/// Construct it, call setup() once, and then invoke() whenever the arrays hold new data. All arrays are stored with
/// their first dimension fastest. Along a dimension with image extent n, kernel extent k and kernel origin c:
///
/// | output mode | output extent       | output q is the sum over the taps j of |
/// |-------------|---------------------|----------------------------------------|
/// | `Valid`     | n − k + 1, or empty | kernel[j] × image[q + j]               |
/// | `Same`      | n                   | kernel[j] × image[q − c + j]           |
/// | `Full`      | n + k − 1           | kernel[j] × image[q − k + 1 + j]       |
///
/// A sum starts at +0 and takes the taps in storage order, in the precision of T.
template <class T>
class NH_API CorrelationStandAlone {
 public:
  /// Borrows every array for the object's whole life, and writes one line with the pad value to the host's text output.
  /// @param nDims        The entries of `kernelDims`, `imageDims` and `kernelOrigin`; at least 1.
  /// @param kernelDims   At least 1 each. They must not change.
  /// @param imageDims    At least 0 each. They must not change. Only constant padding can continue an empty image.
  /// @param padType      What a tap outside the image reads.
  /// @param outputMode   Which windows have an output.
  /// @param padValue     Read here and never again. May be null, for 0, unless the padding is constant.
  /// @param kernelOrigin The kernel element that lies on the output position, counted from 0. It must not change.
  /// @param kernelData   The kernel's elements.
  /// @param imageData    The image's elements. Not null, even if there are none.
  /// @param outputData   Room for the output, apart from the kernel and the image. Not null, even if it is empty.
  /// @throws std::invalid_argument for a null array, or a value outside its range.
  /// @throws SizeOverflow if the kernel, the image or the output has 2³¹ elements or more, or if output that is
  ///   not `Valid` has 20 dimensions or more.
  CorrelationStandAlone(int nDims, int* kernelDims, int* imageDims, PadTypeEnum padType, OutputModeEnum outputMode,
                        T* padValue, int* kernelOrigin, T* kernelData, T* imageData, T* outputData);
  CorrelationStandAlone(const CorrelationStandAlone&) = delete;
  CorrelationStandAlone& operator=(const CorrelationStandAlone&) = delete;

  /// Leaves the caller's arrays as they are.
  virtual ~CorrelationStandAlone();

  /// Plans the work and takes all the memory that it needs. May be called again.
  /// @throws std::logic_error if the extents or the origin differ from those at construction.
  void setup();

  /// Writes the output from the present contents of the kernel and the image. Allocates nothing.
  /// @throws std::logic_error before setup(), or if the extents or the origin differ from those at construction.
  virtual void invoke();

  /// The allocator of the correlation's work arrays.
  Allocator* getAllocator() { return &allocator_; }

 private:
  Allocator allocator_;  // First, so that it outlives what it has allocated.
  NamedBuffer<T> kernel_;
  NamedBuffer<T> image_;
  NamedBuffer<T> output_;
  std::unique_ptr<AnyCorrelation> correlation_;
};

}  // namespace NH
