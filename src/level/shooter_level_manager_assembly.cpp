// Level assembly: each snippet is built in the frame the previous one ended
// in, so a snippet's own coordinates chain into one track and a turned end
// marker turns everything after it.
#include <algorithm>

#include "actors/block.h"
#include "engine/core/assert.h"
#include "engine/core/text_format.h"
#include "engine/render/camera.h"
#include "level/color_scheme.h"
#include "level/level_item_factory.h"
#include "level/shooter_level_manager.h"
#include "state/app_state.h"

namespace {

// Puts `n` where `frame` combined with a local pose says, with no parent.
void placeInFrame(eg::Node& n, eg::Node& frame, eg::Vec3 localPosition, eg::Quat localRotation) {
  n.setParent(&frame, true);
  n.setLocalRotation(localRotation);
  n.setLocalPosition(localPosition);
  n.setParent(nullptr, true);
}

}  // namespace

void ShooterLevelManager::assembleLevel() {
  if (assembled_) return;
  assembled_ = true;
  numberOfBlocksInLevel = 0;
  totalDistanceOfLevel = 0;
  EG_ASSERT(snippetBuildingStartingPoint && snippetBuildingEndPoint && templates.endPiece);

  const std::vector<std::string> numbers =
      AppState::playingFromLevelEditor ? LoadTestSnippetNumbersInThisLevel() : LoadSnippetNumbersInThisLevel();

  const ColorScheme* scheme = ColorSchemeLoader::schemeForLevel(AppState::getCurrentLevelNumber());
  if (scheme)
    if (eg::Camera* camera = eg::Camera::main()) camera->backgroundColor = scheme->bgColor;

  levelItemStringSets.assign(numbers.size(), {});
  for (std::size_t i = 0; i < numbers.size(); ++i) buildSnippet(i, numbers[i], scheme);
  placeEndPiece();
}

void ShooterLevelManager::buildSnippet(std::size_t index, const std::string& number, const ColorScheme* scheme) {
  const std::optional<std::string> text = loadSnippetText(number);
  if (!text) return;  // a missing snippet is skipped; the chain goes on from the last end point

  std::vector<std::string>& strings = levelItemStringSets[index];
  for (std::string_view piece : splitRecordStrings(*text)) strings.emplace_back(piece);
  std::vector<LevelItemRecord> records;
  records.reserve(strings.size());
  for (const std::string& s : strings) {
    LevelItemRecord r;
    if (keepsRecord(s, RecordKeepRule::snippet) && parseRecord(s, r)) records.push_back(std::move(r));
  }

  eg::Node& start = *snippetBuildingStartingPoint;
  eg::Node& end = *snippetBuildingEndPoint;
  snippetStartZ = snippetEndZ;
  start.setPositionAndRotation(end.position(), end.rotation());

  // First pass: the markers. The last of each kind wins.
  float startZ = 0, endZ = 0;
  for (const LevelItemRecord& r : records) {
    if (r.type == LevelItemType::snippetStart) {
      startZ = r.position.z;
    } else if (r.type == LevelItemType::snippetEnd) {
      endZ = r.position.z;
      placeInFrame(end, start, r.position, eg::fromEuler(0, r.rotation.y, 0));
    }
  }
  snippetEndZ += endZ - startZ;
  totalDistanceOfLevel += endZ - startZ;

  // Second pass: the items.
  for (const LevelItemRecord& r : records) {
    eg::Node* item = createLevelItem(world(), templates, r, scheme);
    if (!item) continue;
    placeInFrame(*item, start, r.position, eg::fromEuler(r.rotation));
    Block* block = item->get<Block>();
    if (!block) {
      item->setLocalScale(r.scale);
      continue;
    }
    ++numberOfBlocksInLevel;
    if (!scheme) block->baseColor = r.color;
    else if (auto c = schemeBlockColor(*scheme, r.type)) block->baseColor = *c;
    item->setLocalScale(r.scale.x);
    if (r.floatParam1 > 0.1f) block->baseMass *= r.floatParam1;
    // Run by the block itself, so the hold ends with a block that goes away.
    block->startRoutine(block->maintainInitialValues(r.scale.x, item->rotation()));
  }
}

void ShooterLevelManager::placeEndPiece() {
  eg::Node& piece = world().instantiate(templates.endPiece);
  piece.setParent(snippetBuildingEndPoint, false);
  piece.setLocalPosition({0, 0.02f, 2.5f});
  piece.setLocalRotation(eg::Quat{1, 0, 0, 0});
}
