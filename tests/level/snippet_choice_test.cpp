// Snippet choice: fixed lists, composed rules, the single-precision pick,
// the replay step-back and the editing tool's test list.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "level/shooter_level_manager.h"
#include "state/app_state.h"
#include "support/headless.h"
#include "temp_assets.h"

namespace {

using List = std::vector<std::string>;

// Pins down which snippets a level is put together from, given the stored progress and the current
// level. Both live in the static AppState, so the fixture resets it around each test, and the
// helper sets them before it creates a manager. The manager then returns a list of snippet numbers
// that starts with the start snippet "0", followed by fixed numbers, picks from numbered pools, or
// both. Picks are repeatable: a fresh manager with the same progress returns the same list.
struct SnippetChoice : ::testing::Test {
  eg::test::Headless h;
  void SetUp() override { AppState::resetForNewProcess(); }
  void TearDown() override { AppState::resetForNewProcess(); }

  // A fresh level manager for progress h and the current level h + 1.
  ShooterLevelManager& manager(int highest, int current) {
    // Progress has to be in place before the component is added, because adding it already acts on
    // AppState: with restartLevel set, it steps the progress back at once.
    AppState::HighestLevelCompleted(highest);
    AppState::currentLevelNumber = current;
    return h.world.createNode("ShooterLevelManager").add<ShooterLevelManager>();
  }
};

// Pool d holds the numbers d * 1000 + 1 to d * 1000 + n: for d = 10 and n = 4 that is 10001 to
// 10004. The start snippet "0" is in none of the pools used here.
bool inSeries(const std::string& number, int d, int n) {
  const int v = std::stoi(number);
  return v >= d * 1000 + 1 && v <= d * 1000 + n;
}

}  // namespace

TEST_F(SnippetChoice, FirstLevelIsFixedAndPicksNothing) {
  eg::log::Capture log;
  auto& m = manager(0, 1);
  // Unlike the other fixed levels, this one has no pre-ending pick, so the pick count stays 0 and
  // nothing is logged.
  EXPECT_EQ(m.LoadSnippetNumbersInThisLevel(), (List{"0", "1066", "1065", "1070"}));
  EXPECT_EQ(m.snippetsAddedToThisLevelSoFar, 0);
  EXPECT_EQ(log.count("snippetNumber"), 0);
}

TEST_F(SnippetChoice, FixedLevelsEndWithOnePreEndingPick) {
  struct Case {
    int h;
    List fixed;
  };
  const std::vector<Case> cases{
      {1, {"1068", "1088", "1069", "1067"}},
      {2, {"1073", "11001", "1064", "12001", "1063"}},
      {4, {"13001"}},
      {10, {"1097", "1040", "11004", "1033"}},
      {14, {"13002"}},
      {24, {"13003"}},
      {34, {"13004"}},
      {44, {"13005"}},
      {54, {"13005"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.h);
    auto& m = manager(c.h, c.h + 1);
    const List list = m.LoadSnippetNumbersInThisLevel();
    // The two extra entries are the start snippet in front and the pre-ending pick at the end.
    ASSERT_EQ(list.size(), c.fixed.size() + 2);
    EXPECT_EQ(list.front(), "0");
    EXPECT_EQ(List(list.begin() + 1, list.end() - 1), c.fixed);
    EXPECT_TRUE(inSeries(list.back(), 10, 4)) << list.back();
    EXPECT_EQ(m.snippetsAddedToThisLevelSoFar, 1);  // the pre-ending pick ran at s = 0
  }
}

TEST_F(SnippetChoice, SinglePrecisionPicksOfLevelTwelve) {
  eg::log::Capture log;
  auto& m = manager(11, 12);
  // Whole numbers are compared here, not just their series, so that a change in the pick's
  // arithmetic or its precision shows up.
  EXPECT_EQ(m.LoadSnippetNumbersInThisLevel(), (List{"0", "1042", "12004", "1069", "1083", "10004"}));
  const List lines{" --**********-- snippetNumber - 1042", " --**********-- snippetNumber - 12004",
                   " --**********-- snippetNumber - 1069", " --**********-- snippetNumber - 1083",
                   " --**********-- snippetNumber - 10004"};
  // Each pick logs one line, in the order of the list; the leading "0" is not a pick and logs
  // nothing.
  EXPECT_EQ(log.lines(), lines);
}

TEST_F(SnippetChoice, ComposedLevelsFollowTheirRules) {
  // Series of each position, by h: 1, 2, 3 = difficulty pools, 10 to 12 the special pools.
  struct Case {
    int h;
    std::vector<int> series;
  };
  const std::vector<Case> cases{
      {12, {1, 11, 1, 11, 1, 10}},                           // h mod 6 = 0 and even: two bridges
      {13, {1, 1, 1, 10}},         {17, {1, 12, 1, 1, 10}},  // (h + 1) mod 3 = 0: a triple shot
      {20, {1, 2, 12, 11, 1, 10}}, {21, {1, 2, 1, 10}},     {35, {3, 12, 1, 2, 10}},
      {36, {3, 1, 11, 2, 10}},     {45, {2, 3, 1, 10}},  // composed, not the 13005 level
      {46, {2, 11, 3, 1, 10}},     {47, {2, 3, 12, 1, 10}},
  };
  const auto poolOf = [](int d) {
    switch (d) {
      case 10: return 4;
      case 11: return 5;
      case 12: return 7;
      // Only difficulties 1 to 3 get here from the cases above. They count from 1 and the array
      // from 0.
      default: return AppState::snippetCounts[d - 1];
    }
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.h);
    const List list = manager(c.h, c.h + 1).LoadSnippetNumbersInThisLevel();
    // The start snippet is not part of the series, hence the extra entry here and the i + 1 below.
    ASSERT_EQ(list.size(), c.series.size() + 1);
    for (std::size_t i = 0; i < c.series.size(); ++i)
      EXPECT_TRUE(inSeries(list[i + 1], c.series[i], poolOf(c.series[i]))) << list[i + 1];
  }
}

TEST_F(SnippetChoice, PicksAdvanceButAFreshManagerRepeats) {
  auto& first = manager(30, 31);
  const std::string a = first.getSnippetNumberStringByDifficultyLevel(1);
  const std::string b = first.getSnippetNumberStringByDifficultyLevel(1);
  // The pick count has moved on between the two calls, so the same pool gives another snippet. A
  // fresh manager counts from 0 again, which is why the two lists below agree.
  EXPECT_NE(a, b);
  EXPECT_EQ(first.snippetsAddedToThisLevelSoFar, 2);
  EXPECT_EQ(manager(30, 31).LoadSnippetNumbersInThisLevel(), manager(30, 31).LoadSnippetNumbersInThisLevel());
}

TEST_F(SnippetChoice, PicksStayInsideTheirSeries) {
  // One manager makes all the picks, so its count grows along with the progress: 58 rounds of
  // three, 174 picks in all.
  auto& m = manager(0, 1);
  for (int highest = 0; highest < 400; highest += 7) {
    AppState::HighestLevelCompleted(highest);
    EXPECT_TRUE(inSeries(m.getSnippetNumberStringByDifficultyLevel(1), 1, 96));
    EXPECT_TRUE(inSeries(m.getSnippetNumberStringByDifficultyLevel(3), 3, 23));
    EXPECT_TRUE(inSeries(m.getSnippetNumberStringByDifficultyLevel(12), 12, 7));
  }
}

TEST_F(SnippetChoice, LevelsWithoutAPoolGiveTheStartSnippet) {
  eg::log::Capture log;
  auto& m = manager(20, 21);
  for (int d : {4, 5, 6, 9, 0, 13}) EXPECT_EQ(m.getSnippetNumberStringByDifficultyLevel(d), "0") << d;
  // Asking for a level without a pool does not use up a pick, so it cannot shift the picks that
  // follow.
  EXPECT_EQ(m.snippetsAddedToThisLevelSoFar, 0);
  EXPECT_EQ(log.count("snippetNumber"), 0);
}

TEST_F(SnippetChoice, ReplayStepsProgressBackOnce) {
  // The flag must be set before the manager exists. Creating it takes progress from 5 to 4 and the
  // current level from 6 to 5, then clears the flag, so that the next manager does not step back
  // again.
  AppState::restartLevel = true;
  auto& m = manager(5, 6);
  EXPECT_EQ(AppState::HighestLevelCompleted(), 4);
  EXPECT_EQ(AppState::getCurrentLevelNumber(), 5);
  EXPECT_FALSE(AppState::restartLevel);
  // With progress at 4 this is the fixed list of level 5; entry 0 is the start snippet.
  EXPECT_EQ(m.LoadSnippetNumbersInThisLevel()[1], "13001");  // the level just completed
}

TEST_F(SnippetChoice, TestListPlaysTheSnippetThreeTimes) {
  eg::test::TempAssets assets;
  assets.snippet("1001", "37,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,;\n");
  AppState::levelEditorSnippetNumber = "1001";
  // Progress 7 and level 8 have no influence: the list comes from the editor's snippet number
  // alone.
  EXPECT_EQ(manager(7, 8).LoadTestSnippetNumbersInThisLevel(), (List{"0", "1001", "1001", "1001"}));
}

TEST_F(SnippetChoice, TestListOfAMissingSnippetPlaysTheStartAlone) {
  // An assets directory with no snippet files in it, so that 1001 is missing whatever the real
  // assets hold.
  eg::test::TempAssets assets;
  eg::log::Capture log;
  AppState::levelEditorSnippetNumber = "1001";
  EXPECT_EQ(manager(0, 1).LoadTestSnippetNumbersInThisLevel(), (List{"0"}));
  EXPECT_TRUE(log.contains("Test snippet 1001"));
}
