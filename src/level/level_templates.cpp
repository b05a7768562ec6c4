// Which template builds which kind of item.
#include "level/level_templates.h"

// Maps a record type to the member holding its template. The result points into this struct, so it
// is valid only as long as the struct is, and it can point to a template that was left empty: a
// non-null answer does not mean something will be created. A new item type needs a case here as
// well as a member.
const eg::Template* LevelTemplates::forType(LevelItemType type) const {
  using enum LevelItemType;
  switch (type) {
    case LevelItemType::floor: return &this->floor;
    // The enumerators brought in above hide members of the same name, so `this->` is needed to
    // reach the template. Members spelled differently, such as `rectangle` or `boss`, do without
    // it.
    case cylinderFloor: return &this->cylinderFloor;
    case circularFloor: return &this->circularFloor;
    case LevelItemType::ramp: return &this->ramp;
    case bgCylinderFloor: return &this->bgCylinderFloor;
    case ringWall: return &this->ringWall;
    case circularWallPiece: return &this->circularWallPiece;
    case curvedPath: return &this->curvedPath;
    case bgWall: return &this->bgWall;
    case curvedWallL: return &curvedWallLeft;
    case curvedWallR: return &curvedWallRight;
    case leftTurnBridge: return &this->leftTurnBridge;
    case rightTurnBridge: return &this->rightTurnBridge;
    case movingBoxCollider: return &this->movingBoxCollider;
    case jengaBlock: return &this->jengaBlock;
    case rectancle: return &rectangle;
    case cube: return &this->cube;
    case cylinder: return &this->cylinder;
    case cone: return &this->cone;
    case torus: return &this->torus;
    case pyramid: return &this->pyramid;
    case dome: return &this->dome;
    case rod: return &this->rod;
    case flatSquare: return &this->flatSquare;
    case disk: return &this->disk;
    case longJenga: return &this->longJenga;
    case archPiece: return &this->archPiece;
    case cylinderTall: return &tallCylinder;
    case rodLong: return &longRod;
    case arch: return &this->arch;
    case bomb: return &this->bomb;
    case enemyGun: return &this->enemyGun;
    case lootBox: return &this->lootBox;
    case sideCannonsPowerup: return &this->sideCannonsPowerup;
    case boss1: return &boss;
    // Wall and endPiece land here although both have templates; their builders use those members
    // directly.
    default: return nullptr;
  }
}
