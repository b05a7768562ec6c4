// Our float trigonometry: within an ulp of the true value everywhere the
// game can reach, with the C library's answers at zeros, infinities and NaN.
#include "engine/core/portable_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr double kPi = 3.141592653589793238;

// Floats apart, counted along the number line (so -0 and +0 are one apart).
int64_t ulpsApart(float a, float b) {
  auto ordered = [](float f) {
    int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i < 0 ? int64_t{INT32_MIN} - i : int64_t{i};
  };
  return std::llabs(ordered(a) - ordered(b));
}

// The true value, from the double function, rounded once.
float truth(double v) { return static_cast<float>(v); }

TEST(PortableTrig, SinCosAndTanAreWithinAnUlpOfTheTrueValue) {
  for (float x = -400; x <= 400; x += 0.0173f) {
    EXPECT_LE(ulpsApart(std::sin(x), truth(std::sin(double{x}))), 1) << x;
    EXPECT_LE(ulpsApart(std::cos(x), truth(std::cos(double{x}))), 1) << x;
    float s, c;
    sincosf(x, &s, &c);
    EXPECT_EQ(s, std::sin(x));
    EXPECT_EQ(c, std::cos(x));
    if (std::abs(std::cos(double{x})) > 1e-3) {
      EXPECT_LE(ulpsApart(std::tan(x), truth(std::tan(double{x}))), 1) << x;
    }
  }
  for (float tiny : {1e-30f, 1e-10f, 3e-5f}) EXPECT_EQ(std::sin(tiny), tiny);
  for (float big : {12345.678f, 1e6f, 9e6f})
    EXPECT_LE(ulpsApart(std::sin(big), truth(std::sin(double{big}))), 1) << big;
  EXPECT_LE(std::abs(std::sin(3e30f)), 1.0f) << "huge arguments stay in range";
}

// Recorded runs and the browser build hang on these exact bits, not just on
// staying within an ulp: whatever is made faster must still give them. Small
// angles (Bullet's per-step turns), both sides of pi/4, where the reduction
// starts, the quadrant edges, and arguments reduced by 2 pi first.
TEST(PortableTrig, SinAndCosGiveTheirRecordedBits) {
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  const struct {
    float x;
    uint32_t sin, cos;
  } recorded[] = {
      {0x1.a36e2ep-14f, 0x38d1b717u, 0x3f800000u},  {0x1.10a138p-8f, 0x3b885082u, 0x3f7fff6fu},
      {0x1.0f27bcp-5f, 0x3d078d88u, 0x3f7fdc1au},   {0x1.921fb6p-3f, 0x3e47c5c2u, 0x3f7b14beu},
      {0x1p-1f, 0x3ef57744u, 0x3f60a940u},          {0x1.91ea36p-1f, 0x3f34f208u, 0x3f3517dcu},
      {0x1.91eb86p-1f, 0x3f34f27fu, 0x3f351765u},   {0x1.921fb6p-1f, 0x3f3504f3u, 0x3f3504f3u},
      {-0x1.921fb4p-1f, 0xbf3504f3u, 0x3f3504f4u},  {0x1.921fb6p+0f, 0x3f800000u, 0xb33bbd2eu},
      {-0x1.2d97c8p+1f, 0xbf3504f3u, 0xbf3504f3u},  {0x1.921fb6p+1f, 0xb3bbbd2eu, 0xbf800000u},
      {0x1.2d97c8p+2f, 0xbf800000u, 0x324cde2eu},   {0x1.9p+6f, 0xbf01a12eu, 0x3f5cc0eeu},
      {-0x1.81cd6cp+13f, 0x3f344b08u, 0x3f35be20u}, {0x1.c9c38p+24f, 0x3f76d13eu, 0xbe87e65du},
  };
  for (const auto& r : recorded) {
    EXPECT_EQ(bits(std::sin(r.x)), r.sin) << r.x;
    EXPECT_EQ(bits(std::cos(r.x)), r.cos) << r.x;
    float s, c;
    sincosf(r.x, &s, &c);
    EXPECT_EQ(bits(s), r.sin) << r.x;
    EXPECT_EQ(bits(c), r.cos) << r.x;
  }
}

TEST(PortableTrig, Atan2AsinAndAcosAreWithinAnUlpOfTheTrueValue) {
  for (float y = -30; y <= 30; y += 0.37f)
    for (float x = -30; x <= 30; x += 0.41f)
      EXPECT_LE(ulpsApart(std::atan2(y, x), truth(std::atan2(double{y}, double{x}))), 1) << y << ", " << x;
  for (float x = -1; x <= 1; x += 0.00037f) {
    EXPECT_LE(ulpsApart(std::asin(x), truth(std::asin(double{x}))), 1) << x;
    EXPECT_LE(ulpsApart(std::acos(x), truth(std::acos(double{x}))), 1) << x;
  }
}

TEST(PortableTrig, ZerosInfinitiesAndNaNGiveTheCLibrarysAnswers) {
  const float pi = static_cast<float>(kPi), halfPi = static_cast<float>(kPi / 2);
  const struct {
    const char* what;
    float got, want;
  } cases[] = {
      {"sin(-0)", std::sin(-0.0f), -0.0f},
      {"tan(-0)", std::tan(-0.0f), -0.0f},
      {"cos(0)", std::cos(0.0f), 1},
      {"atan2(+0, +0)", std::atan2(0.0f, 0.0f), 0.0f},
      {"atan2(-0, +0)", std::atan2(-0.0f, 0.0f), -0.0f},
      {"atan2(+0, -0)", std::atan2(0.0f, -0.0f), pi},
      {"atan2(-0, -1)", std::atan2(-0.0f, -1.0f), -pi},
      {"atan2(1, 0)", std::atan2(1.0f, 0.0f), halfPi},
      {"atan2(-1, -0)", std::atan2(-1.0f, -0.0f), -halfPi},
      {"atan2(1, -inf)", std::atan2(1.0f, -kInf), pi},
      {"atan2(-1, inf)", std::atan2(-1.0f, kInf), -0.0f},
      {"atan2(inf, inf)", std::atan2(kInf, kInf), static_cast<float>(kPi / 4)},
      {"atan2(-inf, -inf)", std::atan2(-kInf, -kInf), static_cast<float>(-3 * kPi / 4)},
      {"atan2(inf, 1)", std::atan2(kInf, 1.0f), halfPi},
      {"asin(1)", std::asin(1.0f), halfPi},
      {"asin(-0)", std::asin(-0.0f), -0.0f},
      {"acos(1)", std::acos(1.0f), 0},
      {"acos(-1)", std::acos(-1.0f), pi},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(std::signbit(c.got), std::signbit(c.want)) << c.what;
  }
  for (float nan : {std::sin(kInf), std::cos(-kInf), std::tan(kNaN), std::sin(kNaN), std::atan2(kNaN, 1.0f),
                    std::atan2(1.0f, kNaN), std::asin(1.5f), std::acos(-1.0001f), std::acos(kNaN)})
    EXPECT_TRUE(std::isnan(nan));
}

}  // namespace
