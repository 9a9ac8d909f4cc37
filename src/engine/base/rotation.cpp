/*
 * Builds, blends and takes apart quaternions, with angles in degrees outside and radians inside.
 * Euler composes yaw, pitch and roll in a fixed order that EulerAngles undoes, so the two must
 * change together. The blends treat q and -q as the same rotation and flip one operand to take the
 * shorter arc. Length tests are negated comparisons, so NaN also takes the fallback.
 */
#include "engine/base/rotation.h"

#include "engine/base/maths.h"

#include <algorithm>
#include <cmath>

namespace Engine::Rotation {

namespace rotation {

// std::fmod keeps the sign of its input, so -90 stays -90 and then becomes 270, while 725 gives 5.
float WrapDegrees(float degrees)
{
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    if (wrapped >= 360.0f || wrapped == 0.0f)  // catches -0, and -tiny + 360 rounding up to 360
        wrapped = 0.0f;
    return wrapped;
}

Vec3 AnyPerpendicular(Vec3 v)
{
    Vec3 other = std::fabs(v.x) < 0.9f ? Axis::Right : Axis::Up;
    return glm::normalize(glm::cross(v, other));
}

}  // namespace rotation

Quat Euler(Vec3 degrees)
{
    Quat yaw = glm::angleAxis(degrees.y * Maths::Deg2Rad, Axis::Up);
    Quat pitch = glm::angleAxis(degrees.x * Maths::Deg2Rad, Axis::Right);
    Quat roll = glm::angleAxis(degrees.z * Maths::Deg2Rad, Axis::Forward);
    return yaw * pitch * roll;
}

Quat Euler(float x, float y, float z)
{
    return Euler(Vec3(x, y, z));
}

Vec3 EulerAngles(Quat q)
{
    q = Normalize(q);
    float w = q.w, x = q.x, y = q.y, z = q.z;
    // Entries of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
    float r12 = 2.0f * (y * z - w * x);
    // r12 equals -sin(pitch); rounding can carry it just past 1, where asin would return NaN.
    float sinPitch = std::clamp(-r12, -1.0f, 1.0f);
    float pitch, yaw, roll;
    if (std::fabs(sinPitch) < 0.9999995f) {
        // Each pair shares the factor cos(pitch), which atan2 cancels. Near the poles that factor
        // goes to zero, hence the threshold, about 0.06 degrees short of vertical.
        float r02 = 2.0f * (x * z + w * y);
        float r22 = 1.0f - 2.0f * (x * x + y * y);
        float r10 = 2.0f * (x * y + w * z);
        float r11 = 1.0f - 2.0f * (x * x + z * z);
        pitch = std::asin(sinPitch);
        yaw = std::atan2(r02, r22);
        roll = std::atan2(r10, r11);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so all of it goes to yaw.
        float r00 = 1.0f - 2.0f * (y * y + z * z);
        // With roll taken as 0, r00 is cos(yaw) and r20 is -sin(yaw). Euler angles (90, 30, 10)
        // read back as (90, 20, 0), the same orientation.
        float r20 = 2.0f * (x * z - w * y);
        pitch = sinPitch > 0.0f ? Maths::Pi * 0.5f : -Maths::Pi * 0.5f;
        yaw = std::atan2(-r20, r00);
        roll = 0.0f;
    }
    return Vec3(rotation::WrapDegrees(pitch * Maths::Rad2Deg), rotation::WrapDegrees(yaw * Maths::Rad2Deg),
                rotation::WrapDegrees(roll * Maths::Rad2Deg));
}

Quat AngleAxis(float degrees, Vec3 axis)
{
    float length = glm::length(axis);
    if (!(length > 1e-6f))
        return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * Maths::Deg2Rad, axis / length);
}

Quat LookRotation(Vec3 forward, Vec3 up)
{
    float length = glm::length(forward);
    if (!(length > 1e-6f))
        return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 f = forward / length;
    Vec3 r = glm::cross(up, f);
    float rightLength = glm::length(r);
    // For a forward near vertical the substitute up is backward when looking up and forward when
    // looking down, as a plain pitch would leave it.
    if (!(rightLength > 1e-6f)) {
        // Up parallel to forward (or zero): keep forward and take the nearest sensible up.
        if (std::fabs(f.y) < 0.9f)
            r = glm::cross(Axis::Up, f);
        else
            r = glm::cross(f.y > 0.0f ? -Axis::Forward : Axis::Forward, f);
        rightLength = glm::length(r);
    }
    r /= rightLength;
    Vec3 u = glm::cross(f, r);
    return Normalize(glm::quat_cast(Mat3(r, u, f)));
}

Quat FromToRotation(Vec3 from, Vec3 to)
{
    float lengthFrom = glm::length(from);
    float lengthTo = glm::length(to);
    if (!(lengthFrom > 1e-6f) || !(lengthTo > 1e-6f))
        return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 a = from / lengthFrom;
    Vec3 b = to / lengthTo;
    float cosine = glm::dot(a, b);
    // Near 180 degrees both 1 + cosine and the cross product vanish, leaving no axis to normalise.
    if (cosine < -0.999999f)
        return glm::angleAxis(Maths::Pi, rotation::AnyPerpendicular(a));
    Vec3 axis = glm::cross(a, b);
    // This is the half-angle quaternion scaled by 2cos(angle/2): for 90 degrees it is (1, axis),
    // which normalises to about (0.707, 0.707 axis).
    Quat q(1.0f + cosine, axis.x, axis.y, axis.z);
    return Normalize(q);
}

Quat SlerpUnclamped(Quat a, Quat b, float t)
{
    float cosine = glm::dot(a, b);
    if (cosine < 0.0f) {
        b = -b;
        cosine = -cosine;
    }
    // Here the sine is too close to zero to divide by, and a straight blend is nearly the same.
    if (cosine > 0.9995f)
        return Normalize(a + (b - a) * t);
    float angle = std::acos(std::min(cosine, 1.0f));
    float sine = std::sin(angle);
    float wa = std::sin((1.0f - t) * angle) / sine;
    float wb = std::sin(t * angle) / sine;
    return Normalize(a * wa + b * wb);
}

Quat Slerp(Quat a, Quat b, float t)
{
    return SlerpUnclamped(a, b, Maths::Clamp01(t));
}

Quat Lerp(Quat a, Quat b, float t)
{
    t = Maths::Clamp01(t);
    if (glm::dot(a, b) < 0.0f)
        b = -b;
    return Normalize(a * (1.0f - t) + b * t);
}

float Angle(Quat a, Quat b)
{
    float cosine = std::min(std::fabs(glm::dot(Normalize(a), Normalize(b))), 1.0f);
    // acos is coarse near 1, so differences under about 0.16 degrees count as none.
    if (cosine > 1.0f - 1e-6f)
        return 0.0f;
    return 2.0f * std::acos(cosine) * Maths::Rad2Deg;
}

Quat RotateTowards(Quat from, Quat to, float maxDegreesDelta)
{
    float angle = Angle(from, to);
    // Returning `to` itself ends the motion exactly and avoids dividing by zero. Otherwise a step
    // of 30 out of 90 degrees gives t = 1/3.
    if (angle == 0.0f)
        return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quat Inverse(Quat rotation)
{
    return glm::inverse(rotation);
}

Quat Normalize(Quat rotation)
{
    float length = std::sqrt(glm::dot(rotation, rotation));
    if (!(length > 1e-6f))
        return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return rotation * (1.0f / length);
}

Vec3 Forward(Quat rotation)
{
    return rotation * Axis::Forward;
}

Vec3 Up(Quat rotation)
{
    return rotation * Axis::Up;
}

Vec3 Right(Quat rotation)
{
    return rotation * Axis::Right;
}

}  // namespace Engine::Rotation
