#pragma once

#include <cstdint>
#include <optional>

#include "picture.hpp"

struct Rectangle {
  int x;
  int y;
  int width;
  int height;
};

/// Labelled pictures side by side, each scaled to fit its cell.
class Sheet {
 public:
  Sheet(int columns, int rows);

  /// Fills the next cell. `mark` is outlined, in the picture's own coordinates.
  void add(const std::string& label, const Picture& picture, std::optional<Rectangle> mark = std::nullopt);

  /// Raises std::runtime_error if it cannot.
  void writePng(const std::string& path) const;

 private:
  using Colour = std::array<std::uint8_t, 3>;

  void fill(Rectangle area, Colour colour);
  void outline(Rectangle area);
  void write(std::string text, int x, int y);

  int columns_;
  int width_;
  int height_;
  int cellsFilled_ = 0;
  std::vector<Colour> pixels_;
};
