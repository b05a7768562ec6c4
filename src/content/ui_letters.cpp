// Banner and intro-word templates.
#include "content/ui_letters.h"

#include <algorithm>
#include <cmath>

#include "content/ui_shapes.h"
#include "engine/core/utf8.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/font.h"

namespace content {

namespace {

// The characters of `text`, each as its own UTF-8 string.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// A body that spins where it is told and falls only when told to.
eg::RigidBody& floatingBody(eg::Node& n, eg::Vec2 size) {
  n.add<eg::BoxCollider>().setSize({size.x, size.y, 0.05f});
  auto& body = n.add<eg::RigidBody>();
  body.setUseGravity(false);
  body.setMass(0.2f);
  body.setAngularDrag(1.5f);
  return body;
}

// Letters stand this far in front of their holder, so a letter tilting in
// its shake never dips into the panel behind it.
constexpr float kLetterDepth = 0.5f;
// What a word may span: the screen less room for its panel's ends.
constexpr float kMaxWordWidth = ui::kDesignWidth - 0.9f;

struct Letter {
  eg::Node& node;
  float width;
};
struct Word {
  std::vector<Letter> letters;
  float width;  // of the whole word, as set
  float size;   // the letters' size: smaller than asked when the word was too wide
};

// One node per visible character of `text`, centred as the set word would
// be: the pen moves by each glyph's advance and the pair's kerning.
Word setWord(eg::Node& parent, const std::string& text, float size, eg::Color color) {
  const eg::Font& font = eg::Font::standard();
  const std::vector<std::string> chars = characters(text);
  std::vector<char32_t> codes;
  for (const std::string& c : chars) codes.push_back(eg::decodeUtf8(c).front());

  // Pen positions at size 1: each character's centre, and the word's end.
  std::vector<float> centres;
  float pen = 0;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const float advance = font.glyph(codes[i]).advance;
    centres.push_back(pen + advance / 2);
    pen += advance;
    if (i + 1 < codes.size()) pen += font.kerning(codes[i], codes[i + 1]);
  }
  if (pen * size > kMaxWordWidth) size = kMaxWordWidth / pen;

  Word word{{}, pen * size, size};
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] == " ") continue;
    eg::Node& n = ui::node(parent.world(), &parent, "Letter", {(centres[i] - pen / 2) * size, 0, -kLetterDepth});
    n.add<eg::TextMesh>(chars[i], size, color);
    floatingBody(n, {font.glyph(codes[i]).advance * size, size});
    word.letters.push_back({n, font.glyph(codes[i]).advance * size});
  }
  return word;
}

}  // namespace

LetterBanner makeLetterBanner(eg::Node& parent, const char* name, const std::string& text, eg::Color panelColor,
                              eg::Vec3 position, float letterSize) {
  eg::World& world = parent.world();
  eg::Node& holder = ui::node(world, &parent, name, position);

  const Word word = setWord(holder, text, letterSize, eg::Color::white());
  std::vector<ShakyLetter*> shaky;
  for (const Letter& l : word.letters) shaky.push_back(&l.node.add<ShakyLetter>());

  const eg::Vec2 panelSize{word.width + 0.7f, word.size * 1.55f};
  eg::Node& panel = ui::panel(holder, "BgPanel", panelSize, panelSize.y * 0.3f, eg::Vec3{0});
  floatingBody(panel, panelSize);
  auto& bg = panel.add<ShakyLetter>();
  bg.mesh = panel.get<eg::MeshRenderer>();
  bg.meshColor = panelColor;

  holder.setActive(false);
  return {holder, std::move(shaky), bg};
}

std::vector<IntroLetter*> makeIntroWord(eg::Node& parent, const char* name, const std::string& text, eg::Vec3 position,
                                        float letterSize, eg::Color color) {
  eg::Node& word = ui::node(parent.world(), &parent, name, position);
  std::vector<IntroLetter*> out;
  for (const Letter& l : setWord(word, text, letterSize, color).letters) out.push_back(&l.node.add<IntroLetter>());
  return out;
}

}  // namespace content
