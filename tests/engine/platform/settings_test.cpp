// Settings: the shipped defaults, overrides key by key, broken files and
// wrong types falling back, the developer key kept out of the log and out
// of a run file's copy of the settings, which reads back the same.
#include "engine/platform/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/secret.h"
#include "engine/platform/text_resource.h"
#include "temp_dir.h"

using eg::Settings;

namespace {

// The lower layer for most tests here. Its words differ from the built-in EDGE and GUNNER, so a
// result shows which layer answered, and its key has the accepted 22 letters and digits, so it
// causes no log line.
constexpr const char* kDefaults = R"({
  "attribution": {"developerKey": "AAAAbbbbCCCCddddEEEE12", "appIdentifier": "com.example.app",
                  "callbackReceiver": "Receiver"},
  "title": {"firstWord": "ONE", "secondWord": "TWO"},
  "display": {"densityOverride": 320},
  "tuning": {"lives": 3, "fast": false}
})";

// Keeps the temporary directory alive as long as the tests need its file names. With empty
// overrides no override file is written, which stands for a player who has none.
struct SettingsFiles {
  eg::test::TempDir dir;
  Settings load(const std::string& defaults, const std::string& overrides) {
    dir.write("defaults.json", defaults);
    if (!overrides.empty()) dir.write("override.json", overrides);
    return Settings::load(dir.file("defaults.json"), dir.file("override.json"));
  }
};

}  // namespace

TEST(Settings, ShippedAssetHoldsTheGameSettings) {
  eg::test::TempDir empty;
  eg::log::Capture log;
  // The data directory is new and holds no settings file, so the values below come from the
  // shipped asset alone.
  const Settings settings = Settings::load(eg::DataDir::resolve(empty.path.string()));
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
  const eg::AttributionSettings a = settings.attribution();
  EXPECT_EQ(a.developerKey.size(), 22u);
  EXPECT_EQ(a.appIdentifier, "com.edgegunner.game");
  EXPECT_EQ(a.callbackReceiver, "AttributionReceiver");
  EXPECT_EQ(settings.titleWords().first, "EDGE");
  EXPECT_EQ(settings.titleWords().second, "GUNNER");
  EXPECT_EQ(settings.densityOverride(), 0.0f);
}

TEST(Settings, OverrideReplacesOnlyTheKeysItNames) {
  SettingsFiles files;
  // The comment inside the JSON is part of the test: it must be accepted. Naming title.secondWord
  // leaves title.firstWord at ONE, so the layers combine key by key and not object by object.
  const Settings s = files.load(kDefaults, R"({
    // a player's own file
    "title": {"secondWord": "BLASTER"},
    "tuning": {"lives": 5},
    "extra": "new"
  })");
  EXPECT_EQ(s.titleWords().first, "ONE");
  EXPECT_EQ(s.titleWords().second, "BLASTER");
  EXPECT_EQ(s.getInt("tuning.lives", 0), 5);
  // The fallback is the opposite of the stored false, so getting false proves that the key was
  // found.
  EXPECT_FALSE(s.getBool("tuning.fast", true));
  EXPECT_EQ(s.getString("extra", ""), "new");
  EXPECT_EQ(s.densityOverride(), 320.0f);
  EXPECT_EQ(s.getInt("no.such.key", 42), 42);
}

TEST(Settings, MalformedFileIsReportedOnceAndIgnored) {
  struct Case {
    const char* name;
    std::string defaults, overrides;
    std::string expectLog;
    std::string expectFirstWord;
  };
  // The last column tells which layer is left: ONE when the override is dropped, MINE when a good
  // override stands over a broken asset, and EDGE when neither file gives anything.
  const Case cases[] = {
      {"override with a syntax error", kDefaults, "{\n  \"title\": {\"firstWord\": }\n}",
       "override.json is malformed (syntax error at line 2", "ONE"},
      {"override with a number out of range", kDefaults, "{\"tuning\": {\"lives\": 1e999}}",
       "override.json is malformed (syntax error at line 1", "ONE"},
      {"override that is not an object", kDefaults, "[1, 2]",
       "override.json is malformed (not a JSON object); using the defaults", "ONE"},
      {"broken asset", "{\"title\": ", R"({"title": {"firstWord": "MINE"}})", "defaults.json is malformed", "MINE"},
      {"broken asset, no override", "garbage", "", "using the built-in defaults", "EDGE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SettingsFiles files;
    eg::log::Capture log;
    const Settings s = files.load(c.defaults, c.overrides);
    EXPECT_EQ(s.titleWords().first, c.expectFirstWord);
    // One line in the last case too, so a missing override file is not reported.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.expectLog)) << log.lines()[0];
  }
}

TEST(Settings, WrongTypeIsReportedOnceAndTheLayerBelowStands) {
  SettingsFiles files;
  // Every value here has the wrong type: 1 is not a bool, and a string in place of the display
  // object blocks the path to densityOverride.
  const Settings s = files.load(kDefaults, R"({"tuning": {"lives": "many", "fast": 1}, "display": "big",
                     "attribution": {"developerKey": 12345}})");
  // Capturing starts after the load, so the lines counted below come from the lookups.
  eg::log::Capture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(s.getInt("tuning.lives", 0), 3);
    EXPECT_FALSE(s.getBool("tuning.fast", true));
    EXPECT_EQ(s.densityOverride(), 320.0f);
    EXPECT_EQ(s.attribution().developerKey, "AAAAbbbbCCCCddddEEEE12");
  }
  // Three rounds of four lookups are twelve reads but four lines, one for each wrong value.
  EXPECT_EQ(log.lines().size(), 4u);
  EXPECT_TRUE(log.contains("\"tuning.lives\" in " + files.dir.file("override.json") + " should be a whole number"));
  EXPECT_TRUE(log.contains("\"display\" in"));
  EXPECT_EQ(s.getInt("title.firstWord", -1), -1);  // wrong type in every layer
  // The path goes on below a value that has no members in either layer, so the fallback is
  // returned.
  EXPECT_EQ(s.getInt("tuning.lives.deeper", -2), -2);
}

TEST(Settings, ARunsCopyLooksUpTheSameWithoutTheDeveloperKey) {
  SettingsFiles files;
  const Settings s =
      files.load(kDefaults, R"({"tuning": {"lives": "many", "fast": true}, "title": {"firstWord": "A"}})");
  // The text must keep what lies under a wrong override: if "many" simply replaced the 3, the copy
  // could not answer 3 below.
  const std::string text = s.toJson();
  EXPECT_EQ(text.find("AAAAbbbb"), std::string::npos) << text;
  const Settings copy = Settings::fromJson(text);
  EXPECT_EQ(copy.getInt("tuning.lives", 0), 3);  // the wrong override still falls through
  EXPECT_TRUE(copy.getBool("tuning.fast", false));
  EXPECT_EQ(copy.titleWords().first, "A");
  EXPECT_EQ(copy.titleWords().second, "TWO");
  EXPECT_EQ(copy.densityOverride(), 320.0f);
  EXPECT_EQ(copy.attribution().appIdentifier, "com.example.app");
}

TEST(Settings, DeveloperKeyNeverReachesTheLog) {
  const std::string key = "Zz9Yy8Xx7Ww6Vv5Uu4Tt3S";
  SettingsFiles files;
  eg::log::Capture log;
  // A short key and a broken file that holds it: neither may leak.
  files.load(kDefaults, R"({"attribution": {"developerKey": "Zz9Yy8Xx7W"}})").attribution();
  // Without quotes the key is itself the syntax error, so a message that quoted the offending text
  // would give it away.
  files.load(kDefaults, "{\"attribution\": {\"developerKey\": " + key + "}}").attribution();
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(log.contains("(****7W) is not 22 letters and digits"));
  for (const std::string& line : log.lines()) {
    // Both the start and the end are searched for, since a message could carry either part.
    EXPECT_EQ(line.find("Zz9Yy8"), std::string::npos) << line;
    EXPECT_EQ(line.find("Uu4Tt3S"), std::string::npos) << line;
  }
}

TEST(Settings, MaskSecretShowsAtMostTheLastFour) {
  // The visible part shrinks with the length: four of 22 characters, two of 8 and none of 3, so a
  // short secret is never mostly shown.
  EXPECT_EQ(eg::maskSecret("k7Vx2Bb6XkU2nF4oY7vE9l"), "****cZ5d");
  EXPECT_EQ(eg::maskSecret("abcdefgh"), "****gh");
  EXPECT_EQ(eg::maskSecret("abc"), "****");
  EXPECT_EQ(eg::maskSecret(""), "****");
}

TEST(Settings, CurrentIsBuiltInUntilSet) {
  // Relies on earlier tests having put the current settings back to null.
  EXPECT_EQ(Settings::current().titleWords().first, "EDGE");
  EXPECT_EQ(Settings::current().attribution().developerKey, "");
  SettingsFiles files;
  const Settings mine = files.load(kDefaults, "");
  // Takes the address of a local, so it has to be cleared again before mine is destroyed.
  Settings::setCurrent(&mine);
  EXPECT_EQ(Settings::current().titleWords().first, "ONE");
  Settings::setCurrent(nullptr);
}

TEST(Settings, NumbersBeyondRangeFallBackWithOneLine) {
  struct Case {
    const char* overrides;
    const char* expectLog;
    float expectDensity;
  };
  // -5 and 1e308 are outside the range and fall through to the 320 below. 3 is inside the range
  // but no usable density, so it gives 0 and does not fall through.
  const Case cases[] = {
      // Too large for a double: the parser must report it, not throw.
      {R"({"display": {"densityOverride": 1e999}})", "is malformed (syntax error at line 1", 320},
      {R"({"display": {"densityOverride": 1e308}})", "should be a number from 0 to 1000", 320},
      {R"({"display": {"densityOverride": -5}})", "should be a number from 0 to 1000", 320},
      {R"({"display": {"densityOverride": 3}})", "should be 0 or from 50 to 1000", 0},
      {R"({"display": {"densityOverride": 500}})", nullptr, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.overrides);
    SettingsFiles files;
    eg::log::Capture log;
    const Settings s = files.load(kDefaults, c.overrides);
    EXPECT_EQ(s.densityOverride(), c.expectDensity);
    // The second read must give the same value without adding a line to the log.
    EXPECT_EQ(s.densityOverride(), c.expectDensity);
    // A null text marks an accepted value, which must leave the log empty.
    if (!c.expectLog) {
      EXPECT_TRUE(log.lines().empty());
      continue;
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(c.expectLog)) << log.lines()[0];
  }
  // A double beyond float range is no float setting either.
  SettingsFiles files;
  // 1e300 fits a double but is far above the largest float, about 3.4e38. The defaults have no
  // tuning.speed, so the caller's 7 is what remains.
  const Settings s = files.load(kDefaults, R"({"tuning": {"speed": 1e300}})");
  EXPECT_EQ(s.getFloat("tuning.speed", 7), 7);
}

TEST(Settings, ANamedPipeOrDirectoryInPlaceOfTheFileIsSkippedWithoutWaiting) {
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "named pipe" : "directory");
    eg::test::TempDir dir;
    dir.write("defaults.json", kDefaults);
    const std::string overridePath = dir.file("override.json");
    // No writer ever opens this pipe, so a loader that opened it for reading in the usual way
    // would wait forever.
    if (pipe) ASSERT_EQ(mkfifo(overridePath.c_str(), 0644), 0);
    else std::filesystem::create_directory(overridePath);
    eg::log::Capture log;
    const Settings s = Settings::load(dir.file("defaults.json"), overridePath);  // must not block
    // The entry is skipped, not treated as fatal, and the defaults still apply.
    EXPECT_EQ(s.titleWords().first, "ONE");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(std::string("skipped ") + overridePath + ", " + (pipe ? "a named pipe" : "a directory") +
                             ", not a regular file"))
        << log.lines()[0];
  }
}
