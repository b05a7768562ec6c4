// The game's font: a chain of font files rasterised into one glyph atlas
// (stb_truetype) for text meshes. DejaVu Sans Bold draws Latin, Greek and
// Cyrillic; a fallback font draws what it lacks (Chinese, Japanese, Korean
// and more). Latin-1 is packed at load; every other character is packed the
// first time it is asked for, from the first font in the chain that has it.
// A character no font has draws as one replacement glyph (U+FFFD). A missing
// primary font gives one log line, and text draws nothing; a missing
// fallback gives one log line, and its characters draw as the replacement.
// A fallback the system is still bringing (the browser fetches it when first
// needed) draws the replacement until it is there; text then lays out again.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace eg {

struct Glyph {
  Vec2 uvMin{0}, uvMax{0};    // in the atlas, 0..1, top-left origin
  Vec2 boxMin{0}, boxMax{0};  // from the pen on the baseline, in ems, +Y up
  float advance = 0;          // in ems
};

class Font {
public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr const char* kFallbackPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
  static constexpr int kAtlasSize = 1024;
  static constexpr float kPixelsPerEm = 64;

  // The game's font chain, loaded on first use.
  static const Font& standard();
  // Loads a chain of font files, the first one primary (tests pass one).
  explicit Font(std::vector<std::string> paths);
  explicit Font(const std::string& path) : Font(std::vector<std::string>{path}) {}
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool valid() const { return valid_; }
  // Packs the glyph into the atlas on first use (which bumps atlasVersion()).
  const Glyph& glyph(char32_t c) const;
  // Extra advance between two characters, in ems (kerning).
  float kerning(char32_t a, char32_t b) const;
  // Ascent above and descent below the baseline (positive), and the gap between lines, in ems.
  float ascent() const { return ascent_; }
  float descent() const { return descent_; }
  float lineGap() const { return lineGap_; }

  // One byte of coverage per pixel, kAtlasSize square, top row first.
  const std::vector<uint8_t>& atlas() const { return atlas_; }
  // Changes whenever glyphs were added to the atlas, so a renderer knows to upload it again.
  uint32_t atlasVersion() const { return atlasVersion_; }
  // Changes whenever a fallback font was loaded, so text laid out before it
  // knows to lay out again (what showed as the replacement may draw now).
  uint32_t facesVersion() const { return facesVersion_; }
  // Loads a fallback that was on its way when it was first needed and has
  // come since; nothing to do otherwise. Called once a frame.
  void lookForArrivals() const;

private:
  static constexpr char32_t kFirst = 32, kLast = 255;
  struct Face;
  struct Packer;

  static std::unique_ptr<Face> loadFace(const std::string& path);
  const Face* faceFor(char32_t c) const;
  void loadFallback(std::size_t index) const;
  bool pack(const Face& face, char32_t first, int count, Glyph* out) const;
  const Glyph& replacement() const;

  bool valid_ = false;
  mutable std::vector<std::string> paths_;            // a fallback's path is cleared once it was tried
  mutable std::vector<std::unique_ptr<Face>> faces_;  // loaded as first needed; null when unreadable
  std::unique_ptr<Packer> packer_;
  std::vector<uint8_t> atlas_;                               // written through the packer as glyphs are added
  std::vector<Glyph> glyphs_;                                // kFirst..kLast
  mutable std::unordered_map<char32_t, Glyph> packedLater_;  // everything else asked for so far
  mutable uint32_t atlasVersion_ = 0;
  mutable uint32_t facesVersion_ = 0;
  mutable bool fallbackComing_ = false;
  mutable bool atlasFullLogged_ = false;
  float ascent_ = 0.8f, descent_ = 0.2f, lineGap_ = 0;
};

}  // namespace eg
