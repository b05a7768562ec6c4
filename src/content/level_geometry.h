// Sizes of the track pieces and block shapes as the templates build them.
// The templates, the snippet generator, the validator and the level map all
// read them here, so a snippet's layout always matches what gets built.
#pragma once
#include "engine/core/math.h"

namespace content::geometry {

using eg::Vec3;

// ---- track
// Width of the generator's floor pieces; the gun drives on the centre line.
inline constexpr float kTrackWidth = 7.0f;
// Floors are unit boxes whose origin is the centre of their top face, so a
// record's position is the walking surface and its scale (width, thickness,
// length) the box.
inline constexpr float kFloorThickness = 1.0f;
// Turn bridges: a round platform whose root is the turn centre. Its top sits
// a little above the floors so the overlap where they meet does not flicker.
inline constexpr float kBridgeRadius = 4.5f;
inline constexpr float kBridgeTop = 0.02f;
inline constexpr float kBridgeThickness = 1.0f;
// The turn trigger: a box at the centre, as high as the gun.
inline constexpr Vec3 kTurnTriggerSize{1.0f, 2.0f, 1.0f};
inline constexpr float kTurnDegrees = 55.0f;
// How far a floor stops short of a bridge centre: the disk covers the rest.
inline constexpr float kFloorStopBeforeBridge = 3.0f;

// End piece (placed 2.5 past the last snippet's end): a chequered slab and
// the finish volume at its near edge.
inline constexpr float kEndPieceLength = 12.0f;
// How far the slab reaches back from the end piece's origin: the assembly
// puts the origin 2.5 past the last snippet's end.
inline constexpr float kEndPieceReach = 2.5f;
inline constexpr float kEndPieceSquare = 1.0f;
inline constexpr Vec3 kFinishVolumeSize{kTrackWidth, 3.0f, 1.0f};

// ---- block shapes at scale 1: full extents (x, y, z) of the bounding box.
// Every block's origin is the centre of its box, so a shape of scale s
// standing on the floor has its origin at y = s * extent.y / 2.
inline constexpr Vec3 kCubeSize{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kRectangleSize{2.0f, 1.0f, 1.0f};
inline constexpr Vec3 kJengaSize{2.7f, 1.0f, 1.0f};
inline constexpr Vec3 kLongJengaSize{4.5f, 1.0f, 1.0f};
inline constexpr Vec3 kCylinderSize{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kTallCylinderSize{1.0f, 2.5f, 1.0f};
inline constexpr Vec3 kConeSize{1.0f, 1.2f, 1.0f};
inline constexpr Vec3 kPyramidSize{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 kTorusSize{1.2f, 0.36f, 1.2f};
inline constexpr Vec3 kDomeSize{1.0f, 0.5f, 1.0f};
inline constexpr Vec3 kRodSize{0.3f, 1.5f, 0.3f};
inline constexpr Vec3 kLongRodSize{0.3f, 3.0f, 0.3f};
inline constexpr Vec3 kFlatSquareSize{1.5f, 0.25f, 1.5f};
inline constexpr Vec3 kDiskSize{1.2f, 0.25f, 1.2f};
// A keystone: a trapezoid prism, wide at the top.
inline constexpr Vec3 kArchPieceSize{1.0f, 0.5f, 0.6f};
inline constexpr float kArchPieceBottomWidth = 0.6f;
// A gate: two legs and a lintel.
inline constexpr Vec3 kArchSize{2.4f, 1.6f, 0.6f};
inline constexpr float kArchLegWidth = 0.5f;
inline constexpr float kArchLintelHeight = 0.5f;

// ---- targets at scale 1 (bounding boxes; origin at the centre of the base)
inline constexpr Vec3 kBombSize{1.0f, 1.0f, 1.0f};
inline constexpr float kBombBlastRadius = 6.0f;
inline constexpr Vec3 kEnemyGunSize{1.2f, 1.0f, 2.0f};
inline constexpr Vec3 kLootBoxSize{1.2f, 1.2f, 1.2f};
inline constexpr Vec3 kSideCannonsPickupSize{1.4f, 1.4f, 1.4f};
inline constexpr Vec3 kMovingBoxSize{1.0f, 1.0f, 1.0f};

}  // namespace content::geometry
