/*
 * Puts characters on the current map and moves the whole session to another one. Spawning copies
 * the saved record, chooses its place, creates and registers the entity, then settles its guild
 * and party and tells the client about them. A warp within the map only teleports the entity,
 * while a warp to another map saves everything, unregisters the characters and changes the
 * server's scene. The two halves meet in shared state: the warp leaves behind the current map,
 * _teleportPosition and the _warpArrival list, and later spawns read them to decide where a
 * character appears.
 */
#include "services/lanhost/lan_rpg_network_manager.h"

#include "services/lanhost/base_game_save_system.h"

#include "engine/base/log.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_summon.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_game_message_handlers_extensions.h"
#include "game/network/server_handlers.h"
#include "game/rules/character_item_stacking.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"
#include "services/lanhost/lan_rpg_social_requests.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace Korvane {
namespace lan_rpg_network_manager_spawn_cpp {

/// The first group that lists the character, or none.
template <class Group>
std::shared_ptr<Group> GroupListing(const std::vector<std::shared_ptr<Group>>& groups, const std::string& characterId)
{
    for (const std::shared_ptr<Group>& group : groups) {
        // Empty entries are passed over; if two groups list the same character, the earlier one in
        // the vector wins.
        if (!group)
            continue;
        for (const SocialCharacterData& member : group->GetMembers())
            if (member.id == characterId)
                return group;
    }
    return nullptr;
}

}  // namespace lan_rpg_network_manager_spawn_cpp

void LanRpgNetworkManager::SpawnPlayerCharacter(Engine::ConnectionId connectionId,
                                                const PlayerCharacterData& playerCharacterData,
                                                std::vector<CharacterBuff> summonBuffs, bool ignoreDataCheck)
{
    const Engine::Ref<BaseMapInfo>& map = CurrentMapInfo();
    if (!map) {
        Engine::Log::Error(LogTag, "No map is current: character '{}' cannot be spawned", playerCharacterData.Id());
        return;
    }
    PlayerCharacterData data;
    // The record passed in is const and belongs to the caller, so map, position and rotation are
    // rewritten on a copy.
    PlayerCharacterDataExtensions::CloneTo(playerCharacterData, data);
    // The position of a warp goes before the map's own start point. TakeWarpArrival has to run
    // after this call, since its position must override whatever was placed here.
    PlaceOnMap(data, *map, _teleportPosition ? *_teleportPosition : map->StartPosition());
    // A guest reports the record it saved on the map it left, so the map would see a new arrival at a spawn point.
    TakeWarpArrival(data, map->Id());

    // With ignoreDataCheck set, the entity is instantiated for the server's connection id, yet the
    // registration and group messages below still go by the player's own connectionId.
    const Engine::Ref<BasePlayerCharacterEntity> entity =
        InstantiatePlayerCharacter(ignoreDataCheck ? Engine::ServerConnectionId : connectionId, data, ignoreDataCheck);
    if (!entity)
        return;

    entity->SetUserId(entity->Id());
    // The host's own player is the one whose connection is this process's client; a guest never is, whoever comes
    // first.
    const bool isHostsOwn = connectionId == LocalClientConnectionId() && connectionId != Engine::ServerConnectionId;
    // The level is only ever raised here; a player who doesn't qualify keeps the UserLevel the
    // entity already has.
    if (enableGmCommands == EnableGmCommandType::Everyone ||
        (enableGmCommands == EnableGmCommandType::HostOnly && isHostsOwn))
        entity->UserLevel = 1;

    StartPlayerCharacter(*entity, summonBuffs);
    RegisterPlayerCharacter(connectionId, entity);
    // Must come before SendJoinedGroups, which looks up the guild and party by the ids written
    // here.
    ApplyGroupIds(*entity);
    SendJoinedGroups(connectionId, *entity);
    const glm::vec3 at = data.CurrentPosition();
    Engine::Log::Info(LogTag, "Character '{}' entered map '{}' at ({:.2f}, {:.2f}, {:.2f})", data.CharacterName(),
                      map->Id(), at.x, at.y, at.z);
}

// Gives a character that was connected during the last warp the warp's destination, and returns
// whether it did. Each listed id is good for one spawn: with A and B listed, A's first spawn takes
// the position and leaves only B, so A's next spawn on the same map returns false and keeps its
// ordinary placement.
bool LanRpgNetworkManager::TakeWarpArrival(PlayerCharacterData& data, const std::string& mapId)
{
    // A spawn on some other map leaves the list untouched, so the entries still wait for the map
    // they were made for.
    if (!_warpArrival || _warpArrival->mapName != mapId)
        return false;
    std::vector<std::string>& carried = _warpArrival->characterIds;
    const auto it = std::find(carried.begin(), carried.end(), data.Id());
    if (it == carried.end())
        return false;
    carried.erase(it);
    data.SetCurrentMapName(mapId);
    data.SetCurrentPosition(_warpArrival->position);
    // Without an override the character keeps the rotation its record already carries.
    if (_warpArrival->overrideRotation)
        data.SetCurrentRotation(_warpArrival->rotation);
    return true;
}

// Sets guild and party from the member lists held by the server handlers, not from the ids in the
// character's record. An id saved in an earlier session is therefore replaced or cleared when no
// present group lists the character. A handler that is absent counts as no group.
void LanRpgNetworkManager::ApplyGroupIds(IPlayerCharacterData& character) const
{
    using lan_rpg_network_manager_spawn_cpp::GroupListing;
    const std::shared_ptr<GuildData> guild =
        ServerGuildHandlers ? GroupListing(ServerGuildHandlers->GetGuilds(), character.Id()) : nullptr;
    if (guild) {
        character.SetGuildId(guild->id);
        character.SetGuildRole(guild->GetMemberRole(character.Id()));
    } else {
        PlayerCharacterDataExtensions::ClearGuild(character);
    }
    const std::shared_ptr<PartyData> party =
        ServerPartyHandlers ? GroupListing(ServerPartyHandlers->GetParties(), character.Id()) : nullptr;
    if (party)
        character.SetPartyId(party->id);
    else
        PlayerCharacterDataExtensions::ClearParty(character);
}

// Sends the full guild and party to the client that owns the character. Ids below 1 stand for no
// group and send nothing, and an id the handlers can't resolve is passed over without an error.
void LanRpgNetworkManager::SendJoinedGroups(Engine::ConnectionId connectionId,
                                            const IPlayerCharacterData& character) const
{
    const Engine::Ref<IServerGameMessageHandlers>& messages = LanRpgSocialRequests::MessageHandlers();
    if (!messages || connectionId == Engine::ServerConnectionId)
        return;
    std::shared_ptr<GuildData> guild;
    if (character.GuildId() >= 1 && ServerGuildHandlers &&
        ServerGuildHandlers->TryGetGuild(character.GuildId(), guild) && guild)
        ServerGameMessageHandlersExtensions::SendSetFullGuildData(*messages, connectionId, guild);
    std::shared_ptr<PartyData> party;
    if (character.PartyId() >= 1 && ServerPartyHandlers &&
        ServerPartyHandlers->TryGetParty(character.PartyId(), party) && party)
        ServerGameMessageHandlersExtensions::SendSetFullPartyData(*messages, connectionId, party);
}

// Either teleports the one character on the spot or takes the whole server to another map.
// Refusals return without any message to the caller.
void LanRpgNetworkManager::WarpCharacter(BasePlayerCharacterEntity& playerCharacterEntity, const std::string& mapName,
                                         glm::vec3 position, bool overrideRotation, glm::vec3 rotation)
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Engine::RefTo(playerCharacterEntity);
    if (!CanWarpCharacter(entity))
        return;
    const Engine::Ref<BaseMapInfo>& current = CurrentMapInfo();
    // An empty name means the current map. Naming the current map also counts as staying, except
    // on an instance map, where the same name goes on to a full scene change.
    if (mapName.empty() || (current && mapName == current->Id() && !IsInstanceMap())) {
        if (overrideRotation)
            entity->SetCurrentRotation(rotation);
        entity->Teleport(position, PlayerRotationOf(entity->CurrentRotation()), false);
        return;
    }
    // From here on every connection is affected, so only an entity that is on the server and owned
    // by this process's client may continue.
    if (!entity->IsServer() || !entity->IsOwnerClient())
        return;
    const auto& maps = GameInstance::MapInfos();
    const auto target = maps.find(mapName);
    if (target == maps.end() || !target->second)
        return;
    const Engine::Ref<BaseMapInfo> mapInfo = target->second;
    // The map is refused only when neither its catalog scene nor its plain scene can be opened.
    if (!MapInfoExtensions::IsRemoteSceneValid(mapInfo.Get()) && !MapInfoExtensions::IsSceneValid(mapInfo.Get()))
        return;

    Engine::Ref<BasePlayerCharacterEntity> host = LocalPlayerCharacterEntity();
    BaseGameSaveSystem& saveSystem = SaveSystem();
    {
        // The world, the storages, the character and its summon buffs reach the disk together: an item moved
        // between the bag and a storage just before the warp is then never lost or doubled by a crash.
        SaveSet set(saveSystem);
        // Buildings and storages are written while the map being left is still the current one,
        // before SetMapInfo below.
        if (host) {
            if (ServerBuildingHandlers)
                saveSystem.SaveWorld(*host, ServerBuildingHandlers->GetBuildings());
            if (ServerStorageHandlers)
                saveSystem.SaveStorage(*host, ServerStorageHandlers->GetAllStorageItems());
        }
        // Clearing has to follow the saves above, or empty lists would be written in place of the
        // real ones.
        if (ServerBuildingHandlers)
            ServerBuildingHandlers->ClearBuildings();
        if (ServerStorageHandlers)
            ServerStorageHandlers->ClearStorage();
        SetMapInfo(mapInfo);
        _teleportPosition = position;
        // The callback puts the destination into the record being saved, so the file names the new
        // map and not the one being left.
        Save(
            [&](PlayerCharacterData& saved) {
                saved.SetCurrentMapName(mapInfo->Id());
                saved.SetCurrentPosition(position);
                if (overrideRotation)
                    saved.SetCurrentRotation(rotation);
            },
            false, false);
        // The player storage goes with the character: the next map reloads it from the file.
        if (host && selectedCharacter && selectedCharacter->Id() == host->Id())
            saveSystem.SavePlayerStorage(*selectedCharacter, selectedCharacterStorageItems);
    }
    saveSystem.OnSceneChanging();
    // The ids must be gathered before the unregistering loop below, because the lookup by
    // connection finds registered characters.
    WarpArrival arrival{mapInfo->Id(), position, overrideRotation, rotation, {}};
    for (Engine::ConnectionId connectionId : ConnectionIds()) {
        Engine::Ref<IPlayerCharacterData> character;
        if (ServerUserHandlers && ServerUserHandlers->TryGetPlayerCharacter(connectionId, character) && character)
            arrival.characterIds.push_back(character->Id());
        // A connection whose character still waits to be spawned is carried along too, so it
        // arrives at the warp's position like the others.
        if (auto pending = _pendingSpawnPlayerCharacters.find(connectionId);
            pending != _pendingSpawnPlayerCharacters.end() && pending->second)
            arrival.characterIds.push_back(pending->second->Id());
    }
    // Replaces the list of any earlier warp, including ids that were never claimed.
    _warpArrival = std::move(arrival);
    for (Engine::ConnectionId connectionId : ConnectionIds())
        UnregisterPlayerCharacter(connectionId);
    if (host && host->Identity())
        NetworkDestroy(*host->Identity());
    const MapSceneInfo scene = MapInfoExtensions::GetSceneInfo(mapInfo.Get());
    // The remote key is used only when the scene is remote and the key isn't empty; a remote scene
    // with an empty key falls back to sceneName.
    ServerSceneChange(scene.isRemote && !scene.remoteKey.empty() ? scene.remoteKey : scene.sceneName);
}

// Makes no separate instance: the request follows the same rules as WarpCharacter, including the
// limit on who may change the map.
void LanRpgNetworkManager::WarpCharacterToInstance(BasePlayerCharacterEntity& playerCharacterEntity,
                                                   const std::string& mapName, glm::vec3 position,
                                                   bool overrideRotation, glm::vec3 rotation)
{
    WarpCharacter(playerCharacterEntity, mapName, position, overrideRotation, rotation);
}

}  // namespace Korvane
