// Text resources: found by name under the assets root, bad names refused.
#include "engine/platform/text_resource.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "temp_dir.h"

namespace {

// Points the assets root at a temporary tree for one test.
struct Assets {
  // The old root is read before the body replaces it, so the destructor can put it back.
  Assets() : previous(eg::assetsRoot()) {
    // Comes before the writes, as an ofstream creates no missing folders and the files would
    // silently not appear.
    std::filesystem::create_directories(dir.path / "assets/ShooterSnippets");
    dir.write("assets/ShooterSnippets/1066.txt", "0,1,2;\n");
    dir.write("assets/ShooterSnippets/7.txt", "");
    // Sits one level above the root, so a name that climbed out would find a real file and not
    // pass as merely missing.
    dir.write("secret.txt", "outside the assets");
    eg::setAssetsRoot(dir.file("assets"));
  }
  // This body runs before the members are destroyed, so the root stops pointing at the folder
  // before TempDir deletes it.
  ~Assets() { eg::setAssetsRoot(previous); }
  eg::test::TempDir dir;
  std::string previous;
};

}  // namespace

TEST(TextResource, LoadsByNameFromTheAssetsRoot) {
  Assets assets;
  EXPECT_EQ(eg::loadTextResource("ShooterSnippets/1066"), "0,1,2;\n");
  EXPECT_EQ(eg::loadTextResource("ShooterSnippets/7"), "");  // empty, but there
  // A missing name is an ordinary answer: nullopt with nothing logged, unlike the refused names in
  // the next test.
  eg::log::Capture log;
  EXPECT_EQ(eg::loadTextResource("ShooterSnippets/9999"), std::nullopt);
  EXPECT_EQ(eg::loadTextResource("ShooterSnippets"), std::nullopt);  // a folder
  EXPECT_TRUE(log.lines().empty());
}

TEST(TextResource, NamesThatCouldLeaveTheAssetsAreRefused) {
  Assets assets;
  const std::string absolute = assets.dir.file("secret");
  // The explicit length 22 keeps the zero byte and the x after it; without it the string would end
  // at 20 characters and name the real file 1066.
  const std::string names[] = {
      absolute,
      "../secret",
      "ShooterSnippets/../../secret",
      "ShooterSnippets\\1066",
      std::string("ShooterSnippets/1066\0x", 22),
      "..",
      "",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // A new capture for each name, so the count of one line below belongs to that name alone.
    eg::log::Capture log;
    EXPECT_EQ(eg::loadTextResource(name), std::nullopt);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("Text resource refused"));
  }
}

TEST(TextResource, DefaultRootIsTheShippedAssets) {
  // Uses no Assets, so in a shared process it relies on the earlier tests having restored the
  // root.
  EXPECT_EQ(eg::assetsRoot(), EG_ASSETS_DIR);
  EXPECT_TRUE(eg::readTextFile(eg::assetsRoot() + "/settings.json").has_value());
}
