#pragma once

#include "game/data/buff.h"
#include "game/data/skills/base_area_skill.h"

namespace Korvane {

/// Spawns an area buff entity at the aimed point (server), optionally warping the user there.
class SimpleAreaBuffSkill : public BaseAreaSkill {
public:
    AssetReferenceAreaBuffEntity remoteAreaBuffEntity;  ///< The area entity spawned at the aimed point.
    Korvane::Buff buff;
    bool applyBuffToEveryone = false;  ///< The area buffs every character, not only allies.
    bool isWarpToAimPosition = false;

    const Korvane::Buff* TryGetBuff() const override { return &buff; }
    void ApplySkillImplement(ISkillUser& user, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                             std::int32_t simulateSeed, std::uint8_t triggerIndex, std::uint8_t spreadIndex,
                             const Engine::Ref<ActionDamageAmounts>& damageAmounts, std::uint32_t targetObjectId,
                             const AimPosition& aimPosition) override;
};
}  // namespace Korvane
