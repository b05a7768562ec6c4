// Typed names as they are shown and stored: cleaned, then cut to 12 UTF-16
// units at a boundary between what is drawn as one.
#include <gtest/gtest.h>

#include "state/display_name.h"

TEST(DisplayName, CleansAndCutsWithoutSplittingWhatIsDrawnAsOne) {
  const struct {
    const char* typed;
    const char* kept;
    const char* why;
  } cases[] = {
      {"Ada", "Ada", "a short name as it is"},
      {"", "", "the empty name"},
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKL", "12 of 15 letters"},
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
       "13 e-acute: each one unit"},
      {"ABCDEFGHIJK\xF0\x9F\x98\x80", "ABCDEFGHIJK", "an emoji is two units: 13 would not fit"},
      {"ABCDEFGHIJ\xF0\x9F\x98\x80Z", "ABCDEFGHIJ\xF0\x9F\x98\x80", "an emoji that fits"},
      {"Line\nTwo\r\t", "LineTwo", "control characters dropped"},
      {"A\xC2\x85"
       "B\x7F",
       "AB", "C1 controls and DEL dropped"},
      {"abc\xE2\x80\xAE"
       "def\xE2\x81\xA6",
       "abcdef", "bidi override and isolate dropped"},
      {"ABCDEFGHIJK\xE2LMNOP", "ABCDEFGHIJK\xEF\xBF\xBD", "a broken byte is one replacement, one unit"},
      {"\xC0\xAF\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD",
       "overlong and surrogate forms are replaced byte by byte"},
      // "ABCDEFGHIJ" + flag (two regional indicators, four units): the flag goes whole.
      {"ABCDEFGHIJ\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "ABCDEFGHIJ", "a flag is never cut in half"},
      {"ABCDEFGH\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "ABCDEFGH\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "a flag that fits"},
      // Family: man ZWJ woman ZWJ girl (eight units).
      {"ABCDEF\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "ABCDEF",
       "a joined emoji sequence goes whole"},
      // Thumbs up with a skin tone (four units) after nine letters.
      {"ABCDEFGHI\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", "ABCDEFGHI", "an emoji with its modifier goes whole"},
      {"ABCDEFGHIJKe\xCC\x81", "ABCDEFGHIJK", "a letter is not parted from its accent"},
      {"\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xE6\x9D\xB1\xE4\xBA\xAC",
       "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1 \xE6\x9D\xB1\xE4\xBA\xAC", "Greek and Chinese as typed"},
  };
  for (const auto& c : cases) EXPECT_EQ(cleanDisplayName(c.typed), c.kept) << c.why;
}
