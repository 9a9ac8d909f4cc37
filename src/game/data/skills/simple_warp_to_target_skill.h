#pragma once

#include "game/data/skills/base_area_skill.h"

namespace Korvane {

/// Teleports its user to the aimed point, on every side that runs it.
class SimpleWarpToTargetSkill : public BaseAreaSkill {
public:
    void ApplySkillImplement(ISkillUser& user, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                             std::int32_t simulateSeed, std::uint8_t triggerIndex, std::uint8_t spreadIndex,
                             const Engine::Ref<ActionDamageAmounts>& damageAmounts, std::uint32_t targetObjectId,
                             const AimPosition& aimPosition) override;
};

}  // namespace Korvane
