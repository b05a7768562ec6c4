// Text layout into glyph quads.
#include "engine/render/text_mesh.h"

#include <algorithm>
#include <vector>

#include "engine/core/utf8.h"
#include "engine/render/font.h"

namespace eg {

// Lays text out as glyph quads in a mesh, and does so lazily. Setters only store a value and mark
// the layout dirty; extent, mesh and collect go through layout, which rebuilds when something
// changed or the font's faces did. Layout splits the text into lines, measures them in ems, places
// the block by its anchor and each line by the alignment, and scales by the size last. The cached
// mesh and extent are mutable, so even the const getters may write to them.
TextMesh::TextMesh(std::string text, float size, Color color) : text_(std::move(text)), color_(color), size_(size) {}

void TextMesh::setText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  dirty_ = true;
}

void TextMesh::setColor(Color color) {
  if (color == color_) return;
  color_ = color;
  // A finished layout only needs new vertex colours; a dirty one picks up color_ when it is
  // rebuilt.
  if (!dirty_) mesh_.setColor(color);
}

void TextMesh::setSize(float size) {
  size_ = size;
  dirty_ = true;
}

void TextMesh::setAlignment(TextAlignment a) {
  alignment_ = a;
  dirty_ = true;
}

void TextMesh::setAnchor(TextAnchor a) {
  anchor_ = a;
  dirty_ = true;
}

void TextMesh::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  dirty_ = true;
}

Vec2 TextMesh::extent() const {
  layout();
  return extent_;
}

const Mesh& TextMesh::mesh() const {
  layout();
  return mesh_;
}

void TextMesh::layout() const {
  const Font& font = Font::standard();
  // A fallback font loaded since may draw what showed as the replacement.
  if (!dirty_ && facesVersion_ == font.facesVersion()) return;
  dirty_ = false;
  facesVersion_ = font.facesVersion();
  mesh_.clear();
  // Lines are views of the decoded text; the lists keep their room, so a
  // text changing in play (a counter) allocates only when it grows.
  std::u32string& codePoints = layoutScratch_.codePoints;
  decodeUtf8(text_, codePoints);
  std::erase(codePoints, U'\r');
  std::vector<std::u32string_view>& lines = layoutScratch_.lines;
  lines.clear();
  // Runs at least once, so empty text gives one empty line, and "A\n" gives two. The maximum of
  // the widths and lines.size() - 1 below rely on there being a line.
  for (std::size_t start = 0;;) {
    const std::size_t end = codePoints.find(U'\n', start);
    lines.emplace_back(std::u32string_view(codePoints).substr(start, end - start));
    if (end == std::u32string::npos) break;
    start = end + 1;
  }
  auto lineWidth = [&](std::u32string_view line) {
    float w = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      w += font.glyph(line[i]).advance;
      // Kerning belongs to a pair, so the last glyph adds none. The pen below must advance by the
      // same rule or the alignment drifts.
      if (i + 1 < line.size()) w += font.kerning(line[i], line[i + 1]);
    }
    return w;
  };
  std::vector<float>& widths = layoutScratch_.widths;
  widths.clear();
  for (const auto line : lines) widths.push_back(lineWidth(line));

  // In ems first; scaled by size at the end.
  const float lineHeight = (font.ascent() + font.descent() + font.lineGap()) * lineSpacing_;
  const float width = *std::max_element(widths.begin(), widths.end());
  const float height = font.ascent() + font.descent() + lineHeight * (lines.size() - 1);
  // Relies on the order of TextAnchor, three to a row: middleRight is 5, so column 2 and row 1,
  // which puts the left edge at -width and the top at half the height.
  const int column = static_cast<int>(anchor_) % 3, row = static_cast<int>(anchor_) / 3;
  const float left = -width * 0.5f * column;
  const float top = height * 0.5f * row;
  extent_ = Vec2{width, height} * size_;

  const Vec3 normal = -kForward;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const float slack = width - widths[l];
    float pen = left + (alignment_ == TextAlignment::left     ? 0
                        : alignment_ == TextAlignment::center ? slack * 0.5f
                                                              : slack);
    const float baseline = top - font.ascent() - lineHeight * l;
    const std::u32string_view line = lines[l];
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Glyph& g = font.glyph(line[i]);
      // Glyphs with an empty box, such as a space, add no quad but still move the pen.
      if (g.boxMax.x > g.boxMin.x && g.boxMax.y > g.boxMin.y) {
        const Vec2 lo = Vec2{pen, baseline} + g.boxMin, hi = Vec2{pen, baseline} + g.boxMax;
        // The atlas's v runs downwards, so the lower corners take uvMax.y.
        const uint32_t a = mesh_.addVertex(Vec3{lo.x, lo.y, 0} * size_, normal, color_, {g.uvMin.x, g.uvMax.y});
        const uint32_t b = mesh_.addVertex(Vec3{hi.x, lo.y, 0} * size_, normal, color_, {g.uvMax.x, g.uvMax.y});
        const uint32_t c = mesh_.addVertex(Vec3{hi.x, hi.y, 0} * size_, normal, color_, {g.uvMax.x, g.uvMin.y});
        const uint32_t d = mesh_.addVertex(Vec3{lo.x, hi.y, 0} * size_, normal, color_, {g.uvMin.x, g.uvMin.y});
        // Fronts toward -Z, where the reader's camera is.
        mesh_.addTriangle(a, c, b);
        mesh_.addTriangle(a, d, c);
      }
      pen += g.advance;
      if (i + 1 < line.size()) pen += font.kerning(line[i], line[i + 1]);
    }
  }
}

void TextMesh::collect(const ViewInfo& view, DrawList& out) {
  if (material) out.addVisibleMesh(view, mesh(), node().worldMatrix(), *material);
}

}  // namespace eg
