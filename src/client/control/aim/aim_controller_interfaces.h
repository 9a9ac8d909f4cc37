#pragma once

#include "game/data/items/aim_position.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace Engine {
struct Ray;
}

namespace Korvane {

class BuildingEntity;
class BaseAreaSkill;

// The custom-aim operations that items and skills answer (ICustomAimController) live with the game data, in
// game/data/items/item_interfaces.h; the controllers below are what those data objects forward to.

/// Keeps the player controller's building preview under the aim while a building item is aimed. Init once after the
/// component is added; UpdateAimControls every frame of aiming (it makes the preview on its first call);
/// FinishAimControls(true) drops the preview, FinishAimControls(false) leaves it for the controller to confirm.
class IBuildAimController {
public:
    virtual ~IBuildAimController() = default;
    virtual void Init() = 0;
    /// `buildingTemplate` is the building of the item's template object; the answer is the preview's position.
    virtual AimPosition UpdateAimControls(glm::vec2 aimAxes, BuildingEntity& buildingTemplate) = 0;
    virtual void FinishAimControls(bool isCancel) = 0;
};

/// The shooter's build aim, which aims along the camera's centre ray; the controller hands it the camera data every
/// frame of build mode before the aim step, and the aim is only as fresh as that.
class IShooterBuildAimController : public virtual IBuildAimController {
public:
    virtual void UpdateCameraLookData(const Engine::Ray& centerRay, float centerOriginToCharacterDistance,
                                      glm::vec3 cameraForward, glm::vec3 cameraRight) = 0;
};

/// Moves an area skill's target indicator over the ground while the skill is aimed and answers the ground point.
/// The first step of an aiming loads the indicator; FinishAimControls ends the aiming and removes it.
class IAreaSkillAimController {
public:
    virtual ~IAreaSkillAimController() = default;
    /// An aim step ran in this frame or the one before.
    virtual bool IsAiming() const = 0;
    virtual AimPosition UpdateAimControls(glm::vec2 aimAxes, const BaseAreaSkill& skill, int skillLevel) = 0;
    virtual void FinishAimControls(bool isCancel) = 0;
};

}  // namespace Korvane
