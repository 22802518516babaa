#pragma once

#include <array>
#include <string>
#include <vector>

/// Grey values from 0 to 1. A picture is stored line by line, so for NH its first dimension is x and its second is y.
struct Picture {
  Picture(int width, int height) : dims{width, height}, values(static_cast<std::size_t>(width) * height) {}

  int width() const { return dims[0]; }
  int height() const { return dims[1]; }
  float& at(int x, int y) { return values[x + static_cast<std::size_t>(y) * width()]; }
  float at(int x, int y) const { return values[x + static_cast<std::size_t>(y) * width()]; }

  std::array<int, 2> dims;
  std::vector<float> values;
};

/// Reads a PNG or a JPEG. Raises std::runtime_error if it cannot.
Picture readPicture(const std::string& path);

/// A test scene with edges, gradients and fine detail.
Picture drawScene();
