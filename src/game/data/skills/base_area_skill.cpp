#include "game/data/skills/base_area_skill.h"

#include "engine/base/describe.h"
#include "game/data/skills/skill_user.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <cmath>

namespace Korvane {

float BaseAreaSkill::GetCastDistance(const ISkillUser&, std::int32_t level, bool) const
{
    return castDistance.GetAmount(level);
}

float BaseAreaSkill::GetCastFov(const ISkillUser&, std::int32_t, bool) const
{
    return 360;
}

std::optional<glm::vec3> BaseAreaSkill::LimitAimPoint(const ISkillUser& user, std::int32_t level,
                                                      const std::optional<glm::vec3>& aimPosition) const
{
    if (!user.IsServer() || !user.IsPlayerCharacter())
        return aimPosition;
    if (!aimPosition || !std::isfinite(aimPosition->x) || !std::isfinite(aimPosition->y) ||
        !std::isfinite(aimPosition->z))
        return std::nullopt;
    // TODO(game/instance): a 2D game measures on the x-y plane (GameInstance::dimensionType).
    const glm::vec3 origin = user.Position();
    const glm::vec2 offset(aimPosition->x - origin.x, aimPosition->z - origin.z);
    const float limit = std::max(castDistance.GetAmount(level), 0.0f) + 1;
    const float length = glm::length(offset);
    if (!(length > limit))
        return aimPosition;
    const glm::vec2 pulled = offset * (limit / length);
    return glm::vec3(origin.x + pulled.x, aimPosition->y, origin.z + pulled.y);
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
