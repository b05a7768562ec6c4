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

std::string storedPlayerId(const fs::path& store) {
  sqlite3* db = nullptr;
  std::string id;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = '185933475f80411ea1cb9f8f726e6058'", -1, &st, nullptr);
    if (st && sqlite3_step(st) == SQLITE_ROW) id = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return id;
}

int storedInt(const fs::path& store, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (st && sqlite3_step(st) == SQLITE_ROW) value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return value;
}

struct TempDir {
  fs::path path = fs::temp_directory_path() / ("eg-cli-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  TempDir() { fs::remove_all(path); }
  ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST(CommandLine, HeadlessRunKeepsOnePlayerIdentifier) {
  TempDir d;
  const GameRun first = runGame("--headless --frames 60 --data-dir " + d.path.string());
  ASSERT_EQ(first.code, 0) << first.output;
  EXPECT_NE(first.output.find("Loading scene ShooterLevelScene"), std::string::npos) << first.output;
  const std::string id = storedPlayerId(d.path / "store.sqlite");
  EXPECT_EQ(id.size(), 36u);
  ASSERT_EQ(runGame("--headless --frames 60 --data-dir " + d.path.string()).code, 0);
  EXPECT_EQ(storedPlayerId(d.path / "store.sqlite"), id);
}

TEST(CommandLine, CorruptStoreIsSetAsideNotFatal) {
  TempDir d;
  fs::create_directories(d.path);
  std::ofstream(d.path / "store.sqlite") << "this is not a database, just some bytes that got here";
  const GameRun r = runGame("--headless --frames 30 --data-dir " + d.path.string());
  EXPECT_EQ(r.code, 0) << r.output;
  int asideCount = 0;
  for (const auto& e : fs::directory_iterator(d.path))
    if (e.path().filename().string().starts_with("store.sqlite.corrupt")) ++asideCount;
  EXPECT_EQ(asideCount, 1);
  EXPECT_EQ(storedPlayerId(d.path / "store.sqlite").size(), 36u);
}

TEST(CommandLine, ASecondGameOnTheSameDataDirectorySaysSoAndExits) {
  TempDir d;
  fs::create_directories(d.path);
  eg::DirectoryLock::Outcome outcome;
  std::string message;
  // This test process stands for the first game.
  const auto first = eg::DirectoryLock::acquire(d.path.string(), outcome, message);
  ASSERT_TRUE(first);
  for (const char* mode : {"--headless --frames 30", "--headless --autoplay --level 2"}) {
    SCOPED_TRACE(mode);
    const GameRun r = runGame(std::string(mode) + " --data-dir " + d.path.string());
    EXPECT_EQ(r.code, 4) << r.output;
    EXPECT_NE(r.output.find("another game (process " + std::to_string(::getpid()) +
                            ") is using the data directory " + d.path.string()),
              std::string::npos)
        << r.output;
    EXPECT_FALSE(fs::exists(d.path / "store.sqlite"));  // never touched
  }
}

TEST(CommandLine, StartingAtALowerLevelKeepsTheStoredProgress) {
  TempDir d;
  ASSERT_EQ(runGame("--headless --frames 30 --level 30 --data-dir " + d.path.string()).code, 0);
  EXPECT_EQ(storedInt(d.path / "store.sqlite", "dghjkfghjftyukjhgdiud76"), 29);
  const GameRun lower = runGame("--headless --frames 30 --level 3 --data-dir " + d.path.string());
  ASSERT_EQ(lower.code, 0) << lower.output;
  EXPECT_EQ(storedInt(d.path / "store.sqlite", "dghjkfghjftyukjhgdiud76"), 29);
}

TEST(CommandLine, HelpAndBadOptions) {
  const GameRun help = runGame("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* opt : {"--headless", "--frames", "--data-dir", "--seed", "--level", "--autoplay", "--screenshot"})
    EXPECT_NE(help.output.find(opt), std::string::npos) << opt;
  const struct { const char* args; } bad[] = {{"--bogus"}, {"--frames"}, {"--frames ten"}, {"--seed -1"}, {"--size 12"},
                                              {"--level 0"}, {"--level 2147483647"}, {"--level 100001"}};
  for (const auto& b : bad) {
    const GameRun r = runGame(b.args);
    EXPECT_EQ(r.code, 2) << b.args;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
  EXPECT_EQ(runGame("--version").code, 0);
}
