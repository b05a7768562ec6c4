/*
 * Records a session so that it can be played back, and keeps the files of the latest runs. The
 * launch options, settings and stored values go into a header, and launchOptions turns that header
 * back into options for a replay. While it lives, the recorder has the input write to its tape;
 * when the play scene unloads, and at finish(), it saves header and tape to the requested file,
 * the ring, or both. Each save holds the whole tape so far, not just the latest attempt.
 */
#include "app/run_recording.h"

#include <algorithm>
#include <climits>
#include <filesystem>

#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/input/run_player.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/settings.h"
#include "state/app_state.h"
#include "state/scene_names.h"

namespace eg::app {

namespace fs = std::filesystem;

namespace {
// Slots 1 to kRunRingSize are the ring; slot 0 is where pushRun puts a new run before it is moved
// in.
std::string slotPath(const std::string& runsDir, int slot) {
  return (fs::path(runsDir) / ("run-" + std::to_string(slot) + ".run")).string();
}

// Reads the store that is current at the time of the call, so it must be installed by then and not
// yet changed by play.
std::vector<RunStoredValue> storedValues() {
  std::vector<RunStoredValue> out;
  for (const auto& [key, value] : KeyValueStore::current().entries()) {
    RunStoredValue v;
    v.key = key;
    if (const int* number = std::get_if<int>(&value)) v.number = *number;
    else v.isText = true, v.text = std::get<std::string>(value);
    out.push_back(std::move(v));
  }
  return out;
}
}  // namespace

// ---------------------------------------------------------------- the header
RunHeader launchHeader(const AppOptions& o, uint64_t seed) {
  RunHeader h;
  h.gameVersion = EG_VERSION;
  h.seed = seed;
  // Unset options get values that a real one cannot have: levels start at 1, so 0 means none, but
  // snippet 0 exists, so there it is -1.
  h.launch = {{"level", o.level.value_or(0)},
              {"autoplay", o.autoplay},
              {"attempts", o.attempts},
              {"levels", o.levels},
              {"testSnippet", o.testSnippet.value_or(-1)},
              {"headless", o.headless || !o.screenshot.empty()}};
  h.screen = {o.width, o.height, 0};
  h.settings = Settings::current().toJson();
  h.store = storedValues();
  return h;
}

// Undoes launchHeader. The numbers come from a file, so they are brought into range before the
// cast to int: attempts of 0 become 1, and a snippet of -1 leaves the option unset.
AppOptions launchOptions(const RunHeader& h) {
  AppOptions o;
  if (const int64_t level = h.launchValue("level", 0); level > 0) o.level = static_cast<int>(level);
  o.autoplay = h.launchValue("autoplay", 0) != 0;
  o.attempts = static_cast<int>(std::clamp<int64_t>(h.launchValue("attempts", 3), 1, 1000000));
  o.levels = static_cast<int>(std::clamp<int64_t>(h.launchValue("levels", 1), 1, AppState::kMaxLevel));
  if (const int64_t snippet = h.launchValue("testSnippet", -1); snippet >= 0 && snippet <= INT32_MAX)
    o.testSnippet = static_cast<int>(snippet);
  o.headless = h.launchValue("headless", 1) != 0;
  o.width = h.screen.width;
  o.height = h.screen.height;
  o.seed = h.seed;
  return o;
}

// ---------------------------------------------------------------- the ring
std::optional<std::string> newestRun(const std::string& runsDir) {
  const std::string newest = slotPath(runsDir, 1);
  std::error_code ec;
  // With an empty `runsDir` the path would be a bare "run-1.run" in the working directory, which
  // is not part of the ring.
  if (runsDir.empty() || !fs::is_regular_file(newest, ec)) return std::nullopt;
  return newest;
}

bool pushRun(const std::string& runsDir, std::span<const uint8_t> bytes, std::string& error) {
  std::error_code ec;
  fs::create_directories(runsDir, ec);
  // Written whole beside the ring first, so a failed write loses no slot.
  const std::string incoming = slotPath(runsDir, 0);
  if (!saveRunFile(incoming, bytes, error)) return false;
  fs::remove(slotPath(runsDir, kRunRingSize), ec);
  // Runs from old to new so that each target is already free: 4 moves to 5, 3 to 4, 2 to 3, 1 to
  // 2, and last the incoming 0 to 1. Going upwards, 0 would land on 1 before that run had moved
  // on. Empty slots are skipped, as in a ring not yet full.
  for (int slot = kRunRingSize - 1; slot >= 0; --slot) {
    const std::string from = slotPath(runsDir, slot);
    if (!fs::exists(from, ec)) continue;
    fs::rename(from, slotPath(runsDir, slot + 1), ec);
    if (ec) {
      error = "cannot move " + from + " along the ring (" + ec.message() + ")";
      return false;
    }
  }
  return true;
}

// ---------------------------------------------------------------- the recorder
RunRecorder::RunRecorder(World& world, Input& input, RunHeader header, std::string recordPath, std::string runsDir)
    : world_(world),
      input_(input),
      header_(std::move(header)),
      recordPath_(std::move(recordPath)),
      runsDir_(std::move(runsDir)) {
  // The input and the world keep pointers to this object and its tape, so both must outlive the
  // recorder, and the destructor has to unhook them.
  input_.recordTo(&tape_);
  world_.addSystem(this);
}

RunRecorder::~RunRecorder() {
  world_.removeSystem(this);
  input_.recordTo(nullptr);
}

// Every scene's end is a checkpoint; leaving the play scene ends an
// attempt (died, completed or given up), which is written.
void RunRecorder::sceneUnloading() {
  // The checkpoint goes onto the tape before the write, so the saved file includes it.
  tape_.checkpoint(stateDigest(world_, kReplayOnlyLayers));
  if (world_.sceneName() == GameScenes::kPlay) write();
}

void RunRecorder::finish() {
  tape_.checkpoint(stateDigest(world_, kReplayOnlyLayers));
  write();
}

// Only what is new: the world's end unloads its scene after finish().
void RunRecorder::write() {
  // The count starts at 0, so a tape without frames is not written either.
  if (tape_.frames() == writtenFrames_) return;
  writtenFrames_ = tape_.frames();
  const std::vector<uint8_t> bytes = writeRunFile(header_, tape_);
  std::string error;
  // The two targets are independent: if this save fails, the ring still gets the run.
  if (!recordPath_.empty() && !saveRunFile(recordPath_, bytes, error))
    log::error("Recording: " + error + "; the run is not saved there");
  if (!runsDir_.empty() && !pushRun(runsDir_, bytes, error))
    log::error("Recording: " + error + "; the run is not kept with the last runs");
}

}  // namespace eg::app
