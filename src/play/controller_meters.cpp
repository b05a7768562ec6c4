// The play scene controller's meters: guns owned, world progress and the
// blocks knocked off the edge, shown between levels in one holder that pops
// in and shrinks away.
#include "actors/falling_block_trigger.h"
#include "level/shooter_level_manager.h"
#include "play/controller.h"
#include "play/controller_parts.h"
#include "state/app_state.h"
#include "ui/generic_meter.h"

using namespace play_detail;

namespace {
constexpr eg::Color kGrey90{0.3529412f, 0.3529412f, 0.3529412f, 1};
constexpr eg::Color kGrey140{0.54901963f, 0.54901963f, 0.54901963f, 1};
constexpr eg::Color kMeterGreen{0.14901961f, 0.6313726f, 0, 1};
}  // namespace

// The stored count rises at every completion; the meter shows the world it
// has reached: 100 is world 1 full, 130 world 2 at 30%.
ShooterPlaySceneController::WorldReading ShooterPlaySceneController::worldReading(int progress) {
  // Zero or less, a player with nothing completed, reads as an empty world 1. Above that,
  // subtracting 1 before dividing keeps a world's last level in the world it fills. At 100 levels
  // to a world, 200 gives 199 / 100 + 1 = world 2 with 100 completed, and 201 gives world 3 with
  // 1.
  if (progress <= 0) return {1, 0};
  const int world = (progress - 1) / kLevelsPerWorld + 1;
  return {world, progress - (world - 1) * kLevelsPerWorld};
}

// Builds new records from the current totals on each call, so it has to run after those totals
// change. The level-complete sequence raises the world progress first and then calls this, which
// is how the level just finished gets counted.
void ShooterPlaySceneController::InitMeters() {
  auto guns = std::make_shared<GenericMeterData>();
  guns->BGColor = kGrey90;
  guns->FGColor = kGrey140;
  guns->TextColor = eg::Color::white();
  guns->TextPrefix = "GUNS UNLOCKED    ";
  guns->TextPostfix = "";
  guns->TotalAmount = AppState::NumberOfGuns;
  guns->CurrentAmount = AppState::GetNumberOfUnlockedGuns();
  guns->TextBelow = "";
  EG_ASSERT(GunsUnlockedMeter);
  GunsUnlockedMeter->Init(guns);

  auto worldProgress = std::make_shared<GenericMeterData>();
  worldProgress->BGColor = kGrey90;
  worldProgress->FGColor = kGrey140;
  worldProgress->TextColor = eg::Color::white();
  const WorldReading world = worldReading(AppState::WorldProgress());
  worldProgress->TextPrefix = "WORLD " + std::to_string(world.world) + "   ";
  worldProgress->TextPostfix = "   COMPLETED";
  worldProgress->TotalAmount = kLevelsPerWorld;
  worldProgress->CurrentAmount = world.completed;
  worldProgress->ShowAsPercentage = true;
  worldProgress->TextBelow = "";
  EG_ASSERT(WorldProgressMeter);
  WorldProgressMeter->Init(worldProgress);

  auto blocks = std::make_shared<GenericMeterData>();
  blocks->BGColor = kGrey90;
  blocks->FGColor = kMeterGreen;
  blocks->TextColor = AppState::uiSelectedBgColor;
  blocks->TextPrefix = "";
  blocks->TextPostfix = "";
  // Both block figures are read at this moment, so the meter describes the level that was just
  // played.
  blocks->TotalAmount = ShooterLevelManager::numberOfBlocksInLevel;
  blocks->CurrentAmount = FallingBlockTrigger::catchCount;
  blocks->TextBelow = "BLOCKS KNOCKED OFF THE EDGE!";
  blocks->TextBelowColor = kMeterGreen;
  EG_ASSERT(KnockedBlocksMeter);
  KnockedBlocksMeter->Init(blocks);
}

// The title screen passes false because no blocks have been knocked off yet; the end of a level
// passes true. The holder is made active before its routine starts, so the pop-in can be seen.
void ShooterPlaySceneController::ShowMeters(bool showBlockMeter) {
  EG_ASSERT(MetersWrapper && KnockedBlocksMeter);
  MetersWrapper->setActive(true);
  KnockedBlocksMeter->node().setActive(showBlockMeter);
  Tolvane::Util::Mover mover;
  startRoutine(mover.ScaleBounce(*MetersWrapper, 0.01f, 1, 1.1f, 0.99f, 0.9f));
}

void ShooterPlaySceneController::HideMeters() {
  EG_ASSERT(MetersWrapper);
  // The intro calls this at every level start. After a scene reload the holder is already hidden,
  // and returning here avoids shrinking something nobody sees.
  if (!MetersWrapper->activeSelf()) return;
  Tolvane::Util::Mover mover;
  // The holder is switched off by the callback at the end of the shrink; hiding it here would cut
  // the animation off.
  startRoutine(mover.ScaleTo(*MetersWrapper, 0.01f, 0.99f, [this] { HideMeters2(); }));
}

void ShooterPlaySceneController::HideMeters2() { setShown(MetersWrapper, false); }
