/*
 * Works out where a player character starts, repairs the authored starting equipment, and
 * registers the data that classes and entity metadata refer to. Start values fall back in steps:
 * an override, then the chosen map's own value, then the first registered map, then zero.
 * Conditional start points, skill levels and part options are turned into lookup tables on first
 * use and kept, so the authored lists have to be final before anything reads those tables.
 * Validate works on the authored fields themselves and empties the slots that break a rule.
 */
#include "game/data/world/player_character.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/render/render_assets.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/character_data.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/faction.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/weapon_item.h"
#include "game/data/items/weapon_settings.h"
#include "game/data/player_cosmetics.h"
#include "game/data/skills/base_skill.h"
#include "game/data/world/map_info.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/tps/tps_state.h"

#include <set>
#include <string>

namespace Korvane {

namespace PlayerCharacterDetail {

// Which map comes first depends on the registry's order. Before any map is registered the result
// is none, and the start position and rotation then become zero.
Engine::Ref<BaseMapInfo> FirstRegisteredMap()
{
    const auto& maps = GameInstance::MapInfos();
    return maps.empty() ? Engine::Ref<BaseMapInfo>() : maps.begin()->second;
}

Engine::Ref<BaseMapInfo> StartMapOr(const Engine::Ref<BaseMapInfo>& map)
{
    return map ? map : FirstRegisteredMap();
}

glm::vec3 MapStartPosition(const Engine::Ref<BaseMapInfo>& map)
{
    return map ? map->StartPosition() : glm::vec3(0, 0, 0);
}

glm::vec3 MapStartRotation(const Engine::Ref<BaseMapInfo>& map)
{
    return map ? map->StartRotation() : glm::vec3(0, 0, 0);
}

// A missing weapon or a weapon without a type counts as MainHandOnly, so Validate can ask about
// either hand without testing for null first.
WeaponItemEquipType EquipTypeOf(const WeaponItem* weapon)
{
    if (weapon == nullptr || !weapon->weaponType)
        return WeaponItemEquipType::MainHandOnly;
    return weapon->weaponType->EquipType();
}

// Both the declared item type and the actual class must agree, otherwise the answer is null. The
// pointer only borrows the item and keeps no reference to it.
const WeaponItem* AsWeapon(const Engine::Ref<BaseItem>& item)
{
    return item && item->ItemType() == ItemType::Weapon ? dynamic_cast<const WeaponItem*>(item.Get()) : nullptr;
}

const ShieldItem* AsShield(const Engine::Ref<BaseItem>& item)
{
    return item && item->ItemType() == ItemType::Shield ? dynamic_cast<const ShieldItem*>(item.Get()) : nullptr;
}

}  // namespace PlayerCharacterDetail

Engine::Ref<BaseMapInfo> StartMapByCondition::StartMap() const
{
    return PlayerCharacterDetail::StartMapOr(startMap);
}

glm::vec3 StartMapByCondition::StartPosition() const
{
    // Position and rotation have separate switches, so an entry can override where the character
    // stands and still take the map's facing.
    return useOverrideStartPosition ? overrideStartPosition : PlayerCharacterDetail::MapStartPosition(StartMap());
}

glm::vec3 StartMapByCondition::StartRotation() const
{
    return useOverrideStartRotation ? overrideStartRotation : PlayerCharacterDetail::MapStartRotation(StartMap());
}

PlayerCharacter::PlayerCharacter() = default;
PlayerCharacter::~PlayerCharacter() = default;

Engine::Ref<BaseMapInfo> PlayerCharacter::StartMap() const
{
    return PlayerCharacterDetail::StartMapOr(startMap);
}

glm::vec3 PlayerCharacter::StartPosition() const
{
    return useOverrideStartPosition ? overrideStartPosition : PlayerCharacterDetail::MapStartPosition(StartMap());
}

glm::vec3 PlayerCharacter::StartRotation() const
{
    return useOverrideStartRotation ? overrideStartRotation : PlayerCharacterDetail::MapStartRotation(StartMap());
}

// Groups the entries by faction data id, keeping their order within a group; entries without a
// faction go under 0. Entries A (faction 7), B (no faction) and C (faction 7) become 7: A, C and
// 0: B. The table holds copies, so later changes to startPointsByCondition do not reach it.
const tsl::ordered_map<std::int32_t, std::vector<StartMapByCondition>>& PlayerCharacter::CacheStartMapsByCondition()
{
    if (!_cacheStartMapsByCondition) {
        _cacheStartMapsByCondition.emplace();
        for (const StartMapByCondition& entry : startPointsByCondition) {
            const std::int32_t key = entry.forFaction ? entry.forFaction->DataId() : 0;
            (*_cacheStartMapsByCondition)[key].push_back(entry);
        }
    }
    return *_cacheStartMapsByCondition;
}

const SkillLevelMap& PlayerCharacter::CacheSkillLevels()
{
    if (!_cacheSkillLevels) {
        _cacheSkillLevels.emplace();
        GameDataHelpers::CombineSkills(skillLevels, *_cacheSkillLevels, 1);
    }
    return *_cacheSkillLevels;
}

// Writes the class's own start first, so the outputs are set on every path, then replaces all
// three values together when a conditional entry applies. Map, position and rotation therefore
// come from one source and are never mixed.
void PlayerCharacter::GetStartMapAndTransform(const ICharacterData& character, Engine::Ref<BaseMapInfo>& map,
                                              glm::vec3& position, glm::vec3& rotation)
{
    map = StartMap();
    position = StartPosition();
    rotation = StartRotation();
    const auto& cache = CacheStartMapsByCondition();
    if (cache.empty())
        return;
    // Entries for the character's own faction hide the ones without a faction; those under 0 serve
    // only when the faction has no group. If 7 holds A and C and 0 holds B, a character of faction
    // 7 draws A or C, and one of faction 9 gets B.
    auto found = cache.find(character.FactionId());
    if (found == cache.end())
        found = cache.find(0);
    if (found == cache.end() || found->second.empty())
        return;
    const std::vector<StartMapByCondition>& list = found->second;
    const StartMapByCondition& entry =
        list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<std::int32_t>(list.size())))];
    // An entry without a map falls back to the first registered map, not to this class's startMap.
    map = entry.StartMap();
    position = entry.StartPosition();
    rotation = entry.StartRotation();
}

// Repairs the equipment in three steps: right hand, left hand, then armor. A true result tells the
// caller that authored data was changed.
bool PlayerCharacter::Validate()
{
    using PlayerCharacterDetail::EquipTypeOf;
    using Equip = WeaponItemEquipType;
    static constexpr std::string_view tag = "PlayerCharacter";
    bool changed = false;
    // Every removal goes through these two helpers, which log the reason, empty the slot and
    // record the change together.
    const auto removeLeft = [&](std::string_view warning) {
        Engine::Log::Warning(tag, "{}", warning);
        leftHandEquipItem = {};
        changed = true;
    };
    const auto removeRight = [&](std::string_view warning) {
        Engine::Log::Warning(tag, "{}", warning);
        rightHandEquipItem = {};
        changed = true;
    };

    // The right hand is resolved first because the left hand's rules depend on it. An item there
    // that is not a weapon leaves `right` null, so the left hand is then judged as if the right
    // were empty.
    const WeaponItem* right = nullptr;
    if (rightHandEquipItem) {
        right = PlayerCharacterDetail::AsWeapon(rightHandEquipItem);
        if (right == nullptr || !right->weaponType)
            removeRight("Right hand equipment is not weapon.");
    }

    if (leftHandEquipItem) {
        const WeaponItem* leftWeapon = PlayerCharacterDetail::AsWeapon(leftHandEquipItem);
        const ShieldItem* leftShield = PlayerCharacterDetail::AsShield(leftHandEquipItem);
        // Which of the last two checks still run: the left weapon's hand test (e) and the right hand's (f).
        bool checkLeftWeapon = false;
        bool checkRightHand = false;
        // The first matching case decides, so the order matters: the left item's own kind is
        // settled before it is compared with the right hand, and later cases can rely on it being
        // a shield or a typed weapon.
        if (leftWeapon == nullptr && leftShield == nullptr) {
            removeLeft("Left hand equipment is not weapon or shield.");
            checkRightHand = true;
        } else if (leftWeapon != nullptr && !leftWeapon->weaponType && leftShield == nullptr) {
            removeLeft("Left hand equipment is not weapon or shield.");
            checkLeftWeapon = true;
            checkRightHand = true;
        } else if (right == nullptr) {
            // With no right weapon to conflict with, a shield stays as it is, while a weapon must
            // still be one the left hand may hold.
            checkLeftWeapon = leftWeapon != nullptr;
            checkRightHand = checkLeftWeapon;
        } else if (leftShield != nullptr && EquipTypeOf(right) == Equip::TwoHand) {
            removeLeft("Cannot set left hand equipment because it's equipping `TwoHand` item.");
            checkLeftWeapon = leftWeapon != nullptr;
            checkRightHand = true;
        } else if (leftShield != nullptr && leftWeapon == nullptr) {
            // A shield beside a weapon that is not two-handed is a valid pair, so only the right
            // weapon's own rule is left to test.
            checkRightHand = true;
        } else {
            // Two weapons need a DualWieldable one on the right, otherwise the left is dropped. A
            // TwoHand right with a DualWieldable left loses the left; a DualWieldable right with
            // an OffHandOnly left loses the right instead.
            if (EquipTypeOf(right) != Equip::DualWieldable)
                removeLeft("Cannot set left hand equipment because it isn't equipping `DualWieldable` item.");
            else if (EquipTypeOf(leftWeapon) == Equip::OffHandOnly)
                removeRight("Cannot set right hand equipment because it's equipping `OffHandOnly` item.");
            checkLeftWeapon = true;
            checkRightHand = true;
        }
        // This rule looks at the left weapon alone, so it also catches a TwoHand weapon held on
        // the left with the right hand empty.
        if (checkLeftWeapon) {
            const Equip leftType = EquipTypeOf(leftWeapon);
            if (leftType == Equip::MainHandOnly || leftType == Equip::TwoHand)
                removeLeft("Left hand weapon cannot be `MainHandOnly` or `TwoHand` item.");
        }
        if (checkRightHand && right != nullptr && EquipTypeOf(right) == Equip::OffHandOnly)
            removeRight("Right hand weapon cannot be `OffHandOnly` item.");
    }

    // The first armor piece for each equip position stays and later ones are emptied. Pieces for
    // head, head and feet keep the first and the third. An emptied slot remains in the list, so
    // the other pieces keep their indices.
    std::set<std::string> positions;
    for (Engine::Ref<BaseItem>& armor : armorItems) {
        if (!armor)
            continue;
        const auto* armorItem =
            armor->ItemType() == ItemType::Armor ? dynamic_cast<const ArmorItem*>(armor.Get()) : nullptr;
        // Armor without an armor type gets an empty position, which counts like any other, so at
        // most one such piece stays.
        const std::string position =
            armorItem != nullptr && armorItem->ArmorType() ? armorItem->ArmorType()->EquipPosition() : std::string();
        if (armorItem == nullptr || positions.contains(position)) {
            armor = {};
            changed = true;
            continue;
        }
        positions.insert(position);
    }
    return changed || BaseCharacter::Validate();
}

void PlayerCharacter::PrepareRelatesData()
{
    BaseCharacter::PrepareRelatesData();
    GameInstance::AddItems(armorItems);
    // The hands and the icon are single fields, wrapped in arrays because the registering calls
    // take lists.
    const Engine::Ref<BaseItem> hands[] = {rightHandEquipItem, leftHandEquipItem};
    GameInstance::AddItems(hands);
    const Engine::Ref<PlayerIcon> icon[] = {newCharacterPlayerIcon};
    GameInstance::AddPlayerIcons(icon);
}

// Keeps the authored order, skips empty entries and lets the first option win when two share a
// data id. The table is built once, so options added afterwards do not appear.
const tsl::ordered_map<std::int32_t, Engine::Ref<CharacterAppearance>>& PartSettings::Options() const
{
    if (!_options) {
        _options.emplace();
        for (const Engine::Ref<CharacterAppearance>& option : options) {
            if (option && !_options->contains(option->DataId()))
                _options->insert({option->DataId(), option});
        }
    }
    return *_options;
}

// A title that is empty or only whitespace is replaced by that of the first class. Only the first
// entry is considered: if it is none, the blank title is returned even when later classes have
// one.
std::string PlayerCharacterEntityMetaData::Title() const
{
    std::string title = BaseGameData::Title();
    if (title.find_first_not_of(" \t\r\n\f\v") == std::string::npos && !characterDatabases.empty() &&
        characterDatabases[0])
        return characterDatabases[0]->Title();
    return title;
}

// Judged apart from the title, so an entity can show its own title beside its first class's
// description.
std::string PlayerCharacterEntityMetaData::Description() const
{
    std::string description = BaseGameData::Description();
    if (description.find_first_not_of(" \t\r\n\f\v") == std::string::npos && !characterDatabases.empty() &&
        characterDatabases[0])
        return characterDatabases[0]->Description();
    return description;
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> PlayerCharacter::GetUnlockableContentIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteUnlockableContentIcon);
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> PlayerCharacterEntityMetaData::GetUnlockableContentIcon() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteUnlockableContentIcon);
}

// A result of 0 means that no valid entity prefab is set, so callers can ask without checking the
// reference first.
std::int32_t PlayerCharacterEntityMetaData::GetPlayerCharacterEntityHashAssetId() const
{
    return AssetReferenceUtils::IsDataValid(remoteEntityPrefab) ? remoteEntityPrefab.HashAssetId() : 0;
}

// Besides collecting, this hands each appearance a reference to this metadata, which is why it is
// not const. Duplicates are dropped within one part only: an appearance listed under both upper
// and lower settings is returned twice.
std::vector<Engine::Ref<CharacterAppearance>> PlayerCharacterEntityMetaData::GetAllAppearances()
{
    std::vector<Engine::Ref<CharacterAppearance>> result;
    const Engine::Ref<PlayerCharacterEntityMetaData> self = Engine::RefTo(*this);
    for (const PartSettings* part : {&headSettings, &headAccessorySettings, &faceAccessorySettings, &upperSettings,
                                     &lowerSettings, &shoesSettings}) {
        for (const auto& [dataId, appearance] : part->Options()) {
            appearance->SetPlayerCharacterEntityMetaData(self);
            result.push_back(appearance);
        }
    }
    return result;
}

void PlayerCharacterEntityMetaData::PrepareRelatesData()
{
    BaseGameData::PrepareRelatesData();
    // Copied into a list of base class references because AddCharacters works on BaseCharacter,
    // and a vector of the derived references does not convert to it.
    const std::vector<Engine::Ref<BaseCharacter>> classes(characterDatabases.begin(), characterDatabases.end());
    GameInstance::AddCharacters(classes);
    // GetAllAppearances has already linked the appearances to this metadata by the time they are
    // registered.
    GameInstance::AddCharacterAppearances(GetAllAppearances());
}

// These descriptions name the authored fields. The lookup tables are left out because they are
// derived from those fields on first use.
DESCRIBE_RECORD(StartMapByCondition, FIELDS(forFaction, startMap, useOverrideStartPosition, overrideStartPosition,
                                            useOverrideStartRotation, overrideStartRotation));
DESCRIBE(PlayerCharacter, BaseCharacter,
         FIELDS(unlockRequirement, remoteUnlockableContentIcon, newCharacterPlayerIcon, skillLevels, rightHandEquipItem,
                leftHandEquipItem, armorItems, startItems, startMap, useOverrideStartPosition, overrideStartPosition,
                useOverrideStartRotation, overrideStartRotation, startPointsByCondition));
DESCRIBE_RECORD(PartSettings, FIELDS(naked, defaultIsNaked, options));
DESCRIBE(PlayerCharacterEntityMetaData, BaseGameData,
         FIELDS(remoteEntityPrefab, remoteUnlockableContentIcon, characterDatabases, race, unlockRequirement,
                overrideFpsModel, remoteFpsModelPrefab, fpsModelPositionOffsets, fpsModelRotationOffsets, headSettings,
                headAccessorySettings, faceAccessorySettings, upperSettings, lowerSettings, shoesSettings, tpsSettings,
                fpsHandSettings));

// The id is set before the extension methods named "Setup" run, so they receive an entity that
// already has its metadata id.
void PlayerCharacterEntityMetaData::Setup(BasePlayerCharacterEntity& entity)
{
    entity.SetMetaDataId(DataId());
    DevExtUtils::InvokeInstanceDevExtMethods(*this, "Setup", Engine::Ref<BasePlayerCharacterEntity>(entity));
}

}  // namespace Korvane
