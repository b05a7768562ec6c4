#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace eg {

Color Color::lerp(Color a, Color b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat fromEuler(Vec3 d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return glm::normalize(qy * qx * qz);
}

float wrapDegrees(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;  // fmod of a tiny negative can round up to 360
  return w;
}

namespace {
// A float quaternion holds an angle to about 1e-5 degrees, so one built from
// a whole-degree angle reads back a hair off it (90 as 90.0000076) in some
// builds and not in others, by the last bit of atan2. Closer to a whole
// degree than that, an angle reads back whole: editors and files show 90.
float wholeDegreeIfThatClose(float degrees) {
  const float whole = std::round(degrees);
  return std::abs(degrees - whole) < 5e-5f ? whole + 0.0f : degrees;  // + 0: never -0
}

float readBack(float radians) { return wrapDegrees(wholeDegreeIfThatClose(glm::degrees(radians))); }
}  // namespace

Vec3 toEuler(Quat q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]; with R = Ry Rx Rz, row 1 col 2 is -sin(x).
  const float m12 = m[2][1];
  const float sx = std::clamp(-m12, -1.0f, 1.0f);
  float x, y, z;
  if (std::abs(sx) < 0.9999995f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all of the turn in Y.
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {readBack(x), readBack(y), readBack(z)};
}

}  // namespace eg
