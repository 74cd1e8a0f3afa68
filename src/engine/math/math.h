#pragma once
// Game-facing math on glm storage. World: x right, y up, z forward (left-handed).
// Angles are degrees. Euler (x, y, z) applies z first, then x, then y:
// q = yaw(y) * pitch(x) * roll(z).
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
};

inline constexpr float kEpsilonLength = 1e-5f;
inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};

// Quaternion from Euler degrees (x pitch, y yaw, z roll), z then x then y.
Quat euler(float x, float y, float z);
inline Quat euler(const Vec3& e) { return euler(e.x, e.y, e.z); }
// Euler degrees of q, each in [0, 360).
Vec3 eulerAngles(const Quat& q);
// Rotation of `angle` degrees about `axis`.
Quat angleAxis(float angleDegrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity.
Quat lookRotation(const Vec3& forward, const Vec3& up = kUp);
// Smallest angle between two rotations, degrees.
float angle(const Quat& a, const Quat& b);
// Angle between two directions, degrees; 0 when either is (near) zero.
float angle(const Vec3& a, const Vec3& b);
Quat slerp(const Quat& a, const Quat& b, float t);  // t clamped to [0, 1]
Quat nlerp(const Quat& a, const Quat& b, float t);  // normalised linear blend, t clamped
Quat rotateTowards(const Quat& from, const Quat& to, float maxDegrees);

// Unit vector, or zero when the length is 1e-5 or less.
Vec3 normalize(const Vec3& v);
float magnitude(const Vec3& v);
float distance(const Vec3& a, const Vec3& b);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);  // t clamped to [0, 1]
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
Vec3 projectOnPlane(const Vec3& v, const Vec3& normal);
Vec3 clampMagnitude(const Vec3& v, float maxLength);

float lerp(float a, float b, float t);  // t clamped to [0, 1]
float inverseLerp(float a, float b, float v);
float moveTowards(float current, float target, float maxDelta);
float clamp(float v, float lo, float hi);
float clamp01(float v);
float repeat(float t, float length);
float deltaAngle(float current, float target);  // shortest signed difference, degrees
float lerpAngle(float a, float b, float t);
float moveTowardsAngle(float current, float target, float maxDelta);
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);
// Round half to even, as banking rounding does (2.5 → 2, 3.5 → 4).
int roundToEven(float v);

}  // namespace engine
