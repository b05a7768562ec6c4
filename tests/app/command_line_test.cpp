// Runs the game binary the way players and CI do.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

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

TEST(CommandLine, HelpAndBadOptions) {
  const GameRun help = runGame("--help");
  EXPECT_EQ(help.code, 0);
  for (const char* opt : {"--headless", "--frames", "--data-dir", "--seed", "--level", "--autoplay", "--screenshot",
                          "--record", "--replay", "--replay-speed"})
    EXPECT_NE(help.output.find(opt), std::string::npos) << opt;
  // A replay is launched as its run was: options that would change that are refused.
  const struct { const char* args; } bad[] = {{"--bogus"}, {"--frames"}, {"--frames ten"}, {"--seed -1"}, {"--size 12"},
                                              {"--replay r.run --seed 3"}, {"--replay r.run --autoplay"},
                                              {"--replay-speed 2"}, {"--replay r.run --replay-speed 0"}};
  for (const auto& b : bad) {
    const GameRun r = runGame(b.args);
    EXPECT_EQ(r.code, 2) << b.args;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
  EXPECT_EQ(runGame("--version").code, 0);
}
