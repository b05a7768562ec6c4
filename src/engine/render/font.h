// The game's font: DejaVu Sans Bold, rasterised once into a glyph atlas
// (stb_truetype) for text meshes. Latin-1 is in the atlas; other characters
// show as '?'. A missing font file gives one log line, and text draws nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eg {

struct Glyph {
  Vec2 uvMin{0}, uvMax{0};          // in the atlas, 0..1, top-left origin
  Vec2 boxMin{0}, boxMax{0};        // from the pen on the baseline, in ems, +Y up
  float advance = 0;                // in ems
};

class Font {
public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr int kAtlasSize = 1024;
  static constexpr float kPixelsPerEm = 64;

  // The game's font, loaded on first use.
  static const Font& standard();
  // Loads a font file (tests); invalid when the file is missing or unreadable.
  explicit Font(const std::string& path);

  bool valid() const { return valid_; }
  const Glyph& glyph(char32_t c) const;
  // Extra advance between two characters, in ems (kerning).
  float kerning(char32_t a, char32_t b) const;
  // Ascent above and descent below the baseline (positive), and the gap between lines, in ems.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }

  // One byte of coverage per pixel, kAtlasSize square, top row first.
  const std::vector<uint8_t>& atlas() const { return atlas_; }

  // UTF-8 to code points; bad bytes become U+FFFD.
  static std::u32string decodeUtf8(std::string_view text);

private:
  static constexpr char32_t kFirst = 32, kLast = 255;
  bool valid_ = false;
  std::vector<uint8_t> fileData_;
  std::vector<uint8_t> atlas_;
  std::vector<Glyph> glyphs_;  // kFirst..kLast
  std::vector<int> glyphIndex_;  // font glyph index of each, for kerning
  float ascent_ = 0.8f, descent_ = 0.2f, lineGap_ = 0;
  float scale_ = 0;  // font units to ems
  struct Info;
  std::shared_ptr<Info> info_;
};

}  // namespace eg
