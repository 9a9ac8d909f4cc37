#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "game/data/amounts.h"
#include "game/data/items/enhancer_removal.h"
#include "game/data/items/item_type_filter.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Korvane {

class IGameData;
class Attribute;
class Currency;
class BaseItem;
class ItemCraftFormula;
class Harvestable;
class BaseCharacter;
class PlayerCharacter;
class PlayerCharacterEntityMetaData;
class MonsterCharacter;
class ArmorType;
class WeaponType;
class AmmoType;
class BaseSkill;
class BaseNpcDialog;
class Quest;
class CharacterAppearance;
class PlayerIcon;
class PlayerFrame;
class PlayerTitle;
class GuildSkill;
class GuildIcon;
class Gacha;
class StatusEffect;
class DamageElement;
class EquipmentSet;
class BaseMapInfo;
class Faction;
class CashShopItem;
class CashPackage;
class ExpTable;
class BaseGameplayRule;
struct ItemDrop;
struct ItemRandomByWeight;
struct ItemDropForHarvestable;
struct WarpPortals;
struct Npcs;
struct Npc;

/// A registry of one kind of data: data id to data object, in registration order.
template <class T>
using DataRegistry = tsl::ordered_map<std::int32_t, Engine::Ref<T>>;

/// The process-wide game instance. This part holds the data registry: static tables of every data object by data
/// id and of every map by map id, filled by registration. The first object registered under an id wins; a new
/// object is validated, stored, then asked to register what it refers to, so registration is transitive and
/// re-entrant (hold no iterator of a table across a registration). The tables refer to objects that the asset
/// catalog owns, except the bound item copies, which the registry makes and keeps. Main thread only.
class GameInstance : public Engine::Object {
public:
    // Settings that data objects read. Start-up, the other settings and loading live in further sources.
    Engine::Ref<Korvane::ExpTable> expTable;    ///< The default experience table of classes without one.
    std::int32_t refineEnhancerItemsLimit = 0;  ///< 0 or less: no limit on enhancers per refine.
    Korvane::EnhancerRemoval enhancerRemoval;
    ItemTypeFilter dismantleFilter;
    Engine::Ref<DamageElement> defaultDamageElement;
    Engine::Ref<BaseGameplayRule> gameplayRule;

    /// The one game instance of the process, empty before it starts.
    static Engine::Ref<GameInstance> Singleton();
    static void SetSingleton(Engine::Ref<GameInstance> instance);
    /// The stand-in for an empty damage element, read at each call; empty without a game instance.
    static Engine::Ref<DamageElement> DefaultDamageElement();

    static DataRegistry<Attribute>& Attributes();
    static DataRegistry<Currency>& Currencies();
    /// Items, the bound copies included.
    static DataRegistry<BaseItem>& Items();
    /// Ammo items by the data id of their ammo type; built once after loading.
    static tsl::ordered_map<std::int32_t, DataRegistry<BaseItem>>& ItemsByAmmoType();
    static DataRegistry<ItemCraftFormula>& ItemCraftFormulas();
    static DataRegistry<Harvestable>& Harvestables();
    /// Player and monster classes.
    static DataRegistry<BaseCharacter>& Characters();
    static DataRegistry<PlayerCharacter>& PlayerCharacters();
    static DataRegistry<PlayerCharacterEntityMetaData>& PlayerCharacterEntityMetaDataList();
    static DataRegistry<MonsterCharacter>& MonsterCharacters();
    static DataRegistry<ArmorType>& ArmorTypes();
    static DataRegistry<WeaponType>& WeaponTypes();
    static DataRegistry<AmmoType>& AmmoTypes();
    static DataRegistry<BaseSkill>& Skills();
    static DataRegistry<BaseNpcDialog>& NpcDialogs();
    static DataRegistry<Quest>& Quests();
    static DataRegistry<CharacterAppearance>& CharacterAppearances();
    static DataRegistry<PlayerIcon>& PlayerIcons();
    static DataRegistry<PlayerFrame>& PlayerFrames();
    static DataRegistry<PlayerTitle>& PlayerTitles();
    static DataRegistry<GuildSkill>& GuildSkills();
    static DataRegistry<GuildIcon>& GuildIcons();
    static DataRegistry<Gacha>& Gachas();
    static DataRegistry<StatusEffect>& StatusEffects();
    static DataRegistry<DamageElement>& DamageElements();
    static DataRegistry<EquipmentSet>& EquipmentSets();
    // TODO(game/data): MapWarpPortals, the per-map portals merged over every registration of a map (map id to a
    // list of WarpPortal), with those records.
    /// NPC placements by map id, merged over every registration of a map.
    static tsl::ordered_map<std::string, std::vector<Npc>>& MapNpcs();
    /// Maps by map id; the first entry is the default start map of new characters.
    static tsl::ordered_map<std::string, Engine::Ref<BaseMapInfo>>& MapInfos();
    static DataRegistry<Faction>& Factions();
    static DataRegistry<CashShopItem>& CashShopItems();
    static DataRegistry<CashPackage>& CashPackages();
    // TODO(game/assets): the remote entity template tables (buildings, player and monster characters, item
    // drops, harvestables, vehicles, pets, warp portals, NPCs, other network objects) by hash asset id, with
    // AddAssetReference, AddManyAssetReference, PrepareRelatesData(entity), AddGameEntity and the
    // AddAssetReference... operations.

    /// Empties every table (the bound copies go with them).
    static void ClearRegistry();

    /// Registers one data object: false for none; true, changing nothing, when a live object already serves
    /// its data id; else validates it (only the first time the object enters any table), stores it, prepares what
    /// it refers to and returns true.
    template <class T>
    static bool AddGameData(DataRegistry<T>& registry, const Engine::Ref<T>& data);
    template <class T>
    static void AddManyGameData(DataRegistry<T>& registry, std::span<const Engine::Ref<T>> list);

    static void AddAttributes(std::span<const Engine::Ref<Attribute>> attributes);
    static void AddAttributes(std::span<const AttributeAmount> attributes);
    static void AddAttributes(std::span<const AttributeRandomAmount> attributes);
    static void AddAttributes(std::span<const AttributeIncremental> attributes);
    static void AddCurrencies(std::span<const Engine::Ref<Currency>> currencies);
    static void AddCurrencies(std::span<const CurrencyAmount> currencies);
    /// Registers the items, then their bound copies.
    static void AddItems(std::span<const Engine::Ref<BaseItem>> items);
    static void AddItems(std::span<const ItemAmount> items);
    static void AddItems(std::span<const ItemDrop> items);
    static void AddItems(std::span<const ItemDropForHarvestable> items);
    static void AddItems(std::span<const ItemRandomByWeight> items);
    /// Makes a bound copy of each item on every call; a copy whose data id is taken is dropped.
    static void AddBoundItems(std::span<const Engine::Ref<BaseItem>> items);
    static void AddItemCraftFormulas(std::int32_t sourceId, std::span<const Engine::Ref<ItemCraftFormula>> formulas);
    static void AddHarvestables(std::span<const Engine::Ref<Harvestable>> harvestables);
    static void AddArmorTypes(std::span<const Engine::Ref<ArmorType>> armorTypes);
    static void AddWeaponTypes(std::span<const Engine::Ref<WeaponType>> weaponTypes);
    static void AddAmmoTypes(std::span<const Engine::Ref<AmmoType>> ammoTypes);
    static void AddSkills(std::span<const Engine::Ref<BaseSkill>> skills);
    static void AddSkills(std::span<const SkillLevel> skills);
    static void AddSkills(std::span<const SkillIncremental> skills);
    static void AddSkills(std::span<const SkillRandomLevel> skills);
    static void AddNpcDialogs(std::span<const Engine::Ref<BaseNpcDialog>> npcDialogs);
    static void AddQuests(std::span<const Engine::Ref<Quest>> quests);
    static void AddCharacterAppearances(std::span<const Engine::Ref<CharacterAppearance>> appearances);
    static void AddPlayerIcons(std::span<const Engine::Ref<PlayerIcon>> playerIcons);
    static void AddPlayerFrames(std::span<const Engine::Ref<PlayerFrame>> playerFrames);
    static void AddPlayerTitles(std::span<const Engine::Ref<PlayerTitle>> playerTitles);
    static void AddGuildSkills(std::span<const Engine::Ref<GuildSkill>> guildSkills);
    static void AddGuildIcons(std::span<const Engine::Ref<GuildIcon>> guildIcons);
    static void AddGachas(std::span<const Engine::Ref<Gacha>> gachas);
    static void AddStatusEffects(std::span<const Engine::Ref<StatusEffect>> statusEffects);
    static void AddStatusEffects(std::span<const StatusEffectApplying> statusEffects);
    static void AddStatusEffects(std::span<const StatusEffectResistanceAmount> statusEffects);
    static void AddStatusEffects(std::span<const StatusEffectResistanceIncremental> statusEffects);
    /// Into Characters, and a newly served player or monster class also into its own table.
    static void AddCharacters(std::span<const Engine::Ref<BaseCharacter>> characters);
    static void AddPlayerCharacterEntityMetaDataList(std::span<const Engine::Ref<PlayerCharacterEntityMetaData>> list);
    static void AddMapWarpPortals(std::span<const WarpPortals> mapWarpPortals);
    static void AddMapNpcs(std::span<const Npcs> mapNpcs);
    /// Maps with a valid scene, by map id, first wins.
    static void AddMapInfos(std::span<const Engine::Ref<BaseMapInfo>> mapInfos);
    static void AddFactions(std::span<const Engine::Ref<Faction>> factions);
    static void AddDamageElements(std::span<const Engine::Ref<DamageElement>> damageElements);
    static void AddDamageElements(std::span<const ArmorAmount> entries);
    static void AddDamageElements(std::span<const ArmorRandomAmount> entries);
    static void AddDamageElements(std::span<const ArmorIncremental> entries);
    static void AddDamageElements(std::span<const DamageAmount> entries);
    static void AddDamageElements(std::span<const DamageRandomAmount> entries);
    static void AddDamageElements(std::span<const DamageIncremental> entries);
    static void AddDamageElements(std::span<const ResistanceAmount> entries);
    static void AddDamageElements(std::span<const ResistanceRandomAmount> entries);
    static void AddDamageElements(std::span<const ResistanceIncremental> entries);
    static void AddEquipmentSets(std::span<const Engine::Ref<EquipmentSet>> equipmentSets);
    /// Kept for authored setups that still list equipment entities; there is nothing to migrate.
    static void MigrateEquipmentEntities();

private:
    static Engine::Ref<GameInstance>& SingletonSlot();
    /// True the first time an object is asked about since the registry was last cleared.
    static bool TakeFirstValidation(std::int64_t instanceId);
};

template <class T>
bool GameInstance::AddGameData(DataRegistry<T>& registry, const Engine::Ref<T>& data)
{
    if (!data)
        return false;
    const std::int32_t dataId = data->DataId();
    if (auto found = registry.find(dataId); found != registry.end() && found->second)
        return true;
    if (TakeFirstValidation(data.InstanceId()))
        data->Validate();
    registry.insert_or_assign(dataId, data);
    data->PrepareRelatesData();
    return true;
}

template <class T>
void GameInstance::AddManyGameData(DataRegistry<T>& registry, std::span<const Engine::Ref<T>> list)
{
    // A copy: preparing one object may register more and must not disturb this walk.
    const std::vector<Engine::Ref<T>> entries(list.begin(), list.end());
    for (const Engine::Ref<T>& data : entries)
        AddGameData(registry, data);
}

}  // namespace Korvane
