// Locale-independent number text: the general form the level files use, and
// strict field parsers that read a whole field or yield 0.
//
// formatFloat writes at most 7 significant digits, so it round-trips the
// values an editor produces (positions with 2-3 decimals, angles, colours,
// anything with up to 6 significant digits) but not every float: a float
// needs 9 digits to be recovered exactly in general, and extra digits are
// exactly the noise (89.99999 for a 90 degree turn) the short form drops.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace eg {

// Up to 7 significant digits, no trailing zeros, no decimal point for whole
// values: "90", "0.5", "-2.25". Exponent form below 1E-04 and from 1E+07
// on: "1E-05", "1.5E+07". Non-finite values write "NaN", "Infinity",
// "-Infinity" (which parseFloatField reads as 0). Negative zero writes "0".
std::string formatFloat(float value);

// Plain decimal, "-12".
std::string formatInt(int32_t value);

// Optional sign, digits, optional decimal point and exponent, optional white
// space around it ("  -1.5e3 "). Anything else, including an empty field, a
// value out of float range, "inf" or "nan", yields 0.
float parseFloatField(std::string_view field);

// Optional sign and digits with optional white space around them. Anything
// else ("4.0", "1e3", "", a value outside 32 bits) yields 0.
int32_t parseIntField(std::string_view field);

// The text without leading and trailing white space.
std::string_view trimSpace(std::string_view text);

}  // namespace eg
