/*
 * Raises attributes and gives back the points of resettable attributes and skills, optionally paid
 * for with one inventory item. A raise looks up the attribute, tests it through CanIncreaseAmount,
 * takes the item and only then writes the entry, so a refusal comes before any change to the
 * attribute. A reset takes its item first, then removes entries while summing the refund, and
 * credits the points once at the end. An itemIndex below 0 means that no item is used, and the
 * server log is told after the record has changed.
 */
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/data/attribute.h"
#include "game/data/skills/base_skill.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/character_item_stacking.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvane {

namespace player_character_points {

// Takes the one item that pays for a raise or a reset, then settles the inventory's empty slots.
bool UseItem(IPlayerCharacterData& characterData, int32_t itemIndex)
{
    if (!CharacterDataExtensions::DecreaseItemsByIndex(characterData, itemIndex, 1, false))
        return false;
    CharacterDataExtensions::FillEmptySlots(characterData, false);
    return true;
}

}  // namespace player_character_points

namespace PlayerCharacterDataExtensions {

bool CanIncreaseAmount(const Attribute& attribute, const IPlayerCharacterData* character, int32_t amount,
                       UITextKeys& gameMessage, bool checkStatPoint)
{
    gameMessage = UITextKeys::NONE;
    if (character == nullptr)
        return false;
    // A maximum below 1 means no limit. Since `amount` is one less than the resulting amount, a
    // maximum of 10 lets an entry go from 9 to 10 (9 is tested) and refuses 10 to 11.
    if (attribute.MaxAmount() >= 1 && amount >= attribute.MaxAmount()) {
        gameMessage = UITextKeys::UI_ERROR_ATTRIBUTE_REACHED_MAX_AMOUNT;
        return false;
    }
    if (checkStatPoint && character->StatPoint() <= 0) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_STAT_POINT;
        return false;
    }
    return true;
}

bool AddAttribute(IPlayerCharacterData& characterData, UITextKeys& gameMessage, int32_t dataId, int32_t amount,
                  int32_t itemIndex)
{
    gameMessage = UITextKeys::NONE;
    auto found = GameInstance::Attributes().find(dataId);
    if (found == GameInstance::Attributes().end() || !found->second) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_ATTRIBUTE_DATA;
        return false;
    }
    const Attribute& attribute = *found->second;
    const int32_t index = CharacterDataExtensions::IndexOfAttribute(characterData, dataId);
    // Works on a local entry, starting from amount 0 when the character lacks the attribute, so a
    // refused raise leaves no empty entry in the list.
    CharacterAttribute entry =
        index < 0 ? CharacterAttribute::Create(attribute, 0) : characterData.Attributes().Get(index);
    // Computed in 64 bits so that a huge raise is refused by the maximum instead of wrapping below it.
    const int64_t testAmount = int64_t{entry.amount} + amount - 1;
    // CanIncreaseAmount takes 32 bits, so the sum is clamped, not cut off: 5 + 2147483647 - 1
    // becomes 2147483647, which meets any maximum, where cutting it off would give a negative
    // number that passes.
    const int32_t clampedTest = static_cast<int32_t>(
        std::clamp<int64_t>(testAmount, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    if (!CanIncreaseAmount(attribute, &characterData, clampedTest, gameMessage, itemIndex < 0))
        return false;
    if (itemIndex >= 0 && !player_character_points::UseItem(characterData, itemIndex))
        return false;
    entry.amount += amount;
    if (index < 0)
        characterData.Attributes().Add(entry);
    else
        characterData.Attributes().Set(index, entry);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogAddAttribute(characterData, attribute, amount, entry);
    return true;
}

bool ResetAttributes(IPlayerCharacterData& characterData, int32_t itemIndex)
{
    if (itemIndex >= 0 && !player_character_points::UseItem(characterData, itemIndex))
        return false;
    int64_t returningStatPoint = 0;
    // Runs from the back because RemoveAt moves later entries down: removing entry 1 of 3 shifts
    // entry 2 into its place, and that one has already been visited.
    for (int i = characterData.Attributes().Count() - 1; i >= 0; --i) {
        CharacterAttribute entry = characterData.Attributes().Get(i);
        Engine::Ref<Attribute> attribute = entry.GetAttribute();
        // An attribute that is no longer registered says nothing about resetting: it stays, and refunds nothing.
        if (!attribute || attribute->CannotReset())
            continue;
        returningStatPoint += entry.amount;
        characterData.Attributes().RemoveAt(i);
    }
    // Each amount gives back one point, so removed entries of 3 and 5 add 8 to the balance.
    characterData.SetStatPoint(characterData.StatPoint() + static_cast<float>(returningStatPoint));
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogResetAttributes(characterData);
    return true;
}

bool ResetSkills(IPlayerCharacterData& characterData, int32_t itemIndex)
{
    if (itemIndex >= 0 && !player_character_points::UseItem(characterData, itemIndex))
        return false;
    int64_t returningSkillPoint = 0;
    for (int i = characterData.Skills().Count() - 1; i >= 0; --i) {
        CharacterSkill entry = characterData.Skills().Get(i);
        Engine::Ref<BaseSkill> skill = entry.GetSkill();
        // A skill that is no longer registered has no costs to refund: it stays as it is.
        if (!skill || skill->cannotReset)
            continue;
        // Costs are asked by the level held before each raise, so a level 3 skill sums those for
        // 0, 1 and 2. Rounding is per level: three costs of 1.5 refund 6, not 5. An entry at level
        // 0 refunds nothing but is still removed.
        for (int32_t level = 0; level < entry.level; ++level)
            returningSkillPoint += static_cast<int64_t>(std::ceil(skill->GetRequireCharacterSkillPoint(level)));
        characterData.Skills().RemoveAt(i);
    }
    characterData.SetSkillPoint(characterData.SkillPoint() + static_cast<float>(returningSkillPoint));
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogResetSkills(characterData);
    return true;
}

}  // namespace PlayerCharacterDataExtensions

}  // namespace Korvane
