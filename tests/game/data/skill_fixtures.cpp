/*
 * Implements the parts of the test user that need more than returning a field. Lookups treat a
 * missing key as zero or as nobody. The methods that spend first compare the stock with the amount
 * and return false without touching it when it falls short, which lets tests check that a failed
 * payment took nothing.
 */
#include "skill_fixtures.h"

#include "engine/base/describe.h"
#include "game/data/items/ammo_type.h"
#include "game/data/skills/base_skill.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Korvane::Testing {

// The search is by address, so a second skill object with the same data id counts as not learned.
std::int32_t TestSkillUser::CachedSkillLevel(const BaseSkill& skill) const
{
    const auto found = skillLevels.find(&skill);
    return found != skillLevels.end() ? found->second : 0;
}

// Stops at the first item that is short. On success the message is overwritten with NONE, whatever
// it held before.
bool TestSkillUser::HasEnoughNonEquipItemAmounts(const ItemAmountMap& required, UITextKeys& gameMessage) const
{
    for (const auto& [item, amount] : required) {
        if (CountNonEquipItems(item->DataId()) < amount) {
            gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_ITEMS;
            return false;
        }
    }
    gameMessage = UITextKeys::NONE;
    return true;
}

std::int32_t TestSkillUser::CountNonEquipItems(std::int32_t dataId) const
{
    const auto found = items.find(dataId);
    return found != items.end() ? found->second : 0;
}

bool TestSkillUser::DecreaseItems(std::int32_t dataId, std::int32_t amount)
{
    if (CountNonEquipItems(dataId) < amount)
        return false;
    // The check above has passed, so the amount cannot drop below zero for a positive request.
    items[dataId] -= amount;
    return true;
}

std::int32_t TestSkillUser::CountAllAmmos(const Engine::Ref<AmmoType>& ammoType) const
{
    const auto found = ammoByType.find(ammoType->DataId());
    return found != ammoByType.end() ? found->second : 0;
}

// The damage map is left as it was: ammunition from this user adds no damage.
bool TestSkillUser::DecreaseAmmos(const Engine::Ref<AmmoType>& ammoType, std::int32_t amount, DamageMap&)
{
    if (CountAllAmmos(ammoType) < amount)
        return false;
    ammoByType[ammoType->DataId()] -= amount;
    return true;
}

// The hand is ignored, since both hands draw on the same loadedAmmo.
bool TestSkillUser::DecreaseWeaponAmmos(bool, std::int32_t amount, DamageMap&)
{
    if (loadedAmmo < amount)
        return false;
    loadedAmmo -= amount;
    return true;
}

ISkillUser* TestSkillUser::FindCharacter(std::uint32_t objectId)
{
    const auto found = world.find(objectId);
    return found != world.end() ? found->second : nullptr;
}

// Distance is not looked at; the test decides who is near by filling around. The dead are skipped.
// Allies need findForAlly, while others need both findForNeutral and the user's neutralsAround.
std::vector<ISkillUser*> TestSkillUser::FindAliveCharacters(float, bool findForAlly, bool, bool findForNeutral)
{
    std::vector<ISkillUser*> result;
    for (TestSkillUser* other : around) {
        if (other->isDead)
            continue;
        const bool ally = IsAlly(*other);
        if ((ally && findForAlly) || (!ally && findForNeutral && neutralsAround))
            result.push_back(other);
    }
    return result;
}

bool TestSkillUser::IsAlly(const ISkillUser& other) const
{
    return std::find(allies.begin(), allies.end(), &other) != allies.end();
}

// One unit of slack is added and the edge counts as inside, so a distance of 5 reaches a target 6
// away.
bool TestSkillUser::IsInDistance(const ISkillUser& target, float distance) const
{
    return glm::length(target.Position() - position) <= distance + 1;
}

// Kept twice: buffsGiven also remembers who applied the buff, and the character's own list lets
// rules that read the record find it. A repeated buff adds another record rather than replacing
// the first.
void TestSkillUser::ApplyBuff(std::int32_t dataId, BuffType type, std::int32_t level, ISkillUser& applier,
                              const CharacterItem&)
{
    buffsGiven.push_back({dataId, type, level, &applier});
    CharacterBuff record;
    record.type = type;
    record.dataId = dataId;
    record.level = level;
    data.Buffs().Add(record);
}

DESCRIBE(FixtureSkill, BaseSkill);
DESCRIBE(FixtureCharacter, BaseCharacter);

}  // namespace Korvane::Testing
