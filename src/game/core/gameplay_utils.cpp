/*
 * Vector and angle helpers for aiming, movement and distance. The overloads without a dimension or
 * layer mask fill it in from a settings reader that the game installs, and fall back to 3D and a
 * default mask when there is none or it reports false. The direction functions turn a signed angle
 * in degrees into an enum value by testing ranges in order, so the order of those tests decides
 * which value a shared boundary gets.
 */
#include "game/core/gameplay_utils.h"

#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane::GameplayUtils {

namespace gameplay_utils {

// A vector of length 1e-5 or less gives zero instead of being divided by almost nothing.
Engine::Vec3 Normalised(Engine::Vec3 v)
{
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : Engine::Vec3(0.0f);
}

// Takes the product of the two squared lengths, so a single square root gives the divisor.
// Perpendicular vectors have a dot of 0 and give 90 degrees; a zero vector gives 0.
float UnsignedAngle(float dot, float squaredLengths)
{
    const float denominator = std::sqrt(squaredLengths);
    if (denominator < 1e-15f)
        return 0.0f;
    float cosine = dot / denominator;
    // Rounding can push the cosine of parallel vectors just past 1, where acos would return
    // not-a-number.
    cosine = cosine < -1.0f ? -1.0f : (cosine > 1.0f ? 1.0f : cosine);
    return std::acos(cosine) * 57.29578f;
}

GameSettingsReader& Reader()
{
    static GameSettingsReader reader = nullptr;
    return reader;
}

DimensionType CurrentDimension()
{
    DimensionType dimension = DimensionType::Dimension3D;
    uint32_t mask = 0;
    if (Reader() != nullptr && Reader()(dimension, mask))
        return dimension;
    return DimensionType::Dimension3D;
}

uint32_t TargetLayerMask()
{
    DimensionType dimension = DimensionType::Dimension3D;
    uint32_t mask = 0;
    if (Reader() != nullptr && Reader()(dimension, mask))
        return mask;
    // Used when no reader is set or it reports false: the default raycast layers less those of
    // Of(1) and Of(4).
    return Engine::LayerMask::defaultRaycastLayers & ~(Engine::LayerMask::Of(1) | Engine::LayerMask::Of(4));
}

}  // namespace gameplay_utils

void SetGameSettingsReader(GameSettingsReader read)
{
    gameplay_utils::Reader() = read;
}

// The cross product supplies the sign: from (0,0,1) to (1,0,0) about (0,1,0) gives +90, and
// swapped it gives -90. Parallel and opposite vectors have a zero cross product and count as
// positive.
float SignedAngle(Engine::Vec3 from, Engine::Vec3 to, Engine::Vec3 axis)
{
    const float angle = gameplay_utils::UnsignedAngle(glm::dot(from, to), glm::dot(from, from) * glm::dot(to, to));
    return glm::dot(axis, glm::cross(from, to)) >= 0.0f ? angle : -angle;
}

Engine::Vec3 CursorWorldPosition(Engine::Camera& camera, Engine::Vec3 cursorPosition, float distance)
{
    return CursorWorldPosition(camera, cursorPosition, distance, gameplay_utils::TargetLayerMask());
}

Engine::Vec3 CursorWorldPosition(Engine::Camera& camera, Engine::Vec3 cursorPosition, float distance,
                                 uint32_t layerMask)
{
    return CursorWorldPosition(camera, cursorPosition, distance, layerMask, gameplay_utils::CurrentDimension());
}

Engine::Vec3 CursorWorldPosition(Engine::Camera& camera, Engine::Vec3 cursorPosition, float distance,
                                 uint32_t layerMask, DimensionType dimension)
{
    // In 3D the result is the point hit within distance on the masked layers. A miss, or 2D, falls
    // through to the plain screen conversion, which also takes the cursor's z; distance and mask
    // play no part there.
    if (dimension == DimensionType::Dimension3D) {
        const Engine::Ray ray = camera.ScreenPointToRay({cursorPosition.x, cursorPosition.y});
        Engine::RaycastHit hit;
        if (Engine::Physics::Raycast(ray.origin, ray.direction, hit, distance, layerMask))
            return hit.point;
    }
    return camera.ScreenToWorldPoint(cursorPosition);
}

Engine::Vec3 ClampPosition(Engine::Vec3 centerPosition, Engine::Vec3 validatingPosition, float distance)
{
    Engine::Vec3 offset = validatingPosition - centerPosition;
    // Comparing squares saves a root for points already inside. Passing the test also means the
    // offset is not zero, so the division is sound. For distance 2, an offset of (3,4,0) becomes
    // (1.2,1.6,0).
    if (glm::dot(offset, offset) > distance * distance)
        offset = offset / glm::length(offset) * distance;
    return centerPosition + offset;
}

// Height is left out of the measure and the result takes the centre's. Centre (0,1,0), point
// (6,9,8) and distance 5 give (3,1,4).
Engine::Vec3 ClampPositionXZ(Engine::Vec3 centerPosition, Engine::Vec3 validatingPosition, float distance)
{
    Engine::Vec3 offset = validatingPosition - centerPosition;
    offset.y = 0.0f;
    if (glm::dot(offset, offset) > distance * distance)
        offset = offset / glm::length(offset) * distance;
    return {centerPosition.x + offset.x, centerPosition.y, centerPosition.z + offset.z};
}

Engine::Vec3 GetDirectionByAxes(const Engine::Transform& cameraTransform, float xAxis, float yAxis)
{
    return GetDirectionByAxes(cameraTransform, xAxis, yAxis, gameplay_utils::CurrentDimension());
}

Engine::Vec3 GetDirectionByAxes(const Engine::Transform& cameraTransform, float xAxis, float yAxis,
                                DimensionType dimension)
{
    if (dimension == DimensionType::Dimension2D)
        return {xAxis, yAxis, 0.0f};
    Engine::Vec3 forward = cameraTransform.Forward();
    forward.y = 0.0f;
    Engine::Vec3 right = cameraTransform.Right();
    right.y = 0.0f;
    // Both flattened axes are brought back to length 1 before weighting, so a camera tilted
    // downwards does not slow forward movement.
    const Engine::Vec3 direction =
        gameplay_utils::Normalised(forward) * yAxis + gameplay_utils::Normalised(right) * xAxis;
    // Full input on both axes has length 1.41 and is cut to 1, while a half-pushed stick keeps its
    // smaller length.
    if (glm::dot(direction, direction) > 1.0f)
        return gameplay_utils::Normalised(direction);
    return direction;
}

// Reads the collider kind that fits the current dimension; without one the bounds are
// default-made.
Engine::Bounds MakeLocalBoundsByCollider(const Engine::Transform& transform)
{
    Engine::Bounds bounds;
    if (gameplay_utils::CurrentDimension() == DimensionType::Dimension2D) {
        if (const auto collider = transform.Owner().GetComponent<Engine::Collider2D>())
            bounds = collider->GetBounds();
        else
            return Engine::Bounds();
    } else if (const auto collider = transform.Owner().GetComponent<Engine::Collider>()) {
        bounds = collider->GetBounds();
    } else {
        return Engine::Bounds();
    }
    // Just the centre is made relative to the transform's position; the size stays as the collider
    // reports it.
    bounds.center -= transform.Position();
    return bounds;
}

// Angles run from straight down through left, up and right, in sectors of 45 degrees. (-1,0) gives
// 90 and Left; (1,0) gives -90, turned into 270, and Right. An upper edge belongs to its sector,
// so 22.5 is still Down, and a zero vector is Down as well.
DirectionType2D GetDirectionTypeByVector2(Engine::Vec2 direction)
{
    const Engine::Vec2 down{0.0f, -1.0f};
    float angle =
        gameplay_utils::UnsignedAngle(glm::dot(direction, down), glm::dot(direction, direction) * glm::dot(down, down));
    if (direction.x * down.y - direction.y * down.x < 0.0f)
        angle = -angle;
    if (angle < 0.0f)
        angle += 360.0f;
    if (angle > 22.5f && angle <= 67.5f)
        return DirectionType2D::DownLeft;
    if (angle > 67.5f && angle <= 112.5f)
        return DirectionType2D::Left;
    if (angle > 112.5f && angle <= 157.5f)
        return DirectionType2D::UpLeft;
    if (angle > 157.5f && angle <= 202.5f)
        return DirectionType2D::Up;
    if (angle > 202.5f && angle <= 247.5f)
        return DirectionType2D::UpRight;
    if (angle > 247.5f && angle <= 292.5f)
        return DirectionType2D::Right;
    if (angle > 292.5f && angle <= 337.5f)
        return DirectionType2D::DownRight;
    return DirectionType2D::Down;
}

// Moving against the ladder's forward by more than 90 degrees climbs up. Exactly 90, or no
// movement, gives Down.
MovementState GetMovementStateByDirection(Engine::Vec3 moveDirection, Engine::Vec3 ladderForward, Engine::Vec3 ladderUp)
{
    const float angle = SignedAngle(moveDirection, ladderForward, ladderUp);
    return std::abs(angle) > 90.0f ? MovementState::Up : MovementState::Down;
}

// Positive angles are to the left: with forward (0,0,1), moving along (-1,0,0) gives +90.
// Neighbouring ranges share their edges and the first match wins, so 60 is Forward with Left while
// -60 is Right. No movement measures as 0 and gives Forward.
MovementState GetMovementStateByDirection(Engine::Vec3 moveDirection, Engine::Vec3 entityForward)
{
    const float a = SignedAngle(moveDirection, entityForward, Engine::Axis::Up);
    if (a >= -30.0f && a <= 30.0f)
        return MovementState::Forward;
    if (a >= 30.0f && a <= 60.0f)
        return MovementState::Forward | MovementState::Left;
    if (a >= 60.0f && a <= 120.0f)
        return MovementState::Left;
    if (a >= 120.0f && a <= 150.0f)
        return MovementState::Backward | MovementState::Left;
    if (a >= 150.0f || a <= -150.0f)
        return MovementState::Backward;
    if (a >= -150.0f && a <= -120.0f)
        return MovementState::Backward | MovementState::Right;
    if (a >= -120.0f && a <= -60.0f)
        return MovementState::Right;
    if (a >= -60.0f && a <= -30.0f)
        return MovementState::Forward | MovementState::Right;
    // Reached when the angle is not a number, since the ranges above cover -180 to 180.
    return MovementState::None;
}

// The same angle as above without the diagonals: 45 degrees is plain Forward here. On the shared
// edges 60 and -60 go to Forward, 120 to Left and -120 to Backward.
MovementState GetStraightlyMovementStateByDirection(Engine::Vec3 moveDirection, Engine::Vec3 entityForward)
{
    const float a = SignedAngle(moveDirection, entityForward, Engine::Axis::Up);
    if (a >= -60.0f && a <= 60.0f)
        return MovementState::Forward;
    if (a >= 60.0f && a <= 120.0f)
        return MovementState::Left;
    if (a >= 120.0f || a <= -120.0f)
        return MovementState::Backward;
    if (a >= -120.0f && a <= -60.0f)
        return MovementState::Right;
    return MovementState::None;
}

// Measures between the point of each box nearest the other's centre. Boxes reaching 1 from centres
// at x 0 and x 5 give the points 1 and 4, a distance of 3.
float BoundsDistance(const Engine::Bounds& a, const Engine::Bounds& b)
{
    return glm::distance(a.ClosestPoint(b.center), b.ClosestPoint(a.center));
}

float BoundsDistance(const Engine::Bounds& a, Engine::Vec3 b)
{
    return glm::distance(a.ClosestPoint(b), b);
}

// Points within 1e-5 of each other normalise to a zero vector, for which the angle is 0.
float GetPitchBetween(Engine::Vec3 origin, Engine::Vec3 target)
{
    return GetPitchByDirection(gameplay_utils::Normalised(target - origin));
}

float GetPitchByDirection(Engine::Vec3 direction)
{
    return std::atan2(direction.y, direction.x) * 57.29578f;
}

}  // namespace Korvane::GameplayUtils
