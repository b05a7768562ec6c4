// The data directory: an explicit one is created, the default follows SDL.
#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

TEST(DataDir, ExplicitDirectoryIsCreatedAndNamesTheFiles) {
  eg::test::TempDir tmp;
  const std::string dir = tmp.file("profiles/one");
  const eg::DataDir data = eg::DataDir::resolve(dir);
  EXPECT_TRUE(fs::is_directory(dir));
  EXPECT_EQ(data.path(), dir);
  EXPECT_EQ(data.storePath(), dir + "/store.sqlite");
  EXPECT_EQ(data.settingsPath(), dir + "/settings.json");
  EXPECT_EQ(data.analyticsPath(), dir + "/analytics.jsonl");
}

TEST(DataDir, DefaultIsThePrefPath) {
  eg::test::TempDir tmp;
  const char* const saved = getenv("XDG_DATA_HOME");
  const std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", tmp.path.c_str(), 1);
  const eg::DataDir data = eg::DataDir::resolve();
  saved ? setenv("XDG_DATA_HOME", savedValue.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(data.path(), (tmp.path / "EdgeGunner/EdgeGunner").string());
  EXPECT_TRUE(fs::is_directory(data.path()));
}

TEST(DataDir, DirectoryThatCannotBeMadeIsReported) {
  eg::test::TempDir tmp;
  tmp.write("blocker", "");
  eg::log::Capture log;
  const eg::DataDir data = eg::DataDir::resolve(tmp.file("blocker/sub"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("cannot create"));
}
