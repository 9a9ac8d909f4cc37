/*
 * Resolves an entity interface to its live entity before reading anything from it, so that a none
 * or destroyed reference ends in a default value and not in a dereference. The getters share one
 * lookup and differ in the value they fall back to. The hide check takes plain references instead,
 * so its caller must already hold two existing entities.
 */
#include "game/entities/game_entity_extensions.h"

#include "game/entities/base_game_entity.h"

#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane::GameEntityExtensions {

namespace game_entity_extensions {

Engine::Ref<BaseGameEntity> LiveEntity(const Engine::Ref<IGameEntity>& entity)
{
    return entity ? entity->Entity() : Engine::Ref<BaseGameEntity>();
}

}  // namespace game_entity_extensions

Engine::ConnectionId GetConnectionId(const Engine::Ref<IGameEntity>& entity)
{
    Engine::Ref<BaseGameEntity> live = game_entity_extensions::LiveEntity(entity);
    Engine::Ref<Engine::NetworkIdentity> identity = live ? live->Identity() : nullptr;
    // A live entity without an identity gets the same fallback as a missing entity.
    return identity ? identity->OwnerConnectionId() : Engine::ServerConnectionId;
}

Engine::ObjectId GetObjectId(const Engine::Ref<IGameEntity>& entity)
{
    Engine::Ref<BaseGameEntity> live = game_entity_extensions::LiveEntity(entity);
    return live ? live->GetObjectId() : 0;
}

Engine::Ref<Engine::Transform> GetTransform(const Engine::Ref<IGameEntity>& entity)
{
    Engine::Ref<BaseGameEntity> live = game_entity_extensions::LiveEntity(entity);
    return live ? Engine::Ref<Engine::Transform>(live->GetTransform()) : nullptr;
}

Engine::Ref<Engine::SceneObject> GetGameObject(const Engine::Ref<IGameEntity>& entity)
{
    Engine::Ref<BaseGameEntity> live = game_entity_extensions::LiveEntity(entity);
    return live ? Engine::Ref<Engine::SceneObject>(live->Owner()) : nullptr;
}

bool IsHideFrom(IGameEntity& entity, IGameEntity& watcher)
{
    Engine::Ref<BaseGameEntity> live = entity.Entity();
    // Tested before the reveal ability: a watcher that reveals hidden entities still misses a
    // force-hidden one, and a blind watcher misses everything.
    if ((live && live->ForceHide) || watcher.IsBlind())
        return true;
    if (entity.IsHide())
        return !watcher.IsRevealsHide();
    return false;
}

}  // namespace Korvane::GameEntityExtensions
