// Plays a recorded run back: before each frame it hands the game what the
// run read before that frame (screen, finger, text and keys, pause and
// resume), then runs the frame with the step the run's loop gave it. The
// Input is set replaying for the player's life, so live input is dropped.
#pragma once
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/run_file.h"

namespace eg {

class RunPlayer {
public:
  RunPlayer(const RunFile& run, Engine& engine, Input& input);
  ~RunPlayer();
  RunPlayer(const RunPlayer&) = delete;
  RunPlayer& operator=(const RunPlayer&) = delete;

  // Every recorded frame has run, or the game quit.
  bool finished() const { return frame_ >= run_.frames || engine_.quitting(); }
  uint32_t frame() const { return frame_; }
  // Runs the next frame; returns the real seconds it took in the run.
  float playFrame();
  // Plays the remaining frames, at most `maxFrames` of them.
  void playFor(int maxFrames);
  // The game quit before the run's last frame: it did not play back the same.
  bool endedEarly() const { return frame_ < run_.frames && engine_.quitting(); }

  // The screen the run starts with, set on Screen (before anything is built).
  static void applyScreen(const RunScreen& screen);

private:
  void apply(const RunEvent& e);
  const RunFile& run_;
  Engine& engine_;
  Input& input_;
  std::size_t next_ = 0;  // the next event to hand over
  uint32_t frame_ = 0;
  float step_ = 0;
  RunScreen screen_;
};

}  // namespace eg
