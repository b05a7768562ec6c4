// Masking of secrets (the attribution developer key) for anything a person
// may read: log lines, screens, reports.
#pragma once
#include <string>
#include <string_view>

namespace eg {

// "****" followed by at most the last 4 characters, fewer for short secrets
// (never more than a quarter of it), so the length is not given away either.
std::string maskSecret(std::string_view secret);

}  // namespace eg
