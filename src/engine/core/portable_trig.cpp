// Deterministic float trigonometry (see portable_trig.h). The system header
// is left out on purpose: these definitions take the place of the C
// library's, so they declare themselves. Each works in double from a float,
// with range reduction by pi/2 and Taylor kernels short enough to be exact
// to about 1e-16, then rounds once to float.
#include "engine/core/portable_trig.h"

#include <utility>

extern "C" {
float sinf(float x) noexcept;
float cosf(float x) noexcept;
void sincosf(float x, float* s, float* c) noexcept;
float tanf(float x) noexcept;
float atan2f(float y, float x) noexcept;
float asinf(float x) noexcept;
float acosf(float x) noexcept;
}

namespace {

constexpr double kPi = 3.141592653589793238;
constexpr double kHalfPi = kPi / 2;
constexpr double kTwoOverPi = 2 / kPi;
// pi/2 in two parts: the first has its low bits zero, so n * kHalfPiHigh is
// exact for every n a float argument can need.
constexpr double kHalfPiHigh = 1.57079632673412561417;
constexpr double kHalfPiLow = 6.07710050650619224932e-11;

// Series coefficients, worked out by the compiler: term i holds the power
// first + 2i, with alternating signs from the first term's.
template <int N>
struct Series {
  double c[N];
};

template <int N>
constexpr Series<N> taylor(int first, bool factorial) {
  Series<N> s{};
  for (int i = 0; i < N; ++i) {
    const int k = first + 2 * i;
    double d = k;
    if (factorial)
      for (int j = 2; j < k; ++j) d *= j;
    s.c[i] = (i % 2 ? 1 : -1) / d;
  }
  return s;
}

constexpr Series<7> kSin = taylor<7>(3, true);      // -1/3!, +1/5!, ... -1/15!
constexpr Series<8> kCos = taylor<8>(2, true);      // -1/2!, +1/4!, ... +1/16!
constexpr Series<11> kAtan = taylor<11>(3, false);  // -1/3, +1/5, ... -1/23

// Horner in z: c[0] z + c[1] z^2 + ... + c[N-1] z^N, unrolled (the loop
// cost more than its arithmetic).
template <int N>
double series(const Series<N>& s, double z) {
  return [&]<int... I>(std::integer_sequence<int, I...>) {
    double p = 0;
    ((p = (p + s.c[N - 1 - I]) * z), ...);
    return p;
  }
  (std::make_integer_sequence<int, N>{});
}

// x reduced to r in [-pi/4, pi/4] with x = r + quadrant * pi/2.
struct Reduced {
  double r;
  int quadrant;  // 0..3, or beyond, taken modulo 4
};

Reduced reduce(double x) {
  const double n = __builtin_floor(x * kTwoOverPi + 0.5);
  const double r = (x - n * kHalfPiHigh) - n * kHalfPiLow;
  // The quadrant from n modulo 4, exact for any n a double holds.
  const double m = n - 4 * __builtin_floor(n / 4);
  return {r, static_cast<int>(m)};
}

// r - r^3/3! + ... - r^15/15!: the first term left out is below 1e-16.
double sinKernel(double r) { return r + r * series(kSin, r * r); }

// 1 - r^2/2! + ... + r^16/16!.
double cosKernel(double r) { return 1 + series(kCos, r * r); }

// Below this, x * 2/pi rounds to quadrant 0 and x is its own reduced
// argument: the reduction would give x back exactly.
constexpr float kUnreduced = 0.785f;

// x reduced, for a finite x beyond kUnreduced.
Reduced reduceFar(float x) {
  // Past 1e7 a float's spacing is above 1 and its sine arbitrary: reduce
  // by 2 pi first (fmod is exact everywhere) so the kernels stay in range.
  return reduce(__builtin_fabs(x) > 1e7f ? __builtin_fmod(static_cast<double>(x), 2 * kPi) : x);
}

// The sine of r + quadrant * pi/2; the cosine is the sine a quadrant on.
double sinOf(Reduced d) {
  switch (d.quadrant & 3) {
    case 0: return sinKernel(d.r);
    case 1: return cosKernel(d.r);
    case 2: return -sinKernel(d.r);
    default: return -cosKernel(d.r);
  }
}

bool finite(float x) { return !__builtin_isnan(x) && !__builtin_isinf(x); }

void sinCos(float x, double& s, double& c) {
  if (__builtin_fabs(x) < kUnreduced) {
    s = sinKernel(x), c = cosKernel(x);
    return;
  }
  if (!finite(x)) {
    s = c = x - x;  // NaN
    return;
  }
  const Reduced d = reduceFar(x);
  s = sinOf(d);
  c = sinOf({d.r, d.quadrant + 1});
}

// atan of t >= 0: halve the angle twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2))))
// to below tan(pi/16), then t - t^3/3 + ... - t^23/23.
double atanOfNonNegative(double t) {
  const bool inverted = t > 1;
  if (inverted) t = 1 / t;  // 1/inf is 0: atan(inf) comes out as pi/2
  for (int i = 0; i < 2; ++i) t = t / (1 + __builtin_sqrt(1 + t * t));
  const double a = 4 * (t + t * series(kAtan, t * t));
  return inverted ? kHalfPi - a : a;
}

// The quadrant rules of atan2, zeros and infinities included.
double atan2Double(double y, double x) {
  if (__builtin_isnan(x) || __builtin_isnan(y)) return x + y;
  double a;
  if (y == 0) a = __builtin_signbit(x) ? kPi : 0;
  else if (__builtin_isinf(x) && __builtin_isinf(y)) a = __builtin_signbit(x) ? 3 * kPi / 4 : kPi / 4;
  else if (__builtin_isinf(x)) a = __builtin_signbit(x) ? kPi : 0;
  else if (x == 0 || __builtin_isinf(y)) a = kHalfPi;
  else {
    a = atanOfNonNegative(__builtin_fabs(y / x));
    if (x < 0) a = kPi - a;
  }
  return __builtin_copysign(a, y);
}

// sqrt(1 - x^2), exact before the root for a float x.
double complement(float x) { return __builtin_sqrt((1.0 - x) * (1.0 + x)); }

}  // namespace

extern "C" {

// Each of these computes only its own kernel: Bullet calls them one at a
// time, with small arguments, for every moving body every step.
float sinf(float x) noexcept {
  if (__builtin_fabs(x) < kUnreduced) return static_cast<float>(sinKernel(x));
  if (!finite(x)) return x - x;  // NaN
  return static_cast<float>(sinOf(reduceFar(x)));
}

float cosf(float x) noexcept {
  if (__builtin_fabs(x) < kUnreduced) return static_cast<float>(cosKernel(x));
  if (!finite(x)) return x - x;
  const Reduced d = reduceFar(x);
  return static_cast<float>(sinOf({d.r, d.quadrant + 1}));
}

void sincosf(float x, float* s, float* c) noexcept {
  double sd, cd;
  sinCos(x, sd, cd);
  *s = static_cast<float>(sd);
  *c = static_cast<float>(cd);
}

float tanf(float x) noexcept {
  double s, c;
  sinCos(x, s, c);
  return static_cast<float>(s / c);
}

float atan2f(float y, float x) noexcept { return static_cast<float>(atan2Double(y, x)); }

float asinf(float x) noexcept {
  if (!(__builtin_fabs(x) <= 1)) return (x - x) / (x - x);  // NaN beyond -1..1 and for NaN
  return static_cast<float>(atan2Double(x, complement(x)));
}

float acosf(float x) noexcept {
  if (!(__builtin_fabs(x) <= 1)) return (x - x) / (x - x);
  return static_cast<float>(atan2Double(complement(x), x));
}

}  // extern "C"

void eg::usePortableTrig() {}
