// The snippet generator: designs become editing scenes, scenes become files.
#include "snippet_generator.h"

#include <optional>

#include "content/color_schemes.h"
#include "engine/core/world.h"
#include "level/color_scheme.h"
#include "level/level_editor.h"
#include "level/shooter_level_manager.h"
#include "snippet_designs.h"
#include "state/app_state.h"

namespace tools {
namespace {

// Turns lists of placed items into files by way of a temporary editing scene: layOut() makes one
// node per item, and exportScene() adds a controller and starts the scene, which triggers the
// export. Shooter snippets are exported in their own coordinates, while classic levels from 1 up
// first go through chainedLevel(), which joins a level's snippets end to start in world
// coordinates. That path writes to the static AppState, so levels are built one after another and
// the state is reset after the last.
void layOut(eg::World& world, const PlacedItem& item) {
  eg::Node& n = world.createNode(std::string(levelItemTypeName(item.type)));
  n.setLocalScale(item.scale);
  n.setEulerAngles(item.rotation);
  n.setPosition(item.position);
  auto& marker = n.add<LevelEditorItem>();
  marker.itemType = item.type;
  marker.color = item.color;
  marker.floatParam1 = item.floatParam1;
  marker.floatParam2 = item.floatParam2;
  marker.floatParam3 = item.floatParam3;
  marker.intParam1 = item.intParam1;
  marker.intParam2 = item.intParam2;
  marker.intParam3 = item.intParam3;
}

// Lays the items out in a fresh editing scene and exports it.
void exportScene(const std::vector<PlacedItem>& items, bool shooterVersion, int number,
                 const std::filesystem::path& assetsRoot) {
  eg::World editingScene;
  for (const PlacedItem& item : items) layOut(editingScene, item);
  auto& controller = editingScene.createNode("LevelEditorController").add<LevelEditorController>();
  // The settings must be in place before startPending(), because the export runs within that call.
  controller.shooterVersion = shooterVersion;
  controller.levelNumber = number;
  controller.assetsRoot = assetsRoot;
  editingScene.startPending();  // the export runs as the scene starts
}

// The snippets of shooter level L chained into one list of world items.
std::vector<PlacedItem> chainedLevel(int level) {
  AppState::HighestLevelCompleted(level - 1);
  AppState::currentLevelNumber = level;
  eg::World scratch;
  auto& manager = scratch.createNode("ShooterLevelManager").add<ShooterLevelManager>();
  std::vector<PlacedItem> out;
  eg::Vec3 origin{0};
  eg::Quat heading{1, 0, 0, 0};
  for (const std::string& number : manager.LoadSnippetNumbersInThisLevel()) {
    // A copy: the design's items are gone once the loop is over.
    std::optional<PlacedItem> end;
    for (const PlacedItem& item : designSnippet(std::stoi(number))) {
      // If a design holds several end markers the last one counts; with none, the next snippet
      // starts in the same frame.
      if (item.type == LevelItemType::snippetEnd) end = item;
      if (item.type == LevelItemType::snippetStart || item.type == LevelItemType::snippetEnd) continue;
      PlacedItem placed = item;
      // Rotates first, then shifts: with origin (0, 0, 40) and a heading of 90 degrees, an item at
      // (0, 0, 10) lands at (10, 0, 40).
      placed.position = origin + heading * item.position;
      placed.rotation = eg::toEuler(heading * eg::fromEuler(item.rotation));
      out.push_back(placed);
    }
    if (end) {
      // The end offset is given in the old frame, so the origin has to move before the heading
      // changes. Only the yaw is carried on, which keeps later snippets level.
      origin += heading * end->position;
      heading = heading * eg::fromEuler(0, end->rotation.y, 0);
    }
  }
  return out;
}

}  // namespace

bool generateSnippet(int number, const std::filesystem::path& assetsRoot) {
  const std::vector<PlacedItem> items = designSnippet(number);
  if (items.empty()) return false;
  exportScene(items, true, number, assetsRoot);
  return true;
}

int generateClassicLevels(const std::filesystem::path& assetsRoot) {
  exportScene(designSnippet(0), false, 0, assetsRoot);
  for (int level = 1; level <= AppState::maxLevels; ++level) {
    std::vector<PlacedItem> items = chainedLevel(level);
    PlacedItem settings;
    settings.type = LevelItemType::levelSettings;
    // Palettes repeat after kSchemeCount levels. The colour is packed as 0xRRGGBB: 0x336699 holds
    // 51, 102 and 153, which become 0.2, 0.4 and 0.6.
    const unsigned sky = content::colorSchemePalettes()[(level - 1) % ColorSchemeLoader::kSchemeCount].rgb[0];
    settings.color = {static_cast<float>((sky >> 16) & 0xff) / 255.0f, static_cast<float>((sky >> 8) & 0xff) / 255.0f,
                      static_cast<float>(sky & 0xff) / 255.0f, 1};
    // Star times in seconds, longer for longer levels.
    settings.intParam1 = 60 + level * 2;
    settings.intParam2 = 45 + level * 2;
    settings.intParam3 = 30 + level * 2;
    items.insert(items.begin(), settings);
    exportScene(items, false, level, assetsRoot);
  }
  AppState::resetForNewProcess();
  return AppState::maxLevels + 1;
}

int generateSnippets(const std::filesystem::path& assetsRoot) {
  int written = 0;
  for (int number : allSnippetNumbers()) written += generateSnippet(number, assetsRoot);
  return written;
}

}  // namespace tools
