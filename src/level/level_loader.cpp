// Classic level loading and the next-level button.
#include "level/level_loader.h"

#include "actors/block.h"
#include "actors/track_pieces.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/text_resource.h"
#include "engine/render/camera.h"
#include "fx/mesh_colouring.h"
#include "level/level_editor.h"
#include "level/level_item_factory.h"
#include "state/app_state.h"

// Builds a classic level from one text resource and runs the button that reloads the scene. On
// start, loadLevel asks for the resource name, reads its records and passes them one by one to
// build, which creates, places and sets up each item. The name checks run in rising priority, so a
// forced level zero beats the snippet test; asking for the name uses up that flag, so ask once per
// load.
std::string LevelLoader::levelResourceName() {
  std::string name =
      LevelEditorController::LOAD_PATH_LEVEL_SCRIPTS + std::to_string(AppState::getLevelNumberForLoadingFromFile());
  if (testingShooterSnippet)
    name = LevelEditorController::LOAD_PATH_LEVEL_SCRIPTS_SHOOTER +
           std::to_string(AppState::getCurrentLevelNumnberUnaltered());
  if (forceLevelZero) {
    name = LevelEditorController::LOAD_PATH_LEVEL_SCRIPTS + "0";
    forceLevelZero = false;
  }
  return name;
}

void LevelLoader::loadLevel() {
  const std::string name = levelResourceName();
  const std::optional<std::string> text = eg::loadTextResource(name);
  if (!text) {
    eg::log::warn("Classic level " + name + " not found; the scene stays empty");
    return;
  }
  // The loop binds to a member of the returned value, which keeps that value alive until the loop
  // ends.
  for (const LevelItemRecord& r : readLevelItemRecords(*text, RecordKeepRule::classic).records) build(r);
}

void LevelLoader::build(const LevelItemRecord& r) {
  const eg::Color recordColor{r.color.r, r.color.g, r.color.b, 1};
  eg::Node* item = nullptr;
  // Walls and settings are handled here because the template lookup has no entry for either.
  if (r.type == LevelItemType::wall) {
    EG_ASSERT(templates.wall);
    item = &world().instantiate(templates.wall);
    auto* wall = item->get<Wall>();
    EG_ASSERT(wall);
    wall->baseColor = recordColor;
    wall->oscillationAmountX = r.floatParam1;
    wall->oscillationAmountY = r.floatParam2;
    wall->oscillationAmountZ = r.floatParam3;
    // The integer holds tenths: 15 gives a speed of 1.5.
    wall->oscillationSpeed = static_cast<float>(r.intParam1) * 0.1f;
  } else if (r.type == LevelItemType::levelSettings) {
    if (eg::Camera* camera = eg::Camera::main()) {
      camera->fog.color = recordColor;
      camera->backgroundColor = recordColor;
    }
    AppState::currentLevelTimeForOneStar = r.intParam1;
    AppState::currentLevelTimeForTwoStars = r.intParam2;
    AppState::currentLevelTimeForThreeStars = r.intParam3;
    // Settings create no object, so there is nothing to place.
    return;
  } else {
    item = createLevelItem(world(), templates, r, nullptr);
  }
  if (!item) return;

  item->setPositionAndRotation(r.position, eg::fromEuler(r.rotation));
  Block* block = item->get<Block>();
  if (!block) {
    // Other items take all three scale values; blocks below use x alone.
    item->setLocalScale(r.scale);
    return;
  }
  block->baseColor = recordColor;
  item->setLocalScale(r.scale.x);
  // A multiplier of 0.1 or less, such as an unset 0, keeps the template's mass.
  if (testingShooterSnippet && r.floatParam1 > 0.1f) block->baseMass *= r.floatParam1;
  // Run by the block itself, so the hold ends with a block that goes away.
  block->startRoutine(block->maintainInitialValues(r.scale.x, item->rotation()));
}

// ---------------------------------------------------------------- next-level button

void NextLevelButton::onEnable() { startRoutine(appear()); }

eg::Routine NextLevelButton::appear() {
  // Read before the shrink below, since the growth needs the full size as its target.
  const eg::Vec3 normalScale = node().localScale();
  node().setLocalScale(0.01f);
  co_await eg::WaitSeconds{eg::Random::range(4.0f, 5.0f)};
  float p = 1;
  const float r = eg::Random::range(100.0f, 400.0f);
  // Grows from nothing while spinning about z, settling at 174 degrees.
  while (p > 0.001f) {
    node().setLocalScale(normalScale * (1 - p));
    const eg::Vec3 e = node().localEulerAngles();
    // With r = 200 the angle starts at 374, is 356 on the next frame and closes in on 174.
    node().setLocalEulerAngles({e.x, e.y, r * p + 174});
    p *= 0.91f;
    co_await eg::WaitFrame{};
  }
}

void NextLevelButton::onPress() {
  if (!AppState::controlsEnabled) {
    eg::log::info("Controls disabled");
    return;
  }
  startRoutine(pressed());
}

eg::Routine NextLevelButton::pressed() {
  EG_ASSERT(mesh);
  Tolvane::Util::Utilities::SetMeshColor(*mesh, eg::Color::green());
  // Leaves the green on show for a moment before the scene is replaced.
  co_await eg::WaitSeconds{0.3f};
  world().loadScene("PlayScene");
}
