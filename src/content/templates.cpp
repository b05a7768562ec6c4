// The table of templates the level readers use.
#include "content/templates.h"

namespace content {

// Maps each kind of level item to the function that builds it. The table is filled once, on the
// first call, and every later call returns the same constant table. Filling it creates no nodes: a
// builder makes its tree only when it is called with a world.
const LevelTemplates& levelTemplates() {
  static const LevelTemplates t = [] {
    LevelTemplates l;
    l.floor = floorPiece;
    l.cylinderFloor = cylinderFloorPiece;
    l.circularFloor = circularFloorPiece;
    l.ramp = rampPiece;
    l.bgCylinderFloor = bgCylinderFloorPiece;
    l.wall = wallPiece;
    l.ringWall = ringWallPiece;
    l.circularWallPiece = circularWallPieceTemplate;
    l.curvedPath = curvedPathPiece;
    l.bgWall = bgWallPiece;
    l.curvedWallLeft = curvedWallLeftPiece;
    l.curvedWallRight = curvedWallRightPiece;
    l.leftTurnBridge = leftTurnBridgePiece;
    l.rightTurnBridge = rightTurnBridgePiece;
    l.endPiece = endPiecePiece;
    l.movingBoxCollider = movingBoxColliderPiece;
    l.jengaBlock = jengaBlockShape;
    l.rectangle = rectangleShape;
    l.cube = cubeShape;
    l.cylinder = cylinderShape;
    l.cone = coneShape;
    l.torus = torusShape;
    l.pyramid = pyramidShape;
    l.dome = domeShape;
    l.rod = rodShape;
    l.flatSquare = flatSquareShape;
    l.disk = diskShape;
    l.longJenga = longJengaShape;
    l.archPiece = archPieceShape;
    l.tallCylinder = tallCylinderShape;
    l.longRod = longRodShape;
    l.arch = archShape;
    l.bomb = bombTarget;
    l.enemyGun = enemyGunTarget;
    l.lootBox = lootBoxTarget;
    l.sideCannonsPowerup = sideCannonsPowerupTarget;
    // catchVolume has no entry: it needs two corners as well as the world, so its signature
    // differs from the builders listed here.
    l.boss = bossTarget;
    return l;
  }();
  return t;
}

}  // namespace content
