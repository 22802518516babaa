// Uses the installed headers and libraries as any program would, and fails if they give a wrong answer.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <korvin/korvin.hpp>
#include <nh/nh.hpp>
#include <stdexcept>

namespace {

using NH::OutputModeEnum;
using NH::PadTypeEnum;

// In order the samples are -5, 384 and 900, so the median is the first input element. The output
// starts at 0, so a result that was never written fails too.
bool takesAMedianInFixedPoint() {
  using QEMFixpt::Fixpt;
  using QEMFixpt::FixptFactory;
  KorvStruct block;
  auto type = korvin::fixptType(block, {"sample", true, 16, 8});
  std::int16_t input[] = {384, -5, 900}, output = 0;
  int length = 3;
  NH::MedianFilterSFun<Fixpt, Fixpt> filter(&block, 1, &length, 1, &length, PadTypeEnum::Replicate,
                                            OutputModeEnum::Valid, false, type, type, type);
  // The work vectors have to exist before setup, which a host filter refuses without them.
  korvin::createWorkVectors(block, *filter.getAllocator());
  filter.setup(FixptFactory::createFixpt(type, input, 3), FixptFactory::createFixpt(type, &output, 1), nullptr, false);
  filter.computeOutputs();
  return output == 384;
}

// The squared distances from 2i to the image's elements 1, 2i and 3 are 5, 0 and 13, so the best
// match has the zero-based index 1. The location starts at 0, which would be wrong.
bool findsAComplexTemplate() {
  using Complex = std::complex<double>;
  KorvStruct block;
  Complex wanted(0, 2), image[] = {1, wanted, 3};
  int one = 1, three = 3, location[2] = {};
  NH::TemplateMatchingSFun<Complex, Complex, Complex> filter(
      &block, 1, &one, 1, &three, PadTypeEnum::Constant, OutputModeEnum::Valid, NH::AlgorithmModeEnum::SSD,
      NH::TMModeEnum::BestMatch, false, false, false, NH::SearchMethodEnum::Exhaustive);
  korvin::createWorkVectors(block, *filter.getAllocator());
  filter.setup(&wanted, image, nullptr, nullptr, location, 0, nullptr, nullptr, nullptr, nullptr, false);
  filter.computeOutputs();
  return location[0] == 1;
}

/// The type must be recognised across the libraries' borders.
template <class Error>
bool raises(int extent) {
  // All data pointers lead to a single float, which suffices only because the call has to throw
  // before it uses them. An exception of another type is not caught and ends the program.
  int kernelDims[] = {1, 1}, imageDims[] = {extent, extent}, origin[] = {0, 0};
  float value = 0;
  try {
    NH::CorrelationStandAlone<float>(2, kernelDims, imageDims, PadTypeEnum::Circular, OutputModeEnum::Same, nullptr,
                                     origin, &value, &value, &value);
  } catch (const Error&) {
    return true;
  }
  return false;
}

}  // namespace

int main() {
  // An extent of 65536 asks for 65536 * 65536 = 2^32 elements, beyond a 32-bit int. That error
  // must be caught both as its own type and as the interface.
  if (takesAMedianInFixedPoint() && findsAComplexTemplate() && raises<std::invalid_argument>(-1) &&
      raises<NH::SizeOverflow>(65536) && raises<foundation::core::except::IMsgIDException>(65536)) {
    return EXIT_SUCCESS;
  }
  std::fputs("consumer: the installed libraries gave a wrong answer\n", stderr);
  return EXIT_FAILURE;
}
