// The data directory: an explicit one is created, the default follows SDL.
#include "engine/platform/data_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

TEST(DataDir, ExplicitDirectoryIsCreatedAndNamesTheFiles) {
  eg::test::TempDir tmp;
  // Neither level exists yet, so the parent has to be created as well.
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
  // Copied before setenv, which may invalidate the pointer getenv gave. The pointer itself is
  // later just tested for null, to tell an unset variable from an empty one.
  const std::string savedValue = saved ? saved : "";
  setenv("XDG_DATA_HOME", tmp.path.c_str(), 1);
  const eg::DataDir data = eg::DataDir::resolve();
  saved ? setenv("XDG_DATA_HOME", savedValue.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(data.path(), (tmp.path / "EdgeGunner/EdgeGunner").string());
  EXPECT_TRUE(fs::is_directory(data.path()));
}

// Both system rules (XDG_DATA_HOME, else HOME), checked against what SDL
// itself makes, and an explicit directory.
TEST(DataDir, LocatingNamesWhatResolvingMakesAndMakesNothing) {
  eg::test::TempDir tmp;
  // Names only: neither directory exists yet, so the temporary directory starts empty.
  const std::string xdg = tmp.file("xdg"), home = tmp.file("home");
  const std::string savedXdg = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
  const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
  const bool hadXdg = getenv("XDG_DATA_HOME") != nullptr;
  const struct {
    const char* xdgDataHome;  // null: unset
    std::string explicitDir;
  } cases[] = {{xdg.c_str(), ""}, {nullptr, ""}, {nullptr, tmp.file("given/dir")}};
  // Stays set through the whole loop, but matters in the second case, where XDG_DATA_HOME is unset
  // and no directory is given.
  setenv("HOME", home.c_str(), 1);
  for (const auto& c : cases) {
    c.xdgDataHome ? setenv("XDG_DATA_HOME", c.xdgDataHome, 1) : unsetenv("XDG_DATA_HOME");
    const std::string located = eg::DataDir::locate(c.explicitDir).path();
    // Has to run before resolve, which creates the directory. The message is evaluated on failure
    // alone, so the iterator is dereferenced when there is an entry to name.
    EXPECT_TRUE(fs::is_empty(tmp.path)) << "locating made " << fs::begin(fs::directory_iterator(tmp.path))->path();
    EXPECT_EQ(eg::DataDir::resolve(c.explicitDir).path(), located);
    EXPECT_TRUE(fs::is_directory(located)) << located;
    // Clears what resolve made, so the next case's emptiness check starts afresh. remove_all does
    // not mind a missing path.
    fs::remove_all(xdg), fs::remove_all(home), fs::remove_all(tmp.file("given"));
  }
  setenv("HOME", savedHome.c_str(), 1);
  hadXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
}

TEST(DataDir, DirectoryThatCannotBeMadeIsReported) {
  eg::test::TempDir tmp;
  // A regular file where a parent directory is needed, so nothing can be created below it.
  tmp.write("blocker", "");
  eg::log::Capture log;
  const eg::DataDir data = eg::DataDir::resolve(tmp.file("blocker/sub"));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.contains("cannot create"));
}
