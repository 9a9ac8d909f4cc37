/*
 * Feeds the authored lists of a database asset into the static tables of the game instance, and
 * can rebuild those lists from the tables. At run time LoadData awaits the registration and then
 * starts the second loading phase on the game instance. The authoring path clears the tables,
 * registers the lists and copies the tables back over them. Both paths share the two register
 * methods but call them in opposite order, and as the first object under an id wins, that order
 * can decide which object is kept.
 */
#include "game/instance/game_database.h"

#include "engine/base/describe.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/attribute.h"
#include "game/data/character_appearance.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/faction.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/cash_shop.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/harvestable.h"
#include "game/data/items/item_craft.h"
#include "game/data/player_cosmetics.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/map_info.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/player_character.h"
#include "game/data/world/quest.h"
#include "game/instance/game_instance.h"

#include <algorithm>

namespace Korvane {

namespace game_database_cpp {

/// The table's objects, sorted by id (stable, so equal ids keep registration order).
template <class T>
std::vector<Engine::Ref<T>> SortedValues(const DataRegistry<T>& registry)
{
    std::vector<Engine::Ref<T>> values;
    values.reserve(registry.size());
    for (const auto& [dataId, data] : registry)
        values.push_back(data);
    std::stable_sort(values.begin(), values.end(), [](const Engine::Ref<T>& a, const Engine::Ref<T>& b) {
        // Empty references sort before set ones and count as equal to each other. This keeps the
        // ordering consistent, as the sort requires, and keeps CompareTo from being called through
        // an empty reference.
        if (!a || !b)
            return static_cast<bool>(b) && !a;
        return a->CompareTo(b.Get()) < 0;
    });
    return values;
}

// Takes a table with any key type, as maps are keyed by text and factions and gachas by number,
// and leaves the order as registered.
template <class Key, class T>
std::vector<Engine::Ref<T>> Values(const tsl::ordered_map<Key, Engine::Ref<T>>& registry)
{
    std::vector<Engine::Ref<T>> values;
    values.reserve(registry.size());
    for (const auto& [dataId, data] : registry)
        values.push_back(data);
    return values;
}

}  // namespace game_database_cpp

Engine::Task<void> BaseGameDatabase::LoadData(Engine::Ref<GameInstance> gameInstance)
{
    co_await LoadDataImplement(gameInstance);
    // Tested after the wait, so without a game instance the lists are still registered but the
    // second phase does not run.
    if (!gameInstance)
        co_return;
    gameInstance->LoadedGameData();
}

// Registering an object also registers what it refers to, so an early list can fill tables that
// belong to later ones. Moving a line can therefore change which of two objects with the same data
// id is kept.
void GameDatabase::RegisterDataLists()
{
    GameInstance::AddAttributes(attributes);
    GameInstance::AddCurrencies(currencies);
    GameInstance::AddDamageElements(damageElements);
    GameInstance::AddItems(items);
    GameInstance::AddItemCraftFormulas(0, itemCraftFormulas);
    GameInstance::AddArmorTypes(armorTypes);
    GameInstance::AddWeaponTypes(weaponTypes);
    GameInstance::AddAmmoTypes(ammoTypes);
    GameInstance::AddSkills(skills);
    GameInstance::AddPlayerIcons(playerIcons);
    GameInstance::AddPlayerFrames(playerFrames);
    GameInstance::AddPlayerTitles(playerTitles);
    GameInstance::AddGuildSkills(guildSkills);
    GameInstance::AddGuildIcons(guildIcons);
    GameInstance::AddStatusEffects(statusEffects);
    // A list of player character references cannot be viewed as a list of base references, so a
    // converted copy is passed; the temporary lives until the call returns.
    GameInstance::AddCharacters(
        std::vector<Engine::Ref<BaseCharacter>>(playerCharacters.begin(), playerCharacters.end()));
    GameInstance::AddPlayerCharacterEntityMetaDataList(playerCharacterEntityMetaDataList);
    GameInstance::AddCharacterAppearances(characterAppearances);
    // Monsters share the Characters table with player characters, so one whose data id is already
    // served there does not enter the monster table either.
    GameInstance::AddCharacters(
        std::vector<Engine::Ref<BaseCharacter>>(monsterCharacters.begin(), monsterCharacters.end()));
    GameInstance::AddHarvestables(harvestables);
    GameInstance::AddMapInfos(mapInfos);
    GameInstance::AddQuests(quests);
    GameInstance::AddFactions(factions);
    GameInstance::AddGachas(gachas);
}

// A template is loaded and prepared as it is registered, which brings the data it names into the
// tables as well.
void GameDatabase::RegisterTemplateLists()
{
    GameInstance::AddAssetReferencePlayerCharacterEntities(remotePlayerCharacterEntities);
    GameInstance::AddAssetReferenceMonsterCharacterEntities(remoteMonsterCharacterEntities);
    GameInstance::AddAssetReferenceVehicleEntities(remoteVehicleEntities);
    GameInstance::AddAssetReferencePetEntities(remotePetEntities);
}

Engine::Task<void> GameDatabase::LoadDataImplement(Engine::Ref<GameInstance> gameInstance)
{
    // Templates go first, so data they name takes its id ahead of the authored lists.
    RegisterTemplateLists();
    GameInstance::AddAssetReferenceOtherNetworkObjects(remoteOtherNetworkObjects);
    RegisterDataLists();
    // The hooks run after the registration, so they find the tables already filled from the lists.
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "LoadDataImplement", gameInstance);
    // Nothing is awaited above; this statement is what makes the function a coroutine that returns
    // a task.
    co_return;
}

void GameDatabase::LoadReferredData()
{
    using game_database_cpp::SortedValues;
    // Without this, objects left from an earlier registration would keep their ids and be written
    // into the lists.
    GameInstance::ClearData();
    // The lists must be registered before the first assignment below, since those assignments
    // overwrite them.
    RegisterDataLists();
    RegisterTemplateLists();  // not written back
    // From here each list is replaced by its table, so it gains objects that were reached through
    // references and loses repeated ids. For example, ids 9, 4 and 9 again come back as 4, 9, with
    // the first object of id 9 kept.
    attributes = SortedValues(GameInstance::Attributes());
    currencies = SortedValues(GameInstance::Currencies());
    damageElements = SortedValues(GameInstance::DamageElements());
    armorTypes = SortedValues(GameInstance::ArmorTypes());
    weaponTypes = SortedValues(GameInstance::WeaponTypes());
    ammoTypes = SortedValues(GameInstance::AmmoTypes());
    items = SortedValues(GameInstance::Items());
    itemCraftFormulas = SortedValues(GameInstance::ItemCraftFormulas());
    skills = SortedValues(GameInstance::Skills());
    playerIcons = SortedValues(GameInstance::PlayerIcons());
    playerFrames = SortedValues(GameInstance::PlayerFrames());
    playerTitles = SortedValues(GameInstance::PlayerTitles());
    guildSkills = SortedValues(GameInstance::GuildSkills());
    guildIcons = SortedValues(GameInstance::GuildIcons());
    statusEffects = SortedValues(GameInstance::StatusEffects());
    // Read from the table of player characters rather than from Characters, which mixes them with
    // monsters.
    playerCharacters = SortedValues(GameInstance::PlayerCharacters());
    playerCharacterEntityMetaDataList = SortedValues(GameInstance::PlayerCharacterEntityMetaDataList());
    characterAppearances = SortedValues(GameInstance::CharacterAppearances());
    monsterCharacters = SortedValues(GameInstance::MonsterCharacters());
    harvestables = SortedValues(GameInstance::Harvestables());
    // Maps, factions and gachas keep their registration order.
    mapInfos = game_database_cpp::Values(GameInstance::MapInfos());
    quests = SortedValues(GameInstance::Quests());
    factions = game_database_cpp::Values(GameInstance::Factions());
    gachas = game_database_cpp::Values(GameInstance::Gachas());
    // Runs last, so the hooks see the rewritten lists and can still change them.
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "LoadReferredData");
}

DESCRIBE(BaseGameDatabase, Engine::DataAsset);
// A new data list has to be added in step to the class, to RegisterDataLists, to the write-back in
// LoadReferredData and to these fields.
DESCRIBE(GameDatabase, BaseGameDatabase,
         FIELDS(remotePlayerCharacterEntities, remoteMonsterCharacterEntities, remoteVehicleEntities, remotePetEntities,
                remoteOtherNetworkObjects, attributes, currencies, damageElements, items, itemCraftFormulas, armorTypes,
                weaponTypes, ammoTypes, skills, playerIcons, playerFrames, playerTitles, guildSkills, guildIcons,
                statusEffects, playerCharacters, playerCharacterEntityMetaDataList, characterAppearances,
                monsterCharacters, harvestables, mapInfos, quests, factions, gachas));

}  // namespace Korvane
