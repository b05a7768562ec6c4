// Creation by type and the fields each kind of item takes from its record.
#include "level/level_item_factory.h"

#include "actors/bomb.h"
#include "actors/boss.h"
#include "actors/enemy_gun.h"
#include "actors/loot_box.h"
#include "actors/moving_box_collider.h"
#include "actors/track_pieces.h"
#include "engine/core/assert.h"
#include "engine/render/mesh_renderer.h"

namespace {

using T = LevelItemType;

// Each template carries the component its record type fills in.
template <class C>
C& componentOf(eg::Node& n) {
  C* c = n.get<C>();
  EG_ASSERT(c);
  return *c;
}

void setFloorColor(eg::Node& n, eg::Color c) { componentOf<Floor>(n).baseColor = c; }

void setWallColor(eg::Node& n, eg::Color c) { componentOf<Wall>(n).baseColor = c; }

void setMovingBoxFields(eg::Node& n, const LevelItemRecord& r) {
  auto* box = &componentOf<MovingBoxCollider>(n);
  if (r.intParam1 > 5) box->framesToPushBeforeStopping = r.intParam1;
  if (r.floatParam1 > 0.1f) box->speed = r.floatParam1;
}

// A bomb takes its blast power from floatParam1 when that is above 1000.
void setTargetFields(eg::Node& target, const LevelItemRecord& record) {
  if (auto* bomb = target.get<Bomb>()) bomb->setBlastPowerFromRecord(record.floatParam1);
}

// The bullet speed always, the interval when it is 1 or more (bad values
// keep the gun's defaults, with a log line).
void setEnemyGunFields(eg::Node& n, const LevelItemRecord& r) {
  componentOf<EnemyGun>(n).setFromRecord(r.floatParam1, r.intParam1);
}

// A behaviour type outside 1 to 9 runs the first behaviour (the boss's own rule).
void setBossFields(eg::Node& n, const LevelItemRecord& r, eg::Color recordColor) {
  auto* boss = &componentOf<Boss>(n);
  boss->bodyColor = recordColor;
  boss->behaviorType = r.intParam1;
}

void setLootBoxFields(eg::Node& n, const LevelItemRecord& r) {
  auto* box = &componentOf<LootBox>(n);
  box->hitCoins = r.intParam1;
  box->explosionCoinCount = r.intParam2;
}

}  // namespace

std::optional<eg::Color> schemeBlockColor(const ColorScheme& s, LevelItemType type) {
  switch (type) {
    case T::jengaBlock: return s.jengaBlockColor;
    case T::rectancle: return s.rectangleColor;
    case T::cube: return s.cubeColor;
    case T::cylinder: return s.cylinderColor;
    case T::cone: return s.coneColor;
    case T::torus: return s.torusColor;
    case T::pyramid: return s.pyramidColor;
    case T::dome: return s.domeColor;
    case T::rod: return s.rodColor;
    case T::flatSquare: return s.flatSquareColor;
    case T::disk: return s.diskColor;
    case T::longJenga: return s.longJengaColor;
    case T::archPiece:
    case T::arch: return s.archPieceColor;
    case T::cylinderTall: return s.tallCylinderColor;
    case T::rodLong: return s.longRodColor;
    default: return std::nullopt;
  }
}

eg::Node* createLevelItem(eg::World& world, const LevelTemplates& templates, const LevelItemRecord& r,
                          const ColorScheme* scheme) {
  const eg::Template* t = templates.forType(r.type);
  if (!t || !*t) return nullptr;
  eg::Node& n = world.instantiate(*t);
  const eg::Color recordColor{r.color.r, r.color.g, r.color.b, 1};
  const eg::Color floorColor = scheme ? scheme->floorColor : recordColor;

  switch (r.type) {
    case T::floor:
    case T::cylinderFloor: setFloorColor(n, floorColor); break;
    case T::circularFloor:
      setFloorColor(n, floorColor);
      if (r.intParam1 == -1) componentOf<Floor>(n).mesh->node().setActive(false);
      break;
    case T::ramp:
    case T::bgCylinderFloor: setFloorColor(n, recordColor); break;
    case T::ringWall:
    case T::circularWallPiece:
    case T::curvedPath:
    case T::bgWall: setWallColor(n, recordColor); break;
    case T::curvedWallL:
    case T::curvedWallR:
    case T::leftTurnBridge:
    case T::rightTurnBridge: setWallColor(n, floorColor); break;
    case T::movingBoxCollider: setMovingBoxFields(n, r); break;
    case T::bomb: setTargetFields(n, r); break;
    case T::enemyGun: setEnemyGunFields(n, r); break;
    case T::lootBox: setLootBoxFields(n, r); break;
    case T::boss1: setBossFields(n, r, recordColor); break;
    default: break;  // blocks take their colour in the block step; the pickup takes nothing
  }
  return &n;
}
