/*
 * Forwards aim calls to a shared table of function pointers, testing the pointer concerned before
 * each call, so a partly filled table works too.
 */
#include "game/data/items/player_aim_controls.h"

namespace Korvane::PlayerAimControls {

namespace PlayerAimControlsDetail {

Handlers& Installed()
{
    // Built on first use with null pointers, so Install() can run as early as static
    // initialisation.
    static Handlers handlers;
    return handlers;
}

}  // namespace PlayerAimControlsDetail

// Replaces the whole table: a pointer left null here removes the one installed before.
void Install(const Handlers& handlers)
{
    PlayerAimControlsDetail::Installed() = handlers;
}

AimPosition UpdateBuildAim(glm::vec2 aimAxes, BuildingEntity& buildingTemplate)
{
    const Handlers& handlers = PlayerAimControlsDetail::Installed();
    return handlers.updateBuildAim ? handlers.updateBuildAim(aimAxes, buildingTemplate) : AimPosition{};
}

void FinishBuildAim(bool isCancel)
{
    const Handlers& handlers = PlayerAimControlsDetail::Installed();
    if (handlers.finishBuildAim)
        handlers.finishBuildAim(isCancel);
}

AimPosition UpdateAreaSkillAim(glm::vec2 aimAxes, const BaseAreaSkill& skill, std::int32_t skillLevel)
{
    const Handlers& handlers = PlayerAimControlsDetail::Installed();
    return handlers.updateAreaSkillAim ? handlers.updateAreaSkillAim(aimAxes, skill, skillLevel) : AimPosition{};
}

void FinishAreaSkillAim(bool isCancel)
{
    const Handlers& handlers = PlayerAimControlsDetail::Installed();
    if (handlers.finishAreaSkillAim)
        handlers.finishAreaSkillAim(isCancel);
}

}  // namespace Korvane::PlayerAimControls
