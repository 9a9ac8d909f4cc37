#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_types.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/net/network_types.h"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class IGameEntity;

/// Small functions on entity interfaces. A Ref to a destroyed engine object tests false, so these take Refs: every
/// entity operation that follows an interface reference checks it here first.
namespace GameEntityExtensions {

/// None, or an engine object that has been destroyed.
template <class T>
bool IsNull(const Engine::Ref<T>& reference)
{
    return !reference;
}

/// -1 when the entity is none or destroyed.
Engine::ConnectionId GetConnectionId(const Engine::Ref<IGameEntity>& entity);
/// 0 when the entity is none or destroyed.
Engine::ObjectId GetObjectId(const Engine::Ref<IGameEntity>& entity);
Engine::Ref<Engine::Transform> GetTransform(const Engine::Ref<IGameEntity>& entity);
Engine::Ref<Engine::SceneObject> GetGameObject(const Engine::Ref<IGameEntity>& entity);
/// Force-hidden, or the watcher is blind, or hidden and the watcher does not reveal hidden entities.
bool IsHideFrom(IGameEntity& entity, IGameEntity& watcher);

}  // namespace GameEntityExtensions

namespace NetworkBehaviourExtensions {

/// The spawned entity under `objectId` when it is a T; empty (and false) when nothing is spawned there or it is of
/// another kind.
template <class T>
bool TryGetEntityByObjectId(const Engine::NetworkManager& manager, Engine::ObjectId objectId, Engine::Ref<T>& entity)
{
    Engine::Ref<Engine::NetworkIdentity> identity = manager.FindSpawned(objectId);
    entity = identity ? identity->GetComponent<T>() : Engine::Ref<T>();
    return static_cast<bool>(entity);
}

}  // namespace NetworkBehaviourExtensions

}  // namespace Korvane
