/*
 * Moves the user to the aimed point, limited for the skill's level, without spawning anything.
 */
#include "game/data/skills/simple_warp_to_target_skill.h"

#include "engine/base/describe.h"
#include "game/data/skills/skill_user.h"

namespace Korvane {

void SimpleWarpToTargetSkill::ApplySkillImplement(ISkillUser& user, std::int32_t level, bool, const CharacterItem&,
                                                  std::int32_t, std::uint8_t, std::uint8_t,
                                                  const Engine::Ref<ActionDamageAmounts>&, std::uint32_t,
                                                  const AimPosition& aimPosition)
{
    // The result of LimitAimPoint is passed on untested, so the case of no point is left to
    // WarpUser.
    WarpUser(user, LimitAimPoint(user, level, AimPositionPoint(aimPosition)));
}

DESCRIBE(SimpleWarpToTargetSkill, BaseAreaSkill);

}  // namespace Korvane
