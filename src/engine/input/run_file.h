// Run files: everything needed to play a run of the game again exactly.
//
// A run is a pure function of how it started (version, seed, launch options,
// screen, settings, stored values) and of what the game read from outside,
// frame by frame: each frame's real time step, screen changes, the finger,
// typed text and keys, pause and resume. RunTape records the second part as
// it happens into a compact buffer reserved up front, with digests of the
// game's state at checkpoints to prove a replay true; writeRunFile puts a
// header in front and a checksum behind; readRunFile checks and decodes it,
// naming what is wrong with a file it refuses.
//
// The layout (all numbers little-endian; "varint" is LEB128, unsigned):
//   prelude, the same in every format:  8 bytes "EGRUN\r\n\x1a",
//                                       u32 format version, u32 file length
//   header (format 1): str game version, u64 seed, varint n + n x (str name,
//     i64 value) launch options, screen (varint width, varint height,
//     f32 density), str settings JSON, varint n + n x stored value
//     (str key, u8 0 = int + i32 | 1 = text + str)
//   body: varint frame count, varint event count, events: varint frames
//     since the previous event, u8 kind, its values (below); an event's
//     frame is the number of frames begun when it came
//   trailer: u32 CRC-32 (IEEE) of every byte before it
// where str is varint length + UTF-8 bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eg {

inline constexpr uint32_t kRunFileFormat = 1;

// The screen the game saw: the window's size in pixels (the game's view is
// cut from it) and the display's own density (0 when it reports none, as
// desktops do).
struct RunScreen {
  int width = 0, height = 0;
  float density = 0;
  friend bool operator==(const RunScreen&, const RunScreen&) = default;
};

// One thing the game read, tagged with the frame before which it arrived.
struct RunEvent {
  enum class Kind : uint8_t {
    step = 1,    // x: the real seconds the loop gave this frame (f32)
    screen,      // screen: the screen from this frame on (as in the header)
    fingerDown,  // x, y: pixels from the top-left (f32, f32)
    fingerMove,
    fingerUp,
    text,  // text: typed UTF-8 (str)
    backspace,
    submit,
    pause,  // the app went out of view
    resume,
    checkpoint,  // digest: the game's state where a scene ended, or the run did (u64)
    back,        // Escape or a phone's back key
  };
  uint32_t frame = 0;
  Kind kind = Kind::step;
  float x = 0, y = 0;
  RunScreen screen;
  std::string text;
  uint64_t digest = 0;
};

const char* runEventName(RunEvent::Kind kind);

// A value of the key-value store as the run found it at launch.
struct RunStoredValue {
  std::string key;
  bool isText = false;
  int number = 0;
  std::string text;
};

struct RunHeader {
  std::string gameVersion;
  uint64_t seed = 0;
  // How the game was started, by name ("level", "autoplay", ...).
  std::vector<std::pair<std::string, int64_t>> launch;
  RunScreen screen;      // at launch, before the first frame
  std::string settings;  // the settings in force, as JSON
  std::vector<RunStoredValue> store;

  // The launch option `name`, or `fallback` when the run has none.
  int64_t launchValue(std::string_view name, int64_t fallback) const;
};

// The events of a run as they come, encoded as they would be written.
class RunTape {
public:
  // Room for about a quarter of an hour of play before the buffer grows.
  static constexpr std::size_t kReservedBytes = 1 << 20;
  RunTape() { bytes_.reserve(kReservedBytes); }

  // The start of a frame: records its step and the screen when they changed.
  void beginFrame(float realSeconds, const RunScreen& screen);
  // An input arriving now, read at the start of the next frame.
  void finger(RunEvent::Kind kind, float x, float y);
  void text(std::string_view utf8);
  void signal(RunEvent::Kind kind);  // backspace, submit, pause, resume, back
  void checkpoint(uint64_t digest);
  // A decoded event again, and the frame count: rebuilding a read run.
  void append(const RunEvent& event);
  void setFrames(uint32_t frames) { frames_ = frames; }

  uint32_t frames() const { return frames_; }
  uint32_t eventCount() const { return events_; }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
  void begin(uint32_t frame, RunEvent::Kind kind);
  void putFloat(float v);
  std::vector<uint8_t> bytes_;
  uint32_t frames_ = 0;  // frames begun
  uint32_t events_ = 0;
  uint32_t lastFrame_ = 0;  // frame of the last event
  bool started_ = false;    // a step and a screen have been recorded
  float step_ = 0;
  RunScreen screen_;
};

struct RunFile {
  RunHeader header;
  uint32_t frames = 0;
  std::vector<RunEvent> events;  // in the order they came, frames never decreasing
};

// The whole file: prelude, header, the tape's events, checksum.
std::vector<uint8_t> writeRunFile(const RunHeader& header, const RunTape& tape);
// A read run written again, byte for byte as it was read.
std::vector<uint8_t> writeRunFile(const RunFile& run);
// Header and body with the prelude in front and the checksum behind: a file
// as readRunFile checks it (tests and the fuzzer make odd ones with this).
std::vector<uint8_t> sealRunFile(std::span<const uint8_t> headerAndBody, uint32_t format = kRunFileFormat);

struct RunFileRead {
  RunFile run;
  std::string error;  // empty: the file is sound; else what is wrong with it
  bool ok() const { return error.empty(); }
};

// Checks and decodes a run file. With `thisVersion` non-empty, a file that
// another game version recorded is refused (it would not play back the same).
RunFileRead readRunFile(std::span<const uint8_t> bytes, std::string_view thisVersion);

// The same from disk; the error then starts with the path.
RunFileRead loadRunFile(const std::string& path, std::string_view thisVersion);
// Writes `bytes` to `path` whole or not at all (a temporary file renamed
// over it). False, with `error` saying why, when it cannot.
bool saveRunFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error);

}  // namespace eg
