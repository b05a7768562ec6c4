// The snippet generator: designs become editing scenes, scenes become files.
#include "snippet_generator.h"

#include "engine/core/world.h"
#include "level/level_editor.h"
#include "snippet_designs.h"

namespace tools {
namespace {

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

}  // namespace

bool generateSnippet(int number, const std::filesystem::path& assetsRoot) {
  const std::vector<PlacedItem> items = designSnippet(number);
  if (items.empty()) return false;
  eg::World editingScene;
  for (const PlacedItem& item : items) layOut(editingScene, item);
  auto& controller = editingScene.createNode("LevelEditorController").add<LevelEditorController>();
  controller.shooterVersion = true;
  controller.levelNumber = number;
  controller.assetsRoot = assetsRoot;
  editingScene.startPending();  // the export runs as the scene starts
  return true;
}

int generateSnippets(const std::filesystem::path& assetsRoot) {
  int written = 0;
  for (int number : allSnippetNumbers()) written += generateSnippet(number, assetsRoot);
  return written;
}

}  // namespace tools
