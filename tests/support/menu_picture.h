// Reading an offscreen picture of the menus at the portrait design size.
#pragma once
#include <cmath>

#include "engine/render/image.h"

namespace eg::test {

inline constexpr int kPictureWidth = 540, kPictureHeight = 960;
// Menu units to pixels: the design width (5.625) fills the portrait picture.
inline constexpr float kPixelsPerMenuUnit = kPictureWidth / 5.625f;

// The pixel at a point of the menu plane (menu root space).
inline Color pixelAt(const Image& image, float x, float y) {
  return image.pixel(static_cast<int>(kPictureWidth / 2 + x * kPixelsPerMenuUnit),
                     static_cast<int>(kPictureHeight / 2 - y * kPixelsPerMenuUnit));
}

// Red, green and blue each within `tolerance`.
inline bool near(Color a, Color b, float tolerance) {
  return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

}  // namespace eg::test
