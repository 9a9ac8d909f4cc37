/*
 * Fills a new player character from its class and brings an existing one in line with the game
 * data. The first form of SetNewPlayerCharacterData collects the game instance's tables and start
 * goods for the second, which writes identity and level, attribute and skill rows, equipment,
 * carried items, then resources, currency and location. ValidateCharacterData removes rows and
 * equipment that the data does not support, gives back their points or items, and adds missing
 * rows. Both return the character untouched when its class id is not found, and otherwise finish
 * with the dev extension methods.
 */
#include "game/character/new_character_setup.h"

#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/attribute.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/game_instance_settings.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/character_item_stacking.h"

#include "engine/base/log.h"

#include <algorithm>
#include <unordered_set>

namespace Korvane {

namespace new_character_setup {

constexpr std::string_view LogTag = "PlayerCharacterDataExtensions";

// An empty item gives a default-built entry, so a class without an item for a hand still yields a
// value to store there.
CharacterItem NewItem(const Engine::Ref<BaseItem>& item, int32_t amount)
{
    return item ? CharacterItem::Create(*item, 1, amount) : CharacterItem{};
}

}  // namespace new_character_setup

IPlayerCharacterData& PlayerCharacterDataExtensions::SetNewPlayerCharacterData(IPlayerCharacterData& character,
                                                                               const std::string& characterName,
                                                                               int32_t dataId, int32_t entityId,
                                                                               int32_t factionId)
{
    // Without a game instance the start currency stays 0 and this list stays empty; the class's
    // own start items are still added by the overload.
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    int32_t startSoftCurrency = 0;
    std::vector<ItemAmount> startItems;
    if (instance) {
        // A setting replaces both instance values together: one with an empty item list means no
        // general start items, even if the instance lists some.
        if (const Engine::Ref<NewCharacterSetting>& setting = instance->NewCharacterSetting()) {
            startSoftCurrency = setting->startSoftCurrency;
            startItems = setting->startItems;
        } else {
            startSoftCurrency = instance->startSoftCurrency;
            startItems = instance->startItems;
        }
    }
    return SetNewPlayerCharacterData(character, GameInstance::PlayerCharacters(), GameInstance::Attributes(),
                                     startSoftCurrency, startItems, characterName, dataId, entityId, factionId);
}

IPlayerCharacterData& PlayerCharacterDataExtensions::SetNewPlayerCharacterData(
    IPlayerCharacterData& character, const tsl::ordered_map<int32_t, Engine::Ref<PlayerCharacter>>& playerCharacters,
    const tsl::ordered_map<int32_t, Engine::Ref<Attribute>>& attributes, int32_t startSoftCurrency,
    const std::vector<ItemAmount>& startItems, const std::string& characterName, int32_t dataId, int32_t entityId,
    int32_t factionId)
{
    auto found = playerCharacters.find(dataId);
    if (found == playerCharacters.end() || !found->second)
        return character;
    PlayerCharacter& playerCharacter = *found->second;

    character.SetDataId(dataId);
    character.SetEntityId(entityId);
    character.SetCharacterName(characterName);
    character.SetLevel(1);
    // Rows are appended to what the lists already hold, so the character is expected to arrive
    // with empty attribute, skill and equipment lists.
    for (const auto& [attributeDataId, attribute] : attributes)
        if (attribute)
            character.Attributes().Add(CharacterAttribute::Create(*attribute, 0));
    for (const auto& [skill, level] : playerCharacter.CacheSkillLevels())
        if (skill)
            character.Skills().Add(CharacterSkill::Create(*skill, 0));

    // Comes before the hands are stored, so that the weapon set selected by EquipWeaponSet exists
    // by then.
    CharacterDataExtensions::FillWeaponSetsIfNeeded(character, character.EquipWeaponSet());
    EquipWeapons equipWeapons;
    equipWeapons.rightHand = new_character_setup::NewItem(playerCharacter.RightHandEquipItem(), 1);
    equipWeapons.leftHand = new_character_setup::NewItem(playerCharacter.LeftHandEquipItem(), 1);
    character.SetEquipWeapons(equipWeapons);
    for (const Engine::Ref<BaseItem>& armorItem : playerCharacter.ArmorItems())
        if (armorItem)
            character.EquipItems().Add(CharacterItem::Create(*armorItem, 1, 1));

    // The general start items come before those of the class, so they take up room first when
    // space is short.
    std::vector<ItemAmount> allStartItems = startItems;
    allStartItems.insert(allStartItems.end(), playerCharacter.StartItems().begin(), playerCharacter.StartItems().end());
    for (const ItemAmount& startItem : allStartItems) {
        if (!startItem.item || startItem.amount < 1)
            continue;
        // A stack size below 1 would never finish the chunking: such an item comes one to a stack.
        const int32_t maxStack = std::max(startItem.item->MaxStack(), 1);
        // Splits the amount into stacks: 25 of an item with a stack size of 10 becomes chunks of
        // 10, 10 and 5.
        int32_t remaining = startItem.amount;
        while (remaining > 0) {
            const int32_t chunk = std::min(remaining, maxStack);
            // The limit is asked again for each chunk because the ones before it already take up
            // room. A chunk that would exceed it is left out but still counted off, so the loop
            // always ends, and a smaller last chunk can still get in.
            if (!CharacterDataExtensions::IncreasingItemsWillOverwhelming(character, startItem.item->DataId(), chunk))
                CharacterDataExtensions::AddOrSetNonEquipItems(character,
                                                               CharacterItem::Create(*startItem.item, 1, chunk));
            remaining -= chunk;
        }
    }
    CharacterDataExtensions::FillEmptySlots(character, false);

    // Has to follow the attributes, skills and equipment, since the maximums are worked out from
    // the character as it stands. Without caches the current values stay as they were.
    if (Engine::Ref<CharacterDataCache> caches = CharacterDataCacheManager::GetCaches(character)) {
        character.SetCurrentHp(caches->MaxHp());
        character.SetCurrentMp(caches->MaxMp());
        character.SetCurrentStamina(caches->MaxStamina());
        character.SetCurrentFood(caches->MaxFood());
        character.SetCurrentWater(caches->MaxWater());
    }
    SetCharacterSoftCurrency(character, startSoftCurrency);
    character.SetFactionId(factionId);

    Engine::Ref<BaseMapInfo> startMap;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    // Fills the map, position and rotation. The two vectors are used only when a map comes back,
    // so a character without a start map is not moved to the origin.
    playerCharacter.GetStartMapAndTransform(character, startMap, position, rotation);
    if (startMap) {
        character.SetCurrentMapName(startMap->Id());
        character.SetCurrentPosition(position);
        character.SetCurrentRotation(rotation);
    } else {
        Engine::Log::Error(new_character_setup::LogTag,
                           "[SetNewPlayerCharacterData] Class {} has no start map and no map is registered: the "
                           "character keeps its location",
                           dataId);
    }

    // Runs last so that the extension methods see the finished character. The faction is not among
    // the arguments and has to be read from the character.
    DevExtUtils::InvokeStaticDevExtMethods(ClassType(), "SetNewCharacterData", character, characterName, dataId,
                                           entityId);
    return character;
}

IPlayerCharacterData& PlayerCharacterDataExtensions::ValidateCharacterData(IPlayerCharacterData& character)
{
    auto found = GameInstance::PlayerCharacters().find(character.DataId());
    if (found == GameInstance::PlayerCharacters().end() || !found->second)
        return character;
    PlayerCharacter& playerCharacter = *found->second;

    std::unordered_set<int32_t> attributeIds;
    int64_t returningStatPoint = 0;
    // Walking backwards keeps RemoveAt from shifting rows not yet visited. It also means the last
    // of several duplicates is kept: with rows A 5, B 2, A 3, the row A 3 stays and 5 points are
    // returned.
    for (int i = character.Attributes().Count() - 1; i >= 0; --i) {
        CharacterAttribute attribute = character.Attributes().Get(i);
        if (!attribute.GetAttribute() || attributeIds.contains(attribute.dataId)) {
            returningStatPoint += attribute.amount;
            character.Attributes().RemoveAt(i);
        } else {
            attributeIds.insert(attribute.dataId);
        }
    }
    character.SetStatPoint(character.StatPoint() + static_cast<float>(returningStatPoint));
    // The set now holds the ids of the rows that were kept, so only missing attributes are added,
    // at amount 0 and without touching the stat points.
    for (const auto& [attributeDataId, attribute] : GameInstance::Attributes())
        if (attribute && !attributeIds.contains(attribute->DataId()))
            character.Attributes().Add(CharacterAttribute::Create(*attribute, 0));

    const SkillLevelMap& classSkills = playerCharacter.CacheSkillLevels();
    // Compares data ids rather than Refs, so two objects with the same id count as the same skill.
    // It dereferences `skill`, which must not be empty.
    auto offeredByClass = [&](const Engine::Ref<BaseSkill>& skill) {
        return std::any_of(classSkills.begin(), classSkills.end(),
                           [&](const auto& entry) { return entry.first && entry.first->DataId() == skill->DataId(); });
    };
    std::unordered_set<int32_t> skillIds;
    int64_t returningSkillPoint = 0;
    for (int i = character.Skills().Count() - 1; i >= 0; --i) {
        CharacterSkill skill = character.Skills().Get(i);
        Engine::Ref<BaseSkill> data = skill.GetSkill();
        // The empty test has to come first because offeredByClass reads the skill's id. A removed
        // row gives back its whole level: a level 4 skill that the class does not offer returns 4
        // skill points.
        if (!data || !offeredByClass(data) || skillIds.contains(skill.dataId)) {
            returningSkillPoint += skill.level;
            character.Skills().RemoveAt(i);
        } else {
            skillIds.insert(skill.dataId);
        }
    }
    character.SetSkillPoint(character.SkillPoint() + static_cast<float>(returningSkillPoint));
    for (const auto& [skill, level] : classSkills)
        if (skill && !skillIds.contains(skill->DataId()))
            character.Skills().Add(CharacterSkill::Create(*skill, 0));

    // Collects what is taken off the hands and the equipment list; it goes to the non-equipped
    // items only after both passes.
    std::vector<CharacterItem> returningItems;
    EquipWeapons equipWeapons = character.EquipWeapons();
    bool handsChanged = false;
    // The pointers lead into the local copy, so the character changes only through SetEquipWeapons
    // below. A hand without an equipment item is reset even if it was already empty, but only a
    // filled one is returned.
    for (CharacterItem* hand : {&equipWeapons.rightHand, &equipWeapons.leftHand}) {
        if (hand->GetEquipmentItem())
            continue;
        if (!CharacterRelatesDataExtensions::IsEmptySlot(*hand))
            returningItems.push_back(*hand);
        *hand = CharacterItem::Empty;
        handsChanged = true;
    }
    if (handsChanged)
        character.SetEquipWeapons(equipWeapons);
    // Backwards again because of RemoveAt, so items from this list are returned in reverse order.
    for (int i = character.EquipItems().Count() - 1; i >= 0; --i) {
        CharacterItem equipItem = character.EquipItems().Get(i);
        if (equipItem.GetEquipmentItem())
            continue;
        if (!CharacterRelatesDataExtensions::IsEmptySlot(equipItem))
            returningItems.push_back(equipItem);
        character.EquipItems().RemoveAt(i);
    }
    // Unlike the start items, these are added without asking IncreasingItemsWillOverwhelming, so
    // this loop leaves none out over the limit.
    for (const CharacterItem& returningItem : returningItems)
        if (!CharacterRelatesDataExtensions::IsEmptySlot(returningItem))
            CharacterDataExtensions::AddOrSetNonEquipItems(character, returningItem);
    CharacterDataExtensions::FillEmptySlots(character, false);

    DevExtUtils::InvokeStaticDevExtMethods(ClassType(), "ValidateCharacterData", character);
    return character;
}

}  // namespace Korvane
