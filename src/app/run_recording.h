// Recording runs: the header of a launch, the recorder that keeps the tape
// and writes it, and the ring of the last attempts' runs.
//
// A run in a window always records, a headless one with --record. At the
// end of each attempt (the play scene reloading) and at exit, the run so far
// is written to --record FILE when given, and (in a window) into a new slot
// of the ring in the data directory: runs/run-1.run is the
// newest, runs/run-5.run the oldest. A run file always starts at launch, so
// the file of a session's third attempt plays the first two as well.
#pragma once
#include <optional>
#include <span>
#include <string>

#include "app/options.h"
#include "content/collision_layers.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/run_file.h"

namespace eg::app {

inline constexpr int kRunRingSize = 5;
// What only a replay shows (its banner), left out of the state's digests.
inline constexpr uint32_t kReplayOnlyLayers = 1u << content::layer::replayBanner;

// What the run starts from: the options that shape play, the screen, the
// settings and the stored values as they are now (after --level).
RunHeader launchHeader(const AppOptions& options, uint64_t seed);
// The options a recorded run was launched with (the ones that shape play).
AppOptions launchOptions(const RunHeader& header);

// The newest run in the ring under `runsDir`, or nullopt when it is empty.
std::optional<std::string> newestRun(const std::string& runsDir);
// Puts `bytes` in the ring's newest slot, moving the others one older.
bool pushRun(const std::string& runsDir, std::span<const uint8_t> bytes, std::string& error);

class RunRecorder : public EngineSystem {
public:
  // `recordPath`: --record's file (may be empty); `runsDir`: the ring (empty: none).
  RunRecorder(World& world, Input& input, RunHeader header, std::string recordPath, std::string runsDir);
  ~RunRecorder() override;
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // At exit: writes what was played since the last write.
  void finish();
  const RunTape& tape() const { return tape_; }

  void sceneUnloading() override;

private:
  void write();
  World& world_;
  Input& input_;
  RunHeader header_;
  RunTape tape_;
  std::string recordPath_, runsDir_;
  uint32_t writtenFrames_ = 0;
};

}  // namespace eg::app
