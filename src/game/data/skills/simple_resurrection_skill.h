#pragma once

#include "game/data/buff.h"
#include "game/data/skills/base_skill.h"

namespace Korvane {

/// Brings a dead player character back with fixed fractions of its maxima, and buffs it.
class SimpleResurrectionSkill : public BaseSkill {
public:
    IncrementalFloat buffDistance;  ///< The cast distance.
    Korvane::Buff buff;
    float resurrectHpRate = 0.1f;
    float resurrectMpRate = 0.1f;
    float resurrectStaminaRate = 0.1f;
    float resurrectFoodRate = 0.1f;
    float resurrectWaterRate = 0.1f;

    Korvane::SkillType SkillType() const override { return Korvane::SkillType::Active; }
    bool RequiredTarget() const override { return true; }
    const Korvane::Buff* TryGetBuff() const override { return &buff; }
    float GetCastDistance(const ISkillUser& user, std::int32_t level, bool isLeftHand) const override;
    /// The base check, then a dead player character target; a living or other target fails with no message.
    bool CanUse(ISkillUser& character, std::int32_t level, bool isLeftHand, std::uint32_t targetObjectId,
                UITextKeys& gameMessage, bool isItem = false) override;
    using BaseSkill::CanUse;
    void ApplySkillImplement(ISkillUser& user, std::int32_t level, bool isLeftHand, const CharacterItem& weapon,
                             std::int32_t simulateSeed, std::uint8_t triggerIndex, std::uint8_t spreadIndex,
                             const Engine::Ref<ActionDamageAmounts>& damageAmounts, std::uint32_t targetObjectId,
                             const AimPosition& aimPosition) override;
};

}  // namespace Korvane
