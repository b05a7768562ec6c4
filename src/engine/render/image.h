// An RGBA picture read back from the GPU (screenshots, pixel tests), top row
// first, and its PNG file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eg {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes

  bool empty() const { return width <= 0 || height <= 0; }
  // The pixel at (x, y) from the top-left; black outside the picture.
  Color pixel(int x, int y) const;
  // Writes a PNG; false (and a log line) when the file cannot be written.
  bool writePng(const std::string& path) const;
};

}  // namespace eg
