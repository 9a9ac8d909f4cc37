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

namespace Korvane::CharacterDataExtensions {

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
    return skill->CanUse(character, skillLevel, isLeftHand, targetObjectId, gameMessage, false);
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
    return skill->CanUse(character, skillLevel, isLeftHand, targetObjectId, gameMessage, true);
}

}  // namespace Korvane::CharacterDataExtensions
