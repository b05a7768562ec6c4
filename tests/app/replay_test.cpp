// Record and replay through the game binary, as players and developers use
// them: a bot run replays with the very same JSON lines; a run in a window,
// with the uneven frames of a real loop, replays headless to the same
// outcome from the ring of last runs without touching the player's store;
// a run file that is cut short, changed or from another version is refused
// with exit code 2 and a message, and so is a run that this build plays
// differently.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/run_file.h"
#include "support/game_binary.h"

namespace fs = std::filesystem;
using eg::test::GameRun;
using eg::test::runGame;

namespace {

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("eg-replay-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string operator/(const std::string& name) const { return (path / name).string(); }
};

std::vector<nlohmann::json> jsonLines(const std::string& output) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("{")) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

std::vector<uint8_t> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Every file in `dir` by name, with its bytes.
std::map<std::string, std::vector<uint8_t>> filesIn(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir))
    files[entry.path().filename().string()] = bytesOf(entry.path().string());
  return files;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(Replay, BotRunsReplayHeadlessWithTheSameJsonLinesFieldForField) {
  for (const int level : {1, 5, 13}) {
    TempDir d;
    const std::string level_ = std::to_string(level);
    const GameRun recorded = runGame("--headless --autoplay --level " + level_ + " --seed 3 --record " + (d / "r.run") +
                                     " --data-dir " + (d / "player"));
    const GameRun replayed =
        runGame("--headless --verbose --replay " + (d / "r.run") + " --data-dir " + (d / "scratch"));
    const auto lines = jsonLines(recorded.output);
    ASSERT_FALSE(lines.empty()) << "level " << level << "\n" << recorded.output;
    EXPECT_EQ(lines.back()["level"], level);
    EXPECT_EQ(replayed.code, recorded.code) << replayed.output;
    EXPECT_EQ(jsonLines(replayed.output), lines) << "level " << level << "\n" << replayed.output;
    EXPECT_NE(replayed.output.find("Replay: played"), std::string::npos) << replayed.output;
    // The replay stored nothing: its store lived in memory.
    EXPECT_FALSE(fs::exists(d / "scratch/store.sqlite")) << "level " << level;
  }
}

TEST(Replay, AWindowedRunWithUnevenFramesReplaysFromTheRingToTheSameOutcome) {
  TempDir d;
  const std::string data = " --data-dir " + (d / "player");
  // The bot's injected finger in the real window loop, offscreen: frames as they come.
  const GameRun played =
      runGame("--autoplay --level 1 --seed 4 --frames 2400" + data, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(played.code, 0) << played.output;
  const auto lines = jsonLines(played.output);
  ASSERT_FALSE(lines.empty()) << played.output;
  // Kept without being asked: one run at the level's end, one at exit.
  const std::string newest = d / "player/runs/run-1.run";
  ASSERT_TRUE(fs::exists(newest));
  EXPECT_TRUE(fs::exists(d / "player/runs/run-2.run"));

  const GameRun info = eg::test::runProgram(EG_TOOLS_BINARY, "replay-info " + newest);
  ASSERT_EQ(info.code, 0) << info.output;
  EXPECT_NE(info.output.find("2400 frames"), std::string::npos) << info.output;
  const auto steps = info.output.find(" different frame steps");
  ASSERT_NE(steps, std::string::npos) << info.output;
  const int differentSteps = std::stoi(info.output.substr(info.output.rfind(' ', steps - 1)));
  EXPECT_GT(differentSteps, 100) << "the frames were not uneven: " << info.output;

  const std::vector<uint8_t> storeBefore = bytesOf(d / "player/store.sqlite");
  // A slow machine's longer frames may reach a second level's end as well.
  const auto ringBefore = filesIn(d / "player/runs");
  const GameRun replayed = runGame("--headless --verbose --replay last" + data);
  EXPECT_EQ(replayed.code, 0) << replayed.output;
  EXPECT_EQ(jsonLines(replayed.output), lines) << replayed.output;
  EXPECT_NE(replayed.output.find("played 2400 of 2400 frames"), std::string::npos) << replayed.output;
  // In a window, sixteen times as fast: the same again.
  const GameRun shown =
      runGame("--replay last --replay-speed 16" + data, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(shown.code, 0) << shown.output;
  EXPECT_EQ(jsonLines(shown.output), lines) << shown.output;
  // The player's progress and the ring are as the window left them.
  EXPECT_EQ(bytesOf(d / "player/store.sqlite"), storeBefore);
  EXPECT_EQ(filesIn(d / "player/runs"), ringBefore);
}

TEST(Replay, CutShortChangedForeignOrPartingRunFilesExitTwoWithAMessage) {
  TempDir d;
  ASSERT_EQ(runGame("--headless --frames 120 --record " + (d / "good.run") + " --data-dir " + (d / "p")).code, 0);
  runGame("--headless --autoplay --level 1 --seed 3 --record " + (d / "bot.run") + " --data-dir " + (d / "p"));
  const std::vector<uint8_t> good = bytesOf(d / "good.run");
  ASSERT_GT(good.size(), 100u);

  std::vector<uint8_t> flipped = good;
  flipped[flipped.size() / 2] ^= 0x01;
  eg::RunFileRead read = eg::readRunFile(good, "");
  ASSERT_TRUE(read.ok()) << read.error;
  read.run.header.gameVersion = "0.0.1-other";
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"truncated.run", {good.begin(), good.end() - 20}, "truncated"},
      {"flipped.run", flipped, "checksum does not match"},
      {"other.run", eg::writeRunFile(read.run), "recorded by edgegunner 0.0.1-other"},
  };
  for (const auto& c : cases) {
    writeBytes(d / c.name, c.bytes);
    const GameRun r = runGame("--headless --replay " + (d / c.name) + " --data-dir " + (d / "p"));
    EXPECT_EQ(r.code, 2) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.name << "\n" << r.output;
    EXPECT_NE(r.output.find(c.name), std::string::npos) << "the message names the file\n" << r.output;
  }
  // A run this build plays differently (here, the aim a little off from the
  // intro on) is caught where the level ends.
  eg::RunFileRead moved = eg::readRunFile(bytesOf(d / "bot.run"), "");
  ASSERT_TRUE(moved.ok()) << moved.error;
  for (eg::RunEvent& e : moved.run.events)
    if (e.kind == eg::RunEvent::Kind::fingerMove && e.frame > 600) e.x += 40;
  writeBytes(d / "moved.run", eg::writeRunFile(moved.run));
  const GameRun parted = runGame("--headless --replay " + (d / "moved.run") + " --data-dir " + (d / "p"));
  EXPECT_EQ(parted.code, 2) << parted.output;
  EXPECT_NE(parted.output.find("does not play back as recorded"), std::string::npos) << parted.output;

  const GameRun none = runGame("--headless --replay last --data-dir " + (d / "empty"));
  EXPECT_EQ(none.code, 2);
  EXPECT_NE(none.output.find("no run to replay"), std::string::npos) << none.output;
}
