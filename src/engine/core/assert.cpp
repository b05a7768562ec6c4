// Reporting a failed assertion.
#include "engine/core/assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"

namespace eg::detail {

void assertionFailed(const char* condition, const char* file, int line) {
  const std::string text =
      std::string("Assertion failed: ") + condition + " (" + file + ":" + std::to_string(line) + ")";
  log::error(text);
  // Straight to stderr as well: tests run with the log quiet.
  std::fprintf(stderr, "%s\n", text.c_str());
  std::abort();
}

}  // namespace eg::detail
