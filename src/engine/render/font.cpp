// Font loading and the glyph atlas. stb_truetype's implementation lives here only.
#include "engine/render/font.h"

#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/log.h"

namespace eg {

struct Font::Info {
  stbtt_fontinfo font;
};

const Font& Font::standard() {
  static const Font font(kDefaultPath);
  return font;
}

Font::Font(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  fileData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  info_ = std::make_shared<Info>();
  if (fileData_.empty() || !stbtt_InitFont(&info_->font, fileData_.data(), 0)) {
    log::error("Font not found or unreadable: " + path + " (text will not show)");
    return;
  }
  atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
    log::error("Font atlas could not be made: " + path);
    return;
  }
  const int count = static_cast<int>(kLast - kFirst + 1);
  std::vector<stbtt_packedchar> packed(count);
  const int ok = stbtt_PackFontRange(&pack, fileData_.data(), 0, STBTT_POINT_SIZE(kPixelsPerEm),
                                     static_cast<int>(kFirst), count, packed.data());
  stbtt_PackEnd(&pack);
  if (!ok) log::warn("Font atlas is full: some characters of " + path + " will not show");

  scale_ = stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  ascent_ = ascent * scale_;
  descent_ = -descent * scale_;
  lineGap_ = gap * scale_;

  glyphs_.resize(count);
  glyphIndex_.resize(count);
  for (int i = 0; i < count; ++i) {
    const stbtt_packedchar& p = packed[i];
    Glyph& g = glyphs_[i];
    g.uvMin = Vec2{p.x0, p.y0} / static_cast<float>(kAtlasSize);
    g.uvMax = Vec2{p.x1, p.y1} / static_cast<float>(kAtlasSize);
    g.boxMin = Vec2{p.xoff, -p.yoff2} / kPixelsPerEm;
    g.boxMax = Vec2{p.xoff2, -p.yoff} / kPixelsPerEm;
    g.advance = p.xadvance / kPixelsPerEm;
    glyphIndex_[i] = stbtt_FindGlyphIndex(&info_->font, static_cast<int>(kFirst) + i);
  }
  valid_ = true;
}

const Glyph& Font::glyph(char32_t c) const {
  static const Glyph none;
  if (!valid_) return none;
  if (c < kFirst || c > kLast) c = U'?';
  return glyphs_[c - kFirst];
}

float Font::kerning(char32_t a, char32_t b) const {
  if (!valid_ || a < kFirst || a > kLast || b < kFirst || b > kLast) return 0;
  return stbtt_GetGlyphKernAdvance(&info_->font, glyphIndex_[a - kFirst], glyphIndex_[b - kFirst]) *
         scale_;
}

std::u32string Font::decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + extra >= s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    bool good = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cont = static_cast<unsigned char>(s[i + k]);
      if ((cont & 0xC0) != 0x80) good = false;
      c = (c << 6) | (cont & 0x3F);
    }
    out.push_back(good ? c : U'\uFFFD');
    i += good ? extra + 1 : 1;
  }
  return out;
}

}  // namespace eg
