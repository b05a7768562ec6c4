// The debug log: one line per call, written to stderr exactly as given.
// Tests capture lines with log::Capture to assert on what the game said.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace eg::log {

enum class Level { info, warning, error };

// Writes one line. The text comes out exactly as given (no prefix), so the
// lines the game promises ("DIED EVENT", ...) can be matched verbatim.
void write(Level level, std::string_view line);
inline void info(std::string_view line) { write(Level::info, line); }
inline void warn(std::string_view line) { write(Level::warning, line); }
inline void error(std::string_view line) { write(Level::error, line); }

// Silences stderr output (benchmarks, fuzzers); captures still see every line.
void setQuiet(bool quiet);

// Where lines go instead of stderr (a browser's console, which keeps the
// level); null goes back to stderr.
using Writer = void (*)(Level level, std::string_view line);
void setWriter(Writer writer);

// While alive, records every line written. Captures nest.
class Capture {
public:
  Capture();
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  // Number of lines that contain `text`.
  int count(std::string_view text) const;
  bool contains(std::string_view text) const { return count(text) > 0; }
  void clear() { lines_.clear(); }

private:
  friend void write(Level, std::string_view);
  std::vector<std::string> lines_;
  Capture* outer_;
};

}  // namespace eg::log
