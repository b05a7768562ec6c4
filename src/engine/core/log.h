// The debug log: one line per call, written exactly as given to stderr
// (from a chosen level up) and to the log file when one is open.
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
// The lowest level that reaches stderr (info unless set).
void setConsoleLevel(Level lowest);

// Every line from now on also goes to `path`. The files of earlier runs are
// kept beside it as path.1 (the last run) to path.<keepRuns - 1>; older ones
// are removed. A run writes at most `maxBytes`, then one line saying so, so
// a long session cannot fill the disk. False, with an error line, when the
// file cannot be opened.
bool openFile(const std::string& path, int keepRuns = 3, std::size_t maxBytes = 1 << 20);
// Closes the log file (the end of the run).
void closeFile();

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
