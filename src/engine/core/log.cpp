/*
 * Sends each line to every live Capture, then to the log file, then to the console or the
 * installed writer. The quiet flag and the console level are checked only after the first two, so
 * neither hides a line from captures or the file. Captures form a linked list through outer_,
 * headed by innermost. The file state lives in one static object that openFile resets and
 * closeFile closes.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace eg::log {
namespace {
Capture* innermost = nullptr;
bool quiet = false;
Writer writer = nullptr;
Level consoleLevel = Level::info;

struct File {
  std::ofstream out;
  std::size_t written = 0, maxBytes = 0;
  bool full = false;
};
File& file() {
  static File f;
  return f;
}

void writeToFile(std::string_view line) {
  File& f = file();
  if (!f.out.is_open() || f.full) return;
  // The extra 1 is the newline. With maxBytes 10, a 9-character line just fits (0 + 9 + 1); the
  // next line sets full, and from then on lines are dropped here.
  if (f.written + line.size() + 1 > f.maxBytes) {
    f.full = true;
    f.out << "Log file full: the rest of this run goes to the console only\n";
    f.out.flush();
    return;
  }
  f.out << line << '\n';
  f.out.flush();  // a crash must not lose the lines that led to it
  f.written += line.size() + 1;
}

// path.<keep-1> is dropped, each older run moves up one, path becomes path.1.
void rotate(const std::string& path, int keepRuns) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto numbered = [&](int i) { return i == 0 ? path : path + "." + std::to_string(i); };
  if (keepRuns < 1) keepRuns = 1;
  fs::remove(numbered(keepRuns - 1), ec);
  // Goes from the oldest run down so that each target name is already free. With keepRuns 3,
  // path.2 is removed, path.1 becomes path.2, then path becomes path.1.
  for (int i = keepRuns - 2; i >= 0; --i)
    if (fs::exists(numbered(i), ec)) fs::rename(numbered(i), numbered(i + 1), ec);
}
}  // namespace

void write(Level level, std::string_view line) {
  for (Capture* c = innermost; c; c = c->outer_) c->lines_.emplace_back(line);
  writeToFile(line);
  if (quiet || level < consoleLevel) return;
  if (writer) {
    writer(level, line);
    return;
  }
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

void setQuiet(bool q) { quiet = q; }
void setWriter(Writer w) { writer = w; }
void setConsoleLevel(Level lowest) { consoleLevel = lowest; }

bool openFile(const std::string& path, int keepRuns, std::size_t maxBytes) {
  closeFile();
  rotate(path, keepRuns);
  File& f = file();
  f.out.open(path, std::ios::out | std::ios::trunc);
  f.written = 0;
  f.maxBytes = maxBytes;
  f.full = false;
  if (!f.out.is_open()) {
    error("Log file cannot be opened: " + path + " (lines go to the console only)");
    return false;
  }
  return true;
}

void closeFile() {
  File& f = file();
  if (f.out.is_open()) f.out.close();
}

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
