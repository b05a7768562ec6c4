// Typed names made safe to draw and store.
#include "state/display_name.h"

#include <vector>

#include "engine/core/utf8.h"

namespace {

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Embeddings and overrides (U+202A..U+202E) and isolates (U+2066..U+2069).
bool isBidiControl(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool isRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
constexpr char32_t kZeroWidthJoiner = 0x200D;

// Marks drawn on the character before them: combining marks, variation
// selectors, emoji skin tones and the tag characters of subdivision flags.
bool extendsPrevious(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05C7) ||
         (c >= 0x064B && c <= 0x065F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
         (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x3099 && c <= 0x309A) || (c >= 0xFE00 && c <= 0xFE0F) ||
         (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
         (c >= 0xE0100 && c <= 0xE01EF) || c == kZeroWidthJoiner;
}

// The text in pieces that are drawn as one: a character with the marks on
// it, a pair of regional indicators (a flag), emoji joined by U+200D.
std::vector<std::u32string> drawnAsOne(const std::u32string& text) {
  std::vector<std::u32string> pieces;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    const bool joined = !pieces.empty() && !pieces.back().empty() && pieces.back().back() == kZeroWidthJoiner;
    const bool pairsAFlag =
        !pieces.empty() && pieces.back().size() == 1 && isRegionalIndicator(pieces.back()[0]) && isRegionalIndicator(c);
    if (!pieces.empty() && (extendsPrevious(c) || joined || pairsAFlag)) pieces.back().push_back(c);
    else pieces.emplace_back(1, c);
  }
  return pieces;
}

std::size_t utf16Length(const std::u32string& s) {
  std::size_t n = 0;
  for (char32_t c : s) n += eg::utf16Units(c);
  return n;
}

}  // namespace

std::string cleanDisplayName(std::string_view typed, std::size_t maxUtf16Units) {
  std::u32string kept;
  for (char32_t c : eg::decodeUtf8(typed))
    if (!isControl(c) && !isBidiControl(c)) kept.push_back(c);
  std::u32string out;
  std::size_t units = 0;
  for (const std::u32string& piece : drawnAsOne(kept)) {
    const std::size_t size = utf16Length(piece);
    if (units + size > maxUtf16Units) break;
    out += piece;
    units += size;
  }
  return eg::encodeUtf8(out);
}
