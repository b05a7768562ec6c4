// The game's 16 schemes: all registered, and every block colour readable
// against both its floor and its sky.
#include <gtest/gtest.h>

#include <cmath>

#include "content/color_schemes.h"
#include "support/headless.h"

namespace {

// Straight-line distance in RGB, leaving alpha out. Against the 0.3 limit, colours 0.2 apart in
// every channel pass at about 0.35, while 0.17 apart fails at about 0.29.
float distance(eg::Color a, eg::Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

}  // namespace

TEST(GameColorSchemes, SixteenSchemesKeepBlocksApartFromFloorAndSky) {
  eg::test::Headless h;
  // Emptied first, so a scheme found below was registered by this test's loaders and not by an
  // earlier test. The table is read only after startPending has run.
  ColorSchemeLoader::colorSchemes = {};
  content::addColorSchemeLoaders(h.world);
  h.world.startPending();
  // Schemes count from 1 but both tables from 0, hence n - 1.
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE(content::colorSchemePalettes()[n - 1].name);
    ASSERT_TRUE(ColorSchemeLoader::colorSchemes[n - 1]);
    const ColorScheme& s = *ColorSchemeLoader::colorSchemes[n - 1];
    EXPECT_GT(distance(s.floorColor, s.bgColor), 0.3f);
    for (const eg::Color& block :
         {s.cubeColor, s.coneColor, s.rectangleColor, s.torusColor, s.pyramidColor, s.cylinderColor,
          s.tallCylinderColor, s.jengaBlockColor, s.domeColor, s.rodColor, s.longRodColor, s.flatSquareColor,
          s.diskColor, s.longJengaColor, s.archPieceColor}) {
      EXPECT_EQ(block.a, 1.0f);
      EXPECT_GT(distance(block, s.floorColor), 0.3f);
      EXPECT_GT(distance(block, s.bgColor), 0.3f);
    }
  }
  ColorSchemeLoader::colorSchemes = {};
}
