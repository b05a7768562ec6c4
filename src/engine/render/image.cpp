// Pictures and PNG files. stb_image_write's implementation lives here only.
#include "engine/render/image.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/core/log.h"

namespace eg {

// Reads single pixels of a picture as colours from 0 to 1 and writes the whole picture to a PNG
// file.
Color Image::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::black();
  // Four bytes per pixel, row by row: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4
  // = 92.
  const uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Image::writePng(const std::string& path) const {
  if (empty()) {
    log::error("Screenshot not written: the picture is empty (" + path + ")");
    return false;
  }
  if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
    log::error("Screenshot not written: cannot write " + path);
    return false;
  }
  return true;
}

}  // namespace eg
