/*
 * Helpers that keep no state between calls: the yaw comes in as an argument and goes back as the
 * result, and placement data is written straight onto the preview passed in. The game instance is
 * looked up on each call and may be absent, in which case the game counts as 3D.
 */
#include "client/control/aim/build_aim_common.h"

#include "client/control/input/input_manager.h"

#include "engine/base/time.h"
#include "engine/physics/physics_types.h"
#include "game/instance/game_instance.h"
#include "game/world/building_area.h"
#include "game/world/building_entity.h"

#include <algorithm>

#include <cmath>

namespace Korvane::BuildAimCommon {

float RoundHalfToEven(float value)
{
    const float floorValue = std::floor(value);
    // floor goes towards minus infinity, so the fraction is never negative: -1.5 gives floor -2
    // and fraction 0.5, and the even floor -2 is the answer.
    const float fraction = value - floorValue;
    if (fraction > 0.5f)
        return floorValue + 1.0f;
    if (fraction < 0.5f)
        return floorValue;
    return std::fmod(floorValue, 2.0f) == 0.0f ? floorValue : floorValue + 1.0f;
}

float SnapToStep(float value, float step)
{
    if (step == 0.0f || !std::isfinite(step))
        return value;
    // With a step of 4, 5 gives 1.25 and lands on 4, while the halfway values 6 (1.5) and 10 (2.5)
    // both land on 8.
    return RoundHalfToEven(value / step) * step;
}

float TurnBuilding(float buildYRotate, bool rotationSnap, float rotateAngle, float rotateSpeed)
{
    if (rotationSnap) {
        if (InputManager::GetButtonDown("RotateLeft"))
            buildYRotate -= rotateAngle;
        if (InputManager::GetButtonDown("RotateRight"))
            buildYRotate += rotateAngle;
        // Snapping also runs in frames without a press, so a yaw of 50 with a step of 45 becomes
        // 45 at once.
        return SnapToStep(buildYRotate, rotateAngle);
    }
    // At 200 degrees per second a frame of 0.02 s turns the preview by 4 degrees; holding both
    // buttons cancels out.
    const float step = rotateSpeed * Engine::Time::DeltaTime();
    if (InputManager::GetButton("RotateLeft"))
        buildYRotate -= step;
    if (InputManager::GetButton("RotateRight"))
        buildYRotate += step;
    return buildYRotate;
}

bool Is2DGame()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

std::uint32_t BuildLayerMask()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->GetBuildLayerMask() : Engine::LayerMask::defaultRaycastLayers;
}

void ClearPlacement(BuildingEntity& preview)
{
    preview.BuildingArea = nullptr;
    preview.HitSurface = false;
    preview.HitSurfaceNormal = glm::vec3(0.0f, -1.0f, 0.0f);
}

bool AcceptsArea(const BuildingEntity& preview, const Engine::Ref<BuildingArea>& area)
{
    if (!area)
        return false;
    const std::vector<std::string>& types = preview.BuildingTypes();
    return std::find(types.begin(), types.end(), area->buildingType) != types.end();
}

}  // namespace Korvane::BuildAimCommon
