// Plays a recorded run back: before each frame it hands the game what the
// run read before that frame (screen, finger, text and keys, pause and
// resume), then runs the frame with the step the run's loop gave it. The
// Input is set replaying for the player's life, so live input is dropped.
//
// Where a scene ended in the run, and where the run ended, the run holds a
// digest of the game's state (stateDigest); the player takes the same
// digest at the same point and, when the two differ (a run from another
// build of the game, which plays differently), stops the game and says so.
#pragma once
#include <cstddef>
#include <string>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/run_file.h"

namespace eg {

// A digest of the state the game plays on: the frame, the game time, the
// random generator, every node's place and every rigid body's motion.
// Nodes on `ignoredLayers` are left out (what only a replay shows).
uint64_t stateDigest(const World& world, uint32_t ignoredLayers);

class RunPlayer : public EngineSystem {
public:
  RunPlayer(const RunFile& run, Engine& engine, Input& input, uint32_t ignoredLayers = 0);
  ~RunPlayer() override;
  RunPlayer(const RunPlayer&) = delete;
  RunPlayer& operator=(const RunPlayer&) = delete;

  // Every recorded frame has run, or the game quit.
  bool finished() const { return frame_ >= run_.frames || engine_.quitting(); }
  uint32_t frame() const { return frame_; }
  // Runs the next frame; returns the real seconds it took in the run.
  float playFrame();
  // Plays the remaining frames, at most `maxFrames` of them.
  void playFor(int maxFrames);

  // Empty while the replay matches its run; else where and how it parted.
  const std::string& divergence() const { return divergence_; }
  // The game quit before the run's last frame: it did not play back the same.
  bool endedEarly() const { return frame_ < run_.frames && engine_.quitting(); }

  // The screen the run starts with, set on Screen (before anything is built).
  static void applyScreen(const RunScreen& screen);

  void sceneUnloading() override;

private:
  void apply(const RunEvent& e);
  void check(uint32_t framesBegun);
  const RunFile& run_;
  Engine& engine_;
  Input& input_;
  std::size_t next_ = 0;        // the next event to hand over
  std::size_t checkpoint_ = 0;  // where to look for the next checkpoint
  uint32_t frame_ = 0;
  bool inFrame_ = false;
  float step_ = 0;
  RunScreen screen_;
  std::string divergence_;
  uint32_t ignoredLayers_;
};

}  // namespace eg
