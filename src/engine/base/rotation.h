#pragma once

#include "engine/base/vector.h"

// Rotations in degrees. Euler angles (x pitch, y yaw, z roll) apply z first, then x, then y; yaw 90 turns
// forward into +x and a positive pitch looks down. Angles read back lie in [0, 360).
namespace Engine::Rotation {

Quat Euler(Vec3 degrees);
Quat Euler(float x, float y, float z);
Vec3 EulerAngles(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);  ///< Identity for a (nearly) zero axis.

/// Rotation whose forward is `forward` and whose up is as close to `up` as it can be. A zero forward gives
/// identity; a forward parallel to up keeps forward and picks a perpendicular up.
Quat LookRotation(Vec3 forward, Vec3 up = Axis::Up);
/// Shortest rotation from one direction to another; identity when either is zero, a half turn about a
/// perpendicular axis when they are opposite.
Quat FromToRotation(Vec3 from, Vec3 to);

Quat Slerp(Quat a, Quat b, float t);  ///< t clamped to [0, 1]; takes the short way.
Quat SlerpUnclamped(Quat a, Quat b, float t);
Quat Lerp(Quat a, Quat b, float t);  ///< Normalised, t clamped, short way.
Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta);
/// Angle in degrees between two rotations, in [0, 180].
float Angle(Quat a, Quat b);
Quat Inverse(Quat rotation);
Quat Normalize(Quat rotation);  ///< Identity for a (nearly) zero quaternion.

Vec3 Forward(Quat rotation);
Vec3 Up(Quat rotation);
Vec3 Right(Quat rotation);

}  // namespace Engine::Rotation
