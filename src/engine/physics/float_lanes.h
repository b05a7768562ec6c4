// Internal to the physics layer: four floats in one register (GCC and Clang
// vector extensions; where the target has no such registers, as the browser
// build, they are lowered to per-lane scalar code). Used where our code must
// give Bullet's scalar results bit for bit: a lane-wise sum or product is
// exactly the scalar one, and each function here sums in Bullet's order.
// Bullet's scalar vectors keep w apart: every vector it computes has w = 0,
// and its += leaves w alone; `put` and `putXyz` store them so.
#pragma once
#include <LinearMath/btMatrix3x3.h>
#include <LinearMath/btVector3.h>

#include <cstring>

namespace eg::detail::lanes {

using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int __attribute__((vector_size(16)));

inline Lanes load(const btVector3& v) {
  Lanes l;
  std::memcpy(&l, v.m_floats, sizeof l);
  return l;
}

inline Lanes splat(btScalar s) { return Lanes{s, s, s, s}; }

inline Lanes keepXyz(Lanes v) {
  const LaneMask xyz{-1, -1, -1, 0};
  return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(v) & xyz);
}

// v = value as a vector Bullet computed: w = 0.
inline void put(btVector3& v, Lanes value) {
  const Lanes xyz = keepXyz(value);
  std::memcpy(v.m_floats, &xyz, sizeof xyz);
}

// v's x, y and z from `value`, w as it was (btVector3's += and *=).
inline void putXyz(btVector3& v, Lanes value) {
  const LaneMask xyz{-1, -1, -1, 0};
  const Lanes kept =
      reinterpret_cast<Lanes>((reinterpret_cast<LaneMask>(value) & xyz) | (reinterpret_cast<LaneMask>(load(v)) & ~xyz));
  std::memcpy(v.m_floats, &kept, sizeof kept);
}

// The dot products of four pairs at once, from their lane-wise products:
// x + y, then + z, as btVector3::dot sums them.
inline Lanes dots(Lanes p0, Lanes p1, Lanes p2, Lanes p3) {
  const Lanes xy01 = __builtin_shufflevector(p0, p1, 0, 4, 1, 5);
  const Lanes xy23 = __builtin_shufflevector(p2, p3, 0, 4, 1, 5);
  const Lanes zw01 = __builtin_shufflevector(p0, p1, 2, 6, 3, 7);
  const Lanes zw23 = __builtin_shufflevector(p2, p3, 2, 6, 3, 7);
  const Lanes x = __builtin_shufflevector(xy01, xy23, 0, 1, 4, 5);
  const Lanes y = __builtin_shufflevector(xy01, xy23, 2, 3, 6, 7);
  const Lanes z = __builtin_shufflevector(zw01, zw23, 0, 1, 4, 5);
  return x + y + z;
}

inline btScalar dot(Lanes a, Lanes b) {
  const Lanes p = a * b;
  return p[0] + p[1] + p[2];
}

// btVector3::cross: (y z' - z y', z x' - x z', x y' - y x').
inline Lanes cross(Lanes a, Lanes b) {
  return __builtin_shufflevector(a, a, 1, 2, 0, 3) * __builtin_shufflevector(b, b, 2, 0, 1, 3) -
         __builtin_shufflevector(a, a, 2, 0, 1, 3) * __builtin_shufflevector(b, b, 1, 2, 0, 3);
}

// m * v: each row's dot product with v.
inline Lanes times(const btMatrix3x3& m, Lanes v) { return dots(load(m[0]) * v, load(m[1]) * v, load(m[2]) * v, v); }

}  // namespace eg::detail::lanes
