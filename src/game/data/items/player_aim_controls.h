#pragma once

#include "game/data/items/aim_position.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace Korvane {

class BuildingEntity;
class BaseAreaSkill;

/// How building items and area skills reach the local player's aim controllers, which live on the client: the
/// player control module installs these at start-up. Without them (a server, a program without player control), or
/// while no controller has the aim controller asked for, an update answers an aim of type None and a finish does
/// nothing.
namespace PlayerAimControls {

struct Handlers {
    AimPosition (*updateBuildAim)(glm::vec2 aimAxes, BuildingEntity& buildingTemplate) = nullptr;
    void (*finishBuildAim)(bool isCancel) = nullptr;
    AimPosition (*updateAreaSkillAim)(glm::vec2 aimAxes, const BaseAreaSkill& skill, std::int32_t skillLevel) = nullptr;
    void (*finishAreaSkillAim)(bool isCancel) = nullptr;
};

void Install(const Handlers& handlers);

AimPosition UpdateBuildAim(glm::vec2 aimAxes, BuildingEntity& buildingTemplate);
void FinishBuildAim(bool isCancel);
AimPosition UpdateAreaSkillAim(glm::vec2 aimAxes, const BaseAreaSkill& skill, std::int32_t skillLevel);
void FinishAreaSkillAim(bool isCancel);

}  // namespace PlayerAimControls

}  // namespace Korvane
