#include "game/character/character_use_checks.h"

#include "game/character/character_buff.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/skill_user.h"
#include "game/entities/character/base_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/rules/caches/character_data_cache.h"

#include <cmath>

namespace Korvane::CharacterDataExtensions {

namespace character_skill_use_checks {

std::int32_t TotalCost(std::int32_t flat, float rate, std::int32_t maximum)
{
    return flat + static_cast<std::int32_t>(std::trunc(static_cast<double>(maximum) * rate));
}

/// The skill's own check; a character that is no skill user yet gets the tests its record can answer.
bool CanUse(BaseCharacterEntity& character, BaseSkill& skill, std::int32_t level, bool isLeftHand,
            std::uint32_t targetObjectId, UITextKeys& gameMessage, bool isItem)
{
    if (auto* user = dynamic_cast<ISkillUser*>(&character))
        return skill.CanUse(*user, level, isLeftHand, targetObjectId, gameMessage, isItem);
    // TODO(game/entities): the character entities implement ISkillUser; then the equipment, item, ammunition and
    // target tests of the skill's own check apply as well.
    gameMessage = UITextKeys::NONE;
    if (level < 1) {
        gameMessage = UITextKeys::UI_ERROR_SKILL_LEVEL_IS_ZERO;
        return false;
    }
    if (character.CurrentHp() <
        TotalCost(skill.GetConsumeHp(level), skill.GetConsumeHpRate(level), character.MaxHp())) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_HP;
        return false;
    }
    if (character.CurrentMp() <
        TotalCost(skill.GetConsumeMp(level), skill.GetConsumeMpRate(level), character.MaxMp())) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_MP;
        return false;
    }
    if (character.CurrentStamina() <
        TotalCost(skill.GetConsumeStamina(level), skill.GetConsumeStaminaRate(level), character.MaxStamina())) {
        gameMessage = UITextKeys::UI_ERROR_NOT_ENOUGH_STAMINA;
        return false;
    }
    if (!isItem && IndexOfSkillUsage(character, SkillUsageType::Skill, skill.DataId()) >= 0) {
        gameMessage = UITextKeys::UI_ERROR_SKILL_IS_COOLING_DOWN;
        return false;
    }
    return true;
}

}  // namespace character_skill_use_checks

bool ValidateSkillToUse(BaseCharacterEntity& character, std::int32_t dataId, bool isLeftHand,
                        std::uint32_t targetObjectId, Engine::Ref<BaseSkill>& skill, std::int32_t& skillLevel,
                        UITextKeys& gameMessage)
{
    skill = {};
    skillLevel = 0;
    gameMessage = UITextKeys::NONE;
    auto found = GameInstance::Skills().find(dataId);
    if (found == GameInstance::Skills().end() || !found->second) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_SKILL_DATA;
        return false;
    }
    skill = found->second;
    if (character.IsMonsterCharacter())
        return true;
    if (!character.CachedData || character.CachedData->Skills().find(skill) == character.CachedData->Skills().end()) {
        gameMessage = UITextKeys::UI_ERROR_SKILL_IS_NOT_LEARNED;
        return false;
    }
    skillLevel = character.CachedData->Skills().find(skill)->second;
    return character_skill_use_checks::CanUse(character, *skill, skillLevel, isLeftHand, targetObjectId, gameMessage,
                                              false);
}

bool ValidateSkillItemToUse(BaseCharacterEntity& character, std::int32_t itemIndex, bool isLeftHand,
                            std::uint32_t targetObjectId, Engine::Ref<ISkillItem>& skillItem,
                            Engine::Ref<BaseSkill>& skill, std::int32_t& skillLevel, UITextKeys& gameMessage)
{
    skillItem = {};
    skill = {};
    skillLevel = 0;
    Engine::Ref<IUsableItem> usableItem;
    if (!ValidateUsableItemToUse(character, itemIndex, usableItem, gameMessage))
        return false;
    skillItem = usableItem.As<ISkillItem>();
    if (!skillItem || !skillItem->SkillData()) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_ITEM_DATA;
        return false;
    }
    skill = skillItem->SkillData();
    skillLevel = skillItem->SkillLevel();
    return character_skill_use_checks::CanUse(character, *skill, skillLevel, isLeftHand, targetObjectId, gameMessage,
                                              true);
}

}  // namespace Korvane::CharacterDataExtensions
