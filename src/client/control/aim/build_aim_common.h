#pragma once

#include <cstdint>

namespace Engine {
template <class T>
class Ref;
}

namespace Korvane {
class BuildingArea;
class BuildingEntity;
}  // namespace Korvane

// What both build aim controllers share: snapping, turning and the placement data they write onto the preview.
namespace Korvane::BuildAimCommon {

/// v to the nearest integer, halves to the even neighbour (0.5 -> 0, 1.5 -> 2, -0.5 -> 0).
float RoundHalfToEven(float value);

/// v snapped to a multiple of `step`; a step of 0 (or one that is not finite) leaves v as it is, so no pose can
/// become NaN through it.
float SnapToStep(float value, float step);

/// One frame of the preview's yaw from the rotate buttons: stepped by `rotateAngle` (and snapped to it) with
/// `rotationSnap`, else turned at `rotateSpeed` degrees per second of scaled frame time. 3D games only: the caller
/// skips it in a 2D game. The yaw is never wrapped.
float TurnBuilding(float buildYRotate, bool rotationSnap, float rotateAngle, float rotateSpeed);

bool Is2DGame();
/// The game instance's build layer mask, or the default ray layers without a game instance.
std::uint32_t BuildLayerMask();
/// No socket, no surface, normal (0, -1, 0): what a search starts from.
void ClearPlacement(BuildingEntity& preview);
/// The area exists and its type is one the preview accepts.
bool AcceptsArea(const BuildingEntity& preview, const Engine::Ref<BuildingArea>& area);

}  // namespace Korvane::BuildAimCommon
