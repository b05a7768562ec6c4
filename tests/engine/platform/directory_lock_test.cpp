// The data directory lock: one holder at a time, released when it goes, and
// a directory that cannot be locked does not stop the game.
#include "engine/platform/directory_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "temp_dir.h"

using eg::DirectoryLock;
using Outcome = DirectoryLock::Outcome;

TEST(DirectoryLock, OneHolderAtATimeAndTheNextIsToldWho) {
  eg::test::TempDir dir;
  Outcome outcome;
  std::string message;
  auto first = DirectoryLock::acquire(dir.path.string(), outcome, message);
  ASSERT_TRUE(first);
  EXPECT_EQ(outcome, Outcome::held);

  // A second open of the file conflicts just as another process's would.
  EXPECT_FALSE(DirectoryLock::acquire(dir.path.string(), outcome, message));
  EXPECT_EQ(outcome, Outcome::inUse);
  EXPECT_EQ(message,
            "another game (process " + std::to_string(getpid()) + ") is using the data directory " + dir.path.string());

  first.reset();
  EXPECT_TRUE(DirectoryLock::acquire(dir.path.string(), outcome, message));
  EXPECT_EQ(outcome, Outcome::held);
}

TEST(DirectoryLock, NoDirectoryIsUnavailableNotInUse) {
  eg::test::TempDir dir;
  dir.write("blocker", "");
  for (const std::string& path : {dir.file("blocker"), std::string()}) {
    Outcome outcome;
    std::string message;
    EXPECT_FALSE(DirectoryLock::acquire(path, outcome, message));
    EXPECT_EQ(outcome, Outcome::unavailable);
    EXPECT_FALSE(message.empty());
  }
}
