// `edgegunner-tools replay-info FILE`: what a run file holds, in a few lines.
#pragma once
#include <string>

#include "engine/input/run_file.h"

namespace tools {

// The header, and the run's length in frames and in real seconds, with a
// count of each kind of input. `bytes` is the file's size.
std::string describeRun(const eg::RunFile& run, std::size_t bytes);

// Prints the description of the file at `path`; a file that cannot be read
// gives one line on stderr saying what is wrong and exit code 2.
int printRunInfo(const std::string& path);

}  // namespace tools
