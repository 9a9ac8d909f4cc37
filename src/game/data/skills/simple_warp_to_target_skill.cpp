#include "game/data/skills/simple_warp_to_target_skill.h"

#include "engine/base/describe.h"
#include "game/data/skills/skill_user.h"

namespace Korvane {

void SimpleWarpToTargetSkill::ApplySkillImplement(ISkillUser& user, std::int32_t level, bool, const CharacterItem&,
                                                  std::int32_t, std::uint8_t, std::uint8_t,
                                                  const std::vector<DamageMap>&, std::uint32_t,
                                                  const std::optional<glm::vec3>& aimPosition)
{
    WarpUser(user, LimitAimPoint(user, level, aimPosition));
}

DESCRIBE(SimpleWarpToTargetSkill, BaseAreaSkill);

}  // namespace Korvane
