/*
 * Adds levels to one skill of a character record, creating the entry when the character does not
 * have it yet. Control runs in a fixed order: look up the skill, ask its level-up rules, take the
 * item if one was named, store the entry, then log and report. Nothing on the record is written
 * here before the rules have accepted the change, and the log and the web service run after the
 * new entry is stored.
 */
#include "game/character/character_data_queries.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/character/small_records.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/skill_user.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/instance/user_web_services.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/character_item_stacking.h"

#include <algorithm>
#include <limits>

namespace Korvane::PlayerCharacterDataExtensions {

// `level` is the amount to add, not the target. A negative `itemIndex` means no item is used; 0 or
// more names the slot that gives up one item.
bool AddSkill(IPlayerCharacterData& characterData, UITextKeys& gameMessageType, int32_t dataId, int32_t level,
              int32_t itemIndex)
{
    gameMessageType = UITextKeys::NONE;
    auto found = GameInstance::Skills().find(dataId);
    if (found == GameInstance::Skills().end() || !found->second) {
        gameMessageType = UITextKeys::UI_ERROR_INVALID_SKILL_DATA;
        return false;
    }
    BaseSkill& skill = *found->second;
    const int32_t index = CharacterDataExtensions::IndexOfSkill(characterData, dataId);
    // A working copy: changes reach the list only through Add or Set below. An unknown skill
    // starts at 0, so adding 1 stores level 1.
    CharacterSkill entry = index < 0 ? CharacterSkill::Create(skill, 0) : characterData.Skills().Get(index);
    // The level-up rules ask the character entity; a plain record has no entity to ask and is refused.
    auto* user = dynamic_cast<ISkillUser*>(&characterData);
    // Refused with the message still NONE, so callers must test the return value rather than the
    // message.
    if (!user)
        return false;
    const bool paysWithPoints = itemIndex < 0;
    if (!skill.CanLevelUp(*user, entry.level, gameMessageType, paysWithPoints, paysWithPoints))
        return false;
    // Taken only after CanLevelUp agreed, so a raise refused by the rules costs no item.
    if (itemIndex >= 0) {
        if (!CharacterDataExtensions::DecreaseItemsByIndex(characterData, itemIndex, 1, false))
            return false;
        CharacterDataExtensions::FillEmptySlots(characterData, false);
    }
    const int32_t previousLevel = entry.level;
    // Summed in 64 bits so the addition cannot overflow: 2147483647 + 1 is clamped to 2147483647,
    // and 3 + -5 to 0.
    entry.level =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{entry.level} + level, 0, std::numeric_limits<int32_t>::max()));
    if (index < 0)
        characterData.Skills().Add(entry);
    else
        characterData.Skills().Set(index, entry);
    if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
        log->LogAddSkill(characterData, skill, level, entry);
    const std::shared_ptr<IUserWebServices>& services = IUserWebServices::Installed();
    // Reports only the step that crosses the maximum: with maxLevel 10, going 9 to 10 reports, 10
    // to 11 does not.
    if (services && skill.maxLevel > 0 && previousLevel < skill.maxLevel && entry.level >= skill.maxLevel &&
        !characterData.UserId().empty())
        services->ReportTaskProgress(characterData.UserId(), "Skill", "UnlockMax", {}).Forget();
    return true;
}

}  // namespace Korvane::PlayerCharacterDataExtensions
