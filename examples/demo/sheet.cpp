/*
 * Lays out labelled pictures in a grid on a white canvas and saves it as a PNG. `add` takes the
 * next free cell, left to right and then down, and writes the label above the scaled picture. All
 * drawing ends in `fill`, which does not clip, so callers must keep to the canvas and add no more
 * pictures than there are cells.
 */
#include "sheet.hpp"

#include <stb_easy_font.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 300;
constexpr int kLabelHeight = 28;
constexpr int kGap = 8;
constexpr int kCellWidth = kPictureWidth + kGap;
constexpr int kCellHeight = kPictureHeight + kLabelHeight + kGap;

}  // namespace

// `pixels_` is sized from `width_` and `height_`, so the class must declare it after them. Four
// columns and two rows make 1640 x 680 pixels.
Sheet::Sheet(int columns, int rows)
    : columns_(columns),
      width_(columns * kCellWidth + kGap),
      height_(rows * kCellHeight + kGap),
      pixels_(static_cast<std::size_t>(width_) * height_, {255, 255, 255}) {}

void Sheet::add(const std::string& label, const Picture& picture, std::optional<Rectangle> mark) {
  // In a sheet of four columns the sixth picture has index 5, so it goes to column 1 of row 1,
  // with left = 416 and top = 372.
  const int left = kGap + cellsFilled_ % columns_ * kCellWidth;
  const int top = kGap + cellsFilled_ / columns_ * kCellHeight + kLabelHeight;
  ++cellsFilled_;
  write(label, left, top - kLabelHeight + 4);

  // The smaller ratio keeps the proportions: 800 x 300 samples are halved to 400 x 150.
  const double scale = std::min(1.0 * kPictureWidth / picture.width(), 1.0 * kPictureHeight / picture.height());
  const auto scaled = [scale](int length) { return static_cast<int>(length * scale); };
  for (int y = 0; y < scaled(picture.height()); ++y) {
    for (int x = 0; x < scaled(picture.width()); ++x) {
      // Maps each pixel back to one source sample, without interpolation.
      const float grey = picture.at(static_cast<int>(x / scale), static_cast<int>(y / scale));
      const auto level = static_cast<std::uint8_t>(std::lround(255 * std::clamp(grey, 0.0F, 1.0F)));
      fill({left + x, top + y, 1, 1}, {level, level, level});
    }
  }
  if (mark) outline({left + scaled(mark->x), top + scaled(mark->y), scaled(mark->width), scaled(mark->height)});
}

void Sheet::writePng(const std::string& path) const {
  // Three tightly packed bytes per pixel, so `Colour` must not have padding.
  if (stbi_write_png(path.c_str(), width_, height_, 3, pixels_.data(), 0) == 0) {
    throw std::runtime_error("cannot write '" + path + "'");
  }
}

void Sheet::fill(Rectangle area, Colour colour) {
  for (int y = area.y; y < area.y + area.height; ++y) std::fill_n(&pixels_[area.x + y * width_], area.width, colour);
}

// The frame lies just outside the area and leaves the marked samples visible. The vertical bars
// are longer and cover the corners.
void Sheet::outline(Rectangle area) {
  constexpr int kLine = 2;
  constexpr Colour kRed{230, 30, 30};
  for (const int x : {area.x - kLine, area.x + area.width})
    fill({x, area.y - kLine, kLine, area.height + 2 * kLine}, kRed);
  for (const int y : {area.y - kLine, area.y + area.height}) fill({area.x, y, area.width, kLine}, kRed);
}

void Sheet::write(std::string text, int x, int y) {
  // The font gives each stroke as a rectangle's four corners.
  struct Corner {
    // Mirrors the 16-byte vertex that stb_easy_font writes, so neither order nor types may change.
    float x, y, z;
    std::uint8_t colour[4];
  };
  constexpr std::size_t kMostCornersPerLetter = 64;
  std::vector<Corner> corners(text.size() * kMostCornersPerLetter);
  const auto bytes = static_cast<int>(corners.size() * sizeof(Corner));
  const int strokes = stb_easy_font_print(0, 0, text.data(), nullptr, corners.data(), bytes);
  const auto doubled = [](float length) { return static_cast<int>(2 * length); };
  for (int stroke = 0; stroke < strokes; ++stroke) {
    // Corners 0 and 2 of a stroke are diagonally opposite, which is enough to define its
    // rectangle.
    const Corner &from = corners[4 * stroke], &to = corners[4 * stroke + 2];
    fill({x + doubled(from.x), y + doubled(from.y), doubled(to.x - from.x), doubled(to.y - from.y)}, {30, 30, 30});
  }
}
