#pragma once

#include "engine/base/bounds.h"
#include "engine/base/vector.h"
#include "game/core/movement_state.h"

#include <cstdint>

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Korvane {

class Ladder;

/// Which physics the game runs on; the game instance holds the one in force.
enum class DimensionType : uint8_t { Dimension3D = 0, Dimension2D = 1 };

/// Small geometric decisions shared by controllers, aiming, building placement and 2D models. Pure functions of
/// their arguments, except that the cursor and stick forms read the game's dimension type.
namespace GameplayUtils {

/// How the forms without a dimension or layer mask read the running game's settings: the game instance's module
/// installs a reader at start-up. `read` answers false when there is no game to read; without a reader, or then,
/// they run as a 3D game on every layer but the ignore-raycast one and layers 1 and 4.
using GameSettingsReader = bool (*)(DimensionType& dimension, uint32_t& targetLayerMask);
void SetGameSettingsReader(GameSettingsReader read);

/// The world point under the cursor: the ray hit in a 3D game, else the camera's mapping of the screen point with
/// its own z (depth in front of the camera). The first form uses the game's target layers.
Engine::Vec3 CursorWorldPosition(Engine::Camera& camera, Engine::Vec3 cursorPosition, float distance = 100.0f);
Engine::Vec3 CursorWorldPosition(Engine::Camera& camera, Engine::Vec3 cursorPosition, float distance,
                                 uint32_t layerMask);
Engine::Vec3 CursorWorldPosition(Engine::Camera& camera, Engine::Vec3 cursorPosition, float distance,
                                 uint32_t layerMask, DimensionType dimension);

/// The position pulled back onto the sphere of radius `distance` around the centre when it lies outside.
Engine::Vec3 ClampPosition(Engine::Vec3 centerPosition, Engine::Vec3 validatingPosition, float distance);
/// The same in the ground plane; the result keeps the centre's height.
Engine::Vec3 ClampPositionXZ(Engine::Vec3 centerPosition, Engine::Vec3 validatingPosition, float distance);

/// The world move direction for stick axes relative to the camera's flattened axes, at most unit length.
Engine::Vec3 GetDirectionByAxes(const Engine::Transform& cameraTransform, float xAxis, float yAxis);
Engine::Vec3 GetDirectionByAxes(const Engine::Transform& cameraTransform, float xAxis, float yAxis,
                                DimensionType dimension);

/// One of eight 45-degree sectors around down; a zero vector gives Down.
/// The box of the transform's collider (2D in a 2D game, else 3D), centred relative to the transform's position;
/// all zero without one.
Engine::Bounds MakeLocalBoundsByCollider(const Engine::Transform& transform);
DirectionType2D GetDirectionTypeByVector2(Engine::Vec2 direction);

/// Up when the move points away from the ladder's face by more than 90 degrees, else Down.
MovementState GetMovementStateByDirection(Engine::Vec3 moveDirection, Engine::Vec3 ladderForward,
                                          Engine::Vec3 ladderUp);
/// The same against a ladder's yaw-offset forward and its up; defined with the ladder (game/world).
MovementState GetMovementStateByDirection(Engine::Vec3 moveDirection, const Ladder& ladder);
/// One or two of Forward, Backward, Left, Right relative to the entity's forward; None for a NaN angle.
MovementState GetMovementStateByDirection(Engine::Vec3 moveDirection, Engine::Vec3 entityForward);
/// Exactly one of Forward, Backward, Left, Right, or None.
MovementState GetStraightlyMovementStateByDirection(Engine::Vec3 moveDirection, Engine::Vec3 entityForward);

/// Between the point of a nearest to b's centre and the point of b nearest to a's centre.
float BoundsDistance(const Engine::Bounds& a, const Engine::Bounds& b);
/// From b to the point of a nearest to it; 0 inside a.
float BoundsDistance(const Engine::Bounds& a, Engine::Vec3 b);

float GetPitchBetween(Engine::Vec3 origin, Engine::Vec3 target);
/// atan2(y, x) in degrees; z takes no part.
float GetPitchByDirection(Engine::Vec3 direction);

/// The signed angle in degrees from `from` to `to` about `axis`; + when axis . (from x to) >= 0.
float SignedAngle(Engine::Vec3 from, Engine::Vec3 to, Engine::Vec3 axis);

}  // namespace GameplayUtils

}  // namespace Korvane
