/*
 * Rewinds the hit boxes of registered entities to a past server time so that a check can run
 * against those poses, then puts them back. The Begin methods rewind and collect the touched
 * entities in a list, which EndSimulateHitBoxes restores and empties, so a Begin that returned
 * true needs its End before the next Begin. The Simulate methods wrap that pair around a callback.
 * Separately, LateUpdate sets the flag that paces pose snapshots.
 */
#include "game/entities/combat/default_lag_compensation_manager.h"

#include "game/entities/combat/damageable_entity.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server_handlers.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/net/network_manager.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"

namespace Korvane {

void DefaultLagCompensationManager::LateUpdate()
{
    UpdateSnapShotFlag(static_cast<float>(Engine::Time::UnscaledSeconds()));
}

void DefaultLagCompensationManager::UpdateSnapShotFlag(float unscaledTime)
{
    // The store time moves to the current time, not by one interval, so a late frame is not caught
    // up. With an interval of 0.06 and a last store at 1.00, a frame at 1.05 gives false; one at
    // 1.10 gives true, and the next true waits until about 1.16.
    _shouldStoreHitboxesTransformHistory = unscaledTime - _lastHistoryStoreTime >= snapShotInterval;
    if (_shouldStoreHitboxesTransformHistory)
        _lastHistoryStoreTime = unscaledTime;
}

void DefaultLagCompensationManager::AddDamageableEntity(DamageableEntity& entity)
{
    _damageableEntities[entity.GetObjectId()] = Engine::Ref<DamageableEntity>(entity);
}

void DefaultLagCompensationManager::RemoveDamageableEntity(DamageableEntity& entity)
{
    _damageableEntities.erase(entity.GetObjectId());
}

bool DefaultLagCompensationManager::SimulateHitBoxes(Engine::ConnectionId connectionId, int64_t rewindTime,
                                                     const std::function<void()>& action)
{
    if (!action || !BeginSimlateHitBoxes(connectionId, rewindTime))
        return false;
    action();
    EndSimulateHitBoxes();
    return true;
}

bool DefaultLagCompensationManager::SimulateHitBoxesByHalfRtt(Engine::ConnectionId connectionId,
                                                              const std::function<void()>& action)
{
    if (!action || !BeginSimlateHitBoxesByHalfRtt(connectionId))
        return false;
    action();
    EndSimulateHitBoxes();
    return true;
}

bool DefaultLagCompensationManager::BeginSimlateHitBoxes(Engine::ConnectionId connectionId, int64_t rewindTime)
{
    Engine::Ref<Engine::NetworkManager> manager = GetComponent<Engine::NetworkManager>();
    if (!manager || !manager->IsServer())
        return false;
    // Only a connection that has its player character in the game may rewind what it sees.
    Engine::Ref<BaseGameNetworkManager> gameManager = manager.As<BaseGameNetworkManager>();
    Engine::Ref<IPlayerCharacterData> playerCharacter;
    if (!gameManager || !gameManager->ServerUserHandlers ||
        !gameManager->ServerUserHandlers->TryGetPlayerCharacter(connectionId, playerCharacter) || !playerCharacter)
        return false;
    // The connection may observe objects that are not registered here; these are skipped. When
    // none match, the method still returns true, so a callback then runs against the present
    // poses.
    for (Engine::ObjectId objectId : manager->SubscribedObjects(connectionId)) {
        auto found = _damageableEntities.find(objectId);
        if (found == _damageableEntities.end() || !found->second)
            continue;
        found->second->RewindHitBoxes(rewindTime);
        _simulatedDamageableEntities.push_back(found->second);
    }
    Engine::Physics::SyncTransforms();
    Engine::Physics2D::SyncTransforms();
    return true;
}

bool DefaultLagCompensationManager::BeginSimlateHitBoxesByHalfRtt(Engine::ConnectionId connectionId)
{
    Engine::Ref<Engine::NetworkManager> manager = GetComponent<Engine::NetworkManager>();
    if (!manager || !manager->IsServer())
        return false;
    // With a server time of 10000 and a round trip of 120, the rewind goes to 9940.
    return BeginSimlateHitBoxes(connectionId, manager->ServerTimestamp() - manager->RoundTripTime(connectionId) / 2);
}

void DefaultLagCompensationManager::EndSimulateHitBoxes()
{
    // The list holds its own references, so an entity unregistered between Begin and End is still
    // restored.
    for (const Engine::Ref<DamageableEntity>& entity : _simulatedDamageableEntities)
        if (entity)
            entity->RestoreHitBoxes();
    _simulatedDamageableEntities.clear();
    Engine::Physics::SyncTransforms();
    Engine::Physics2D::SyncTransforms();
}

}  // namespace Korvane

DESCRIBE(Korvane::DefaultLagCompensationManager, Engine::Component, FIELDS(snapShotInterval, maxHistorySize));
