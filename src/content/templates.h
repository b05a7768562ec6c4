// The object templates of every level item: node trees with meshes,
// colliders, bodies, layers and the behaviours of the track and the blocks.
// Sizes come from level_geometry.h. Split by kind:
//   templates_track.cpp    floors, walls, bridges, end piece, moving box, catch volume
//   templates_blocks.cpp   the sixteen block shapes
//   templates_targets.cpp  bomb, enemy gun, loot box, side-cannon pickup
//   boss_look.cpp          the boss
#pragma once
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "level/level_templates.h"

namespace content {

// Every template the level readers create items from.
const LevelTemplates& levelTemplates();

// ---- track pieces (origin at the centre of the walking surface)
eg::Node& floorPiece(eg::World& world);
eg::Node& cylinderFloorPiece(eg::World& world);
eg::Node& circularFloorPiece(eg::World& world);
eg::Node& rampPiece(eg::World& world);
eg::Node& bgCylinderFloorPiece(eg::World& world);
// ---- walls (origin at the centre of the base)
eg::Node& wallPiece(eg::World& world);
eg::Node& ringWallPiece(eg::World& world);
eg::Node& circularWallPieceTemplate(eg::World& world);
eg::Node& curvedPathPiece(eg::World& world);
eg::Node& bgWallPiece(eg::World& world);
eg::Node& curvedWallLeftPiece(eg::World& world);
eg::Node& curvedWallRightPiece(eg::World& world);
// Round platforms whose root is the turn centre; the turn trigger is the
// direct child named "TurnTrigger" (layer 18, tagged "LeftTurn"/"RightTurn").
eg::Node& leftTurnBridgePiece(eg::World& world);
eg::Node& rightTurnBridgePiece(eg::World& world);
// The finish: a chequered slab; its child "FinishVolume" is a trigger on layer 12.
eg::Node& endPiecePiece(eg::World& world);
eg::Node& movingBoxColliderPiece(eg::World& world);

// ---- block shapes (origin at the centre of the shape's box; layer 0)
eg::Node& jengaBlockShape(eg::World& world);
eg::Node& rectangleShape(eg::World& world);
eg::Node& cubeShape(eg::World& world);
eg::Node& cylinderShape(eg::World& world);
eg::Node& coneShape(eg::World& world);
eg::Node& torusShape(eg::World& world);
eg::Node& pyramidShape(eg::World& world);
eg::Node& domeShape(eg::World& world);
eg::Node& rodShape(eg::World& world);
eg::Node& flatSquareShape(eg::World& world);
eg::Node& diskShape(eg::World& world);
eg::Node& longJengaShape(eg::World& world);
eg::Node& archPieceShape(eg::World& world);
eg::Node& tallCylinderShape(eg::World& world);
eg::Node& longRodShape(eg::World& world);
eg::Node& archShape(eg::World& world);

// ---- targets (origin at the centre of the base; see templates_targets.cpp
// for the named parts their behaviours take over)
eg::Node& bombTarget(eg::World& world);
eg::Node& enemyGunTarget(eg::World& world);
eg::Node& lootBoxTarget(eg::World& world);
eg::Node& sideCannonsPowerupTarget(eg::World& world);
eg::Node& bossTarget(eg::World& world);

// The catch volume: one trigger box (layer 19) spanning `min` to `max`
// with a FallingBlockTrigger.
eg::Node& catchVolume(eg::World& world, eg::Vec3 min, eg::Vec3 max);

}  // namespace content
