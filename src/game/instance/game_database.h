#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/assets/typed_asset_references.h"

#include <vector>

namespace Korvane {

class GameInstance;
class Attribute;
class Currency;
class DamageElement;
class BaseItem;
class ItemCraftFormula;
class ArmorType;
class WeaponType;
class AmmoType;
class BaseSkill;
class PlayerIcon;
class PlayerFrame;
class PlayerTitle;
class GuildSkill;
class StatusEffect;
class CharacterAppearance;
class Harvestable;
class Faction;
class GuildIcon;
class PlayerCharacter;
class PlayerCharacterEntityMetaData;
class MonsterCharacter;
class BaseMapInfo;
class Quest;
class Gacha;

/// The data asset that lists the game data to load. LoadData registers it through LoadDataImplement, then hands
/// over to the game instance's second loading phase. A failure ends loading there: it is logged, what was
/// registered stays, and no loaded event or home scene follows.
class BaseGameDatabase : public Engine::DataAsset {
public:
    /// Fire and forget; run once, by the game instance's Start.
    Engine::Task<void> LoadData(Engine::Ref<GameInstance> gameInstance);

protected:
    virtual Engine::Task<void> LoadDataImplement(Engine::Ref<GameInstance> gameInstance) = 0;
};

/// The stock database: lists registered in a fixed order, so that the first list to reach an object decides which
/// object holds its data id (templates first, then attributes, currencies, damage elements, items ...).
class GameDatabase : public BaseGameDatabase {
public:
    // Entity templates of the remote catalog, registered first and in this order.
    std::vector<AssetReferenceBasePlayerCharacterEntity> remotePlayerCharacterEntities;
    std::vector<AssetReferenceBaseMonsterCharacterEntity> remoteMonsterCharacterEntities;
    std::vector<AssetReferenceVehicleEntity> remoteVehicleEntities;
    std::vector<AssetReferencePetEntity> remotePetEntities;
    std::vector<RemoteNetworkObjectReference> remoteOtherNetworkObjects;
    std::vector<Engine::Ref<Attribute>> attributes;
    std::vector<Engine::Ref<Currency>> currencies;
    std::vector<Engine::Ref<DamageElement>> damageElements;
    std::vector<Engine::Ref<BaseItem>> items;
    std::vector<Engine::Ref<ItemCraftFormula>> itemCraftFormulas;
    std::vector<Engine::Ref<ArmorType>> armorTypes;
    std::vector<Engine::Ref<WeaponType>> weaponTypes;
    std::vector<Engine::Ref<AmmoType>> ammoTypes;
    std::vector<Engine::Ref<BaseSkill>> skills;
    std::vector<Engine::Ref<PlayerIcon>> playerIcons;
    std::vector<Engine::Ref<PlayerFrame>> playerFrames;
    std::vector<Engine::Ref<PlayerTitle>> playerTitles;
    std::vector<Engine::Ref<GuildSkill>> guildSkills;
    std::vector<Engine::Ref<GuildIcon>> guildIcons;
    std::vector<Engine::Ref<StatusEffect>> statusEffects;
    std::vector<Engine::Ref<PlayerCharacter>> playerCharacters;
    std::vector<Engine::Ref<PlayerCharacterEntityMetaData>> playerCharacterEntityMetaDataList;
    std::vector<Engine::Ref<CharacterAppearance>> characterAppearances;
    std::vector<Engine::Ref<MonsterCharacter>> monsterCharacters;
    std::vector<Engine::Ref<Harvestable>> harvestables;
    std::vector<Engine::Ref<BaseMapInfo>> mapInfos;
    std::vector<Engine::Ref<Quest>> quests;
    std::vector<Engine::Ref<Faction>> factions;
    std::vector<Engine::Ref<Gacha>> gachas;

    /// Authoring: clears the registry, registers the lists, and writes back every list as what the registration
    /// reached, references included (sorted by id, but factions in registration order).
    void LoadReferredData();

protected:
    /// Registers the lists, then runs the "LoadDataImplement" hooks with the game instance.
    Engine::Task<void> LoadDataImplement(Engine::Ref<GameInstance> gameInstance) override;

private:
    void RegisterDataLists();
    /// The player character, monster, vehicle and pet template lists.
    void RegisterTemplateLists();
};

}  // namespace Korvane
