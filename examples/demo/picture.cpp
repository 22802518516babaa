/*
 * Decodes an image file with stb_image and scales its bytes to grey values from 0 to 1.
 */
#include "picture.hpp"

#include <stb_image.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

Picture readPicture(const std::string& path) {
  int width = 0, height = 0;
  // The final 1 asks for a single channel, so there is exactly one byte per sample. The pointer
  // frees the bytes even if creating the picture throws.
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> grey(stbi_load(path.c_str(), &width, &height, nullptr, 1),
                                                                  stbi_image_free);
  if (!grey) throw std::runtime_error("cannot read '" + path + "' as a PNG or JPEG: " + stbi_failure_reason());
  Picture picture(width, height);
  std::transform(grey.get(), grey.get() + picture.values.size(), picture.values.begin(),
                 [](stbi_uc level) { return static_cast<float>(level) / 255; });
  return picture;
}
