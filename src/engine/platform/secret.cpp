// Masking of secrets for display.
#include "engine/platform/secret.h"

#include <algorithm>

namespace eg {

std::string maskSecret(std::string_view secret) {
  const size_t shown = std::min<size_t>(4, secret.size() / 4);
  return "****" + std::string(secret.substr(secret.size() - shown));
}

}  // namespace eg
