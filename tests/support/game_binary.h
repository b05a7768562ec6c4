// Runs the real game binary (EG_GAME_BINARY) the way players and CI do.
#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace eg::test {

struct GameRun {
  int code;            // -1 when the game did not exit by itself (a crash)
  std::string output;  // stdout and stderr together
};

// Runs `program` with `args`; `environment` is a list of NAME=VALUE words set for this run only.
inline GameRun runProgram(const std::string& program, const std::string& args, const std::string& environment = "") {
  const std::string cmd = "env " + environment + " " + program + " " + args + " 2>&1";
  GameRun r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

inline GameRun runGame(const std::string& args, const std::string& environment = "") {
  return runProgram(EG_GAME_BINARY, args, environment);
}

}  // namespace eg::test
