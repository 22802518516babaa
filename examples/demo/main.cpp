// Runs five filters on the embedded host, and writes their results side by side.
// Usage: nh_demo OUTPUT.png [INPUT]

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <korvin/korvin.hpp>
#include <nh/nh.hpp>
#include <numeric>
#include <random>

#include "picture.hpp"
#include "sheet.hpp"

namespace {

constexpr auto kPad = NH::PadTypeEnum::Symmetric;
constexpr auto kSame = NH::OutputModeEnum::Same;
constexpr auto kCorrelation = NH::AlgorithmModeEnum::Correlation;

// Takes the base class so that every kind of filter fits. Only the step itself is timed;
// construction and setup are already over.
void timeStep(const char* name, NH::OstrelSFunCache& filter) {
  const auto start = std::chrono::steady_clock::now();
  filter.computeOutputs();
  const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - start;
  std::printf("  %-20s %9.3f ms\n", name, time.count());
}

// Applies one normalised Gaussian along both dimensions, which takes 13 + 13 weights instead of
// the 169 of a full window.
Picture blur(Picture image) {
  // Has to be odd. Division truncates, so i runs from -6 to 6 and yields 13 weights; a length of
  // 12 would yield 13 as well and no longer match.
  int length = 13;
  std::vector<float> gaussian;
  // The exponent is -i²/16, which leaves a weight of about 0.105 at i = 6 relative to 1 in the
  // middle.
  for (int i = -length / 2; i <= length / 2; ++i) gaussian.push_back(std::exp(static_cast<float>(-i * i) / 16));
  const float sum = std::accumulate(gaussian.begin(), gaussian.end(), 0.0F);
  // Makes the weights add up to 1, so that the blur keeps the overall brightness.
  for (float& weight : gaussian) weight /= sum;

  // The copy merely provides an output of the right size.
  Picture result = image;
  KorvStruct block;
  NH::ConvCorrSFun<float, float, float> filter(&block, 1, &length, 1, &length, 2, image.dims.data(), kPad, kSame,
                                               kCorrelation, /*reSetupEachStep=*/false);
  // Work vectors come from the filter's allocator, so they are created after the filter and before
  // its setup. The other filters here follow the same order.
  korvin::createWorkVectors(block, *filter.getAllocator());
  filter.setup(gaussian.data(), gaussian.data(), image.values.data(), result.values.data(), nullptr, false);
  timeStep("separable blur", filter);
  return result;
}

/// One complex kernel takes both derivatives at once: along x in its real part, along y in its imaginary part.
Picture edges(Picture image) {
  using Complex = std::complex<float>;
  int kernelDims[] = {3, 3};
  // Listed with x running fastest. The real parts read -1 0 1, -2 0 2, -1 0 1, and the imaginary
  // parts are the same pattern transposed.
  Complex sobel[] = {{-1, -1}, {0, -2}, {1, -1}, {-2, 0}, {0, 0}, {2, 0}, {-1, 1}, {0, 2}, {1, 1}};
  std::vector<Complex> gradient(image.values.size());

  KorvStruct block;
  // Kernel and result are complex while the image stays real, so it needs no conversion.
  NH::ConvCorrSFun<Complex, float, Complex> filter(&block, 2, kernelDims, 2, image.dims.data(), kPad, kSame,
                                                   kCorrelation, NH::NormEnum::Plain, /*reSetupEachStep=*/false);
  korvin::createWorkVectors(block, *filter.getAllocator());
  filter.setup(sobel, image.values.data(), gradient.data(), nullptr, false);
  timeStep("edge filter", filter);
  // The absolute value combines both derivatives into the gradient's magnitude. A vertical step
  // from 0 to 1 gives 4 * 0.7 = 2.8, so results may exceed 1; the sheet clamps them when it draws.
  std::transform(gradient.begin(), gradient.end(), image.values.begin(), [](Complex z) { return std::abs(z) * 0.7F; });
  return image;
}

// Replaces about one sample in eight by pure black or white. The fixed seed gives the same noise
// on every run.
Picture withImpulseNoise(Picture image) {
  std::mt19937 random(1);
  for (float& value : image.values) {
    if (random() % 8 == 0) value = static_cast<float>(random() % 2);
  }
  return image;
}

// A window of nine samples holds about one impulse on average, and the median stays among the
// undisturbed values as long as fewer than five are hit.
Picture median(Picture image) {
  int windowDims[] = {3, 3};
  Picture result = image;
  KorvStruct block;
  NH::MedianFilterSFun<float, float> filter(&block, 2, windowDims, 2, image.dims.data(), kPad, kSame,
                                            /*reSetupEachStep=*/false);
  korvin::createWorkVectors(block, *filter.getAllocator());
  filter.setup(image.values.data(), result.values.data(), nullptr, false);
  timeStep("median", filter);
  return result;
}

// The area must lie within the image, because `at` does not check its indices.
Picture cut(const Picture& image, Rectangle area) {
  Picture patch(area.width, area.height);
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) patch.at(x, y) = image.at(area.x + x, area.y + y);
  }
  return patch;
}

// Returns where the patch fits best, by the sum of absolute differences, as a rectangle given by
// its top left corner. The patch may not be larger than the image, since only positions where it
// fits are tried.
Rectangle find(Picture patch, Picture image) {
  // A patch 50 samples wide has its origin at (50 - 1) / 2 = 24, so a location of 104 means a left
  // edge at 80.
  int location[2] = {};
  KorvStruct block;
  NH::TemplateMatchingSFun<float, float, float> filter(
      &block, 2, patch.dims.data(), 2, image.dims.data(), kPad, NH::OutputModeEnum::Valid, NH::AlgorithmModeEnum::SAD,
      NH::TMModeEnum::BestMatch, /*reSetupEachStep=*/false, /*roiProcessing=*/false, /*roiValidOutput=*/false,
      NH::SearchMethodEnum::Exhaustive);
  korvin::createWorkVectors(block, *filter.getAllocator());
  // Only the location is wanted, so the pointer for the metric matrix is null.
  filter.setup(patch.values.data(), image.values.data(), nullptr, nullptr, location, 0, nullptr, nullptr, nullptr,
               nullptr, false);
  timeStep("template match", filter);
  // The location is that of the patch's origin, in its middle.
  return {location[0] - (patch.width() - 1) / 2, location[1] - (patch.height() - 1) / 2, patch.width(), patch.height()};
}

/// A small blur as frugal hardware would compute it: 8-bit samples, and results with three fraction bits.
Picture fixedPointBlur(Picture image) {
  using QEMFixpt::Fixpt;
  KorvStruct block;
  // The formats fit each other. Samples have 8 fraction bits and weights 4, so products have 12,
  // like the sum. The stored weights add up to 16, so the largest sum is 255 * 16 = 4080, which
  // just fits 12 bits.
  auto sample = korvin::fixptType(block, {"sample", false, 8, 8, false, 16, 12});
  auto weight = korvin::fixptType(block, {"weight", false, 3, 4});
  auto sum = korvin::fixptType(block, {"sum", false, 12, 12});
  // White, 4080 / 4096, is 7.97 eighths and rounds to 8. That is why the result needs a fourth bit
  // on top of its three fraction bits.
  auto result = korvin::fixptType(block, {"result", false, 4, 3, false, 8, 6, korvin::Rounding::Nearest});

  int kernelDims[] = {3, 3};
  // With four fraction bits these weights stand for 1/16, 2/16 and 4/16, which add up to 1.
  std::vector<std::uint8_t> kernel{1, 2, 1, 2, 4, 2, 1, 2, 1}, input, output(image.values.size());
  // Truncates to a whole level and relies on values from 0 to 1; others would not fit the byte.
  for (const float value : image.values) input.push_back(static_cast<std::uint8_t>(value * 255));
  const auto over = [](const auto& type, std::vector<std::uint8_t>& stored) {
    return QEMFixpt::FixptFactory::createFixpt(type, stored.data(), static_cast<std::ptrdiff_t>(stored.size()));
  };

  NH::ConvCorrSFun<Fixpt, Fixpt, Fixpt> filter(&block, 2, kernelDims, 2, image.dims.data(), kPad, kSame, kCorrelation,
                                               NH::NormEnum::Plain, /*reSetupEachStep=*/false, sample, result, weight,
                                               sum);
  korvin::createWorkVectors(block, *filter.getAllocator());
  filter.setup(over(weight, kernel), over(sample, input), over(result, output), nullptr, false);
  timeStep("fixed-point blur", filter);
  // Dividing by 8 undoes the three fraction bits, so the picture has at most nine grey levels,
  // from 0 to 1.
  std::transform(output.begin(), output.end(), image.values.begin(),
                 [](int stored) { return static_cast<float>(stored) / 8; });
  return image;
}

void demonstrate(const Picture& scene, const char* outputPath) {
  std::printf("One step of each filter on %d x %d samples:\n", scene.width(), scene.height());
  // Made once, so that the median and the template search work on the same noise.
  const Picture noisy = withImpulseNoise(scene);
  // A sixth of the shorter side, but at least 1 so that tiny images still yield a patch, and at
  // most 64 to bound the search.
  const int side = std::clamp(std::min(scene.width(), scene.height()) / 6, 1, 64);
  // The percentages apply to the room left beside the patch, so it stays inside whatever the
  // image's size. At 400 x 300 the side is 50 and the corner is (80, 152).
  const Picture patch = cut(scene, {(scene.width() - side) * 23 / 100, (scene.height() - side) * 61 / 100, side, side});

  // Eight cells for the eight pictures added below, which fill them row by row. Another picture
  // would need a larger sheet.
  Sheet sheet(4, 2);
  sheet.add("Scene", scene);
  sheet.add("Blur, separable 13 x 13", blur(scene));
  sheet.add("Edges, complex 3 x 3", edges(scene));
  sheet.add("Blur, fixed point, 4-bit output", fixedPointBlur(scene));
  sheet.add("Impulse noise", noisy);
  sheet.add("Median 3 x 3 of the noise", median(noisy));
  sheet.add("Template", patch);
  sheet.add("Its best match in the noise", noisy, find(patch, noisy));
  sheet.writePng(outputPath);
  std::printf("The results are in %s\n", outputPath);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fputs("usage: nh_demo OUTPUT.png [PNG or JPEG]\n", stderr);
    return EXIT_FAILURE;
  }
  // Catches what reading the input or writing the sheet raises, and turns it into a message and a
  // failing exit code.
  try {
    demonstrate(argc == 3 ? readPicture(argv[2]) : drawScene(), argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "demo: %s\n", error.what());
    return EXIT_FAILURE;
  }
  return EXIT_SUCCESS;
}
