/*
 * Implements the rotation, vector, angle and smoothing helpers on top of glm. Public angles are in
 * degrees and are converted to radians just around the trigonometric calls. The functions keep no
 * state between calls; smoothDamp leaves its velocity with the caller. Many guard their divisions
 * and inverse cosines against zero lengths and rounding, and the angle helpers build on repeat and
 * deltaAngle to take the short way round.
 */
#include "engine/math/math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;
constexpr float kRad = 180.0f / 3.14159265358979323846f;

float wrap360(float a) {
  // fmod keeps the sign of its input, so -30 needs 360 added to become 330. A tiny negative rounds
  // to exactly 360 in that addition, and the last test folds it to 0.
  float r = std::fmod(a, 360.0f);
  if (r < 0) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quat angleAxis(float angleDegrees, const Vec3& axis) {
  // The axis may have any length except zero, which cannot be normalised.
  return glm::angleAxis(angleDegrees * kDeg, glm::normalize(axis));
}

Quat euler(float x, float y, float z) {
  return angleAxis(y, kUp) * angleAxis(x, kRight) * angleAxis(z, kForward);
}

Vec3 eulerAngles(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Rotation matrix of yaw(y)*pitch(x)*roll(z); m[col][row] in glm.
  const glm::mat3 m = glm::mat3_cast(q);
  // Element r(1,2) (row 1, column 2) = -sin(x).
  const float sinX = -m[2][1];
  float x, y, z;
  // Beyond this limit, about 0.26 degrees from straight up or down, cos(x) is nearly 0 and both
  // atan2 calls would work on rounding noise.
  if (std::abs(sinX) < 0.99999f) {
    x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold roll into yaw.
    x = sinX > 0 ? 1.5707963f : -1.5707963f;
    // With roll taken as 0 the first column is (cos y, 0, -sin y), which still gives the yaw.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {wrap360(x * kRad), wrap360(y * kRad), wrap360(z * kRad)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  Vec3 f = normalize(forwardIn);
  if (f == Vec3(0)) return Quat(1, 0, 0, 0);
  Vec3 r = glm::cross(upIn, f);
  // A zero up also lands here. kRight takes over when forward is near vertical, where crossing
  // with kUp would be close to zero again.
  if (glm::length(r) <= kEpsilonLength) {
    // Forward parallel to up: pick any perpendicular right.
    r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kRight, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  // The rotation whose columns are (right, up, forward), read straight from the three
  // axes: one square root on the largest of the four components keeps it accurate.
  const float trace = r.x + u.y + f.z;
  Quat q;
  // Each branch divides by the component it knows to be large. For the identity, trace is 3, s is
  // 0.25 and w is 1; for a half turn about up, trace is -1 and the u.y branch gives y = 1.
  if (trace > 0) {
    const float s = 0.5f / std::sqrt(trace + 1.0f);
    q = Quat(0.25f / s, (u.z - f.y) * s, (f.x - r.z) * s, (r.y - u.x) * s);
  } else if (r.x > u.y && r.x > f.z) {
    const float s = 0.5f / std::sqrt(1.0f + r.x - u.y - f.z);
    q = Quat((u.z - f.y) * s, 0.25f / s, (u.x + r.y) * s, (f.x + r.z) * s);
  } else if (u.y > f.z) {
    const float s = 0.5f / std::sqrt(1.0f + u.y - r.x - f.z);
    q = Quat((f.x - r.z) * s, (u.x + r.y) * s, 0.25f / s, (f.y + u.z) * s);
  } else {
    const float s = 0.5f / std::sqrt(1.0f + f.z - r.x - u.y);
    q = Quat((r.y - u.x) * s, (f.x + r.z) * s, (f.y + u.z) * s, 0.25f / s);
  }
  return q;
}

float angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value. The dot product is the cosine of
  // half the angle, and min stops rounding above 1 from making acos return NaN.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  return 2.0f * std::acos(d) * kRad;
}

float angle(const Vec3& a, const Vec3& b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la <= kEpsilonLength || lb <= kEpsilonLength) return 0;
  return std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)) * kRad;
}

// The usual formula with sin((1 - t)θ) expanded, so one sine-and-cosine pair of tθ and a
// square root stand in for three sines.
Quat slerp(const Quat& a, const Quat& bIn, float t) {
  t = clamp01(t);
  Quat b = bIn;
  // Serves as the cosine between a and b, so both must be unit length.
  float c = glm::dot(a, b);
  if (c < 0) {  // the shorter way round
    b = -b;
    c = -c;
  }
  // Nearly equal rotations are blended linearly, because sinTheta would approach 0 and the
  // division below would break down.
  if (c > 1.0f - std::numeric_limits<float>::epsilon()) {
    return Quat(glm::mix(a.w, b.w, t), glm::mix(a.x, b.x, t), glm::mix(a.y, b.y, t),
                glm::mix(a.z, b.z, t));
  }
  const float theta = std::acos(c);
  const float sinTheta = std::sqrt(1.0f - c * c);
  const float partial = t * theta;
  const float wb = std::sin(partial) / sinTheta;
  // Equals sin((1 - t)θ) / sin θ. At θ = 90 degrees and t = 0.5, c is 0 and both weights are
  // 0.707.
  const float wa = std::cos(partial) - c * wb;
  return a * wa + b * wb;
}

Quat nlerp(const Quat& a, const Quat& b, float t) {
  t = clamp01(t);
  const Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t,
                             a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float a = angle(from, to);
  if (a <= 0) return to;
  // Covers the share of the gap that maxDegrees allows: 30 out of 90 degrees is t = 1/3.
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / a));
}

Vec3 normalize(const Vec3& v) {
  const float l = glm::length(v);
  return l > kEpsilonLength ? v / l : Vec3(0);
}
float magnitude(const Vec3& v) { return glm::length(v); }
float distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float l = glm::length(d);
  // Returning target itself lands exactly on it. The zero test matters for a negative maxDelta,
  // where the division below would otherwise be by 0.
  if (l <= maxDelta || l == 0) return target;
  return current + d / l * maxDelta;
}

Vec3 projectOnPlane(const Vec3& v, const Vec3& normal) {
  const float n2 = glm::dot(normal, normal);
  if (n2 < 1e-12f) return v;
  // Dividing by n2 lets the normal have any length that passes the test above.
  return v - normal * (glm::dot(v, normal) / n2);
}

Vec3 clampMagnitude(const Vec3& v, float maxLength) {
  const float l = glm::length(v);
  return l > maxLength && l > 0 ? v / l * maxLength : v;
}

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
float inverseLerp(float a, float b, float v) { return a == b ? 0 : clamp01((v - a) / (b - a)); }
float moveTowards(float c, float t, float d) {
  return std::abs(t - c) <= d ? t : c + (t > c ? d : -d);
}
// If lo is above hi, lo wins.
float clamp(float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); }
float clamp01(float v) { return clamp(v, 0, 1); }
float repeat(float t, float length) {
  // floor rounds down, so negatives wrap upwards: -30 over 360 gives 330. The clamp catches
  // results that rounding pushes just outside the range.
  return clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float deltaAngle(float current, float target) {
  float d = repeat(target - current, 360.0f);
  // From 10 to 350 the wrapped difference is 340, which becomes -20. Exactly 180 stays positive.
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }
float moveTowardsAngle(float current, float target, float maxDelta) {
  const float d = deltaAngle(current, target);
  // Within reach the result is target as given, not current + d: from 350 to 10 with maxDelta 30
  // it is 10, while with maxDelta 5 it is 355.
  if (-maxDelta < d && d < maxDelta) return target;
  return moveTowards(current, current + d, maxDelta);
}

// A critically damped spring. The caller must keep velocity between calls and pass it back
// unchanged for the motion to stay smooth.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x) without calling it; at x = 1 it gives 0.3683 against 0.3679.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float maxChange = maxSpeed * smoothTime;
  // Limits speed by shortening the gap: with maxSpeed 10 and smoothTime 0.5, a gap of 100 is
  // treated as 5.
  change = clamp(change, -maxChange, maxChange);
  const float t = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = t + (change + temp) * e;
  // True when the step has passed the target; the value then stops there with zero velocity.
  if ((target - current > 0) == (out > target)) {
    out = target;
    velocity = dt > 0 ? (out - target) / dt : 0;
  }
  return out;
}

// nearbyint follows the current floating-point rounding mode, so this relies on the default, to
// nearest even.
int roundToEven(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace engine
