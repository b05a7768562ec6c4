// The editor export, run the way the editing scene runs it: the controller
// exports in its set-up, before the first frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "level/level_editor.h"
#include "support/headless.h"

namespace {

// Runs the level editor's export on small scenes built in code and compares the written file with
// the exact text expected. A test adds a controller and marked items to a headless world, then
// steps a frame, which makes the controller export, and reads back the file. Output goes to a
// temporary folder named after the test, removed before and after it. A log capture has to exist
// before that frame, since the export reports success or failure only through the log.
class LevelExport : public ::testing::Test {
protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("eg_export_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  LevelEditorController& addController(int level, bool shooter = true) {
    auto& c = h.world.createNode("LevelEditor").add<LevelEditorController>();
    c.levelNumber = level;
    c.shooterVersion = shooter;
    // Left at its default, the controller would write into the real assets directory,
    // EG_ASSETS_DIR.
    c.assetsRoot = root;
    return c;
  }
  LevelEditorItem& addItem(LevelItemType type, eg::Vec3 position, eg::Node* parent = nullptr) {
    eg::Node& n = h.world.createNode("item", parent);
    // This sets the world position, so a parented item lands on the given point whatever its
    // parent's transform: the bomb under the holder is still written at 10,1,4.
    n.setPosition(position);
    auto& item = n.add<LevelEditorItem>();
    item.itemType = type;
    return item;
  }
  static std::string readFile(const std::filesystem::path& p) {
    // Binary mode keeps line endings as they are on disk, so comparisons are exact. A missing file
    // reads as an empty string.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  eg::test::Headless h;
  std::filesystem::path root;
};

}  // namespace

TEST_F(LevelExport, WritesActiveItemsInNodeOrderBeforeTheFirstFrame) {
  eg::log::Capture log;
  addController(1066);
  LevelEditorItem& cube = addItem(LevelItemType::cube, {-1.5f, 0.5f, 12});
  cube.node().setEulerAngles({0, 90, 0});
  // The alpha of 0.2 leaves no trace in the file: a record holds three colour fields, and the next
  // one is floatParam1.
  cube.color = {1, 0.5f, 0, 0.2f};

  // A parent's scale, turn and offset reach the child's world values.
  eg::Node& holder = h.world.createNode("holder");
  holder.setPosition({10, 0, 0});
  // The child inherits this turn, and the export writes -90 as 270.
  holder.setEulerAngles({0, -90, 0});
  holder.setLocalScale(2);
  LevelEditorItem& bomb = addItem(LevelItemType::bomb, {10, 1, 4}, &holder);
  bomb.floatParam1 = 2500;
  bomb.intParam2 = -4;
  bomb.stringParam = "big";

  // An inactive item and a node without the item component both get no line, so the file ends up
  // with two.
  LevelEditorItem& hidden = addItem(LevelItemType::lootBox, {0, 0, 0});
  hidden.node().setActive(false);
  h.world.createNode("unmarked");

  // An existing file is replaced, not appended to.
  std::filesystem::create_directories(root / "ShooterSnippets");
  std::ofstream(root / "ShooterSnippets" / "1066.txt") << "old content that must go;\n";

  h.frames(1);
  const auto path = root / "ShooterSnippets" / "1066.txt";
  // Fields run type, scale, rotation, position, red-green-blue, three floats, three ints and the
  // string. For the bomb, 2500 is floatParam1 and -4 is intParam2.
  EXPECT_EQ(readFile(path),
            "4,1,1,1,0,90,0,-1.5,0.5,12,1,0.5,0,0,0,0,0,0,0,;\n"
            "39,2,2,2,0,270,0,10,1,4,0,0,0,2500,0,0,0,-4,0,big;\n");
  EXPECT_EQ(log.count("Level file created: " + path.string()), 1);
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".partial"));

  // Read back through the shared reader: the same items come out.
  const RecordRead back = readLevelItemRecords(readFile(path), RecordKeepRule::snippet);
  ASSERT_EQ(back.records.size(), 2u);
  EXPECT_EQ(back.records[1].position, eg::Vec3(10, 1, 4));
  EXPECT_EQ(back.records[1].floatParam1, 2500.0f);
}

TEST_F(LevelExport, EmptySceneWritesAnEmptyClassicFileAndStillLogs) {
  eg::log::Capture log;
  LevelEditorController& c = addController(7, false);
  EXPECT_EQ(c.outputPath(), root / "LevelScripts" / "7.txt");
  h.frames(1);
  // Checked apart from the content, because readFile gives an empty string for a missing file as
  // well.
  EXPECT_TRUE(std::filesystem::exists(c.outputPath()));
  EXPECT_EQ(readFile(c.outputPath()), "");
  EXPECT_TRUE(log.contains("Level file created: " + c.outputPath().string()));
}

TEST_F(LevelExport, UnwritableFolderIsLoggedNotFatal) {
  // A plain file where the resource folder should be.
  std::filesystem::create_directories(root);
  std::ofstream(root / "ShooterSnippets") << "not a folder";
  eg::log::Capture log;
  addController(3);
  addItem(LevelItemType::cube, {0, 0, 0});
  // The second frame shows that the world keeps running after the failed export.
  h.frames(2);
  EXPECT_TRUE(log.contains("Level file not written: "));
  EXPECT_FALSE(log.contains("Level file created: "));
}

TEST_F(LevelExport, AStringParamWithASeparatorIsRefusedAndTheOldFileKept) {
  // Written raw, a comma would add a field and a semicolon would end the record early; the second
  // string would even read back as an extra cube.
  for (const char* injected : {"a,b", "x;4,1,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,", ";"}) {
    SCOPED_TRACE(injected);
    std::filesystem::create_directories(root / "ShooterSnippets");
    std::ofstream(root / "ShooterSnippets" / "3.txt") << "the old file";
    // A new world for each string, so that the controllers and items of earlier rounds do not take
    // part in this export.
    eg::test::Headless scene;
    auto& c = scene.world.createNode("LevelEditor").add<LevelEditorController>();
    c.levelNumber = 3;
    c.assetsRoot = root;
    // This item is valid and comes first, yet it is not written either: one bad item refuses the
    // whole file.
    scene.world.createNode("plain").add<LevelEditorItem>().itemType = LevelItemType::cube;
    auto& bad = scene.world.createNode("tagged bomb").add<LevelEditorItem>();
    bad.itemType = LevelItemType::bomb;
    bad.stringParam = injected;
    eg::log::Capture log;
    scene.frames(1);
    EXPECT_EQ(readFile(c.outputPath()), "the old file");
    ASSERT_EQ(log.count("Level file not written: "), 1);
    EXPECT_TRUE(log.contains("the stringParam of tagged bomb holds a ',' or ';'"));
    EXPECT_FALSE(log.contains("Level file created: "));
  }
}

TEST(LevelEditorController, PathConstantsKeepTheirValues) {
  EXPECT_EQ(LevelEditorController::SAVE_PATH_LEVEL_SCRIPTS, "Assets/Resources/LevelScripts/");
  EXPECT_EQ(LevelEditorController::LOAD_PATH_LEVEL_SCRIPTS, "LevelScripts/");
  EXPECT_EQ(LevelEditorController::SAVE_PATH_LEVEL_SCRIPTS_SHOOTER, "Assets/Resources/ShooterSnippets/");
  EXPECT_EQ(LevelEditorController::LOAD_PATH_LEVEL_SCRIPTS_SHOOTER, "ShooterSnippets/");
  const LevelEditorController c;
  // The defaults are the shooter folder and level number 0.
  EXPECT_EQ(c.outputPath(), std::filesystem::path(EG_ASSETS_DIR) / "ShooterSnippets" / "0.txt");
}
