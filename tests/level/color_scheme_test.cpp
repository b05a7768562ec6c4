// The colour scheme table: registration rules and the choice by level.
#include <gtest/gtest.h>

#include "level/color_scheme.h"
#include "support/headless.h"

namespace {

// Checks how loader components fill a static table of colour schemes and how a level number picks
// an entry from it. The fixture empties the table before and after each test, because static
// entries would otherwise leak into the next one. Its helper only creates a loader and fills its
// fields; the entry appears when the world runs its pending starts, so a test calls startPending
// before it reads the table.
struct ColorSchemes : ::testing::Test {
  eg::test::Headless h;
  void SetUp() override { ColorSchemeLoader::colorSchemes = {}; }
  void TearDown() override { ColorSchemeLoader::colorSchemes = {}; }

  ColorSchemeLoader& loader(int number, eg::Color bg) {
    auto& l = h.world.createNode("Scheme").add<ColorSchemeLoader>();
    l.colorSchemeNumber = number;
    l.bgColor = bg;
    l.archPieceColor = {0.1f, 0.2f, 0.3f, 0.4f};
    return l;
  }
};

}  // namespace

TEST_F(ColorSchemes, ANewRecordIsAllTransparentBlack) {
  const ColorScheme s;
  EXPECT_EQ(s.bgColor, (eg::Color{0, 0, 0, 0}));
  EXPECT_EQ(s.archPieceColor_dark, (eg::Color{0, 0, 0, 0}));
}

TEST_F(ColorSchemes, LoadersRegisterWhenTheyStartAndTheLastOneWins) {
  loader(3, eg::Color::red());
  EXPECT_FALSE(ColorSchemeLoader::colorSchemes[2]);  // fields are set after creation
  h.world.startPending();
  ASSERT_TRUE(ColorSchemeLoader::colorSchemes[2]);
  EXPECT_EQ(ColorSchemeLoader::colorSchemes[2]->bgColor, eg::Color::red());
  EXPECT_EQ(ColorSchemeLoader::colorSchemes[2]->archPieceColor, (eg::Color{0.1f, 0.2f, 0.3f, 0.4f}));
  // The helper leaves bgColor_light unset, so it stays transparent black in the record.
  EXPECT_EQ(ColorSchemeLoader::colorSchemes[2]->bgColor_light, (eg::Color{0, 0, 0, 0}));

  loader(3, eg::Color::green());
  h.world.startPending();
  EXPECT_EQ(ColorSchemeLoader::colorSchemes[2]->bgColor, eg::Color::green());
}

TEST_F(ColorSchemes, NumbersOutsideOneToSixteenRegisterNothing) {
  loader(0, eg::Color::red());
  // Numbers count from 1 and slots from 0, so 0 and 17 fall just outside either end.
  loader(17, eg::Color::red());
  h.world.startPending();
  for (const auto& entry : ColorSchemeLoader::colorSchemes) EXPECT_FALSE(entry);
}

TEST_F(ColorSchemes, LevelsCycleThroughTheSixteen) {
  // The red channel carries the scheme's number as n / 16, which tells the schemes apart below.
  for (int n = 1; n <= 16; ++n) loader(n, eg::Color{n / 16.0f, 0, 0, 1});
  h.world.startPending();
  const auto bgOf = [](int level) { return ColorSchemeLoader::schemeForLevel(level)->bgColor.r; };
  EXPECT_FLOAT_EQ(bgOf(1), 1 / 16.0f);
  EXPECT_FLOAT_EQ(bgOf(16), 1.0f);
  EXPECT_FLOAT_EQ(bgOf(17), bgOf(1));
  EXPECT_FLOAT_EQ(bgOf(33), bgOf(1));
  // 40 = 2 * 16 + 8, so level 40 gets scheme 8.
  EXPECT_FLOAT_EQ(bgOf(40), 8 / 16.0f);
}

TEST_F(ColorSchemes, AnUnregisteredEntryMeansNoScheme) {
  loader(2, eg::Color::red());
  h.world.startPending();
  EXPECT_EQ(ColorSchemeLoader::schemeForLevel(1), nullptr);
  // Level 18 wraps round to scheme 2, the one registered.
  EXPECT_NE(ColorSchemeLoader::schemeForLevel(18), nullptr);
}
