/*
 * Renders a synthetic picture by evaluating a formula at every pixel. `greyAt` tests the shapes
 * from front to back and returns at the first hit, so the order of its tests is the depth order:
 * the window and the door must come before the wall that contains them.
 */
#include <cmath>

#include "picture.hpp"

namespace {

/// The grey at a point, for x from 0 to 4 and y from 0 to 3: a house and a tree on hills, under the sun.
double greyAt(double x, double y) {
  const auto within = [&](double left, double right, double top, double bottom) {
    return x > left && x < right && y > top && y < bottom;
  };
  if (within(0.85, 1.25, 1.6, 1.95)) return std::abs(x - 1.05) < 0.02 || std::abs(y - 1.775) < 0.02 ? 0.1 : 1.0;
  if (within(1.45, 1.75, 1.75, 2.4)) return 0.2;
  if (within(0.65, 1.95, 1.4, 2.4)) return std::fmod(y, 0.1) < 0.02 ? 0.55 : 0.72;
  if (y <= 1.4 && y > 0.75 + 0.8 * std::abs(x - 1.3)) return std::fmod(x + y, 0.12) < 0.06 ? 0.15 : 0.3;
  // The sine makes the crown's radius swing between 0.38 and 0.46, eleven times around.
  if (std::hypot(x - 2.75, y - 1.6) < 0.42 + 0.04 * std::sin(11 * std::atan2(y - 1.6, x - 2.75))) {
    return 0.22 + 0.1 * std::sin(45 * x) * std::sin(45 * y);
  }
  if (within(2.69, 2.81, 1.9, 2.5)) return 0.1;
  // The condition keeps y above 2.15, so the divisor stays positive.
  if (y > 2.25 + 0.1 * std::sin(2 * x)) return 0.42 + 0.08 * std::sin(30 * (x - 2) / (y - 1.5));
  if (y > 1.8 + 0.25 * std::sin(1.7 * x + 1)) return 0.52;
  if (std::hypot(x - 3.35, y - 0.55) < 0.3) return 1.0;
  return 0.6 + 0.16 * y;
}

}  // namespace

Picture drawScene() {
  constexpr int kPixelsPerUnit = 100;
  Picture scene(4 * kPixelsPerUnit, 3 * kPixelsPerUnit);
  for (int y = 0; y < scene.height(); ++y) {
    for (int x = 0; x < scene.width(); ++x) {
      // Samples at pixel centres: x runs from 0.005 to 3.995, inside the scene's range of 0 to 4.
      scene.at(x, y) = static_cast<float>(greyAt((x + 0.5) / kPixelsPerUnit, (y + 0.5) / kPixelsPerUnit));
    }
  }
  return scene;
}
