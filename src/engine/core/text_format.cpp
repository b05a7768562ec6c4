// Number text for level files. Nothing here looks at the locale, so a
// designer's machine set to "1,5" cannot corrupt a file.
#include "engine/core/text_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/core/float_chars.h"

namespace eg {
namespace {

constexpr int significantDigits = 7;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value's 7 significant digits (trailing zeros removed) and the decimal
// exponent of the first one, rounded correctly from the exact float.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

Decimal toDecimal(float value) {
  const std::string scientific = formatScientific(value, significantDigits - 1);
  const std::string_view text(scientific);
  Decimal d;
  size_t i = 0;
  if (text[i] == '-') {
    d.negative = true;
    ++i;
  }
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (isDigit(text[i])) d.digits += text[i];
  }
  std::from_chars(text.data() + i + 1 + (text[i + 1] == '+'), text.data() + text.size(), d.exponent);
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  return d;
}

std::string scientificText(const Decimal& d) {
  std::string out = d.digits.substr(0, 1);
  if (d.digits.size() > 1) out += "." + d.digits.substr(1);
  const int magnitude = std::abs(d.exponent);
  out += d.exponent < 0 ? "E-" : "E+";
  if (magnitude < 10) out += '0';
  out += std::to_string(magnitude);
  return out;
}

std::string fixedText(const Decimal& d) {
  if (d.exponent < 0) return "0." + std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  const auto wholeDigits = static_cast<size_t>(d.exponent) + 1;
  if (d.digits.size() <= wholeDigits) return d.digits + std::string(wholeDigits - d.digits.size(), '0');
  return d.digits.substr(0, wholeDigits) + "." + d.digits.substr(wholeDigits);
}

// Strips white space and one leading '+'; returns false when what remains
// cannot start a number (so from_chars never sees "inf", "nan" or "+-1").
bool numberBody(std::string_view field, std::string_view& body) {
  body = trimSpace(field);
  size_t first = 0;
  if (!body.empty() && body.front() == '+') {
    body.remove_prefix(1);
  } else if (!body.empty() && body.front() == '-') {
    first = 1;
  }
  if (first >= body.size()) return false;
  const char c = body[first];
  return isDigit(c) || (c == '.' && first + 1 < body.size() && isDigit(body[first + 1]));
}

}  // namespace

std::string formatFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  if (value == 0.0f) return "0";  // a zero's sign means nothing in level data (angles read back as -0)
  const Decimal d = toDecimal(value);
  const bool exponentForm = d.exponent < -4 || d.exponent >= significantDigits;
  return (d.negative ? "-" : "") + (exponentForm ? scientificText(d) : fixedText(d));
}

std::string formatInt(int32_t value) { return std::to_string(value); }

float parseFloatField(std::string_view field) {
  std::string_view body;
  if (!numberBody(field, body)) return 0.0f;
  float value = 0.0f;
  return parseWholeFloat(body, value) ? value : 0.0f;
}

int32_t parseIntField(std::string_view field) {
  std::string_view body;
  if (!numberBody(field, body)) return 0;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
  if (error != std::errc{} || end != body.data() + body.size()) return 0;
  return value;
}

std::string_view trimSpace(std::string_view text) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace eg
