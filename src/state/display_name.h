// What a typed name becomes before it is shown on the name field and stored:
// invalid UTF-8 replaced (U+FFFD), control characters and bidirectional
// embeddings, overrides and isolates dropped (they would break the rank
// line onto two lines or reorder its neighbours), and the rest cut to
// `maxUtf16Units` without splitting a character or a sequence drawn as one
// (an accent and its letter, a flag, an emoji with its modifiers and joins):
// a sequence that does not fit whole is dropped whole.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kMaxDisplayNameUnits = 12;  // UTF-16 units

std::string cleanDisplayName(std::string_view typed, std::size_t maxUtf16Units = kMaxDisplayNameUnits);
