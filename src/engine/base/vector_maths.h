#pragma once

#include "engine/base/vector.h"

namespace Engine::Maths {

/// Vectors of length 1e-5 or less normalise to zero.
inline constexpr float NormalizeEpsilon = 1e-5f;

Vec3 Normalize(Vec3 v);
Vec2 Normalize(Vec2 v);
/// True below a squared distance of 1e-10.
bool Equal(Vec3 a, Vec3 b);
bool Equal(Vec2 a, Vec2 b);

/// Unsigned angle in degrees, in [0, 180]; 0 when either vector is (nearly) zero.
float Angle(Vec3 from, Vec3 to);
float Angle(Vec2 from, Vec2 to);
/// The angle, signed so that turning `from` about `axis` by it heads towards `to`: forward to right
/// about up is +90.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
/// Counter-clockwise positive.
float SignedAngle(Vec2 from, Vec2 to);

Vec3 Lerp(Vec3 a, Vec3 b, float t);  ///< t clamped to [0, 1].
Vec2 Lerp(Vec2 a, Vec2 b, float t);
Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t);
/// Spherical interpolation of directions; lengths are lerped. t clamped.
Vec3 Slerp(Vec3 a, Vec3 b, float t);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta);
Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta);
/// Turns current towards target by at most maxRadiansDelta and changes its length by at most maxMagnitudeDelta.
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadiansDelta, float maxMagnitudeDelta);
Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime);
Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float deltaTime);

Vec3 ClampMagnitude(Vec3 v, float maxLength);
Vec2 ClampMagnitude(Vec2 v, float maxLength);
Vec3 Project(Vec3 v, Vec3 onNormal);  ///< Zero when onNormal is (nearly) zero.
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal);
Vec3 Reflect(Vec3 direction, Vec3 normal);
float Distance(Vec3 a, Vec3 b);
float SqrMagnitude(Vec3 v);

}  // namespace Engine::Maths
