// The object templates the level readers create items from, one per kind of
// item, set by the scene content. An empty template creates nothing.
#pragma once
#include "engine/core/world.h"
#include "level/level_item_records.h"

struct LevelTemplates {
  // ---- track pieces
  eg::Template floor, cylinderFloor, circularFloor, ramp, bgCylinderFloor;
  eg::Template wall, ringWall, circularWallPiece, curvedPath, bgWall;
  eg::Template curvedWallLeft, curvedWallRight, leftTurnBridge, rightTurnBridge;
  eg::Template endPiece, movingBoxCollider;
  // ---- block shapes
  eg::Template jengaBlock, rectangle, cube, cylinder, cone, torus, pyramid, dome, rod, flatSquare, disk, longJenga,
      archPiece, tallCylinder, longRod, arch;
  // ---- targets, enemies, power-ups
  eg::Template bomb, enemyGun, lootBox, sideCannonsPowerup, boss;

  // The template for a record type, or null for types that create nothing
  // (markers, the classic-only types, unknown values). The wall is only
  // built by the classic loader, which asks for it itself.
  const eg::Template* forType(LevelItemType type) const;
};
