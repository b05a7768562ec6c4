// Vectors, rotations and colours, with the game's Euler convention:
// degrees, applied Z first, then X, then Y (rotation = Ry * Rx * Rz).
// Axes are left-handed: +X right, +Y up, +Z forward.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eg {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// r, g, b, a in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr Color operator*(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a * k}; }
  friend constexpr Color operator/(Color c, float k) { return {c.r / k, c.g / k, c.b / k, c.a / k}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
  // Linear blend with t clamped to 0..1.
  static Color lerp(Color a, Color b, float t);
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color grey() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// Rotation from Euler angles in degrees (Z, then X, then Y).
Quat fromEuler(Vec3 degrees);
inline Quat fromEuler(float x, float y, float z) { return fromEuler(Vec3{x, y, z}); }
// Euler angles in degrees of a rotation, each in [0, 360); an angle within
// 5e-5 of a whole degree reads as that degree (see math.cpp).
Vec3 toEuler(Quat q);
// Angle wrapped into [0, 360).
float wrapDegrees(float deg);

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

}  // namespace eg
