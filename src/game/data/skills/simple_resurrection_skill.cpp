/*
 * Revives a dead player character by writing its vitals, then announcing the respawn, then buffing
 * it. CanUse and ApplySkillImplement both look the target up by object id and test the same
 * conditions, so a target that changes between the two calls is left alone.
 */
#include "game/data/skills/simple_resurrection_skill.h"

#include <algorithm>
#include "engine/base/describe.h"
#include "game/character/character_data.h"
#include "game/data/skills/skill_user.h"

#include <cmath>

namespace Korvane {

namespace SimpleResurrectionSkillFile {

// Rounds up, so any positive rate of a positive maximum gives at least 1: 0.1 of 55 is 5.5 and
// becomes 6, and 0.1 of 5 becomes 1. The upper bound is the largest float below 2^31; a larger
// value would not fit the cast to int32.
std::int32_t Share(float rate, std::int32_t maximum)
{
    return static_cast<std::int32_t>(
        std::clamp(std::ceil(rate * static_cast<float>(maximum)), -2147483648.0f, 2147483520.0f));
}

}  // namespace SimpleResurrectionSkillFile

// The distance depends on the level alone, not on the user or the hand.
float SimpleResurrectionSkill::GetCastDistance(const ISkillUser&, std::int32_t level, bool) const
{
    return buffDistance.GetAmount(level);
}

bool SimpleResurrectionSkill::CanUse(ISkillUser& character, std::int32_t level, bool isLeftHand,
                                     std::uint32_t targetObjectId, UITextKeys& gameMessage, bool isItem)
{
    if (!BaseSkill::CanUse(character, level, isLeftHand, targetObjectId, gameMessage, isItem))
        return false;
    const ISkillUser* target = character.FindCharacter(targetObjectId);
    return target != nullptr && target->IsPlayerCharacter() && target->IsDead();
}

void SimpleResurrectionSkill::ApplySkillImplement(ISkillUser& user, std::int32_t level, bool,
                                                  const CharacterItem& weapon, std::int32_t, std::uint8_t, std::uint8_t,
                                                  const Engine::Ref<ActionDamageAmounts>&, std::uint32_t targetObjectId,
                                                  const AimPosition&)
{
    using SimpleResurrectionSkillFile::Share;
    ISkillUser* target = user.FindCharacter(targetObjectId);
    if (target == nullptr || !target->IsPlayerCharacter() || !target->IsDead())
        return;
    ICharacterData& data = target->Character();
    // The vitals are set before the respawn call and the buff, so a buff that raises maxima has no
    // part in these amounts.
    data.SetCurrentHp(Share(resurrectHpRate, target->MaxHp()));
    data.SetCurrentMp(Share(resurrectMpRate, target->MaxMp()));
    data.SetCurrentStamina(Share(resurrectStaminaRate, target->MaxStamina()));
    data.SetCurrentFood(Share(resurrectFoodRate, target->MaxFood()));
    data.SetCurrentWater(Share(resurrectWaterRate, target->MaxWater()));
    target->StopMove();
    target->CallRpcOnRespawn();
    target->ApplyBuff(DataId(), BuffType::SkillBuff, level, user, weapon);
}

DESCRIBE(SimpleResurrectionSkill, BaseSkill,
         FIELDS(buffDistance, buff, resurrectHpRate, resurrectMpRate, resurrectStaminaRate, resurrectFoodRate,
                resurrectWaterRate));

}  // namespace Korvane
