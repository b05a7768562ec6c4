// Number text of level files: the general float form, strict field parsing,
// and the round trip for the kinds of values an editor writes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/text_format.h"

using namespace eg;

TEST(FormatFloat, GeneralFormWithUpToSevenDigits) {
  struct Case {
    float in;
    const char* out;
  };
  const Case cases[] = {
      {90.0f, "90"},
      {0.5f, "0.5"},
      {-2.25f, "-2.25"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {1.0f, "1"},
      {12.0f, "12"},
      {-1.5f, "-1.5"},
      {0.1f, "0.1"},
      {0.3f, "0.3"},
      {1.0f / 3, "0.3333333"},
      {2.0f / 3, "0.6666667"},
      {123.456f, "123.456"},
      {359.99f, "359.99"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {1e-5f, "1E-05"},
      {1.5e7f, "1.5E+07"},
      {1e7f, "1E+07"},
      {0.0001f, "0.0001"},
      {0.00012345f, "0.00012345"},
      {-3.5e-6f, "-3.5E-06"},
      {1e20f, "1E+20"},
      {1.2345e-20f, "1.2345E-20"},
      {99999999.0f, "1E+08"},
      {0.99999999f, "1"},
      {89.99999f, "89.99999"},
      {89.999999f, "90"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatFloat(c.in), c.out) << c.in;
}

TEST(FormatFloat, NonFiniteValuesHaveNames) {
  EXPECT_EQ(formatFloat(std::numeric_limits<float>::infinity()), "Infinity");
  EXPECT_EQ(formatFloat(-std::numeric_limits<float>::infinity()), "-Infinity");
  EXPECT_EQ(formatFloat(std::nanf("")), "NaN");
  EXPECT_EQ(parseFloatField("Infinity"), 0.0f);
  EXPECT_EQ(parseFloatField("NaN"), 0.0f);
}

TEST(ParseField, FloatsAcceptSignPointExponentAndSpace) {
  struct Case {
    const char* in;
    float out;
  };
  const Case cases[] = {
      {"1.5", 1.5f},       {"-2.25", -2.25f}, {"+3", 3.0f},   {"  4.5\t", 4.5f}, {"1E-05", 1e-5f},
      {"1.5E+07", 1.5e7f}, {"2e3", 2000.0f},  {".5", 0.5f},   {"5.", 5.0f},      {"-0", -0.0f},
      {"", 0.0f},          {"  ", 0.0f},      {"abc", 0.0f},  {"1.5x", 0.0f},    {"1 5", 0.0f},
      {"--1", 0.0f},       {"+-1", 0.0f},     {"-", 0.0f},    {".", 0.0f},       {"1,5", 0.0f},
      {"inf", 0.0f},       {"nan", 0.0f},     {"0x10", 0.0f}, {"1e", 0.0f},      {"1e99", 0.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(parseFloatField(c.in), c.out) << '"' << c.in << '"';
}

TEST(ParseField, IntsAcceptOnlySignDigitsAndSpace) {
  struct Case {
    const char* in;
    int32_t out;
  };
  const Case cases[] = {
      {"4", 4},
      {"-17", -17},
      {"+8", 8},
      {" 42 ", 42},
      {"0", 0},
      {"4.0", 0},
      {"1e3", 0},
      {"", 0},
      {"x", 0},
      {"+-3", 0},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", 0},
      {"12a", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parseIntField(c.in), c.out) << '"' << c.in << '"';
}

// Editor values: positions with up to three decimals, angles with two,
// colour channels with three. Each one must come back as the same float.
TEST(FormatFloat, EditorValuesRoundTripExactly) {
  const auto roundTrips = [](float v) { return parseFloatField(formatFloat(v)) == v; };
  int failures = 0;
  for (int i = -2'000'000; i <= 2'000'000; ++i) failures += !roundTrips(static_cast<float>(i) / 1000.0f);
  for (int i = 0; i < 36'000; ++i) failures += !roundTrips(static_cast<float>(i) / 100.0f);
  for (int i = 0; i <= 1000; ++i) failures += !roundTrips(static_cast<float>(i) / 1000.0f);
  EXPECT_EQ(failures, 0);
}

// The exporter also writes computed values (world scale of a scaled parent,
// Euler angles from a rotation). Those need not survive bit for bit, but the
// text must stay within one unit of the seventh digit.
TEST(FormatFloat, ArbitraryValuesStayWithinSevenDigits) {
  for (float v : {0.1234567891f, 3.14159265f, 271.828182f, 1e-3f / 7, 98765.4321f, -0.000123456789f}) {
    const float back = parseFloatField(formatFloat(v));
    EXPECT_NEAR(back, v, std::abs(v) * 1e-6f) << v;
  }
}
