/*
 * Decides whether a character may use a skill, either one it has learned or one carried by a
 * usable item. Both checks resolve the skill, find its level and let the skill's CanUse give the
 * final answer, reporting results through reference parameters.
 */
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
#include "game/rules/caches/character_data_cache_manager.h"

namespace Korvane::CharacterDataExtensions {

bool ValidateSkillToUse(BaseCharacterEntity& character, std::int32_t dataId, bool isLeftHand,
                        std::uint32_t targetObjectId, Engine::Ref<BaseSkill>& skill, std::int32_t& skillLevel,
                        UITextKeys& gameMessage)
{
    // Outputs are reset first so that an early refusal leaves no values from a previous call.
    skill = {};
    skillLevel = 0;
    gameMessage = UITextKeys::NONE;
    auto found = GameInstance::Skills().find(dataId);
    // An unknown skill and one the character lacks are refused without a message.
    if (found == GameInstance::Skills().end() || !found->second)
        return false;
    skill = found->second;
    // Monsters skip both the learned-skill lookup and CanUse; `skillLevel` stays 0, so their level
    // must come from elsewhere.
    if (character.IsMonsterCharacter())
        return true;
    const SkillLevelMap& skills = CharacterDataCacheManager::GetCaches(character)->Skills();
    const auto learned = skills.find(skill);
    if (learned == skills.end())
        return false;
    skillLevel = learned->second;
    // `skill` and `skillLevel` stay filled even when this refuses, so rely on the return value.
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
    // A usable item that is no skill item is refused without a message.
    if (!skillItem || !skillItem->SkillData())
        return false;
    // Held locally so that `skill` stays empty if CanUse refuses; `skillItem` is already set by
    // then. The level comes from the item, so the character need not have learned the skill. The
    // final argument is true here and false for learned skills.
    const Engine::Ref<BaseSkill> itemSkill = skillItem->SkillData();
    if (!itemSkill->CanUse(character, skillItem->SkillLevel(), isLeftHand, targetObjectId, gameMessage, true))
        return false;
    skill = itemSkill;
    skillLevel = skillItem->SkillLevel();
    return true;
}

}  // namespace Korvane::CharacterDataExtensions
