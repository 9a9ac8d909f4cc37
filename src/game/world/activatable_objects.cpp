/*
 * Gives scene objects their position, owner and reach for activation, and sends the request that
 * opens a storage. Both activatable families get their reach from one helper, so the fallback is
 * the same for them. Opening is asynchronous: Open only sends, and the response goes to a client
 * storage action.
 */
#include "game/world/activatable_objects.h"

#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_consts.h"
#include "game/network/records/storage_request_records.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

namespace activatable_objects {

// An authored 2.5 is used as it stands, while 0 or -1 falls through to the game instance's value,
// or to 1 when there is no game instance.
float DistanceOr(float activatableDistance)
{
    if (activatableDistance > 0)
        return activatableDistance;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->conversationDistance : 1.0f;
}

}  // namespace activatable_objects

Engine::Transform& ActivatableSceneObject::EntityTransform() const
{
    return GetTransform();
}

Engine::SceneObject& ActivatableSceneObject::EntityGameObject() const
{
    return Owner();
}

float ActivatableSceneObject::GetActivatableDistance() const
{
    return activatable_objects::DistanceOr(activatableDistance);
}

bool StorageOpener::Open()
{
    Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton();
    if (!manager)
        return false;
    // The storage type is the only thing filled in here.
    RequestOpenStorageMessage request;
    request.storageType = storageType;
    // True means that the request went out, not that the storage opened; the outcome reaches
    // ResponseOpenStorage later.
    return manager->ClientSendRequest<RequestOpenStorageMessage, ResponseOpenStorageMessage>(
        GameNetworkingConsts::OpenStorage, request, &ClientStorageActions::ResponseOpenStorage, 30000);
}

Engine::Transform& StorageOpenerEntity::EntityTransform() const
{
    return GetTransform();
}

Engine::SceneObject& StorageOpenerEntity::EntityGameObject() const
{
    return Owner();
}

// Repeated here because this class derives from StorageOpener and not from ActivatableSceneObject.
float StorageOpenerEntity::GetActivatableDistance() const
{
    return activatable_objects::DistanceOr(activatableDistance);
}

DESCRIBE(ActivatableSceneObject, Engine::Component, FIELDS(activatableDistance));
DESCRIBE(GenericActivatableEntity, ActivatableSceneObject, FIELDS(onActivate), METHODS(OnActivate));
DESCRIBE(StorageOpener, Engine::Component, FIELDS(storageType), METHODS(Open));
// Adds only the distance; the storage type and Open come with the description of StorageOpener.
DESCRIBE(StorageOpenerEntity, StorageOpener, FIELDS(activatableDistance));
DESCRIBE(UnHittable, Engine::Component);

}  // namespace Korvane
