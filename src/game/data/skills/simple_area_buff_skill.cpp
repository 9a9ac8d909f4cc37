/*
 * Places a buffing area at the limited aim point on the server, then warps the user if the skill
 * asks for it. The area entity receives the skill itself and its level rather than a copy of the
 * buff. Taking the instance, setting it up and spawning it must happen in that order, and a
 * failure on the server ends the call before the warp.
 */
#include "game/data/skills/simple_area_buff_skill.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "game/assets/asset_reference_utils.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/combat/area_buff_entity.h"

#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"

namespace Korvane {

void SimpleAreaBuffSkill::ApplySkillImplement(ISkillUser& user, std::int32_t level, bool, const CharacterItem&,
                                              std::int32_t, std::uint8_t, std::uint8_t,
                                              const Engine::Ref<ActionDamageAmounts>&, std::uint32_t,
                                              const AimPosition& aimPosition)
{
    const std::optional<glm::vec3> point = LimitAimPoint(user, level, AimPositionPoint(aimPosition));
    if (user.IsServer()) {
        // LimitAimPoint may give no point; the code below dereferences it.
        if (!point)
            return;
        if (!AssetReferenceUtils::IsDataValid(remoteAreaBuffEntity) || remoteAreaBuffEntity.HashAssetId() == 0) {
            Engine::Log::Error("SimpleAreaBuffSkill", "Unable to spawn area buff entity, skill ID: {}", Id());
            return;
        }
        Engine::Ref<Engine::NetworkIdentity> identity =
            TakeAreaInstance(user, remoteAreaBuffEntity, remoteAreaBuffEntity.HashAssetId(), *point);
        Engine::Ref<AreaBuffEntity> area = identity ? identity->GetComponent<AreaBuffEntity>() : nullptr;
        auto* entity = dynamic_cast<BaseCharacterEntity*>(&user);
        // Setup needs both the area component and the user as a character entity. An instance that
        // lacks the component is discarded through the user's manager.
        if (!area || entity == nullptr) {
            if (identity && entity != nullptr)
                if (Engine::Ref<Engine::NetworkManager> manager = entity->Manager())
                    manager->Discard(*identity);
            Engine::Log::Error("SimpleAreaBuffSkill", "Unable to spawn area buff entity, skill ID: {}", Id());
            return;
        }
        // Both durations are fixed here from the skill level, before the area is spawned.
        area->Setup(entity->GetInfo(), Engine::Ref<BaseSkill>(*this), level, applyBuffToEveryone,
                    areaDuration.GetAmount(level), applyDuration.GetAmount(level));
        SpawnAreaInstance(user, *identity);
    }
    // Runs outside the server branch, so other sides that execute the skill warp as well.
    if (isWarpToAimPosition)
        WarpUser(user, point);
}

DESCRIBE(SimpleAreaBuffSkill, BaseAreaSkill,
         FIELDS(remoteAreaBuffEntity, buff, applyBuffToEveryone, isWarpToAimPosition));

}  // namespace Korvane
