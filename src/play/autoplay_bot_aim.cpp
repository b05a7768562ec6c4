// The autoplay bot's geometry: road legs, lane crossings, the inverse swing.
#include "play/autoplay_bot_aim.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {
// The controller's swing: degrees per pixel per dot per inch.
constexpr float kSwingPerPixelDpi = 0.0004f;
}  // namespace

Corners worldCorners(const eg::Mat4& worldMatrix, eg::Vec3 localMin, eg::Vec3 localMax) {
  // The matrix times (x, y, z, 1) sums (m0 x + m1 y) + (m2 z + m3): each
  // product is worked out once per value on its axis, the sums kept in that
  // order, so the corners come out exactly as from the full product.
  const eg::Vec3 m0(worldMatrix[0]), m1(worldMatrix[1]), m2(worldMatrix[2]), m3(worldMatrix[3]);
  const eg::Vec3 xs[2] = {m0 * localMin.x, m0 * localMax.x}, ys[2] = {m1 * localMin.y, m1 * localMax.y};
  const eg::Vec3 zs[2] = {m2 * localMin.z + m3, m2 * localMax.z + m3};
  Corners out;
  for (std::size_t i = 0; i < 8; ++i) out[i] = (xs[i & 1] + ys[(i >> 1) & 1]) + zs[i >> 2];
  return out;
}

Ball boundingBall(const eg::Mat4& worldMatrix, eg::Vec3 localMin, eg::Vec3 localMax) {
  const eg::Vec3 half = (localMax - localMin) * 0.5f;
  float radius = 0;
  for (int axis = 0; axis < 3; ++axis) radius += glm::length(eg::Vec3(worldMatrix[axis])) * std::abs(half[axis]);
  return {eg::Vec3(worldMatrix * eg::Vec4((localMin + localMax) * 0.5f, 1)), radius};
}

PartView viewPart(const eg::Mat4& worldMatrix, eg::Vec3 localMin, eg::Vec3 localMax, float gunY) {
  PartView v{worldCorners(worldMatrix, localMin, localMax), 0, 0, eg::Vec3{0}};
  v.low = v.high = v.box[0].y;
  for (const eg::Vec3& corner : v.box) {
    v.low = std::min(v.low, corner.y);
    v.high = std::max(v.high, corner.y);
    v.middle += corner;
  }
  v.middle /= 8.0f;
  v.low -= gunY;
  v.high -= gunY;
  return v;
}

// The slab test: the stretch of the segment inside each pair of faces, overlapped.
bool segmentMeetsBox(eg::Vec3 a, eg::Vec3 b, eg::Vec3 lo, eg::Vec3 hi) {
  const eg::Vec3 d = b - a;
  float enter = 0, leave = 1;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-6f) {
      if (a[axis] < lo[axis] || a[axis] > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - a[axis]) / d[axis], t1 = (hi[axis] - a[axis]) / d[axis];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

float headingOf(eg::Vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

eg::Vec3 directionOf(float headingDegrees) {
  const float r = glm::radians(headingDegrees);
  return {std::sin(r), 0, std::cos(r)};
}

float signedDegrees(float degrees) {
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

float swingTowards(eg::Vec3 gun, eg::Vec3 target, float gunRotOffset) {
  return signedDegrees(headingOf(target - gun) - gunRotOffset);
}

float fingerXForSwing(float swing, float referenceX, float dpi, int screenWidth) {
  if (dpi <= 0 || screenWidth <= 0) return referenceX;
  const float x = referenceX + swing / (dpi * kSwingPerPixelDpi);
  return std::clamp(x, 0.0f, static_cast<float>(screenWidth - 1));
}

float maxSwing(float referenceX, float dpi, int screenWidth) {
  const float reach = std::min(referenceX, static_cast<float>(screenWidth - 1) - referenceX);
  return reach * dpi * kSwingPerPixelDpi;
}

// ---------------------------------------------------------------- shots
float ShotModel::heightAt(float distance) const {
  if (gravity <= 0 || speed <= 0) return muzzleHeight;
  const float t = std::max(distance, 0.0f) / speed;
  return muzzleHeight - 0.5f * gravity * t * t;
}

float ShotModel::overlap(float low, float high, float distance) const {
  // A ball that has come down to the road rolls on along it.
  const float centre = std::max(heightAt(distance), radius);
  return std::max(0.0f, std::min(high, centre + radius) - std::max(low, centre - radius));
}

// ---------------------------------------------------------------- the swung box
float Footprint::reachRight(float swing) const {
  const float r = glm::radians(swing);
  return halfWidth * std::cos(r) + (swing >= 0 ? front : back) * std::abs(std::sin(r));
}

float Footprint::safeSwing(float wanted, float clearRight, float clearLeft) const {
  constexpr float kStep = 2;  // degrees
  const float sign = wanted < 0 ? -1.0f : 1.0f;
  for (float s = std::abs(wanted); s > 0; s -= kStep)
    if (reachRight(sign * s) < clearRight && reachLeft(sign * s) < clearLeft) return sign * s;
  return 0;
}

// ---------------------------------------------------------------- the road
Road::Road(eg::Vec3 gunPosition, eg::Vec3 forward, float lookahead) : lookahead_(lookahead) {
  eg::Vec3 flat{forward.x, 0, forward.z};
  const float len = glm::length(flat);
  flat = len > 1e-6f ? flat / len : eg::kForward;
  legs_[0] = {gunPosition, flat, lookahead, 0};
}

void Road::turnAt(eg::Vec3 centre, float degrees) {
  Leg& first = legs_[0];
  const float toCentre = glm::dot(centre - first.start, first.direction);
  if (toCentre <= 0 || toCentre >= lookahead_) return;
  first.length = toCentre;
  const eg::Vec3 turned = directionOf(headingOf(first.direction) + degrees);
  // The turn puts the gun on the centre line through the bridge's centre.
  eg::Vec3 start = centre;
  start.y = first.start.y;
  legs_[1] = {start, turned, lookahead_ - toCentre, toCentre};
  legCount_ = 2;
}

Road::Span Road::span(const Corners& box, int legIndex) const {
  const Leg& leg = legs_[static_cast<std::size_t>(legIndex)];
  const eg::Vec3 right = leg.right();
  Span out{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
           -std::numeric_limits<float>::max()};
  for (const eg::Vec3& c : box) {
    const eg::Vec3 d = c - leg.start;
    const float along = glm::dot(d, leg.direction), lat = glm::dot(d, right);
    out.alongMin = std::min(out.alongMin, along);
    out.alongMax = std::max(out.alongMax, along);
    out.latMin = std::min(out.latMin, lat);
    out.latMax = std::max(out.latMax, lat);
  }
  return out;
}

std::optional<Road::Crossing> Road::crossing(const Corners& box, float halfWidth, float behind) const {
  std::optional<Crossing> best;
  for (int i = 0; i < legCount_; ++i) {
    const Leg& leg = legs_[static_cast<std::size_t>(i)];
    const Span s = span(box, i);
    // The second leg starts at the turn centre: what lies before it belongs to the first.
    const float from = i == 0 ? -behind : 0.0f;
    if (s.alongMax < from || s.alongMin > leg.length) continue;
    if (s.latMax < -halfWidth || s.latMin > halfWidth) continue;
    const float distance = leg.startDistance + std::max(s.alongMin, 0.0f);
    if (!best || distance < best->distance)
      best = Crossing{distance, i, (s.latMin + s.latMax) / 2, (s.latMax - s.latMin) / 2};
  }
  return best;
}

namespace {
float largestMagnitude(eg::Vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }
}  // namespace

bool Road::mayCross(const Ball& ball, float halfWidth, float behind) const {
  for (int i = 0; i < legCount_; ++i) {
    const Leg& leg = legs_[static_cast<std::size_t>(i)];
    const eg::Vec3 d = ball.centre - leg.start;
    const float along = glm::dot(d, leg.direction), lat = glm::dot(d, leg.right());
    // Far wider than the float rounding in the corners and in crossing()'s
    // projections, which grows with the coordinates.
    const float margin = 1e-4f * (1 + ball.radius + largestMagnitude(ball.centre) + largestMagnitude(leg.start));
    const float reach = ball.radius + margin;
    const float from = i == 0 ? -behind : 0.0f;
    if (along + reach < from || along - reach > leg.length) continue;
    if (lat + reach < -halfWidth || lat - reach > halfWidth) continue;
    return true;  // also for a centre that is not finite: crossing() decides
  }
  return false;
}

Road::Place Road::place(eg::Vec3 point) const {
  Place best{0, std::numeric_limits<float>::max(), 0};
  for (int i = 0; i < legCount_; ++i) {
    const Leg& leg = legs_[static_cast<std::size_t>(i)];
    const eg::Vec3 d = point - leg.start;
    const float along = glm::dot(d, leg.direction), lat = glm::dot(d, leg.right());
    // On the second leg only what lies past the turn centre.
    if (i > 0 && along < 0) continue;
    if (std::abs(lat) < std::abs(best.lateral)) best = {leg.startDistance + along, lat, i};
  }
  return best;
}

}  // namespace autoplay
