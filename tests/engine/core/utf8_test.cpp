// UTF-8 decoding with replacement, and encoding back.
#include <gtest/gtest.h>

#include "engine/core/utf8.h"

using eg::decodeUtf8;
using eg::encodeUtf8;

TEST(Utf8, DecodesWellFormedTextAndEncodesItBack) {
  const std::string text = "A\xC3\xA9\xE6\x9D\xB1\xF0\x9F\x98\x80";  // 1, 2, 3 and 4 bytes
  EXPECT_EQ(decodeUtf8(text), (std::u32string{U'A', 0xE9, 0x6771, 0x1F600}));
  EXPECT_EQ(encodeUtf8(decodeUtf8(text)), text);
  EXPECT_EQ(encodeUtf8(decodeUtf8("\xEF\xBF\xBD")), "\xEF\xBF\xBD") << "a real U+FFFD is kept";
}

TEST(Utf8, EachBadByteBecomesOneReplacementAndTheRestSurvives) {
  const char32_t R = eg::kReplacementCharacter;
  const struct {
    const char* bytes;
    std::u32string decoded;
  } cases[] = {
      {"\x80"
       "A",
       {R, U'A'}},  // stray continuation byte
      {"\xC3"
       "A",
       {R, U'A'}},                         // sequence cut short
      {"A\xE6\x9D", {U'A', R, R}},         // cut short at the end
      {"\xC0\xAF", {R, R}},                // overlong '/'
      {"\xE0\x80\xAF", {R, R, R}},         // overlong in three bytes
      {"\xED\xA0\x80", {R, R, R}},         // a surrogate
      {"\xF4\x90\x80\x80", {R, R, R, R}},  // past U+10FFFF
      {"\xFF"
       "B",
       {R, U'B'}},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.bytes), c.decoded) << c.bytes;
}
