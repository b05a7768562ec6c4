#include "engine/core/log.h"

#include <cstdio>

namespace eg::log {
namespace {
Capture* innermost = nullptr;
bool quiet = false;
Writer writer = nullptr;
}  // namespace

void write(Level level, std::string_view line) {
  for (Capture* c = innermost; c; c = c->outer_) c->lines_.emplace_back(line);
  if (quiet) return;
  if (writer) {
    writer(level, line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void setQuiet(bool q) { quiet = q; }
void setWriter(Writer w) { writer = w; }

Capture::Capture() : outer_(innermost) { innermost = this; }

Capture::~Capture() {
  // Captures nest, so the innermost one is always the one going away.
  innermost = outer_;
}

int Capture::count(std::string_view text) const {
  int n = 0;
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace eg::log
