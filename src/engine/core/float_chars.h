// Float to text and back without the locale: the standard library's
// to_chars / from_chars where it has them for floats, else the C library,
// whose decimal point is always '.' where that is needed (the browser
// toolchain's libc++ 13 has them only for integers).
#pragma once
#include <string>
#include <string_view>

namespace eg {

// "d.ddddde+XX" with `precision` digits after the point, correctly rounded.
std::string formatScientific(float value, int precision);
// The whole of `text` as a float; false for anything else, including a
// value out of float range.
bool parseWholeFloat(std::string_view text, float& out);

namespace detail {
// The C library's forms, which the two above use where the standard
// library lacks them; kept callable everywhere so tests can compare both.
std::string formatScientificByCLibrary(float value, int precision);
bool parseWholeFloatByCLibrary(std::string_view text, float& out);
}  // namespace detail

}  // namespace eg
