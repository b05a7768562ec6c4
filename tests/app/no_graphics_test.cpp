// The game binary on a machine that cannot give it an OpenGL 3.3 core
// context: it must stop with exit code 1 and a log line naming what is
// missing, in the window and in a screenshot run alike. Mesa's version
// override stands in for an old driver; an unknown SDL video driver for a
// machine without video.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/game_binary.h"

namespace fs = std::filesystem;

namespace {

using eg::test::GameRun;

int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(NoGraphics, ExitsWithCodeOneAndSaysWhatIsMissing) {
  const fs::path dir = fs::temp_directory_path() / ("eg-nogl-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const std::string picture = (dir / "shot.png").string();
  const struct {
    const char* what;
    std::string environment, args;
    const char* message;  // the line that names what is missing
  } cases[] = {
      {"window, no such video driver", "SDL_VIDEODRIVER=nosuchdriver", "--frames 1",
       "No video: SDL video could not start (nosuchdriver not available)"},
      {"window, driver too old", "SDL_VIDEODRIVER=offscreen MESA_GL_VERSION_OVERRIDE=3.0", "--frames 1",
       "No OpenGL 3.3 core context"},
      {"screenshot, driver too old", "MESA_GL_VERSION_OVERRIDE=3.0", "--screenshot " + picture + " --frames 1",
       "No OpenGL 3.3 core context"},
  };
  for (const auto& c : cases) {
    // A dummy sound device: the window run opens one before the window.
    const GameRun r =
        eg::test::runGame(c.args + " --data-dir " + dir.string(), "SDL_AUDIODRIVER=dummy " + c.environment);
    EXPECT_EQ(r.code, 1) << c.what << "\n" << r.output;
    EXPECT_EQ(occurrences(r.output, c.message), 1) << c.what << "\n" << r.output;
    EXPECT_EQ(occurrences(r.output, "Graphics: "), 0) << c.what;
  }
  EXPECT_FALSE(fs::exists(picture));
  fs::remove_all(dir);
}

}  // namespace
