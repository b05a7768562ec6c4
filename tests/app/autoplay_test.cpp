// `--headless --autoplay` as the acceptance check runs it: the bot plays the
// level from the title screen, one JSON line per attempt goes to stdout,
// and a completed level exits 0 with its completion stored.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "support/game_binary.h"

namespace fs = std::filesystem;

namespace {
// Gives -1 when the store can't be opened, the query can't be prepared or the key has no row, so a
// failed read can't pass for level 1 or 10. Opening read-only also keeps this check from creating
// a store the game never wrote.
int storedHighestLevel(const fs::path& store) {
  sqlite3* db = nullptr;
  int level = -1;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'dghjkfghjftyukjhgdiud76'", -1, &st, nullptr);
    // A failed prepare, for instance with no kv table, leaves st null.
    if (st && sqlite3_step(st) == SQLITE_ROW) level = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
  }
  // Closed even after a failed open, which can still hand back a handle; the statement has to be
  // finalized first.
  sqlite3_close(db);
  return level;
}
}  // namespace

TEST(AutoplayCommandLine, CompletesLevelOnePrintsItsLineAndStoresTheCompletion) {
  const fs::path dir = fs::temp_directory_path() / ("eg-autoplay-" + std::to_string(::getpid()));
  // A leftover store under a reused process id could otherwise satisfy the level check.
  fs::remove_all(dir);
  const eg::test::GameRun r = eg::test::runGame("--headless --autoplay --level 1 --seed 5 --data-dir " + dir.string());
  ASSERT_EQ(r.code, 0) << r.output;
  std::vector<nlohmann::json> lines;
  std::istringstream out(r.output);
  for (std::string line; std::getline(out, line);)
    if (line.starts_with("{")) lines.push_back(nlohmann::json::parse(line));
  ASSERT_FALSE(lines.empty()) << r.output;
  const nlohmann::json& last = lines.back();
  EXPECT_EQ(last["level"], 1);
  // Holds only if each attempt prints one JSON line: two failures and then a completion give three
  // lines, the last with attempt 3.
  EXPECT_EQ(last["attempt"], static_cast<int>(lines.size()));
  EXPECT_EQ(last["result"], "complete");
  for (const char* key : {"gameSeconds", "shots", "blocksKnocked", "blocksTotal", "coins"})
    EXPECT_TRUE(last.contains(key)) << key;
  EXPECT_EQ(storedHighestLevel(dir / "store.sqlite"), 1);
  fs::remove_all(dir);
}

TEST(AutoplayCommandLine, PlaysOnThroughLevelsAndReportsMemoryEveryTen) {
  const fs::path dir = fs::temp_directory_path() / ("eg-autoplay-levels-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const eg::test::GameRun r =
      eg::test::runGame("--headless --autoplay --levels 10 --attempts 3 --seed 5 --data-dir " + dir.string());
  ASSERT_TRUE(r.code == 0 || r.code == 3) << r.output;  // 3: a level passed over
  std::set<int> levels;
  std::vector<nlohmann::json> memory;
  std::istringstream out(r.output);
  for (std::string line; std::getline(out, line);) {
    if (!line.starts_with("{")) continue;
    const nlohmann::json j = nlohmann::json::parse(line);
    // Memory lines are told apart first, since reading a missing "level" from a const json is
    // undefined.
    if (j.contains("residentBytes")) memory.push_back(j);
    else levels.insert(j["level"].get<int>());
  }
  // The set folds retries together: attempts at levels 1, 1, 2 leave {1, 2}.
  EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  ASSERT_EQ(memory.size(), 1u) << r.output;
  EXPECT_EQ(memory[0]["levelsPlayed"], 10);
  EXPECT_GT(memory[0]["residentBytes"].get<int64_t>(), 1 << 20);
  EXPECT_EQ(storedHighestLevel(dir / "store.sqlite"), 10);
  fs::remove_all(dir);
}
