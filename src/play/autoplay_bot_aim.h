// The autoplay bot's eyes and hands, as plain geometry: the road ahead of
// the gun (a straight leg to the next turn bridge and the leg after it),
// whether a block's box lies across the gun's lane on that road, and the
// finger position that swings the gun to a wanted heading (the inverse of
// the controller's swing: gunRotY = (x - reference) * dpi * 0.0004).
#pragma once
#include <array>
#include <optional>

#include "engine/core/math.h"

namespace autoplay {

// The eight corners of a box in world space (a block's mesh bounds, posed).
using Corners = std::array<eg::Vec3, 8>;
Corners worldCorners(const eg::Mat4& worldMatrix, eg::Vec3 localMin, eg::Vec3 localMax);

// A ball round a posed box, cheaper than its corners: what misses the ball
// misses the box.
struct Ball {
  eg::Vec3 centre;
  float radius;
};
Ball boundingBall(const eg::Mat4& worldMatrix, eg::Vec3 localMin, eg::Vec3 localMax);

// A posed box as the bot judges it: its corners, its lowest and highest
// points above the gun's origin, its middle.
struct PartView {
  Corners box;
  float low, high;
  eg::Vec3 middle;
};
PartView viewPart(const eg::Mat4& worldMatrix, eg::Vec3 localMin, eg::Vec3 localMax, float gunY);

// Whether the segment from `a` to `b` meets the box from `lo` to `hi`
// (all in the box's own axes).
bool segmentMeetsBox(eg::Vec3 a, eg::Vec3 b, eg::Vec3 lo, eg::Vec3 hi);

// Heading in degrees about +Y of a horizontal direction (+Z is 0, +X is 90).
float headingOf(eg::Vec3 direction);
// The horizontal unit direction of a heading.
eg::Vec3 directionOf(float headingDegrees);
// An angle brought into [-180, 180).
float signedDegrees(float degrees);

// The swing (degrees, relative to the track heading gunRotOffset) that
// points the gun from `gun` at `target`.
float swingTowards(eg::Vec3 gun, eg::Vec3 target, float gunRotOffset);
// The screen x (pixels) whose swing is `swing`, kept on the screen.
float fingerXForSwing(float swing, float referenceX, float dpi, int screenWidth);
// The widest swing a finger on a screen that wide gives to both sides.
float maxSwing(float referenceX, float dpi, int screenWidth);

// Where a shot flies: from the muzzle's height, straight or dropping under
// gravity, a ball of `radius`.
struct ShotModel {
  float muzzleHeight = 0.95f;  // above the gun's origin
  float radius = 0.2f;
  float speed = 50;   // units per second of game time
  float gravity = 0;  // downwards, units per second squared; 0: straight
  // The ball's centre above the gun's origin `distance` ahead.
  float heightAt(float distance) const;
  // How much of the ball's height meets something spanning `low` to `high`
  // (above the gun's origin) `distance` ahead; 0 when it passes over or under.
  float overlap(float low, float high, float distance) const;
};

// The gun's trigger box as it swings: what stands beside the lane is safe
// from a gun pointing ahead but not from one turned hard to aim, whose box
// then reaches out sideways.
struct Footprint {
  float halfWidth = 0.7f;  // across the gun
  float front = 1.3f;      // ahead of the gun's origin
  float back = 0.9f;       // behind it
  float bottom = 0.35f;    // its floor and roof above the gun's origin
  float top = 1.25f;
  // How far the box reaches to the right (+) and to the left of the gun's
  // line when it is swung `swing` degrees (positive turns it right).
  float reachRight(float swing) const;
  float reachLeft(float swing) const { return reachRight(-swing); }  // the box is symmetric
  // The swing nearest to `wanted` (towards 0) that keeps the box inside
  // `clearRight` and `clearLeft` of the gun's line.
  float safeSwing(float wanted, float clearRight, float clearLeft) const;
};

// The gun's road: up to two straight legs, each a start, a heading and a
// length; distances along the road count from the gun.
class Road {
public:
  Road(eg::Vec3 gunPosition, eg::Vec3 forward, float lookahead);
  // Ends the first leg at a turn centre ahead and carries on `degrees` turned.
  void turnAt(eg::Vec3 centre, float degrees);

  // Where a box first reaches into the lane (|lateral| <= halfWidth) along
  // the road: its distance from the gun and the leg it is on; nothing when
  // it lies outside the lane or beyond the lookahead. Boxes reaching behind
  // the gun's nose by more than `behind` are left out (already passed).
  struct Crossing {
    float distance;  // along the road from the gun
    int leg;
    float lateralCentre;     // the box's middle, across the leg (+ is right)
    float lateralHalfWidth;  // half its extent across the leg
  };
  std::optional<Crossing> crossing(const Corners& box, float halfWidth, float behind = 1.5f) const;
  // False only when crossing() finds nothing for every box inside `ball`:
  // a quick way past what lies well away from the lane.
  bool mayCross(const Ball& ball, float halfWidth, float behind = 1.5f) const;
  // A box's extent along and across one leg, from the leg's start.
  struct Span {
    float alongMin, alongMax, latMin, latMax;
  };
  Span span(const Corners& box, int leg) const;
  // Distance along the road and offset across it of a point, on the leg it is nearest.
  struct Place {
    float distance;
    float lateral;
    int leg;
  };
  Place place(eg::Vec3 point) const;

  struct Leg {
    eg::Vec3 start;
    eg::Vec3 direction;  // horizontal unit
    float length;
    float startDistance;
    eg::Vec3 right() const { return {direction.z, 0, -direction.x}; }
  };
  int legCount() const { return legCount_; }
  const Leg& leg(int i) const { return legs_[static_cast<std::size_t>(i)]; }

private:
  std::array<Leg, 2> legs_{};
  int legCount_ = 1;
  float lookahead_;
};

}  // namespace autoplay
