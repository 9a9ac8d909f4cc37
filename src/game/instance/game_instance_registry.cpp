/*
 * Holds the game data tables of the process and the methods that fill them. The Add overloads
 * accept either the data objects themselves or entries that merely mention one, such as an amount
 * of an attribute, and pass the objects on to AddGameData or AddManyGameData. Items take a longer
 * way: each one handed to AddItems is registered and then followed by a bound copy, made by
 * reflection and registered under a name of its own. The singleton is kept apart from the tables,
 * so ClearRegistry empties the data and leaves the GameInstance in place, while a process reset
 * drops both.
 */
#include "game/instance/game_instance.h"

#include "engine/base/object_copy.h"
#include "engine/base/process_reset.h"
#include "game/data/attribute.h"
#include "game/data/character_appearance.h"
#include "game/data/currency.h"
#include "game/data/damage_element.h"
#include "game/data/faction.h"
#include "game/data/game_data_consts.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/harvestable.h"
#include "game/data/items/item_craft.h"
#include "game/data/player_cosmetics.h"
#include "game/data/settings/warp_portal_database.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/npc_dialog_base.h"

#include <fmt/core.h>

#include <unordered_set>

namespace Korvane {

namespace GameInstanceRegistry {

/// Every table of the registry; one instance for the process, emptied by ClearRegistry.
struct Tables {
    DataRegistry<Attribute> attributes;
    DataRegistry<Currency> currencies;
    DataRegistry<BaseItem> items;
    // A second index over the ammunition in items, keyed by the data id of the ammo type and
    // filled by LoadedGameData. Adding to items does not update it.
    tsl::ordered_map<std::int32_t, DataRegistry<BaseItem>> itemsByAmmoType;
    DataRegistry<ItemCraftFormula> itemCraftFormulas;
    DataRegistry<Harvestable> harvestables;
    DataRegistry<BaseCharacter> characters;
    DataRegistry<PlayerCharacter> playerCharacters;
    DataRegistry<PlayerCharacterEntityMetaData> playerCharacterEntityMetaDataList;
    DataRegistry<MonsterCharacter> monsterCharacters;
    DataRegistry<ArmorType> armorTypes;
    DataRegistry<WeaponType> weaponTypes;
    DataRegistry<AmmoType> ammoTypes;
    DataRegistry<BaseSkill> skills;
    DataRegistry<BaseNpcDialog> npcDialogs;
    DataRegistry<Quest> quests;
    DataRegistry<CharacterAppearance> characterAppearances;
    DataRegistry<PlayerIcon> playerIcons;
    DataRegistry<PlayerFrame> playerFrames;
    DataRegistry<PlayerTitle> playerTitles;
    DataRegistry<GuildSkill> guildSkills;
    DataRegistry<GuildIcon> guildIcons;
    DataRegistry<Gacha> gachas;
    DataRegistry<StatusEffect> statusEffects;
    DataRegistry<DamageElement> damageElements;
    DataRegistry<EquipmentSet> equipmentSets;
    // The three map tables are keyed by a text id, unlike the registries around them, whose keys
    // are numeric data ids.
    tsl::ordered_map<std::string, Engine::Ref<BaseMapInfo>> mapInfos;
    tsl::ordered_map<std::string, std::vector<WarpPortal>> mapWarpPortals;
    tsl::ordered_map<std::string, std::vector<Npc>> mapNpcs;
    DataRegistry<Faction> factions;
    DataRegistry<CashShopItem> cashShopItems;
    DataRegistry<CashPackage> cashPackages;
    /// Objects validated already: a class that enters two tables is still validated once.
    std::unordered_set<std::int64_t> validated;
};

// Constructed on first use, so data registered from another file's static initialiser finds the
// tables ready.
Tables& TheTables()
{
    static Tables tables;
    return tables;
}

// The tables are emptied while the singleton is still set, so objects freed by the clearing can
// still reach it.
void Reset()
{
    GameInstance::ClearRegistry();
    GameInstance::SetSingleton(nullptr);
}

const Engine::ProcessReset::Registration reset{"Korvane.GameInstance registry", &Reset};

/// Registers the data object that the first field of each entry names.
template <class T, class Entry, class Field>
void AddFirstFields(DataRegistry<T>& registry, std::span<const Entry> entries, Field field)
{
    // The span may view a list owned by an object that registering changes. The copy keeps the
    // loop valid in that case, at the price of copying each entry once.
    const std::vector<Entry> copy(entries.begin(), entries.end());
    for (const Entry& entry : copy)
        GameInstance::AddGameData(registry, entry.*field);
}

template <class Entry>
void AddItemsOf(std::span<const Entry> entries)
{
    // Copied for the same reason as in AddFirstFields. The items then go one at a time through
    // AddItems and not straight to AddGameData, since only AddItems adds the bound copies: three
    // entries lead to three originals and three copies.
    const std::vector<Entry> copy(entries.begin(), entries.end());
    for (const Entry& entry : copy) {
        // An array of one, because AddItems takes a span. An entry without an item passes an empty
        // Ref on, for which AddBoundItems makes no copy.
        const Engine::Ref<BaseItem> item[] = {entry.item};
        GameInstance::AddItems(item);
    }
}

// Builds the variant of an item that stays with its owner. The source is left unchanged and the
// copy shares its concrete type, so a bound weapon is still a weapon to code that casts it.
Engine::Ref<BaseItem> MakeBoundCopy(BaseItem& source)
{
    // Looked up from the object and not from BaseItem: creating a plain BaseItem would lose the
    // fields that a derived class adds.
    const Engine::TypeInfo& type = Engine::TypeOf(source);
    const Engine::Ref<Engine::Object> object = type.NewShared();
    Engine::CopyContext context;
    // Copies field by field into the new object. The changes below come after it, so that copied
    // values cannot overwrite them.
    Engine::CopyFields(type.InstanceOf(*object), Engine::InstanceOf(source), context);
    Engine::Ref<BaseItem> copy = object.As<BaseItem>();
    // The format is passed as a runtime string, so fmt checks it only when this line runs and
    // throws a format_error if it does not fit the one argument.
    copy->SetName(fmt::format(fmt::runtime(ItemConst::BOUND_ITEM_FORMAT), source.Name()));
    // Only the default title gets the mark: "Iron Sword" is shown as "(Bound) Iron Sword", with
    // the mark in grey.
    copy->defaultTitle = "<color=#aaaaaa>(Bound)</color> " + source.defaultTitle;
    copy->SetRestrictDealing(true);
    copy->SetRestrictSelling(true);
    copy->SetDeadDropProtected(true);
    // Set explicitly because the source may forbid dropping: the bound copy allows it whatever the
    // source says, while dealing and selling are blocked in every case.
    copy->SetRestrictDropping(false);
    copy->SetItemBound(true);
    return copy;
}

}  // namespace GameInstanceRegistry

namespace Registry = GameInstanceRegistry;

// The one writable place for the singleton. Singleton gives a read-only view of it, so a change of
// instance goes through SetSingleton or through code that can call this method.
Engine::Ref<GameInstance>& GameInstance::SingletonSlot()
{
    static Engine::Ref<GameInstance> singleton;
    return singleton;
}

const Engine::Ref<GameInstance>& GameInstance::Singleton()
{
    return SingletonSlot();
}

// Swaps the instance only; the tables keep their data, as they do not belong to any GameInstance
// object. Null is accepted and leaves the process without an instance.
void GameInstance::SetSingleton(Engine::Ref<GameInstance> instance)
{
    SingletonSlot() = std::move(instance);
}

Engine::Ref<DamageElement> GameInstance::DefaultDamageElement()
{
    // Takes its own Ref before reading the field. Without a singleton the result is an empty Ref,
    // so callers have to test it.
    const Engine::Ref<GameInstance> instance = Singleton();
    return instance ? instance->defaultDamageElement : Engine::Ref<DamageElement>();
}

// Like the getters that follow, returns a table for reading and writing. The reference outlives
// ClearRegistry, which assigns new content to the same Tables object, but iterators and references
// to elements do not.
DataRegistry<Attribute>& GameInstance::Attributes()
{
    return Registry::TheTables().attributes;
}
DataRegistry<Currency>& GameInstance::Currencies()
{
    return Registry::TheTables().currencies;
}
// Contains originals and bound copies side by side; code that wants only one kind has to tell them
// apart by the item itself.
DataRegistry<BaseItem>& GameInstance::Items()
{
    return Registry::TheTables().items;
}
// Changes made through this reference affect only the index. Its inner registries hold Refs to the
// same items as Items, so an item removed from Items alone is still found here.
tsl::ordered_map<std::int32_t, DataRegistry<BaseItem>>& GameInstance::ItemsByAmmoType()
{
    return Registry::TheTables().itemsByAmmoType;
}
DataRegistry<ItemCraftFormula>& GameInstance::ItemCraftFormulas()
{
    return Registry::TheTables().itemCraftFormulas;
}
DataRegistry<Harvestable>& GameInstance::Harvestables()
{
    return Registry::TheTables().harvestables;
}
DataRegistry<BaseCharacter>& GameInstance::Characters()
{
    return Registry::TheTables().characters;
}
DataRegistry<PlayerCharacter>& GameInstance::PlayerCharacters()
{
    return Registry::TheTables().playerCharacters;
}
DataRegistry<PlayerCharacterEntityMetaData>& GameInstance::PlayerCharacterEntityMetaDataList()
{
    return Registry::TheTables().playerCharacterEntityMetaDataList;
}
DataRegistry<MonsterCharacter>& GameInstance::MonsterCharacters()
{
    return Registry::TheTables().monsterCharacters;
}
DataRegistry<ArmorType>& GameInstance::ArmorTypes()
{
    return Registry::TheTables().armorTypes;
}
DataRegistry<WeaponType>& GameInstance::WeaponTypes()
{
    return Registry::TheTables().weaponTypes;
}
DataRegistry<AmmoType>& GameInstance::AmmoTypes()
{
    return Registry::TheTables().ammoTypes;
}
DataRegistry<BaseSkill>& GameInstance::Skills()
{
    return Registry::TheTables().skills;
}
DataRegistry<BaseNpcDialog>& GameInstance::NpcDialogs()
{
    return Registry::TheTables().npcDialogs;
}
DataRegistry<Quest>& GameInstance::Quests()
{
    return Registry::TheTables().quests;
}
DataRegistry<CharacterAppearance>& GameInstance::CharacterAppearances()
{
    return Registry::TheTables().characterAppearances;
}
DataRegistry<PlayerIcon>& GameInstance::PlayerIcons()
{
    return Registry::TheTables().playerIcons;
}
DataRegistry<PlayerFrame>& GameInstance::PlayerFrames()
{
    return Registry::TheTables().playerFrames;
}
DataRegistry<PlayerTitle>& GameInstance::PlayerTitles()
{
    return Registry::TheTables().playerTitles;
}
DataRegistry<GuildSkill>& GameInstance::GuildSkills()
{
    return Registry::TheTables().guildSkills;
}
DataRegistry<GuildIcon>& GameInstance::GuildIcons()
{
    return Registry::TheTables().guildIcons;
}
DataRegistry<Gacha>& GameInstance::Gachas()
{
    return Registry::TheTables().gachas;
}
DataRegistry<StatusEffect>& GameInstance::StatusEffects()
{
    return Registry::TheTables().statusEffects;
}
DataRegistry<DamageElement>& GameInstance::DamageElements()
{
    return Registry::TheTables().damageElements;
}
DataRegistry<EquipmentSet>& GameInstance::EquipmentSets()
{
    return Registry::TheTables().equipmentSets;
}
// A value may be an empty Ref, which is why GetGameMapIds tests each one before it uses the id.
tsl::ordered_map<std::string, Engine::Ref<BaseMapInfo>>& GameInstance::MapInfos()
{
    return Registry::TheTables().mapInfos;
}

tsl::ordered_map<std::string, std::vector<WarpPortal>>& GameInstance::MapWarpPortals()
{
    return Registry::TheTables().mapWarpPortals;
}
tsl::ordered_map<std::string, std::vector<Npc>>& GameInstance::MapNpcs()
{
    return Registry::TheTables().mapNpcs;
}
DataRegistry<Faction>& GameInstance::Factions()
{
    return Registry::TheTables().factions;
}
// InitializePurchasing clears this table and the one for packages before it refills them, so
// entries added by hand earlier are lost at that point.
DataRegistry<CashShopItem>& GameInstance::CashShopItems()
{
    return Registry::TheTables().cashShopItems;
}
DataRegistry<CashPackage>& GameInstance::CashPackages()
{
    return Registry::TheTables().cashPackages;
}

// Answers and records in one step: insert reports whether the id was new, so id 42 gives true on
// the first call and false on later ones. ClearRegistry empties the set, after which the same
// object counts as new again.
bool GameInstance::TakeFirstValidation(std::int64_t instanceId)
{
    return Registry::TheTables().validated.insert(instanceId).second;
}

void GameInstance::ClearRegistry()
{
    // Moved out first: dropping the last Ref to a bound copy frees it, and nothing may observe half-empty tables.
    Registry::Tables old = std::move(Registry::TheTables());
    // A moved-from container is only guaranteed to be valid, not empty, so the tables are assigned
    // afresh and not relied on as they are.
    Registry::TheTables() = Registry::Tables();
    // The old tables are still alive here: their Refs are dropped when this method returns, after
    // the remote entities have been cleared.
    ClearRemoteEntities();
}

void GameInstance::AddAttributes(std::span<const Engine::Ref<Attribute>> attributes)
{
    AddManyGameData(Attributes(), attributes);
}

// Registers only the attributes that the entries name; the amounts stay with the caller. The
// pointer to member tells AddFirstFields which field to read, so one template serves entry types
// that have no common base.
void GameInstance::AddAttributes(std::span<const AttributeAmount> attributes)
{
    Registry::AddFirstFields(Attributes(), attributes, &AttributeAmount::attribute);
}

void GameInstance::AddAttributes(std::span<const AttributeRandomAmount> attributes)
{
    Registry::AddFirstFields(Attributes(), attributes, &AttributeRandomAmount::attribute);
}

void GameInstance::AddAttributes(std::span<const AttributeIncremental> attributes)
{
    Registry::AddFirstFields(Attributes(), attributes, &AttributeIncremental::attribute);
}

void GameInstance::AddCurrencies(std::span<const Engine::Ref<Currency>> currencies)
{
    AddManyGameData(Currencies(), currencies);
}

// An entry with an empty currency is not filtered out here; its Ref reaches AddGameData like the
// others.
void GameInstance::AddCurrencies(std::span<const CurrencyAmount> currencies)
{
    Registry::AddFirstFields(Currencies(), currencies, &CurrencyAmount::currency);
}

// One list serves both steps, so the bound copies match the items just registered even if
// registering them changes the list behind the span. A bound copy is made on each call, also for
// an item that was in the table before.
void GameInstance::AddItems(std::span<const Engine::Ref<BaseItem>> items)
{
    const std::vector<Engine::Ref<BaseItem>> copy(items.begin(), items.end());
    AddManyGameData<BaseItem>(Items(), copy);
    AddBoundItems(copy);
}

// Drops the amounts: an entry for five potions registers the potion and its bound copy, the same
// as an entry for one.
void GameInstance::AddItems(std::span<const ItemAmount> items)
{
    Registry::AddItemsOf(items);
}

void GameInstance::AddItems(std::span<const ItemDropForHarvestable> items)
{
    Registry::AddItemsOf(items);
}

// Copies are collected first and registered together at the end. They go to AddManyGameData and
// not to AddItems, which would make a bound copy of each bound copy and never come to an end.
void GameInstance::AddBoundItems(std::span<const Engine::Ref<BaseItem>> items)
{
    std::vector<Engine::Ref<BaseItem>> copies;
    // The temporary vector lives until the loop ends, because the range-for binds it to a
    // reference.
    for (const Engine::Ref<BaseItem>& item : std::vector<Engine::Ref<BaseItem>>(items.begin(), items.end())) {
        if (item)
            copies.push_back(Registry::MakeBoundCopy(*item));
    }
    AddManyGameData<BaseItem>(Items(), copies);
}

// Records on each formula where it can be crafted and then registers the list. The source ids
// accumulate over calls: a formula offered by source 5 and later by source 8 carries both.
void GameInstance::AddItemCraftFormulas(std::int32_t sourceId, std::span<const Engine::Ref<ItemCraftFormula>> formulas)
{
    const std::vector<Engine::Ref<ItemCraftFormula>> copy(formulas.begin(), formulas.end());
    // Every formula of the list learns where it can be crafted, also one that another of its id outranks.
    for (const Engine::Ref<ItemCraftFormula>& formula : copy) {
        if (!formula)
            continue;
        // Id 0 is kept for crafting without a source. With sourceId 5 and
        // canBeCraftedWithoutSource set, the formula gets 5 and 0; with sourceId 0 and the flag
        // off, it gets neither.
        if (sourceId != 0)
            formula->SourceIds().insert(sourceId);
        if (formula->canBeCraftedWithoutSource)
            formula->SourceIds().insert(0);
    }
    // Registered only now, so a formula enters the table with its source ids already filled in.
    AddManyGameData<ItemCraftFormula>(ItemCraftFormulas(), copy);
}

// A plain list goes on unchanged: unlike AddItems, this method derives no further objects from
// what it is given.
void GameInstance::AddHarvestables(std::span<const Engine::Ref<Harvestable>> harvestables)
{
    AddManyGameData(Harvestables(), harvestables);
}

void GameInstance::AddAmmoTypes(std::span<const Engine::Ref<AmmoType>> ammoTypes)
{
    AddManyGameData(AmmoTypes(), ammoTypes);
}

void GameInstance::AddArmorTypes(std::span<const Engine::Ref<ArmorType>> armorTypes)
{
    AddManyGameData(ArmorTypes(), armorTypes);
}

void GameInstance::AddWeaponTypes(std::span<const Engine::Ref<WeaponType>> weaponTypes)
{
    AddManyGameData(WeaponTypes(), weaponTypes);
}

void GameInstance::AddSkills(std::span<const Engine::Ref<BaseSkill>> skills)
{
    AddManyGameData(Skills(), skills);
}

// The level is ignored here: two entries that name one skill at levels 1 and 5 both offer the same
// skill object to the table.
void GameInstance::AddSkills(std::span<const SkillLevel> skills)
{
    Registry::AddFirstFields(Skills(), skills, &SkillLevel::skill);
}

void GameInstance::AddSkills(std::span<const SkillIncremental> skills)
{
    Registry::AddFirstFields(Skills(), skills, &SkillIncremental::skill);
}

void GameInstance::AddSkills(std::span<const SkillRandomLevel> skills)
{
    Registry::AddFirstFields(Skills(), skills, &SkillRandomLevel::skill);
}

void GameInstance::AddPlayerIcons(std::span<const Engine::Ref<PlayerIcon>> playerIcons)
{
    AddManyGameData(PlayerIcons(), playerIcons);
}

void GameInstance::AddPlayerFrames(std::span<const Engine::Ref<PlayerFrame>> playerFrames)
{
    AddManyGameData(PlayerFrames(), playerFrames);
}

void GameInstance::AddPlayerTitles(std::span<const Engine::Ref<PlayerTitle>> playerTitles)
{
    AddManyGameData(PlayerTitles(), playerTitles);
}

void GameInstance::AddGuildSkills(std::span<const Engine::Ref<GuildSkill>> guildSkills)
{
    AddManyGameData(GuildSkills(), guildSkills);
}

void GameInstance::AddGuildIcons(std::span<const Engine::Ref<GuildIcon>> guildIcons)
{
    AddManyGameData(GuildIcons(), guildIcons);
}

void GameInstance::AddFactions(std::span<const Engine::Ref<Faction>> factions)
{
    AddManyGameData(Factions(), factions);
}

void GameInstance::AddEquipmentSets(std::span<const Engine::Ref<EquipmentSet>> equipmentSets)
{
    AddManyGameData(EquipmentSets(), equipmentSets);
}

void GameInstance::AddCharacterAppearances(std::span<const Engine::Ref<CharacterAppearance>> appearances)
{
    AddManyGameData(CharacterAppearances(), appearances);
}

void GameInstance::AddStatusEffects(std::span<const Engine::Ref<StatusEffect>> statusEffects)
{
    AddManyGameData(StatusEffects(), statusEffects);
}

// Reads the effect out of each applying entry; chances, levels or whatever else an entry carries
// play no part in the registration.
void GameInstance::AddStatusEffects(std::span<const StatusEffectApplying> statusEffects)
{
    Registry::AddFirstFields(StatusEffects(), statusEffects, &StatusEffectApplying::statusEffect);
}

void GameInstance::AddStatusEffects(std::span<const StatusEffectResistanceAmount> statusEffects)
{
    Registry::AddFirstFields(StatusEffects(), statusEffects, &StatusEffectResistanceAmount::statusEffect);
}

void GameInstance::AddStatusEffects(std::span<const StatusEffectResistanceIncremental> statusEffects)
{
    Registry::AddFirstFields(StatusEffects(), statusEffects, &StatusEffectResistanceIncremental::statusEffect);
}

void GameInstance::AddDamageElements(std::span<const Engine::Ref<DamageElement>> damageElements)
{
    AddManyGameData(DamageElements(), damageElements);
}

// Armor, damage and resistance entries all feed the one DamageElements table. An element named by
// several of them is offered once for each mention, and AddGameData decides what a repeated offer
// does.
void GameInstance::AddDamageElements(std::span<const ArmorAmount> entries)
{
    Registry::AddFirstFields(DamageElements(), entries, &ArmorAmount::damageElement);
}

void GameInstance::AddDamageElements(std::span<const ArmorRandomAmount> entries)
{
    Registry::AddFirstFields(DamageElements(), entries, &ArmorRandomAmount::damageElement);
}

void GameInstance::AddDamageElements(std::span<const ArmorIncremental> entries)
{
    Registry::AddFirstFields(DamageElements(), entries, &ArmorIncremental::damageElement);
}

void GameInstance::AddDamageElements(std::span<const DamageAmount> entries)
{
    Registry::AddFirstFields(DamageElements(), entries, &DamageAmount::damageElement);
}

void GameInstance::AddDamageElements(std::span<const DamageRandomAmount> entries)
{
    Registry::AddFirstFields(DamageElements(), entries, &DamageRandomAmount::damageElement);
}

// A new kind of entry needs only another overload of this form, as long as the field it points to
// is a Ref to DamageElement.
void GameInstance::AddDamageElements(std::span<const DamageIncremental> entries)
{
    Registry::AddFirstFields(DamageElements(), entries, &DamageIncremental::damageElement);
}

void GameInstance::AddDamageElements(std::span<const ResistanceAmount> entries)
{
    Registry::AddFirstFields(DamageElements(), entries, &ResistanceAmount::damageElement);
}

void GameInstance::AddDamageElements(std::span<const ResistanceRandomAmount> entries)
{
    Registry::AddFirstFields(DamageElements(), entries, &ResistanceRandomAmount::damageElement);
}

void GameInstance::AddDamageElements(std::span<const ResistanceIncremental> entries)
{
    Registry::AddFirstFields(DamageElements(), entries, &ResistanceIncremental::damageElement);
}

void GameInstance::MigrateEquipmentEntities(const std::vector<EquipmentModel>& /*equipmentModels*/) {}

}  // namespace Korvane
