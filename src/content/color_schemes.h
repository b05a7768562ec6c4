// The game's 16 colour schemes as scene content: one ColorSchemeLoader per
// scheme, each a sky, a floor and a colour per block shape, chosen so blocks
// stand out against both floor and sky.
#pragma once
#include <array>
#include <string_view>

#include "engine/core/world.h"
#include "level/color_scheme.h"

namespace content {

// One scheme as authored: sky, floor, then the block shapes in the loader's
// field order (cube, cone, rectangle, torus, pyramid, cylinder, tall
// cylinder, jenga block, dome, rod, long rod, flat square, disk, long jenga,
// arch piece), each 0xRRGGBB.
struct ColorSchemePalette {
  std::string_view name;
  std::array<unsigned, 17> rgb;
};

// Scheme number n is element n - 1.
const std::array<ColorSchemePalette, ColorSchemeLoader::kSchemeCount>& colorSchemePalettes();

// Sets a loader's 17 colours from a palette (alpha 1).
void applyPalette(ColorSchemeLoader& loader, const ColorSchemePalette& palette);

// A "ColorSchemes" node holding the 16 loaders; they register when they start.
eg::Node& addColorSchemeLoaders(eg::World& world);

}  // namespace content
