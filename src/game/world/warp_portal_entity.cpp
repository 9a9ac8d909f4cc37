/*
 * Sends player characters to a destination, either when the local player activates the portal or,
 * on the server, as soon as one enters its trigger. Activation only sends a command with the
 * portal's object id. EnterWarp picks the destination from the portal's own fields or from a
 * random point for the character's faction, and passes it to the network manager. A portal that
 * doesn't warp on entry shows its signal objects to the owning client instead.
 */
#include "game/world/warp_portal_entity.h"

#include "game/core/generic_utils.h"
#include "game/data/faction.h"
#include "game/data/world/map_info.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"

#include <string>

namespace Korvane {

namespace WarpPortalEntityLookup {
// The tag is compared before the component is looked up, so other objects touching the trigger are
// turned away early. Empty without a game instance.
Engine::Ref<BasePlayerCharacterEntity> PlayerOf(Engine::SceneObject& other)
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!instance || other.Tag() != instance->playerTag.Tag())
        return {};
    return other.GetComponent<BasePlayerCharacterEntity>();
}

// Searches the scene for the first player character owned by this client; empty when there is
// none.
Engine::Ref<BasePlayerCharacterEntity> LocalPlayer()
{
    for (const Engine::Ref<BasePlayerCharacterEntity>& player : Engine::FindObjectsOfType<BasePlayerCharacterEntity>())
        if (player && player->IsOwnerClient())
            return player;
    return {};
}
}  // namespace WarpPortalEntityLookup

WarpPortalEntity::WarpPortalEntity() = default;
WarpPortalEntity::~WarpPortalEntity() = default;

void WarpPortalEntity::OnActivate()
{
    if (Engine::Ref<BasePlayerCharacterEntity> player = WarpPortalEntityLookup::LocalPlayer())
        player->CallCmdEnterWarp(GetObjectId());
}

float WarpPortalEntity::GetActivatableDistance() const
{
    if (activatableDistance > 0)
        return activatableDistance;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Last resort: without an own distance and a game instance, the portal is usable within 1
    // unit.
    return instance ? instance->conversationDistance : 1.0f;
}

const tsl::ordered_map<int32_t, std::vector<WarpPointByCondition>>& WarpPortalEntity::WarpPointsByFaction()
{
    // The optional tells "not grouped yet" from "grouped, but empty", so a portal without
    // alternatives isn't grouped again on each call. Points added after the first use are not
    // picked up.
    if (!_cacheWarpPointsByCondition) {
        _cacheWarpPointsByCondition.emplace();
        for (const WarpPointByCondition& point : warpPointsByCondition) {
            // Points without a faction go under 0, the group EnterWarp falls back on.
            const int32_t key = point.forFaction ? point.forFaction->DataId() : 0;
            (*_cacheWarpPointsByCondition)[key].push_back(point);
        }
    }
    return *_cacheWarpPointsByCondition;
}

void WarpPortalEntity::EnterWarp(BasePlayerCharacterEntity& playerCharacterEntity)
{
    if (playerCharacterEntity.CurrentHp() <= 0)
        return;
    // The portal's own destination is the default. A chosen point replaces all five values
    // together, so the two are never mixed.
    WarpPortalType type = warpPortalType;
    std::string mapName = warpToMapInfo ? warpToMapInfo->Id() : std::string();
    glm::vec3 position = warpToPosition;
    bool overrideRotation = warpOverrideRotation;
    glm::vec3 rotation = warpToRotation;
    const auto& byFaction = WarpPointsByFaction();
    // The character's faction comes first, then group 0, then the portal's own fields. With points
    // for faction 3 and for none, a member of 3 draws only from 3's points and a member of 5 from
    // group 0.
    auto found = byFaction.find(playerCharacterEntity.FactionId());
    if (found == byFaction.end())
        found = byFaction.find(0);
    if (found != byFaction.end() && !found->second.empty()) {
        // The highest valid index: 2 for three points. The check for an empty group keeps it from
        // becoming -1.
        const int32_t last = static_cast<int32_t>(found->second.size()) - 1;
        const WarpPointByCondition& point = found->second[static_cast<std::size_t>(GenericUtils::RandomInt(0, last))];
        type = point.warpPortalType;
        mapName = point.warpToMapInfo ? point.warpToMapInfo->Id() : std::string();
        position = point.warpToPosition;
        overrideRotation = point.warpOverrideRotation;
        rotation = point.warpToRotation;
    }
    if (Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->WarpCharacter(type, playerCharacterEntity, mapName, position, overrideRotation, rotation);
}

void WarpPortalEntity::SetSignalsActive(bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& signal : warpSignals)
        if (signal)
            signal->SetActive(active);
}

void WarpPortalEntity::TriggerEnter(Engine::SceneObject& other)
{
    Engine::Ref<BasePlayerCharacterEntity> player = WarpPortalEntityLookup::PlayerOf(other);
    if (!player)
        return;
    // Clients leave the warp to the server, and both return here, so an immediate portal doesn't
    // show its signals on entry.
    if (warpImmediatelyWhenEnter) {
        if (IsServer())
            EnterWarp(*player);
        return;
    }
    if (player->IsOwnerClient())
        SetSignalsActive(true);
}

void WarpPortalEntity::TriggerExit(Engine::SceneObject& other)
{
    Engine::Ref<BasePlayerCharacterEntity> player = WarpPortalEntityLookup::PlayerOf(other);
    if (player && player->IsOwnerClient())
        SetSignalsActive(false);
}

void WarpPortalEntity::EntityAwake()
{
    BaseGameEntity::EntityAwake();
    // Signals start hidden, whatever their state in the scene, until the owner's character enters.
    SetSignalsActive(false);
}

void WarpPortalEntity::Clean()
{
    BaseGameEntity::Clean();
    warpSignals.clear();
    warpToMapInfo = {};
}

void WarpPortalEntity::OnTriggerEnter(Engine::Collider& other)
{
    TriggerEnter(other.Owner());
}

void WarpPortalEntity::OnTriggerExit(Engine::Collider& other)
{
    TriggerExit(other.Owner());
}

void WarpPortalEntity::OnTriggerEnter2D(Engine::Collider2D& other)
{
    TriggerEnter(other.Owner());
}

void WarpPortalEntity::OnTriggerExit2D(Engine::Collider2D& other)
{
    TriggerExit(other.Owner());
}

DESCRIBE(WarpPortalEntity, BaseGameEntity,
         FIELDS(activatableDistance, warpSignals, warpImmediatelyWhenEnter, warpPortalType, warpToMapInfo,
                warpToPosition, warpOverrideRotation, warpToRotation, warpPointsByCondition));

}  // namespace Korvane
