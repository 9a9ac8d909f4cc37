/*
 * Implements the aiming side of area skills: cast distance, aim controls, the server's limit on
 * the aimed point and the layer masks for targets and ground. Aim input goes to the local player's
 * aim controls together with this skill and its level. A point that comes back for use passes
 * through LimitAimPoint, whose empty result makes WarpUser do nothing.
 */
#include "game/data/skills/base_area_skill.h"

#include "engine/base/describe.h"
#include "game/core/gameplay_utils.h"
#include "game/data/items/player_aim_controls.h"
#include "game/data/skills/skill_user.h"
#include "game/instance/game_instance.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>

namespace Korvane {

float BaseAreaSkill::GetCastDistance(const ISkillUser&, std::int32_t level, bool) const
{
    return castDistance.GetAmount(level);
}

AimPosition BaseAreaSkill::UpdateAimControls(glm::vec2 aimAxes, std::span<const std::any> data)
{
    // The pointer form of any_cast gives null instead of throwing, and it matches the exact type:
    // a level stored as any type other than std::int32_t counts as not given.
    const std::int32_t* level = data.empty() ? nullptr : std::any_cast<std::int32_t>(&data.front());
    if (level == nullptr)
        return AimPosition{};
    return PlayerAimControls::UpdateAreaSkillAim(aimAxes, *this, *level);
}

void BaseAreaSkill::FinishAimControls(bool isCancel)
{
    PlayerAimControls::FinishAreaSkillAim(isCancel);
}

float BaseAreaSkill::GetCastFov(const ISkillUser&, std::int32_t, bool) const
{
    // A full circle, so the direction the user faces does not restrict the cast.
    return 360;
}

std::optional<glm::vec3> BaseAreaSkill::LimitAimPoint(const ISkillUser& user, std::int32_t level,
                                                      const std::optional<glm::vec3>& aimPosition) const
{
    if (!user.IsServer() || !user.IsPlayerCharacter())
        return aimPosition;
    // Must come before the distance check: a NaN coordinate makes the length NaN, which never
    // compares greater than the limit, so the point would pass unchanged.
    if (!aimPosition || !std::isfinite(aimPosition->x) || !std::isfinite(aimPosition->y) ||
        !std::isfinite(aimPosition->z))
        return std::nullopt;
    // The ground plane is x-z in a 3D game and x-y in a 2D one; the other axis is kept as sent.
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const bool is2D = instance && instance->DimensionType() == DimensionType::Dimension2D;
    const glm::vec3 origin = user.Position();
    const glm::vec2 offset(aimPosition->x - origin.x, is2D ? aimPosition->y - origin.y : aimPosition->z - origin.z);
    // A negative cast distance counts as 0, so the limit is at least 1. A user standing exactly on
    // the point has length 0 and returns below, before the division by length.
    const float limit = std::max(castDistance.GetAmount(level), 0.0f) + 1;
    const float length = glm::length(offset);
    if (!(length > limit))
        return aimPosition;
    // With a cast distance of 10 the limit is 11; an offset of (30, 40) has length 50 and is
    // scaled by 0.22 to (6.6, 8.8), the same direction at length 11.
    const glm::vec2 pulled = offset * (limit / length);
    if (is2D)
        return glm::vec3(origin.x + pulled.x, origin.y + pulled.y, aimPosition->z);
    return glm::vec3(origin.x + pulled.x, aimPosition->y, origin.z + pulled.y);
}

std::uint32_t BaseAreaSkill::TargetDetectionLayerMask() const
{
    // The cast keeps the bit pattern of the signed authored value: -1 becomes a mask with all 32
    // bits set.
    if (overrideTargetDetectionLayerMask)
        return static_cast<std::uint32_t>(targetDetectionLayerMask);
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->GetTargetLayerMask() : 0u;
}

std::uint32_t BaseAreaSkill::GroundDetectionLayerMask() const
{
    if (overrideGroundDetectionLayerMask)
        return static_cast<std::uint32_t>(groundDetectionLayerMask);
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->GetAreaSkillGroundDetectionLayerMask() : 0u;
}

void BaseAreaSkill::WarpUser(ISkillUser& user, const std::optional<glm::vec3>& point)
{
    if (point)
        user.Teleport(*point);
}

DESCRIBE(BaseAreaSkill, BaseSkill,
         FIELDS(castDistance, areaDuration, applyDuration, overrideTargetDetectionLayerMask, targetDetectionLayerMask,
                overrideGroundDetectionLayerMask, groundDetectionLayerMask, remoteTargetObjectPrefab));

}  // namespace Korvane
