/*
 * Rebuilds a building from its save record: the record's entity id selects the spawnable, the
 * saved fields are copied onto the new instance, and only then is it spawned, registered with the
 * server's building handlers and announced by RPC. Callers must handle an empty reference, which
 * means that no building was made.
 */
#include "game/character/building_save_data.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server_handlers.h"
#include "game/world/building_entity.h"

#include "engine/base/rotation.h"
#include "engine/net/network_identity.h"

namespace Korvane {

Engine::Ref<BuildingEntity> BaseGameNetworkManager::CreateBuildingEntity(const BuildingSaveData& saveData,
                                                                         bool initialize)
{
    (void)initialize;
    // An entity id that is not among the remote building entities ends here, before anything is
    // instantiated.
    if (!GameInstance::RemoteBuildingEntities().contains(saveData.EntityId()))
        return {};
    Engine::Ref<Engine::NetworkIdentity> identity =
        InstantiateSpawnable(saveData.EntityId(), saveData.Position(), Engine::Rotation::Euler(saveData.Rotation()));
    Engine::Ref<BuildingEntity> building = identity ? identity->GetComponent<BuildingEntity>() : nullptr;
    if (!building)
        return {};
    // The id has to be set before AddBuilding below, which registers the building under
    // building->Id().
    building->SetId(saveData.Id());
    building->SetParentId(saveData.ParentId());
    building->SetCurrentHp(saveData.CurrentHp());
    building->SetRemainsLifeTime(saveData.RemainsLifeTime());
    building->SetIsLocked(saveData.IsLocked());
    building->SetLockPassword(saveData.LockPassword());
    building->SetCreatorId(saveData.CreatorId());
    building->SetCreatorName(saveData.CreatorName());
    building->SetExtraData(saveData.ExtraData());
    Spawn(*identity);
    // Registration is optional: without building handlers the building is still spawned, announced
    // and returned.
    if (const Engine::Ref<IServerBuildingHandlers>& buildings = GameInstance::ServerBuildingHandlers())
        buildings->AddBuilding(building->Id(), Engine::Ref<IBuildingSaveData>(*building));
    building->CallRpcOnBuildingConstruct();
    return building;
}

}  // namespace Korvane
