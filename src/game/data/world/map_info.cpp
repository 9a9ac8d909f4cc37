/*
 * Holds the rules of a map: where characters enter and respawn, which items stay out of drops, and
 * who is ally or enemy to whom. BaseMapInfo::IsAlly and IsEnemy settle null and self, then hand
 * over to the player or monster method by the kind of the asking entity. MapInfo's methods test
 * duels, party, PvP mode and faction in a fixed order, and may call IsAlly or IsEnemy again with a
 * summoner in place of its monster. Ally and enemy are separate questions, and both can be
 * answered false. The respawn points are grouped by faction on first use and kept.
 */
#include "game/data/world/map_info.h"

#include "engine/base/binary.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/render/render_assets.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/player_character_data.h"
#include "game/data/faction.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/world/map_relation_entity.h"
#include "game/data/world/monster_character.h"
#include "game/instance/game_instance.h"

#include <algorithm>

namespace Korvane {

namespace MapInfoDetail {

template <class T>
bool Holds(const std::vector<Engine::Ref<T>>& list, const Engine::Ref<T>& value)
{
    // A null value is never held, even if the list itself has an empty slot.
    return value && std::find(list.begin(), list.end(), value) != list.end();
}

// Compares party, guild and faction ids, where 0 stands for having none. Ids 7 and 7 match, but 0
// and 0 do not, so two characters without a guild are not guild mates.
bool SameNonZero(std::int32_t a, std::int32_t b)
{
    return a != 0 && a == b;
}

// True when the character is in a duel, or about to start one, with someone other than the given
// object. If its opponent is object 12, asking with 5 gives true and asking with 12 gives false.
bool InDuelWithOther(const IMapRelationEntity& character, std::uint32_t otherObjectId)
{
    return (character.DuelingStarting() || character.DuelingStarted()) &&
           character.DuelingCharacterObjectId() != otherObjectId;
}

// Asks for a duel with anybody, so it needs an opponent id other than 0 instead of comparing with
// a given one.
bool InDuel(const IMapRelationEntity& character)
{
    return (character.DuelingStarting() || character.DuelingStarted()) && character.DuelingCharacterObjectId() != 0;
}

// A player that is not spawned fails this test and falls through to the end of the relation
// methods, where it is neither ally nor enemy.
bool IsLivePlayer(const IMapRelationEntity& target)
{
    return target.EntityKind() == IMapRelationEntity::Kind::Player && target.IsSpawned();
}

// A summoner that is no longer spawned counts as none, so its monster is then judged by its own
// data.
const IMapRelationEntity* LiveSummoner(const IMapRelationEntity& monster)
{
    const IMapRelationEntity* summoner = monster.Summoner();
    return summoner != nullptr && summoner->IsSpawned() ? summoner : nullptr;
}

// The result is empty for an id that is not registered, so callers must test it.
Engine::Ref<MonsterCharacter> MonsterDataOf(std::int32_t dataId)
{
    const auto found = GameInstance::MonsterCharacters().find(dataId);
    return found != GameInstance::MonsterCharacters().end() ? found->second : Engine::Ref<MonsterCharacter>();
}

}  // namespace MapInfoDetail

// The flags are written without names, so Deserialize must read them in exactly this order. A new
// flag has to be added at the same place in both, and MapInfo's values follow after these.
void BaseMapInfo::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutBool(enablePkRules);
    writer.PutBool(disableDealing);
    writer.PutBool(disableDueling);
    writer.PutBool(disableVending);
}

void BaseMapInfo::Deserialize(Engine::BinaryReader& reader)
{
    enablePkRules = reader.GetBool();
    disableDealing = reader.GetBool();
    disableDueling = reader.GetBool();
    disableVending = reader.GetBool();
}

// Entering uses the character's current position and rotation, paired with this map's id.
void BaseMapInfo::GetEnterMapPoint(const IPlayerCharacterData& character, std::string& mapName, glm::vec3& position,
                                   glm::vec3& rotation) const
{
    mapName = Id();
    position = character.CurrentPosition();
    rotation = character.CurrentRotation();
}

// Sets only the map and the position; the other fields keep the defaults of MapWarpPoint. MapInfo
// starts from this point and returns it when no conditional point fits.
MapWarpPoint BaseMapInfo::GetRespawnPoint(const IPlayerCharacterData&)
{
    MapWarpPoint point;
    point.mapName = Id();
    point.position = StartPosition();
    return point;
}

// The base map knows no safe area. The position is still zeroed, so callers must go by the
// returned false and not take the origin for an answer.
bool BaseMapInfo::TryGetSafeAreaPosition(const glm::vec3&, glm::vec3& position) const
{
    position = glm::vec3(0, 0, 0);
    return false;
}

bool BaseMapInfo::TryGetSafeAreaPosition(const IPlayerCharacterData* character, glm::vec3& position) const
{
    if (character == nullptr) {
        position = glm::vec3(0, 0, 0);
        return false;
    }
    return TryGetSafeAreaPosition(character->CurrentPosition(), position);
}

// Runs from the most specific rule to the broadest: protection on the item itself, the listed
// items, the listed ammo, armor and weapon types, then whole kinds of item. The first match
// excludes the item, and a null item is never excluded.
bool BaseMapInfo::ExcludeItemFromDropping(const Engine::Ref<BaseItem>& item) const
{
    if (!item)
        return false;
    if (item->DeadDropProtected())
        return true;
    if (MapInfoDetail::Holds(excludeItems, item))
        return true;
    const ItemType type = item->ItemType();
    if (!excludeAmmoTypes.empty() && type == ItemType::Ammo) {
        if (const auto* ammo = dynamic_cast<const AmmoItem*>(item.Get());
            ammo != nullptr && MapInfoDetail::Holds(excludeAmmoTypes, ammo->AmmoType()))
            return true;
    }
    // A miss here does not clear the item. Armor of an unlisted type goes on to the table below
    // and is still excluded when excludeArmor is set.
    if (!excludeArmorTypes.empty() && type == ItemType::Armor) {
        if (const auto* armor = dynamic_cast<const ArmorItem*>(item.Get());
            armor != nullptr && MapInfoDetail::Holds(excludeArmorTypes, armor->ArmorType()))
            return true;
    }
    if (!excludeWeaponTypes.empty() && type == ItemType::Weapon) {
        if (const auto* weapon = dynamic_cast<const WeaponItem*>(item.Get());
            weapon != nullptr && MapInfoDetail::Holds(excludeWeaponTypes, weapon->weaponType))
            return true;
    }
    const std::pair<bool, ItemType> kinds[] = {
        {excludeJunk, ItemType::Junk},
        {excludeArmor, ItemType::Armor},
        {excludeShield, ItemType::Shield},
        {excludeWeapon, ItemType::Weapon},
        {excludePotion, ItemType::Potion},
        {excludeAmmo, ItemType::Ammo},
        {excludeBuilding, ItemType::Building},
        {excludePet, ItemType::Pet},
        {excludeSocketEnhancer, ItemType::SocketEnhancer},
        {excludeMount, ItemType::Mount},
        {excludeSkill, ItemType::Skill},
    };
    // A kind of item without a row in the table is not excluded by this step.
    for (const auto& [flag, kind] : kinds) {
        if (flag && kind == type)
            return true;
    }
    return false;
}

// An entity is its own ally, found by comparing ids before any map rule runs. A null entity, or
// one that is neither player nor monster, has no allies.
bool BaseMapInfo::IsAlly(const IMapRelationEntity* entity, const IMapRelationEntity& target) const
{
    if (entity == nullptr)
        return false;
    switch (entity->EntityKind()) {
        case IMapRelationEntity::Kind::Player:
            return entity->Id() == target.Id() || IsPlayerAlly(*entity, target);
        case IMapRelationEntity::Kind::Monster:
            return entity->Id() == target.Id() || IsMonsterAlly(*entity, target);
        default:
            return false;
    }
}

// The id test comes first so that nobody becomes their own enemy, whatever the PvP mode says.
bool BaseMapInfo::IsEnemy(const IMapRelationEntity* entity, const IMapRelationEntity& target) const
{
    if (entity == nullptr || entity->Id() == target.Id())
        return false;
    switch (entity->EntityKind()) {
        case IMapRelationEntity::Kind::Player:
            return IsPlayerEnemy(*entity, target);
        case IMapRelationEntity::Kind::Monster:
            return IsMonsterEnemy(*entity, target);
        default:
            return false;
    }
}

void MapInfo::Serialize(Engine::BinaryWriter& writer) const
{
    // The base flags go first, matching the order in which Deserialize reads them.
    BaseMapInfo::Serialize(writer);
    writer.PutByte(static_cast<std::uint8_t>(pvpMode));
    writer.PutBool(duelersCanAttackEachOtherOnly);
}

void MapInfo::Deserialize(Engine::BinaryReader& reader)
{
    BaseMapInfo::Deserialize(reader);
    pvpMode = static_cast<Korvane::PvpMode>(reader.GetByte());
    duelersCanAttackEachOtherOnly = reader.GetBool();
}

MapWarpPoint MapInfo::GetRespawnPoint(const IPlayerCharacterData& character)
{
    MapWarpPoint point = BaseMapInfo::GetRespawnPoint(character);
    // The grouping is stored even when there are no entries, so an empty result is not rebuilt on
    // each call. Entries added to respawnPointsByCondition after the first call are not picked up
    // here.
    if (!_cacheRespawnPointsByCondition) {
        _cacheRespawnPointsByCondition.emplace();
        for (const WarpPointByCondition& entry : respawnPointsByCondition) {
            // Entries without a faction are grouped under key 0, which serves as the fallback
            // group.
            const std::int32_t key = entry.forFaction ? entry.forFaction->DataId() : 0;
            (*_cacheRespawnPointsByCondition)[key].push_back(entry);
        }
    }
    if (_cacheRespawnPointsByCondition->empty())
        return point;
    // A faction with points of its own uses only those. With groups 5 and 0, a character of
    // faction 5 draws from group 5, while one of faction 8 draws from group 0. Without a group 0,
    // the latter gets the base point.
    auto found = _cacheRespawnPointsByCondition->find(character.FactionId());
    if (found == _cacheRespawnPointsByCondition->end())
        found = _cacheRespawnPointsByCondition->find(0);
    if (found == _cacheRespawnPointsByCondition->end() || found->second.empty())
        return point;
    const std::vector<WarpPointByCondition>& list = found->second;
    // The list cannot be empty here, so the draw has at least one index to choose from.
    const WarpPointByCondition& entry =
        list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<std::int32_t>(list.size())))];
    point.portalType = entry.warpPortalType;
    point.mapName = entry.warpToMapInfo ? entry.warpToMapInfo->Id() : std::string();
    point.position = entry.warpToPosition;
    point.overrideRotation = entry.warpOverrideRotation;
    point.rotation = entry.warpToRotation;
    return point;
}

// For a spawned player this mirrors IsPlayerEnemy step by step with opposite answers. A change to
// the order or to a condition must be made in both, or a target could become ally and enemy at
// once.
bool MapInfo::IsPlayerAlly(const IMapRelationEntity& player, const IMapRelationEntity& target) const
{
    using Kind = IMapRelationEntity::Kind;
    if (target.Id().empty())
        return false;
    if (MapInfoDetail::IsLivePlayer(target)) {
        // Keeps outsiders and duelers apart. If players 3 and 4 duel, player 9 counts both as
        // allies, and 3 counts 9 as an ally too; only the pair itself goes on to the tests below.
        if (duelersCanAttackEachOtherOnly) {
            if (MapInfoDetail::InDuelWithOther(target, player.ObjectId()))
                return true;
            if (MapInfoDetail::InDuelWithOther(player, target.ObjectId()))
                return true;
        }
        // Until the duel has started, the opponents are still allies, whatever the PvP mode.
        if (player.DuelingStarting() && player.DuelingCharacterObjectId() == target.ObjectId())
            return true;
        if (player.DuelingStarted() && player.DuelingCharacterObjectId() == target.ObjectId())
            return false;
        // Comes after the duel tests so that two members of one party can duel each other. It also
        // comes before the PvP mode, so a party holds together across guilds and factions.
        if (MapInfoDetail::SameNonZero(target.PartyId(), player.PartyId()))
            return true;
        switch (pvpMode) {
            case Korvane::PvpMode::GuildPvp:
                return MapInfoDetail::SameNonZero(target.GuildId(), player.GuildId());
            case Korvane::PvpMode::FactionPvp:
                return MapInfoDetail::SameNonZero(target.FactionId(), player.FactionId());
            case Korvane::PvpMode::Pvp:
                return false;
            // Without a PvP mode all remaining players are allies.
            default:
                return true;
        }
    }
    if (target.EntityKind() == Kind::Monster) {
        // A summoned monster stands for its summoner. A player's own summon leads back to the
        // player, whom IsAlly accepts by id.
        if (const IMapRelationEntity* summoner = target.Summoner())
            return IsAlly(&player, *summoner);
        return MapInfoDetail::SameNonZero(target.FactionId(), player.FactionId());
    }
    return false;
}

bool MapInfo::IsPlayerEnemy(const IMapRelationEntity& player, const IMapRelationEntity& target) const
{
    using Kind = IMapRelationEntity::Kind;
    if (target.Id().empty())
        return false;
    if (MapInfoDetail::IsLivePlayer(target)) {
        // Must stay ahead of the PvP mode, which would otherwise make outsiders enemies of the
        // duelers.
        if (duelersCanAttackEachOtherOnly) {
            if (MapInfoDetail::InDuelWithOther(target, player.ObjectId()))
                return false;
            if (MapInfoDetail::InDuelWithOther(player, target.ObjectId()))
                return false;
        }
        if (player.DuelingStarting() && player.DuelingCharacterObjectId() == target.ObjectId())
            return false;
        if (player.DuelingStarted() && player.DuelingCharacterObjectId() == target.ObjectId())
            return true;
        if (MapInfoDetail::SameNonZero(target.PartyId(), player.PartyId()))
            return false;
        switch (pvpMode) {
            case Korvane::PvpMode::GuildPvp:
                // Two players without a guild are enemies in this mode, since id 0 never matches.
                return !MapInfoDetail::SameNonZero(target.GuildId(), player.GuildId());
            case Korvane::PvpMode::FactionPvp:
                return !MapInfoDetail::SameNonZero(target.FactionId(), player.FactionId());
            case Korvane::PvpMode::Pvp:
                return true;
            default:
                return false;
        }
    }
    if (target.EntityKind() == Kind::Monster) {
        if (const IMapRelationEntity* summoner = target.Summoner())
            return IsEnemy(&player, *summoner);
        // A monster without a faction is an enemy to every player, including players without a
        // faction.
        return !MapInfoDetail::SameNonZero(target.FactionId(), player.FactionId());
    }
    return false;
}

bool MapInfo::IsMonsterAlly(const IMapRelationEntity& monster, const IMapRelationEntity& target) const
{
    using Kind = IMapRelationEntity::Kind;
    if (target.Id().empty())
        return false;
    // While its summoner is spawned, a monster takes the summoner's side in everything, and its
    // own faction is not looked at.
    if (const IMapRelationEntity* summoner = MapInfoDetail::LiveSummoner(monster))
        return target.Id() == summoner->Id() || IsAlly(summoner, target);
    if (MapInfoDetail::IsLivePlayer(target)) {
        // With the duel rule on, a monster counts dueling players as allies, and IsMonsterEnemy
        // leaves them out in the same way.
        if (duelersCanAttackEachOtherOnly && MapInfoDetail::InDuel(target))
            return true;
        return MapInfoDetail::SameNonZero(target.FactionId(), monster.FactionId());
    }
    if (target.EntityKind() == Kind::Monster) {
        // Asks again with the target's summoner, so the answer follows the rules for that
        // summoner's kind.
        if (const IMapRelationEntity* summoner = target.Summoner())
            return IsAlly(&monster, *summoner);
        if (MapInfoDetail::SameNonZero(target.FactionId(), monster.FactionId()))
            return true;
        // The last resort for two monsters of no common faction: they are allies if their data
        // carries the same ally id. If either id is not registered, they are not.
        const Engine::Ref<MonsterCharacter> targetData = MapInfoDetail::MonsterDataOf(target.DataId());
        const Engine::Ref<MonsterCharacter> ownData = MapInfoDetail::MonsterDataOf(monster.DataId());
        return targetData && ownData && targetData->AllyId() == ownData->AllyId();
    }
    return false;
}

bool MapInfo::IsMonsterEnemy(const IMapRelationEntity& monster, const IMapRelationEntity& target) const
{
    using Kind = IMapRelationEntity::Kind;
    if (target.Id().empty())
        return false;
    if (const IMapRelationEntity* summoner = MapInfoDetail::LiveSummoner(monster))
        return IsEnemy(summoner, target);
    if (MapInfoDetail::IsLivePlayer(target)) {
        if (duelersCanAttackEachOtherOnly && MapInfoDetail::InDuel(target))
            return false;
        // A player without a faction is an enemy to such a monster, even if the monster has none
        // either.
        return !MapInfoDetail::SameNonZero(target.FactionId(), monster.FactionId());
    }
    // A monster acting on its own is hostile to another monster only through that monster's live
    // summoner. Two unsummoned monsters are never enemies, even when their factions differ.
    if (target.EntityKind() == Kind::Monster && target.IsSpawned()) {
        if (const IMapRelationEntity* summoner = MapInfoDetail::LiveSummoner(target))
            return IsEnemy(&monster, *summoner);
    }
    return false;
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> BaseMapInfo::GetMinimapSprite() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteMinimapSprite);
}

Engine::Task<Engine::Ref<Engine::TextureAsset>> BaseMapInfo::GetMinimapSprite2() const
{
    return RemoteAssetsManager::GetOrLoadObjectAsync<Engine::TextureAsset>(remoteMinimapSprite2);
}

namespace MapInfoExtensions {

bool IsRemoteSceneValid(const BaseMapInfo* map)
{
    return map != nullptr && AssetReferenceUtils::IsDataValid(map->RemoteScene());
}

bool IsSceneValid(const BaseMapInfo* map)
{
    return map != nullptr && !map->Scene().empty();
}

// A valid remote scene wins over a named one. A map with both gives the remote key and leaves
// sceneName unset, while a null map or one with neither gives the default info.
MapSceneInfo GetSceneInfo(const BaseMapInfo* map)
{
    MapSceneInfo info;
    if (IsRemoteSceneValid(map)) {
        info.isRemote = true;
        info.remoteKey = map->RemoteScene().RuntimeKey();
    } else if (IsSceneValid(map)) {
        info.sceneName = map->Scene();
    }
    return info;
}

}  // namespace MapInfoExtensions

DESCRIBE_ENUM(PlayerItemDropMode, None, AlwaysDrop, PkPunishmentDrop);
DESCRIBE_ENUM(PvpMode, None, Pvp, FactionPvp, GuildPvp);
DESCRIBE(BaseMapInfo, BaseGameData,
         FIELDS(scene, remoteScene, startPosition, startRotation, enablePkRules, disableDealing, disableVending,
                disableDueling, deadY, playerDeadDropsEquipWeapons, playerDeadDropsEquipItems,
                playerDeadDropsNonEquipItems, excludeItems, excludeAmmoTypes, excludeArmorTypes, excludeWeaponTypes,
                excludeJunk, excludeArmor, excludeShield, excludeWeapon, excludePotion, excludeAmmo, excludeBuilding,
                excludePet, excludeSocketEnhancer, excludeMount, excludeSkill, remoteMinimapSprite,
                remoteMinimapSprite2, minimapPosition, minimapBoundsWidth, minimapBoundsLength,
                minimapOrthographicSize));
// The grouped respawn points are left out because GetRespawnPoint derives them from
// respawnPointsByCondition.
DESCRIBE(MapInfo, BaseMapInfo,
         FIELDS(canReturnToSavePoint, pvpMode, respawnPointsByCondition, duelersCanAttackEachOtherOnly));

}  // namespace Korvane
