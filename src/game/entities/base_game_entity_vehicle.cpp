/*
 * Seats an entity in a vehicle, takes it out again and mounts it on a newly spawned one, with the
 * server making the changes. Requests arrive through the Cmd methods, which start the EnterVehicle
 * and ExitVehicle routines; the Rpc methods carry the animations and the end of a ride back. The
 * entity records its vehicle and seat index, and the lookups start from that record. Routines can
 * pause for an animation, so what they read beforehand may be out of date when they resume.
 */
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/instance/game_instance.h"
#include "game/models/game_entity_model.h"
#include "game/models/model_interfaces.h"
#include "game/network/server_handlers.h"

#include "engine/base/rotation.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <cmath>

namespace Korvane {

namespace base_game_entity_vehicle {

/// Clears the flag however the routine ends; the routine pins the entity's memory, so this is safe after death.
struct ExitingMark {
    bool& flag;
    // Sets the flag at once, so a mark may be made only after the flag was tested; otherwise the
    // exit would block itself.
    explicit ExitingMark(bool& mark) : flag(mark) { flag = true; }
    ~ExitingMark() { flag = false; }
};

// Rounds up so the wait is not cut short by a fraction of a millisecond: 0.0625 seconds is 62.5 ms
// and becomes 63.
double AnimationWaitMilliseconds(float durationSeconds)
{
    return std::ceil(static_cast<double>(durationSeconds) * 1000.0);
}

}  // namespace base_game_entity_vehicle

Engine::Ref<IVehicleEntity> BaseGameEntity::PassengingVehicleEntity() const
{
    // Asked many times a frame, nearly always of an entity on foot, whose empty record is answered as it is.
    if (_passengingVehicleEntity.IsEmpty())
        return {};
    // Not empty but false means the vehicle has gone. Emptying the record lets later calls return
    // early above; the seat index stays, as it has no meaning without a vehicle.
    if (!_passengingVehicleEntity)
        _passengingVehicleEntity = nullptr;
    return _passengingVehicleEntity;
}

Engine::Ref<VehicleType> BaseGameEntity::PassengingVehicleType() const
{
    Engine::Ref<IVehicleEntity> vehicle = PassengingVehicleEntity();
    return vehicle ? vehicle->VehicleType() : Engine::Ref<VehicleType>();
}

// Null on foot and also when the index lies past the seat list, as with index 2 and two seats. The
// pointer leads into the vehicle's list, so use it at once and don't keep it.
const VehicleSeat* BaseGameEntity::PassengingVehicleSeat() const
{
    Engine::Ref<IVehicleEntity> vehicle = PassengingVehicleEntity();
    if (!vehicle)
        return nullptr;
    const std::vector<VehicleSeat>& seats = vehicle->Seats();
    return _passengingVehicleSeatIndex < seats.size() ? &seats[_passengingVehicleSeatIndex] : nullptr;
}

Engine::Ref<GameEntityModel> BaseGameEntity::PassengingVehicleModel() const
{
    Engine::Ref<IVehicleEntity> vehicle = PassengingVehicleEntity();
    if (!vehicle)
        return {};
    Engine::Ref<BaseGameEntity> vehicleEntity = vehicle->Entity();
    return vehicleEntity ? vehicleEntity->Model() : Engine::Ref<GameEntityModel>();
}

Engine::Ref<Engine::Transform> BaseGameEntity::CameraTargetTransform() const
{
    const VehicleSeat* seat = PassengingVehicleSeat();
    // A seat was found, so the vehicle is live and needs no null test here. Its entity answers
    // through this same method, on foot with its own cameraTargetTransform.
    if (seat && seat->cameraTarget == VehicleSeatCameraTarget::Vehicle) {
        if (Engine::Ref<BaseGameEntity> vehicleEntity = PassengingVehicleEntity()->Entity())
            return vehicleEntity->CameraTargetTransform();
    }
    return cameraTargetTransform;
}

void BaseGameEntity::SetPassengingVehicle(uint8_t seatIndex, Engine::Ref<IVehicleEntity> vehicle)
{
    _passengingVehicleSeatIndex = seatIndex;
    _passengingVehicleEntity = std::move(vehicle);
}

void BaseGameEntity::ClearPassengingVehicle()
{
    SetPassengingVehicle(0, nullptr);
}

// Covers the refusals that the player is told about. CanBePassenger is asked later, in
// EnterVehicle, and a refusal there sends no message.
bool BaseGameEntity::CanEnterVehicle(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex,
                                     UITextKeys& gameMessage)
{
    if (!vehicle) {
        gameMessage = UITextKeys::UI_ERROR_INVALID_VEHICLE_ENTITY;
        return false;
    }
    if (!vehicle->IsSeatAvailable(seatIndex)) {
        gameMessage = UITextKeys::UI_ERROR_SEAT_NOT_AVAILABLE;
        return false;
    }
    gameMessage = UITextKeys::NONE;
    return true;
}

void BaseGameEntity::CallCmdEnterVehicle(Engine::ObjectId objectId, uint8_t seatIndex)
{
    Call(&BaseGameEntity::CmdEnterVehicle, objectId, seatIndex);
}

void BaseGameEntity::CallCmdExitVehicle()
{
    Call(&BaseGameEntity::CmdExitVehicle);
}

void BaseGameEntity::CallRpcOnExitVehicle()
{
    // A call that cannot go (the entity is being taken off the network) still clears this instance.
    if (!Call(&BaseGameEntity::RpcOnExitVehicle))
        ClearPassengingVehicle();
}

void BaseGameEntity::CallRpcPlayEnterVehicleAnimation()
{
    Call(&BaseGameEntity::RpcPlayEnterVehicleAnimation);
}

void BaseGameEntity::CallRpcPlayExitVehicleAnimation()
{
    Call(&BaseGameEntity::RpcPlayExitVehicleAnimation);
}

void BaseGameEntity::CmdEnterVehicle(Engine::ObjectId objectId, uint8_t seatIndex)
{
    // A rider must leave first: entering again would keep its old seat taken for good.
    if (PassengingVehicleEntity())
        return;
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = manager ? manager->FindSpawned(objectId) : nullptr;
    if (!identity)
        return;
    Engine::Ref<IVehicleEntity> vehicle = identity->GetComponent<IVehicleEntity>();
    UITextKeys gameMessage = UITextKeys::NONE;
    if (CanEnterVehicle(vehicle, seatIndex, gameMessage)) {
        EnterVehicleAndForget(vehicle, seatIndex);
        return;
    }
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->SendGameMessage(ConnectionId(), gameMessage);
}

void BaseGameEntity::CmdExitVehicle()
{
    ExitVehicleAndForget();
}

void BaseGameEntity::RpcOnExitVehicle()
{
    ClearPassengingVehicle();
}

void BaseGameEntity::RpcPlayEnterVehicleAnimation()
{
    PlayEnterVehicleAnimation();
}

void BaseGameEntity::RpcPlayExitVehicleAnimation()
{
    PlayExitVehicleAnimation();
}

void BaseGameEntity::PlayEnterVehicleAnimation()
{
    if (Engine::Ref<IVehicleEnterExitModel> enterExit = Model().As<IVehicleEnterExitModel>())
        enterExit->PlayEnterVehicleAnimation(PassengingVehicleEntity());
}

void BaseGameEntity::PlayExitVehicleAnimation()
{
    if (Engine::Ref<IVehicleEnterExitModel> enterExit = Model().As<IVehicleEnterExitModel>())
        enterExit->PlayExitVehicleAnimation(PassengingVehicleEntity());
}

float BaseGameEntity::GetVehicleAnimationDuration(bool entering) const
{
    Engine::Ref<IVehicleEnterExitModel> enterExit = Model().As<IVehicleEnterExitModel>();
    if (!enterExit)
        return 0;
    return entering ? enterExit->GetEnterVehicleAnimationDuration(PassengingVehicleEntity())
                    : enterExit->GetExitVehicleAnimationDuration(PassengingVehicleEntity());
}

// Seats the entity on the server and completes once the enter animation has had its time. False
// means nothing was changed, since the checks come before the first change.
Engine::Task<bool> BaseGameEntity::EnterVehicle(Engine::Ref<IVehicleEntity> vehicle, uint8_t seatIndex)
{
    if (!IsServer() || !vehicle || !vehicle->IsSeatAvailable(seatIndex) || PassengingVehicleEntity())
        co_return false;
    if (!vehicle->CanBePassenger(seatIndex, *this))
        co_return false;
    // The driver's connection becomes owner of the vehicle, because ReadAtServer takes movement
    // state only from an object's owner.
    if (VehicleEntityExtensions::IsDriver(vehicle, seatIndex)) {
        Engine::Ref<Engine::NetworkManager> manager = Manager();
        Engine::Ref<Engine::NetworkIdentity> vehicleIdentity = vehicle->Identity();
        if (manager && vehicleIdentity)
            manager->ChangeOwner(*vehicleIdentity, ConnectionId());
    }
    // The seat is taken before the wait, so it is not left open while the animation runs. No
    // member is touched after the wait, so the entity needs no check there, unlike in ExitVehicle.
    vehicle->SetPassenger(seatIndex, *this);
    const float duration = GetVehicleAnimationDuration(true);
    if (duration > 0) {
        CallRpcPlayEnterVehicleAnimation();
        co_await Engine::Wait::Milliseconds(base_game_entity_vehicle::AnimationWaitMilliseconds(duration));
    }
    co_return true;
}

void BaseGameEntity::EnterVehicleAndForget(Engine::Ref<IVehicleEntity> vehicle, uint8_t seatIndex)
{
    EnterVehicle(std::move(vehicle), seatIndex).Forget();
}

Engine::Task<bool> BaseGameEntity::ExitVehicle()
{
    if (!IsServer())
        co_return false;
    Engine::Ref<IVehicleEntity> vehicle = PassengingVehicleEntity();
    if (!vehicle)
        co_return false;
    // Copied before the wait to tell whether the rider changed seats: an exit begun in seat 1 that
    // finds seat 2 afterwards ends with false and empties neither.
    const uint8_t seatIndex = _passengingVehicleSeatIndex;
    // A destroyed entity leaves at once; otherwise one exit runs at a time, and the passenger rides until its
    // animation is over.
    if (!_isDestroying) {
        if (_isExitingVehicle)
            co_return false;
        const float duration = GetVehicleAnimationDuration(false);
        if (duration > 0) {
            base_game_entity_vehicle::ExitingMark mark(_isExitingVehicle);
            Engine::Ref<BaseGameEntity> self(*this);
            CallRpcPlayExitVehicleAnimation();
            co_await Engine::Wait::Milliseconds(base_game_entity_vehicle::AnimationWaitMilliseconds(duration));
            // Destruction meanwhile has put the entity out already; a vehicle that went, or a seat that changed,
            // is no longer this exit's to empty.
            if (!self || _isDestroying || !vehicle || PassengingVehicleEntity() != vehicle ||
                _passengingVehicleSeatIndex != seatIndex)
                co_return false;
        }
    }
    co_return PutOutOfVehicle(vehicle, seatIndex);
}

// Empties the seat, or removes all passengers and destroys the vehicle if leaving this seat calls
// for it. Both conditions are read first, while the passenger is still seated.
bool BaseGameEntity::PutOutOfVehicle(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex)
{
    const bool isDriver = VehicleEntityExtensions::IsDriver(vehicle, seatIndex);
    const bool destroyWhenExit = VehicleEntityExtensions::IsDestroyWhenExit(vehicle, seatIndex);
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> vehicleIdentity = vehicle->Identity();
    if (isDriver && manager && vehicleIdentity)
        manager->ChangeOwner(*vehicleIdentity, Engine::ServerConnectionId);
    if (destroyWhenExit) {
        // Passengers leave before the object is destroyed, since their records point to it.
        vehicle->RemoveAllPassengers();
        if (manager && vehicleIdentity)
            manager->NetworkDestroy(*vehicleIdentity);
        return true;
    }
    vehicle->RemovePassenger(seatIndex);
    if (isDriver) {
        if (Engine::Ref<BaseGameEntity> vehicleEntity = vehicle->Entity())
            vehicleEntity->StopMove();
    }
    return true;
}

void BaseGameEntity::ExitVehicleAndForget()
{
    ExitVehicle().Forget();
}

// The record must be cleared before the teleport: while it names the vehicle, ActiveMovement
// returns the vehicle's component and Teleport would move the vehicle instead of the rider.
void BaseGameEntity::ExitedVehicle(Engine::Vec3 exitPosition, Engine::Quat exitRotation)
{
    CallRpcOnExitVehicle();
    Teleport(exitPosition, exitRotation, true);
}

Engine::Task<> BaseGameEntity::Mount(AssetReferenceVehicleEntity vehicleReference)
{
    if (!IsServer())
        co_return;
    const bool inCatalog = AssetReferenceUtils::IsDataValid(vehicleReference);
    // A reference the catalog lacks can still be mounted by its hash, if InstantiateSpawnable
    // finds a template for it; with a hash of 0 there is nothing to look up.
    if (!inCatalog && vehicleReference.hashAssetId == 0)
        co_return;
    const int32_t hashAssetId = vehicleReference.HashAssetId();
    // A template that the catalog holds is registered with the network (again, which is harmless).
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (manager && inCatalog) {
        if (Engine::Ref<Engine::SceneObject> loaded =
                RemoteAssetsManager::GetOrLoadObject<Engine::SceneObject>(vehicleReference)) {
            Engine::Ref<Engine::NetworkIdentity> identity = loaded->GetComponent<Engine::NetworkIdentity>();
            if (identity && identity->hashAssetId == 0)
                identity->hashAssetId = hashAssetId;
            manager->RegisterSpawnable(*loaded);
        }
    }
    co_await MountTemplate(hashAssetId);
}

Engine::Task<> BaseGameEntity::MountTemplate(int32_t hashAssetId)
{
    if (!IsServer())
        co_return;
    Engine::Ref<GameInstance> instance = CurrentGameInstance();
    const float mountDelay = instance ? instance->mountDelay : 1.0f;
    const float now = static_cast<float>(Engine::Time::UnscaledSeconds());
    // With a delay of 1 second and the last mount at 10.0, a call at 10.6 is refused and one at
    // 11.0 goes on.
    if (now - _lastMountTime < mountDelay)
        co_return;
    // Set before the exit and the spawn, so a second call during the exit animation meets the
    // delay too, and a mount that fails later still uses it up.
    _lastMountTime = now;

    Engine::Ref<BaseGameEntity> self(*this);
    Engine::Vec3 spawnPosition = EntityTransform().Position();
    if (Engine::Ref<IVehicleEntity> vehicle = PassengingVehicleEntity()) {
        // Read before the exit, which may destroy the vehicle or move the rider, so the new
        // vehicle appears where the old one stood.
        if (Engine::Ref<BaseGameEntity> vehicleEntity = vehicle->Entity())
            spawnPosition = vehicleEntity->GetTransform().Position();
        co_await ExitVehicle();
        // Gone, or still riding (another exit is under way): no vehicle is spawned to stand there unused.
        if (!self || PassengingVehicleEntity())
            co_return;
    }
    // Only the heading is kept, so a tilted rider gets an upright vehicle. A forward of (1, 0, 0)
    // gives atan2(1, 0), or 90 degrees about the vertical axis; the y part is ignored.
    const Engine::Vec3 forward = Engine::Rotation::Forward(EntityTransform().Rotation());
    const float yawDegrees = glm::degrees(std::atan2(forward.x, forward.z));
    const Engine::Quat spawnRotation = Engine::Rotation::AngleAxis(yawDegrees, Engine::Vec3(0.0f, 1.0f, 0.0f));

    Engine::Ref<Engine::NetworkManager> manager = Manager();
    if (!manager)
        co_return;
    Engine::Ref<Engine::NetworkIdentity> identity =
        manager->InstantiateSpawnable(hashAssetId, spawnPosition, spawnRotation);
    if (!identity)
        co_return;
    if (!manager->Spawn(*identity, 0, ConnectionId()))
        co_return;
    // Null when the spawned object is no vehicle; EnterVehicle then returns false.
    Engine::Ref<IVehicleEntity> mounted = identity->GetComponent<IVehicleEntity>();
    co_await EnterVehicle(mounted, 0);
}

}  // namespace Korvane
