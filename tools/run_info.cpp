/*
 * Turns a recorded run into a short text report without simulating the game. printRunInfo loads
 * the file and hands the run with its size to describeRun, which formats the header and tallies
 * the inputs by kind. The length comes from lengthOf, which walks the frames and applies the
 * recorded step, pause and resume events.
 */
#include "run_info.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace tools {

namespace {
struct Length {
  double realSeconds = 0;
  int pausedFrames = 0;
  std::set<float> steps;  // distinct frame steps: one for a headless run
};

// Each frame runs on the last step recorded at or before it.
Length lengthOf(const eg::RunFile& run) {
  Length l;
  float step = 0;
  bool paused = false;
  std::size_t next = 0;
  for (uint32_t frame = 0; frame < run.frames; ++frame) {
    // Relies on events sorted by frame, as the cursor only moves forward. They apply before the
    // frame is counted: with a step of 0.02, a pause at frame 2 and a resume at 5, a 10-frame run
    // has 3 paused frames and 0.14 seconds.
    for (; next < run.events.size() && run.events[next].frame == frame; ++next) {
      const eg::RunEvent& e = run.events[next];
      if (e.kind == eg::RunEvent::Kind::step) step = e.x, l.steps.insert(e.x);
      if (e.kind == eg::RunEvent::Kind::pause) paused = true;
      if (e.kind == eg::RunEvent::Kind::resume) paused = false;
    }
    if (paused) ++l.pausedFrames;
    else l.realSeconds += step;
  }
  return l;
}
}  // namespace

std::string describeRun(const eg::RunFile& run, std::size_t bytes) {
  const eg::RunHeader& h = run.header;
  std::ostringstream out;
  out << "format       " << eg::kRunFileFormat << ", " << bytes << " bytes\n";
  out << "recorded by  edgegunner " << h.gameVersion << "\n";
  out << "seed         " << h.seed << "\n";
  out << "launch      ";
  for (const auto& [name, value] : h.launch) out << " " << name << "=" << value;
  out << "\nscreen       " << h.screen.width << "x" << h.screen.height << ", density ";
  if (h.screen.density > 0) out << h.screen.density << " dpi\n";
  else out << "from the width\n";
  out << "settings     " << h.settings << "\n";
  out << "stored       " << h.store.size() << " values\n";
  const Length l = lengthOf(run);
  char seconds[64];
  std::snprintf(seconds, sizeof seconds, "%.2f s", l.realSeconds);
  out << "length       " << run.frames << " frames, " << seconds << " of real time, " << l.pausedFrames
      << " frames paused, " << l.steps.size() << " different frame steps\n";
  std::map<eg::RunEvent::Kind, int> counts;
  for (const eg::RunEvent& e : run.events) ++counts[e.kind];
  out << "inputs      ";
  for (const auto& [kind, n] : counts) out << " " << eg::runEventName(kind) << " " << n << ",";
  // Steps back over the last comma so the newline replaces it.
  out.seekp(-1, std::ios::cur);
  out << "\n";
  return out.str();
}

int printRunInfo(const std::string& path) {
  // Any version's file: telling which version recorded it is the point.
  const eg::RunFileRead read = eg::loadRunFile(path, "");
  if (!read.ok()) {
    std::fprintf(stderr, "edgegunner-tools: %s\n", read.error.c_str());
    return 2;
  }
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(path, ec);
  // If the size can't be read, the report still prints, with 0 bytes.
  std::fputs(describeRun(read.run, ec ? 0 : bytes).c_str(), stdout);
  return 0;
}

}  // namespace tools
