#include "game/data/skills/simple_area_buff_skill.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "game/assets/asset_reference_utils.h"
#include "game/data/skills/skill_user.h"

namespace Korvane {

void SimpleAreaBuffSkill::ApplySkillImplement(ISkillUser& user, std::int32_t level, bool, const CharacterItem&,
                                              std::int32_t, std::uint8_t, std::uint8_t, const std::vector<DamageMap>&,
                                              std::uint32_t, const std::optional<glm::vec3>& aimPosition)
{
    const std::optional<glm::vec3> point = LimitAimPoint(user, level, aimPosition);
    if (user.IsServer()) {
        if (!point)
            return;
        if (!AssetReferenceUtils::IsDataValid(remoteAreaBuffEntity) || remoteAreaBuffEntity.HashAssetId() == 0) {
            Engine::Log::Error("SimpleAreaBuffSkill", "Unable to spawn area buff entity, skill ID: {}", Id());
            return;
        }
        // TODO(game/entities): once AreaBuffEntity exists and the character entities are skill users, take the
        // template from the asset pool at the point with the summon rotation,
        // AreaBuffEntity::Setup(user info, this, level, applyBuffToEveryone, areaDuration, applyDuration) and spawn
        // it with a new object id and no owner.
    }
    if (isWarpToAimPosition)
        WarpUser(user, point);
}

DESCRIBE(SimpleAreaBuffSkill, BaseAreaSkill,
         FIELDS(remoteAreaBuffEntity, buff, applyBuffToEveryone, isWarpToAimPosition));

}  // namespace Korvane
