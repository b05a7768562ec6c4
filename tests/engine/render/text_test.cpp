// Text meshes: layout, and glyphs drawn where the text is placed.
#include "engine/render/text_mesh.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/render/font.h"
#include "render_fixture.h"

namespace eg::test {
namespace {

using TextTest = RenderTest;

// Share of pixels in the rectangle that are not the background (blue).
float inkIn(const Image& img, int x0, int y0, int x1, int y1) {
  int ink = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all)
      if (img.pixel(x, y).r > 0.4f) ++ink;
  return static_cast<float>(ink) / all;
}

TEST_F(TextTest, TextDrawsWherePlacedInItsColour) {
  addCamera({0, 0, -10});
  Node& n = h.world.createNode("Label");
  n.setPosition({-3, 2, 0});
  auto& text = n.add<TextMesh>("WWW", 1.5f, Color{1, 1, 0, 1});
  Image img = draw(128, 128);
  // Up and to the left of the centre, nothing elsewhere.
  EXPECT_GT(inkIn(img, 0, 0, 64, 64), 0.05f);
  EXPECT_EQ(inkIn(img, 64, 0, 128, 128), 0);
  EXPECT_EQ(inkIn(img, 0, 64, 128, 128), 0);
  // Fully covered pixels show the text colour.
  bool yellow = false;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) yellow |= near(img.pixel(x, y), {1, 1, 0, 1}, 0.05f);
  EXPECT_TRUE(yellow);

  n.setPosition({3, -2, 0});
  text.setColor(Color::white());
  img = draw(128, 128);
  EXPECT_EQ(inkIn(img, 0, 0, 64, 128), 0);
  EXPECT_GT(inkIn(img, 64, 64, 128, 128), 0.05f);
}

TEST(TextLayoutTest, LinesAlignmentAndAnchor) {
  Headless h;
  Node& n = h.world.createNode("Text");
  auto& t = n.add<TextMesh>("AB", 2.0f);
  const Vec2 one = t.extent();
  EXPECT_GT(one.x, 2.0f);  // two bold capitals are wider than an em
  EXPECT_NEAR(one.y, 2.0f * (Font::standard().ascent() + Font::standard().descent()), 1e-4f);
  EXPECT_EQ(t.mesh().vertexCount(), 8);

  t.setText("AB\nABAB");
  EXPECT_GT(t.extent().x, one.x * 1.9f);
  EXPECT_GT(t.extent().y, one.y * 1.9f);
  EXPECT_EQ(t.mesh().vertexCount(), 24);

  // Anchored at the middle the block is centred on the node; at the lower
  // left it grows up and right from it.
  EXPECT_NEAR(t.mesh().boundsMin().x + t.mesh().boundsMax().x, 0, 0.3f);
  t.setAnchor(TextAnchor::lowerLeft);
  EXPECT_GE(t.mesh().boundsMin().x, -0.2f);
  EXPECT_GE(t.mesh().boundsMin().y, -0.1f);

  // Right alignment puts the short line's end under the long one's end.
  t.setAlignment(TextAlignment::right);
  const Mesh& m = t.mesh();
  float shortRight = -1e9f, longRight = -1e9f;
  for (int i = 0; i < 8; ++i) shortRight = std::max(shortRight, m.positions()[i].x);
  for (int i = 8; i < 24; ++i) longRight = std::max(longRight, m.positions()[i].x);
  EXPECT_NEAR(shortRight, longRight, 0.05f);

  t.setText("");
  EXPECT_TRUE(t.mesh().empty());
  t.setText("caf\xc3\xa9 \xe2\x82\xac");  // Latin-1 and beyond it
  EXPECT_EQ(t.mesh().vertexCount(), 20);  // five glyphs and a space
}

bool sameGlyph(const Glyph& a, const Glyph& b) { return a.uvMin == b.uvMin && a.uvMax == b.uvMax; }

// Greek and Cyrillic from the primary font, the rest from the fallback, each
// packed once on first use; a character no font has is one visible glyph.
TEST(TextLayoutTest, CharactersBeyondLatin1ComeFromTheFontChain) {
  // A font of its own: the shared one may have packed these already.
  const Font font(std::vector<std::string>{Font::kDefaultPath, Font::kFallbackPath});
  const Glyph& replacement = font.glyph(kReplacementCharacter);
  ASSERT_GT(replacement.boxMax.x, replacement.boxMin.x) << "the replacement is drawn, not blank";
  for (char32_t c : {U'\u03A9', U'\u0416', U'\u6771', U'\u3055', U'\uC11C'}) {  // Ω Ж 東 さ 서
    const uint32_t before = font.atlasVersion();
    const Glyph& g = font.glyph(c);
    EXPECT_FALSE(sameGlyph(g, replacement)) << static_cast<uint32_t>(c);
    EXPECT_GT(g.boxMax.y, g.boxMin.y) << static_cast<uint32_t>(c);
    EXPECT_GT(g.advance, 0.4f) << static_cast<uint32_t>(c);
    EXPECT_GT(font.atlasVersion(), before) << "packed on first use";
    const uint32_t packed = font.atlasVersion();
    font.glyph(c);
    EXPECT_EQ(font.atlasVersion(), packed) << "and only once";
  }
  EXPECT_TRUE(sameGlyph(font.glyph(U'\U0010FFFD'), replacement)) << "a character no font has";
}

TEST(TextLayoutTest, AMissingFallbackIsReportedOnceAndItsCharactersShowTheReplacement) {
  log::Capture capture;
  const Font font(std::vector<std::string>{Font::kDefaultPath, "/no/such/fallback.ttf"});
  ASSERT_TRUE(font.valid());
  EXPECT_TRUE(sameGlyph(font.glyph(U'\u6771'), font.glyph(kReplacementCharacter)));
  font.glyph(U'\u4EAC');
  EXPECT_EQ(capture.count("Fallback font not found or unreadable: /no/such/fallback.ttf"), 1);
  EXPECT_FALSE(sameGlyph(font.glyph(U'\u03A9'), font.glyph(kReplacementCharacter))) << "the primary still serves";
}

TEST_F(TextTest, ChineseTextDrawsInk) {
  addCamera({0, 0, -10});
  h.world.createNode("Label").add<TextMesh>("\xe6\x9d\xb1\xe4\xba\xac", 3.0f, Color::white());
  const Image img = draw(128, 128);
  EXPECT_GT(inkIn(img, 16, 32, 112, 96), 0.08f);
}

TEST(TextLayoutTest, MissingFontIsReportedOnce) {
  log::Capture capture;
  const Font font("/no/such/font.ttf");
  EXPECT_FALSE(font.valid());
  EXPECT_EQ(capture.count("Font not found"), 1);
  EXPECT_EQ(font.glyph(U'A').advance, 0);
}

}  // namespace
}  // namespace eg::test
