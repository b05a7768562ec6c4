// UTF-8 text as code points and back, and the units other encodings count.
//
// Decoding never fails: a byte that does not start a well-formed sequence
// (stray continuation bytes, overlong forms, surrogates, values past
// U+10FFFF, a sequence cut short) becomes one U+FFFD and decoding goes on
// with the next byte.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eg {

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

std::u32string decodeUtf8(std::string_view text);
// The same into `out` (replaced), which keeps its room.
void decodeUtf8(std::string_view text, std::u32string& out);
std::string encodeUtf8(std::u32string_view codePoints);
void appendUtf8(std::string& out, char32_t c);
// 2 beyond the Basic Multilingual Plane (a surrogate pair), else 1.
inline std::size_t utf16Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

}  // namespace eg
