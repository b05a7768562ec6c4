// Font loading and the glyph atlas. stb_truetype's implementation lives here only.
#include "engine/render/font.h"

#include <optional>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/platform/platform.h"
#include "engine/platform/regular_file.h"

namespace eg {

// Turns characters into glyphs: it rasterises them from a chain of font files into one atlas and
// says where each one lies. The constructor loads the first file, opens the packer and packs
// kFirst to kLast. After that glyph() answers from glyphs_ or packedLater_, and on a miss goes
// through faceFor(), loadFallback() and pack(). These const methods change mutable members without
// a lock, so they count on one thread at a time.
struct Font::Face {
  // info keeps pointers into these bytes, so the mapping has to live as long as the face.
  std::optional<MappedFile> file;  // mapped: only the parts read are in memory
  stbtt_fontinfo info{};
  float scale = 0;  // font units to ems

  // Index 0 is the font's own "missing glyph", so it counts as not having the character.
  bool has(char32_t c) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(c)) != 0; }
};

// The atlas packer stays open for the font's life, so glyphs can be added later.
struct Font::Packer {
  stbtt_pack_context context{};
  // Set only after stbtt_PackBegin succeeded, so the destructor never ends a context that was not
  // begun.
  bool open = false;
  ~Packer() {
    if (open) stbtt_PackEnd(&context);
  }
};

std::unique_ptr<Font::Face> Font::loadFace(const std::string& path) {
  auto face = std::make_unique<Face>();
  RegularFileError error;
  face->file = MappedFile::open(path, error);
  if (!face->file || face->file->size() == 0) return nullptr;
  // A collection (.ttc) holds several fonts: the first is used.
  const uint8_t* data = face->file->data();
  const int offset = stbtt_GetFontOffsetForIndex(data, 0);
  if (offset < 0 || !stbtt_InitFont(&face->info, data, offset)) return nullptr;
  // One over the units per em: with 2048 units to the em, a distance of 1024 units becomes 0.5 em.
  face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, 1.0f);
  return face;
}

namespace {

Glyph glyphFrom(const stbtt_packedchar& p) {
  constexpr float atlas = Font::kAtlasSize, em = Font::kPixelsPerEm;
  Glyph g;
  g.uvMin = Vec2{p.x0, p.y0} / atlas;
  g.uvMax = Vec2{p.x1, p.y1} / atlas;
  // stb_truetype measures y downwards from the baseline, so signs flip and top and bottom trade
  // places. A glyph with yoff -48 and yoff2 0 gets a box from 0 to 48 / 64 = 0.75 em.
  g.boxMin = Vec2{p.xoff, -p.yoff2} / em;
  g.boxMax = Vec2{p.xoff2, -p.yoff} / em;
  g.advance = p.xadvance / em;
  return g;
}

}  // namespace

const Font& Font::standard() {
  static const Font font(std::vector<std::string>{kDefaultPath, kFallbackPath});
  return font;
}

Font::Font(std::vector<std::string> paths) : paths_(std::move(paths)), packer_(std::make_unique<Packer>()) {
  faces_.resize(paths_.size());
  if (!paths_.empty()) faces_[0] = loadFace(paths_[0]);
  // Without the primary face the whole chain is given up: no fallback takes its place, and valid_
  // stays false.
  if (!faces_.empty() && !faces_[0]) faces_.clear();
  if (faces_.empty()) {
    log::error("Font not found or unreadable: " + (paths_.empty() ? std::string{} : paths_[0]) +
               " (text will not show)");
    return;
  }
  atlas_.assign(static_cast<std::size_t>(kAtlasSize) * kAtlasSize, 0);
  // Two pixels of padding keep filtered sampling of one glyph from picking up its neighbour.
  if (!stbtt_PackBegin(&packer_->context, atlas_.data(), kAtlasSize, kAtlasSize, 0, 2, nullptr)) {
    log::error("Font atlas could not be made: " + paths_[0]);
    return;
  }
  packer_->open = true;

  const Face& primary = *faces_[0];
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&primary.info, &ascent, &descent, &gap);
  ascent_ = ascent * primary.scale;
  descent_ = -descent * primary.scale;
  lineGap_ = gap * primary.scale;

  glyphs_.resize(kLast - kFirst + 1);
  if (!pack(primary, kFirst, static_cast<int>(glyphs_.size()), glyphs_.data()))
    log::warn("Font atlas is full: some characters of " + paths_[0] + " will not show");
  valid_ = true;
  replacement();  // packed now, so it has room even once the atlas fills up
}

Font::~Font() = default;

bool Font::pack(const Face& face, char32_t first, int count, Glyph* out) const {
  std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(count));
  // STBTT_POINT_SIZE makes the size mean pixels per em, not ascent to descent, which is what
  // glyphFrom() divides by.
  const int ok = stbtt_PackFontRange(&packer_->context, const_cast<unsigned char*>(face.file->data()), 0,
                                     STBTT_POINT_SIZE(kPixelsPerEm), static_cast<int>(first), count, packed.data());
  for (int i = 0; i < count; ++i) out[i] = glyphFrom(packed[static_cast<std::size_t>(i)]);
  // Raised even when not everything fitted, since part of the range may have been drawn.
  ++atlasVersion_;
  return ok != 0;
}

// The first face of the chain that has `c`, loading fallbacks as first needed.
const Font::Face* Font::faceFor(char32_t c) const {
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    // A null face with a path left is still to be tried; one with an empty path has failed for
    // good.
    if (!faces_[i] && !paths_[i].empty()) loadFallback(i);
    if (faces_[i] && faces_[i]->has(c)) return faces_[i].get();
  }
  return nullptr;
}

// Tried once, unless the file is still coming: then at the next need or arrival check.
void Font::loadFallback(std::size_t index) const {
  const std::string& path = paths_[index];
  const platform::Availability availability = platform::fileWhenNeeded(path);
  if (availability == platform::Availability::coming) {
    fallbackComing_ = true;
    return;
  }
  if (availability == platform::Availability::readNow) faces_[index] = loadFace(path);
  if (faces_[index]) {
    ++facesVersion_;
    log::info("Fallback font loaded: " + path);
  } else {
    log::warn("Fallback font not found or unreadable: " + path);
  }
  // Comes last because `path` refers to this same string, which the log lines above still read.
  paths_[index].clear();
}

void Font::lookForArrivals() const {
  if (!fallbackComing_) return;
  // Lowered before the loop, since loadFallback() raises it again for a file that is still coming.
  fallbackComing_ = false;
  for (std::size_t i = 1; i < faces_.size(); ++i)
    if (!faces_[i] && !paths_[i].empty()) loadFallback(i);
}

const Glyph& Font::replacement() const {
  if (auto it = packedLater_.find(kReplacementCharacter); it != packedLater_.end()) return it->second;
  // '?' stands in when the primary face lacks the replacement character: code 63 less 32 is entry
  // 31.
  Glyph g = glyphs_[U'?' - kFirst];
  if (faces_[0]->has(kReplacementCharacter)) pack(*faces_[0], kReplacementCharacter, 1, &g);
  return packedLater_.emplace(kReplacementCharacter, g).first->second;
}

const Glyph& Font::glyph(char32_t c) const {
  static const Glyph none;
  if (!valid_) return none;
  if (c >= kFirst && c <= kLast) return glyphs_[c - kFirst];
  if (auto it = packedLater_.find(c); it != packedLater_.end()) return it->second;
  const Face* face = faceFor(c);
  // Not stored under `c`, so a fallback that arrives later can still supply the real glyph.
  if (!face) return replacement();
  Glyph g;
  if (!pack(*face, c, 1, &g)) {
    if (!atlasFullLogged_) log::warn("Font atlas is full: further new characters show as a replacement");
    atlasFullLogged_ = true;
    return replacement();
  }
  // References into an unordered_map survive later insertions, so callers' glyphs stay valid as
  // more are added.
  return packedLater_.emplace(c, g).first->second;
}

float Font::kerning(char32_t a, char32_t b) const {
  // Only pairs within the range packed from the primary face are kerned, as the table and scale
  // used here are that face's.
  if (!valid_ || a < kFirst || a > kLast || b < kFirst || b > kLast) return 0;
  const Face& f = *faces_[0];
  return stbtt_GetCodepointKernAdvance(&f.info, static_cast<int>(a), static_cast<int>(b)) * f.scale;
}

}  // namespace eg
