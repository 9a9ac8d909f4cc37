/*
 * Vector helpers for two and three dimensions: the templates hold the arithmetic common to both
 * sizes, and the public overloads mostly forward to them. Vectors too short to have a direction
 * are caught before a division, so they yield a defined result instead of NaN. Angle and
 * SignedAngle return degrees, while RotateTowards takes its limit in radians. Nothing is stored
 * between calls; SmoothDamp keeps its state in the caller's velocity.
 */
#include "engine/base/vector_maths.h"

#include "engine/base/maths.h"

#include <algorithm>
#include <cmath>

namespace Engine::Maths {

namespace vector_maths {

template <typename V>
V NormalizeAny(V v)
{
    float length = glm::length(v);
    // Written as a negated comparison so that a NaN length also ends in the zero vector. Callers
    // must expect a result that is not of unit length.
    if (!(length > NormalizeEpsilon))
        return V(0.0f);
    return v / length;
}

template <typename V>
float AngleAny(V from, V to)
{
    float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denominator < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient slightly past 1, where acos would return NaN.
    float cosine = std::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Rad2Deg;
}

template <typename V>
V MoveTowardsAny(V current, V target, float maxDistanceDelta)
{
    V delta = target - current;
    float squared = glm::dot(delta, delta);
    // The zero test prevents dividing by a zero distance. A negative step never snaps and moves
    // away from the target: from 0 towards 10, a step of 3 gives 3, 12 gives 10 and -3 gives -3.
    if (squared == 0.0f || (maxDistanceDelta >= 0.0f && squared <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + delta / std::sqrt(squared) * maxDistanceDelta;
}

// Follows the target like a critically damped spring. The caller must pass the same velocity
// variable on each step, since it is both read and updated. A zero deltaTime leaves position and
// velocity as they were, apart from rounding.
template <typename V>
V SmoothDampAny(V current, V target, V& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A polynomial approximation of exp(-x), which stays between 0 and 1 for non-negative x, so
    // long frames do not make the spring diverge.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    V goal = target;
    V change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float squared = glm::dot(change, change);
    // Limits the distance the spring sees, and with it the speed. The target is then moved to
    // match, which is why the real one was saved in goal.
    if (squared > maxChange * maxChange)
        change = change / std::sqrt(squared) * maxChange;
    target = current - change;
    V temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    V output = target + (change + temp) * decay;
    // A positive product means the step went past the goal; it stops there and drops its velocity
    // so that it does not swing back.
    if (glm::dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        velocity = V(0.0f);
    }
    return output;
}

template <typename V>
V ClampMagnitudeAny(V v, float maxLength)
{
    float squared = glm::dot(v, v);
    if (squared > maxLength * maxLength)
        return v / std::sqrt(squared) * maxLength;
    return v;
}

}  // namespace vector_maths

Vec3 Normalize(Vec3 v)
{
    return vector_maths::NormalizeAny(v);
}

Vec2 Normalize(Vec2 v)
{
    return vector_maths::NormalizeAny(v);
}

bool Equal(Vec3 a, Vec3 b)
{
    Vec3 d = a - b;
    // Compares squared distance, so points closer than about 0.00001 count as equal. The relation
    // is not transitive.
    return glm::dot(d, d) < 1e-10f;
}

bool Equal(Vec2 a, Vec2 b)
{
    Vec2 d = a - b;
    return glm::dot(d, d) < 1e-10f;
}

float Angle(Vec3 from, Vec3 to)
{
    return vector_maths::AngleAny(from, to);
}

float Angle(Vec2 from, Vec2 to)
{
    return vector_maths::AngleAny(from, to);
}

// The axis only supplies the sign and need not be of unit length. From Right to Up about Forward
// is +90; a zero side, as with opposite vectors, keeps the angle positive.
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis)
{
    float angle = Angle(from, to);
    float side = glm::dot(axis, glm::cross(from, to));
    return side < 0.0f ? -angle : angle;
}

float SignedAngle(Vec2 from, Vec2 to)
{
    float angle = Angle(from, to);
    float side = from.x * to.y - from.y * to.x;
    return side < 0.0f ? -angle : angle;
}

Vec3 Lerp(Vec3 a, Vec3 b, float t)
{
    return a + (b - a) * Clamp01(t);
}

Vec2 Lerp(Vec2 a, Vec2 b, float t)
{
    return a + (b - a) * Clamp01(t);
}

Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t)
{
    return a + (b - a) * t;
}

// Turns the direction and blends the length separately. Halfway from (2,0,0) to (0,4,0) lies at 45
// degrees with length 3, about (2.12, 2.12, 0).
Vec3 Slerp(Vec3 a, Vec3 b, float t)
{
    t = Clamp01(t);
    float lengthA = glm::length(a);
    float lengthB = glm::length(b);
    if (lengthA < NormalizeEpsilon || lengthB < NormalizeEpsilon)
        return LerpUnclamped(a, b, t);
    Vec3 da = a / lengthA;
    Vec3 db = b / lengthB;
    float cosine = std::clamp(glm::dot(da, db), -1.0f, 1.0f);
    float angle = std::acos(cosine);
    float length = lengthA + (lengthB - lengthA) * t;
    // Nearly parallel directions have almost no cross product to serve as an axis, so a straight
    // blend is used.
    if (angle < 1e-6f)
        return Normalize(LerpUnclamped(da, db, t)) * length;
    Vec3 axis = glm::cross(da, db);
    if (glm::dot(axis, axis) < 1e-12f) {
        // Opposite directions: turn about any axis at right angles to a.
        axis = glm::cross(da, std::fabs(da.x) < 0.9f ? Axis::Right : Axis::Up);
    }
    Quat turn = glm::angleAxis(angle * t, glm::normalize(axis));
    return (turn * da) * length;
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta)
{
    return vector_maths::MoveTowardsAny(current, target, maxDistanceDelta);
}

Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta)
{
    return vector_maths::MoveTowardsAny(current, target, maxDistanceDelta);
}

// Direction and length have separate limits. From (1,0,0) to (0,2,0) with 0.5 radians, the result
// turns by 0.5 towards y, whatever length the other limit allows.
Vec3 RotateTowards(Vec3 current, Vec3 target, float maxRadiansDelta, float maxMagnitudeDelta)
{
    float lengthCurrent = glm::length(current);
    float lengthTarget = glm::length(target);
    float length = MoveTowards(lengthCurrent, lengthTarget, maxMagnitudeDelta);
    if (lengthCurrent < NormalizeEpsilon || lengthTarget < NormalizeEpsilon)
        return MoveTowards(current, target, maxMagnitudeDelta);
    Vec3 from = current / lengthCurrent;
    Vec3 to = target / lengthTarget;
    float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (angle <= maxRadiansDelta || angle < 1e-7f)
        return to * length;
    Vec3 axis = glm::cross(from, to);
    // Opposite directions give no usable cross product. The 0.9 test picks a helper axis that is
    // not parallel to from.
    if (glm::dot(axis, axis) < 1e-12f)
        axis = glm::cross(from, std::fabs(from.x) < 0.9f ? Axis::Right : Axis::Up);
    Quat turn = glm::angleAxis(maxRadiansDelta, glm::normalize(axis));
    return (turn * from) * length;
}

Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    return vector_maths::SmoothDampAny(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vec2 SmoothDamp(Vec2 current, Vec2 target, Vec2& velocity, float smoothTime, float maxSpeed, float deltaTime)
{
    return vector_maths::SmoothDampAny(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

Vec3 ClampMagnitude(Vec3 v, float maxLength)
{
    return vector_maths::ClampMagnitudeAny(v, maxLength);
}

Vec2 ClampMagnitude(Vec2 v, float maxLength)
{
    return vector_maths::ClampMagnitudeAny(v, maxLength);
}

// Dividing by the squared length lets onNormal have any length: (3,4,0) onto (0,2,0) gives
// (0,4,0).
Vec3 Project(Vec3 v, Vec3 onNormal)
{
    float squared = glm::dot(onNormal, onNormal);
    if (squared < 1e-15f)
        return Vec3(0.0f);
    return onNormal * (glm::dot(v, onNormal) / squared);
}

// With a near-zero normal the projection is zero, so v comes back unchanged.
Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal)
{
    return v - Project(v, planeNormal);
}

// Needs a unit normal, since unlike Project it does not divide by the length. With normal (0,1,0),
// (1,-1,0) becomes (1,1,0).
Vec3 Reflect(Vec3 direction, Vec3 normal)
{
    return direction - 2.0f * glm::dot(normal, direction) * normal;
}

float Distance(Vec3 a, Vec3 b)
{
    return glm::length(a - b);
}

// Avoids the square root; compare the result with a squared distance.
float SqrMagnitude(Vec3 v)
{
    return glm::dot(v, v);
}

}  // namespace Engine::Maths
