// The C-library float text that stands in where the standard library lacks
// float to_chars / from_chars must give the same digits and accept the same
// texts, or level files would read differently in the browser.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/float_chars.h"

using namespace eg;

namespace {
std::string standardScientific(float value, int precision) {
  char buf[48];
  const auto end = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, precision).ptr;
  return std::string(buf, end);
}

bool standardParse(std::string_view text, float& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc{} && end == text.data() + text.size();
}
}  // namespace

TEST(FloatChars, CLibraryDigitsMatchTheStandardOnes) {
  const float values[] = {0.0f,        1.0f,        -2.25f,      0.1f,    1.0f / 3,
                          89.99999f,   89.999999f,  123.456f,    1e-5f,   1.5e7f,
                          99999999.0f, 0.99999999f, 1.2345e-20f, 3.4e38f, std::numeric_limits<float>::min(),
                          0.125f,      2.5f,        1e20f};
  for (const float v : values) EXPECT_EQ(detail::formatScientificByCLibrary(v, 6), standardScientific(v, 6)) << v;
}

TEST(FloatChars, CLibraryParseAcceptsWhatTheStandardOneAccepts) {
  const char* texts[] = {"1.5", "-2.25",  "0",     "5.",    ".5",    "1e5",  "1E-05", "1.5e+07",
                         "-0",  "3.4e38", "1e999", "1e-60", "0x1p3", "1.5e", "1e+",   "1..5",
                         "1-2", "12e3e4", "0x10",  "1.5x",  "",      "-",    ".",     " 1"};
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    float byStandard = 7.0f, byC = 7.0f;
    const bool standardOk = standardParse(t, byStandard);
    EXPECT_EQ(detail::parseWholeFloatByCLibrary(t, byC), standardOk);
    if (standardOk) {
      EXPECT_EQ(byC, byStandard);
    }
  }
}
