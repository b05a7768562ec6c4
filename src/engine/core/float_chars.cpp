/*
 * Converts floats through to_chars and from_chars where the library has them, and otherwise
 * through the C library forms, which are compiled in either case.
 */
#include "engine/core/float_chars.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace eg {

namespace detail {

std::string formatScientificByCLibrary(float value, int precision) {
  std::array<char, 48> buf{};
  const int n = std::snprintf(buf.data(), buf.size(), "%.*e", precision, static_cast<double>(value));
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string("0e+00");
}

bool parseWholeFloatByCLibrary(std::string_view text, float& out) {
  // strtof would also take hex, "inf" and "nan" spellings; from_chars would not.
  if (text.empty()) return false;
  // Also turns away leading spaces, which strtof would skip.
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
  const std::string copy(text);  // strtof wants a terminated string
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it, so an old ERANGE would reject a good
  // number.
  errno = 0;
  const float value = std::strtof(copy.c_str(), &end);
  // Parsing has to reach the end: "1.5.2" stops after "1.5" and fails. `out` is left alone on
  // failure.
  if (errno == ERANGE || end != copy.c_str() + copy.size()) return false;
  out = value;
  return true;
}

}  // namespace detail

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
std::string formatScientific(float value, int precision) {
  std::array<char, 48> buf{};
  const auto end =
      std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, precision).ptr;
  // to_chars writes no terminator, so the length comes from its end pointer.
  return std::string(buf.data(), end);
}

bool parseWholeFloat(std::string_view text, float& out) {
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a valid prefix, so "1.5x" is caught by the end check, and empty text by the
  // error code.
  if (error != std::errc{} || end != text.data() + text.size()) return false;
  out = value;
  return true;
}
#else
std::string formatScientific(float value, int precision) {
  return detail::formatScientificByCLibrary(value, precision);
}
bool parseWholeFloat(std::string_view text, float& out) { return detail::parseWholeFloatByCLibrary(text, out); }
#endif

}  // namespace eg
