/*
 * Four free functions pass aim calls on to the player controller that is the singleton at that
 * moment, and the initializer at the end hands them to PlayerAimControls at program start. The
 * controller is looked up on each call and not stored, so a replacement is used from the next call
 * on. Without a controller, or without the matching aim controller on it, updates answer a default
 * AimPosition and finishes do nothing.
 */
#include "client/control/aim/aim_controller_interfaces.h"
#include "client/control/base_player_character_controller.h"

#include "game/data/items/player_aim_controls.h"

// Hands the building items' and area skills' aiming to the aim controllers of the controller in use.
namespace Korvane::PlayerAimControlsInstall {

AimPosition UpdateBuildAim(glm::vec2 aimAxes, BuildingEntity& buildingTemplate)
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    if (!controller || !controller->BuildAimController())
        return AimPosition{};
    return controller->BuildAimController()->UpdateAimControls(aimAxes, buildingTemplate);
}

void FinishBuildAim(bool isCancel)
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    if (controller && controller->BuildAimController())
        controller->BuildAimController()->FinishAimControls(isCancel);
}

AimPosition UpdateAreaSkillAim(glm::vec2 aimAxes, const BaseAreaSkill& skill, std::int32_t skillLevel)
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    if (!controller || !controller->AreaSkillAimController())
        return AimPosition{};
    return controller->AreaSkillAimController()->UpdateAimControls(aimAxes, skill, skillLevel);
}

void FinishAreaSkillAim(bool isCancel)
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    if (controller && controller->AreaSkillAimController())
        controller->AreaSkillAimController()->FinishAimControls(isCancel);
}

// The comma expression runs Install for its effect and yields true to initialize the constant.
// This happens during static initialization, whose order between source files is not fixed.
[[maybe_unused]] const bool installed =
    (PlayerAimControls::Install({&UpdateBuildAim, &FinishBuildAim, &UpdateAreaSkillAim, &FinishAreaSkillAim}), true);

}  // namespace Korvane::PlayerAimControlsInstall
