// Analytics: one JSON line per event, appended and flushed at once.
#include "engine/platform/analytics.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "engine/core/log.h"
#include "temp_dir.h"

using eg::AnalyticsParams;

namespace {

// Opens its own stream on each call, so it sees what has reached the disk by then, even while a
// sink still holds the file. getline drops the newline, and a file ending in one gives no extra
// empty entry.
std::vector<std::string> linesOf(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

TEST(Analytics, EventsAreAppendedAsJsonLines) {
  eg::test::TempDir dir;
  const std::string path = dir.file("analytics.jsonl");
  // Written before the sink opens, so lines[0] below shows that opening appends instead of
  // truncating.
  dir.write("analytics.jsonl", "{\"event\":\"FromAnEarlierRun\"}\n");
  eg::JsonLinesAnalytics sink(path);
  sink.customEvent("LevelComplete", {{"LevelNumber", 3}, {"UserID", "abc-123"}});
  // Flushed per event: readable while the sink is still open.
  ASSERT_EQ(linesOf(path).size(), 2u);
  // The newline must be escaped in the output: written raw, it would split this event in two and
  // make the line count below 5 instead of 4.
  sink.customEvent("Died", {{"UserID", "quote \" and \n newline"}, {"LevelNumber", -1}});
  sink.customEvent("Empty", {});

  const auto lines = linesOf(path);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "{\"event\":\"FromAnEarlierRun\"}");
  // ordered_json keeps the keys as they stand in the text. Plain nlohmann::json sorts them, and
  // the order check on the dump would then pass for either order.
  const auto first = nlohmann::ordered_json::parse(lines[1]);
  EXPECT_EQ(first["event"], "LevelComplete");
  EXPECT_TRUE(
      std::regex_match(first["time"].get<std::string>(), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
  EXPECT_EQ(first["params"].dump(), R"({"LevelNumber":3,"UserID":"abc-123"})");  // in order
  const auto second = nlohmann::ordered_json::parse(lines[2]);
  EXPECT_EQ(second["params"]["UserID"], "quote \" and \n newline");
  EXPECT_EQ(second["params"]["LevelNumber"], -1);
  EXPECT_TRUE(nlohmann::ordered_json::parse(lines[3])["params"].empty());
}

TEST(Analytics, InvalidUtf8IsReplacedNotThrown) {
  // The byte 0xFF never occurs in valid UTF-8, and nlohmann's dump throws on it by default. The
  // expected text holds U+FFFD in its place, with the words around it intact.
  const std::string line = eg::JsonLinesAnalytics::line("Died", {{"UserID", "bad \xff byte"}});
  EXPECT_EQ(nlohmann::ordered_json::parse(line)["params"]["UserID"], "bad \xEF\xBF\xBD byte");
}

TEST(Analytics, UnopenableFileIsOneLineAndEventsAreDropped) {
  eg::test::TempDir dir;
  dir.write("blocker", "");
  // A named pipe would block the open (or swallow the events); a directory
  // cannot take them.
  ASSERT_EQ(mkfifo(dir.file("pipe.jsonl").c_str(), 0644), 0);
  std::filesystem::create_directory(dir.file("dir.jsonl"));
  const struct {
    std::string path, reason;
  } cases[] = {{dir.file("blocker/analytics.jsonl"), "Not a directory"},
               {"", "no data directory"},
               {dir.file("pipe.jsonl"), "a named pipe, not a regular file"},
               {dir.file("dir.jsonl"), "a directory, not a regular file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Capturing starts before the sink is built, so the single line expected covers both the
    // failed open and the dropped event.
    eg::log::Capture log;
    eg::JsonLinesAnalytics sink(c.path);
    sink.customEvent("Died", {{"LevelNumber", 1}});
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("events are not saved"));
    EXPECT_TRUE(log.contains(c.reason)) << log.lines()[0];
  }
}

TEST(Analytics, CurrentRecordsUntilTheAppSetsASink) {
  eg::RecordingAnalytics recorder;
  eg::Analytics::setCurrent(&recorder);
  eg::Analytics::current().customEvent("Died", {{"LevelNumber", 2}, {"UserID", "u"}});
  // Cleared while the recorder still exists, since the current sink would otherwise point at a
  // dead local in later tests.
  eg::Analytics::setCurrent(nullptr);
  ASSERT_EQ(recorder.events().size(), 1u);
  EXPECT_EQ(recorder.events()[0], (eg::AnalyticsEvent{"Died", AnalyticsParams{{"LevelNumber", 2}, {"UserID", "u"}}}));
  EXPECT_NE(&eg::Analytics::current(), &recorder);
}
