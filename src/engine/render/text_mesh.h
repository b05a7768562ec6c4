// Text drawn at a node: lines of glyph quads from the font atlas.
//
// The text lies in the node's XY plane, reading along +X with +Y up, so a
// camera looking along +Z reads it. `size` is the height of one em in the
// node's units; lines are split at '\n'. `alignment` lines the rows up with
// each other, `anchor` says which point of the text block sits at the node.
//
//   auto& t = node.add<TextMesh>("LEVEL 3", 0.5f, Color::white());
//   t.setAnchor(TextAnchor::middleCenter);
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderable.h"

namespace eg {

enum class TextAlignment { left, center, right };
enum class TextAnchor {
  upperLeft,
  upperCenter,
  upperRight,
  middleLeft,
  middleCenter,
  middleRight,
  lowerLeft,
  lowerCenter,
  lowerRight,
};

class TextMesh : public Renderable {
public:
  TextMesh() = default;
  explicit TextMesh(std::string text, float size = 1, Color color = Color::white());

  const std::string& text() const { return text_; }
  void setText(std::string text);
  Color color() const { return color_; }
  void setColor(Color color);
  float size() const { return size_; }
  void setSize(float size);
  TextAlignment alignment() const { return alignment_; }
  void setAlignment(TextAlignment a);
  TextAnchor anchor() const { return anchor_; }
  void setAnchor(TextAnchor a);
  // Distance between baselines as a multiple of the font's own.
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing);

  MaterialRef material = Material::defaultText();

  // Width and height of the laid-out text in the node's units.
  Vec2 extent() const;
  // The glyph quads in the node's space (for tests and layout).
  const Mesh& mesh() const;

  void collect(const ViewInfo& view, DrawList& out) override;

private:
  void layout() const;

  std::string text_;
  Color color_ = Color::white();
  float size_ = 1;
  TextAlignment alignment_ = TextAlignment::center;
  TextAnchor anchor_ = TextAnchor::middleCenter;
  float lineSpacing_ = 1;
  mutable Mesh mesh_;
  mutable Vec2 extent_{0};
  mutable bool dirty_ = true;
  mutable uint32_t facesVersion_ = 0;  // the font's when laid out
  struct LayoutScratch {
    std::u32string codePoints;
    std::vector<std::u32string_view> lines;
    std::vector<float> widths;
  };
  mutable LayoutScratch layoutScratch_;
};

}  // namespace eg
