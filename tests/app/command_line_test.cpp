// Runs the game binary the way players and CI do.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/directory_lock.h"
#include "support/game_binary.h"

namespace fs = std::filesystem;

namespace {
using eg::test::GameRun;
using eg::test::runGame;

// Opens the store read-only, so looking at it can't create the file or change what the game left
// there. Returns an empty string when the file doesn't open, the query can't be prepared or the
// key has no row.
std::string storedPlayerId(const fs::path& store) {
  sqlite3* db = nullptr;
  std::string id;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = '185933475f80411ea1cb9f8f726e6058'", -1, &st, nullptr);
    // st stays null when the prepare fails, for instance if there is no kv table. The text is
    // copied into id here because SQLite's pointer dies with the finalize below.
    if (st && sqlite3_step(st) == SQLITE_ROW) id = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  // Runs after a failed open too: SQLite usually hands back a handle even then, and it has to be
  // closed.
  sqlite3_close(db);
  return id;
}

// Like storedPlayerId, but for any key and read as an integer. -1 means that no value was found,
// so a missing row can't pass for the 29 that the progress test expects.
int storedInt(const fs::path& store, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr);
    // Parameters count from 1, matching ?1. The length -1 reads up to the terminating zero, and
    // SQLITE_TRANSIENT makes SQLite keep its own copy of the key.
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (st && sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

// A data directory path for one test, wiped before and after it. The process id and test name keep
// parallel test processes apart. Build it only inside a running test, since current_test_info() is
// null elsewhere. The directory itself is not created: a test that puts something in it before the
// game runs must create it first.
struct TempDir {
  fs::path path = fs::temp_directory_path() / ("eg-cli-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  // Clears what a crashed run with the same process id may have left; a path that doesn't exist is
  // no error.
  TempDir() { fs::remove_all(path); }
  ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST(CommandLine, HeadlessRunKeepsOnePlayerIdentifier) {
  TempDir d;
  const GameRun first = runGame("--headless --frames 60 --data-dir " + d.path.string());
  ASSERT_EQ(first.code, 0) << first.output;
  const std::string id = storedPlayerId(d.path / "store.sqlite");
  // Also rules out the empty string storedPlayerId returns on failure. Without this, two failed
  // reads would compare equal below and the test would pass.
  EXPECT_EQ(id.size(), 36u);
  ASSERT_EQ(runGame("--headless --frames 60 --data-dir " + d.path.string()).code, 0);
  EXPECT_EQ(storedPlayerId(d.path / "store.sqlite"), id);
}

TEST(CommandLine, CorruptStoreIsSetAsideNotFatal) {
  TempDir d;
  fs::create_directories(d.path);
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the game opens the file.
  std::ofstream(d.path / "store.sqlite") << "this is not a database, just some bytes that got here";
  const GameRun r = runGame("--headless --frames 30 --data-dir " + d.path.string());
  EXPECT_EQ(r.code, 0) << r.output;
  // Matches by prefix, so whatever follows "corrupt" in the name is free. Exactly one such file
  // must exist: none would mean the bad bytes were lost, two that they were set aside twice.
  int asideCount = 0;
  for (const auto& e : fs::directory_iterator(d.path))
    if (e.path().filename().string().starts_with("store.sqlite.corrupt")) ++asideCount;
  EXPECT_EQ(asideCount, 1);
  // A fresh store must have taken the old one's place within the same run, complete with a new
  // player identifier.
  EXPECT_EQ(storedPlayerId(d.path / "store.sqlite").size(), 36u);
}

TEST(CommandLine, ASecondGameOnTheSameDataDirectorySaysSoAndExits) {
  TempDir d;
  fs::create_directories(d.path);
  eg::DirectoryLock::Outcome outcome;
  std::string message;
  // This test process stands for the first game.
  const auto first = eg::DirectoryLock::acquire(d.path.string(), outcome, message);
  // Without the lock both runs below would start normally, and the failures would point at the
  // game instead of the set-up. The lock object is declared after d, so it is destroyed before the
  // directory is removed.
  ASSERT_TRUE(first);
  // A plain run and a bot run must both be refused; the lock stays held across the two.
  for (const char* mode : {"--headless --frames 30", "--headless --autoplay --level 2"}) {
    SCOPED_TRACE(mode);
    const GameRun r = runGame(std::string(mode) + " --data-dir " + d.path.string());
    // A code of its own, apart from the 2 that bad options give.
    EXPECT_EQ(r.code, 4) << r.output;
    // The process id is this test's own, since it holds the lock: the message has to name the
    // holder, not the game that was refused.
    EXPECT_NE(r.output.find("another game (process " + std::to_string(::getpid()) + ") is using the data directory " +
                            d.path.string()),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(d.path / "store.sqlite"));  // never touched
  }
}

// The stored number is one below the level started at: 30 leaves 29. If the second run overwrote
// it, level 3 would leave 2, so still finding 29 shows that a lower start doesn't pull progress
// back.
TEST(CommandLine, StartingAtALowerLevelKeepsTheStoredProgress) {
  TempDir d;
  ASSERT_EQ(runGame("--headless --frames 30 --level 30 --data-dir " + d.path.string()).code, 0);
  EXPECT_EQ(storedInt(d.path / "store.sqlite", "dghjkfghjftyukjhgdiud76"), 29);
  const GameRun lower = runGame("--headless --frames 30 --level 3 --data-dir " + d.path.string());
  ASSERT_EQ(lower.code, 0) << lower.output;
  EXPECT_EQ(storedInt(d.path / "store.sqlite", "dghjkfghjftyukjhgdiud76"), 29);
}

// A file that can't be opened reads as an empty string, so a missing log shows up as a failed
// search.
static std::string readAll(const fs::path& p) {
  std::ifstream in(p);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The game's own lines go to the log file; the console shows them only
// with --verbose. Three runs' files are kept, the newest without a number.
TEST(CommandLine, LogLinesGoToARotatingFileAndToTheConsoleWhenVerbose) {
  TempDir d;
  const std::string args = "--headless --frames 30 --data-dir " + d.path.string();
  const GameRun quiet = runGame(args);
  ASSERT_EQ(quiet.code, 0) << quiet.output;
  EXPECT_EQ(quiet.output.find("Loading scene ShooterLevelScene"), std::string::npos) << quiet.output;
  // Read before the next run starts, because each new run moves this log on to a numbered name.
  EXPECT_NE(readAll(d.path / "edgegunner.log").find("Loading scene ShooterLevelScene at "), std::string::npos);

  const GameRun verbose = runGame(args + " --verbose");
  EXPECT_NE(verbose.output.find("Loading scene ShooterLevelScene"), std::string::npos) << verbose.output;
  // With the quiet and verbose runs this makes five in the same directory. The last three survive
  // as the plain name, .1 and .2; a .3 would mean that old logs pile up.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(runGame(args).code, 0);
  EXPECT_TRUE(fs::exists(d.path / "edgegunner.log"));
  EXPECT_TRUE(fs::exists(d.path / "edgegunner.log.1"));
  EXPECT_TRUE(fs::exists(d.path / "edgegunner.log.2"));
  EXPECT_FALSE(fs::exists(d.path / "edgegunner.log.3"));
}

TEST(CommandLine, HelpAndBadOptions) {
  TempDir d;
  const GameRun help = runGame("--data-dir " + d.path.string() + " --help");
  EXPECT_EQ(help.code, 0);
  // The closing newline pins the end of the path, so a longer path that merely starts with this
  // one doesn't match.
  EXPECT_NE(help.output.find("Data directory (progress, settings.json, analytics, edgegunner.log, runs/): " +
                             d.path.string() + "\n"),
            std::string::npos)
      << help.output;
  for (const char* opt : {"--headless", "--frames", "--data-dir", "--seed", "--level", "--autoplay", "--screenshot",
                          "--record", "--replay", "--replay-speed"})
    EXPECT_NE(help.output.find(opt), std::string::npos) << opt;
  // A replay is launched as its run was: options that would change that are refused.
  // clang-format off
  const struct { const char* args; } bad[] = {{"--bogus"}, {"--frames"}, {"--frames ten"}, {"--seed -1"}, {"--size 12"},
                                              {"--replay r.run --seed 3"}, {"--replay r.run --autoplay"},
                                              {"--replay-speed 2"}, {"--replay r.run --replay-speed 0"},
                                              {"--level 0"}, {"--level 2147483647"}, {"--level 100001"}, {"--levels 0"}};
  // clang-format on
  for (const auto& b : bad) {
    // No data directory is passed, so these cases count on being refused before a run begins.
    const GameRun r = runGame(b.args);
    EXPECT_EQ(r.code, 2) << b.args;
    // One newline means one line of explanation, without the whole help text after it.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
  EXPECT_EQ(runGame("--version").code, 0);
}

// Asking for help, or a run refused for its arguments, writes nothing: not
// the default data directory, not the one named.
TEST(CommandLine, HelpAndRefusedRunsLeaveTheDiskAlone) {
  TempDir d;
  // The home directory must exist beforehand, as fs::is_empty throws on a missing path. "named" is
  // deliberately not created, so its existence later proves that a run made it.
  fs::create_directories(d.path / "home");
  const std::string named = (d.path / "named").string();
  // Handed to runGame as environment settings: with XDG_DATA_HOME unset, the default data
  // directory is worked out from HOME, which points into this test's own directory.
  const std::string environment = "-u XDG_DATA_HOME HOME=" + (d.path / "home").string();
  const struct {
    std::string args;
    int code;
  } runs[] = {{"--help", 0},
              {"--help --data-dir " + named, 0},
              {"--data-dir " + named + " --bogus", 2},
              {"--headless --replay " + (d.path / "none.run").string() + " --data-dir " + named, 2},
              {"--headless --replay last", 2}};
  // All the cases share one home and one named path, so a stray write by one run also fails those
  // after it. The first failing case is the one to look at.
  for (const auto& r : runs) {
    const GameRun run = runGame(r.args, environment);
    EXPECT_EQ(run.code, r.code) << r.args << "\n" << run.output;
    EXPECT_TRUE(fs::is_empty(d.path / "home")) << r.args << " wrote in the default data directory's parents";
    EXPECT_FALSE(fs::exists(named)) << r.args;
  }
  const std::string where = "Data directory (progress, settings.json, analytics, edgegunner.log, runs/): ";
  // Shows that the environment took effect and the default directory does lie under the temporary
  // home. Otherwise the emptiness checks above would be watching the wrong place.
  EXPECT_NE(
      runGame("--help", environment).output.find(where + (d.path / "home/.local/share/EdgeGunner/EdgeGunner").string()),
      std::string::npos);
}
