/*
 * Keeps the table of who sits where in step with a synchronised list of object ids. Seating and
 * unseating write the list; OnPassengerIdsOperation turns each change into an entry of
 * _passengers, at once if the object is spawned here, or later through _spawnEvents and
 * OnObjectSpawned. Free seats are judged by the id list and occupants by the table, so a seat can
 * be taken while its passenger is still unknown on this side. OnSetup has to run before anyone is
 * seated, as it attaches the listener and gives the server's list its slots.
 */
#include "game/entities/vehicle/vehicle_entity.h"

#include "game/data/settings/vehicle_type.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/calculated_buff.h"

#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

VehicleEntity::VehicleEntity()
{
    RegisterCall(Engine::CallKind::Broadcast, &VehicleEntity::RpcOnVehicleDestroy);
}

VehicleEntity::~VehicleEntity() = default;

bool VehicleEntity::HasDriver() const
{
    // False while the driver's object has not spawned here yet, even though seat 0 already names
    // it.
    return static_cast<bool>(GetPassenger(0));
}

bool VehicleEntity::IsAttackable(uint8_t seatIndex) const
{
    return seatIndex < seats.size() && seats[seatIndex].canAttack;
}

Engine::Ref<BaseGameEntity> VehicleEntity::GetPassenger(uint8_t seatIndex) const
{
    auto found = _passengers.find(seatIndex);
    return found != _passengers.end() ? found->second : Engine::Ref<BaseGameEntity>();
}

std::vector<Engine::Ref<BaseGameEntity>> VehicleEntity::GetAllPassengers() const
{
    std::vector<Engine::Ref<BaseGameEntity>> result;
    for (const auto& [seat, passenger] : _passengers)
        if (passenger)
            result.push_back(passenger);
    return result;
}

void VehicleEntity::SetPassenger(uint8_t seatIndex, BaseGameEntity& passenger)
{
    if (!IsServer() || seatIndex >= syncPassengerIds.Count())
        return;
    // Only the id is written; _passengers follows through the list's listener. An occupied seat is
    // overwritten without a check, so availability has to be tested beforehand.
    syncPassengerIds.Set(seatIndex, passenger.GetObjectId());
}

bool VehicleEntity::RemovePassengerAt(uint8_t seatIndex)
{
    if (!IsServer() || seatIndex >= syncPassengerIds.Count())
        return false;
    // The id is read before the seat is zeroed, because that change also erases the seat's
    // _passengers entry and would leave no way to find who has to get out.
    const uint32_t objectId = syncPassengerIds[seatIndex];
    syncPassengerIds.Set(seatIndex, 0);
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = manager && objectId != 0 ? manager->FindSpawned(objectId) : nullptr;
    Engine::Ref<BaseGameEntity> passenger = identity ? identity->GetComponent<BaseGameEntity>() : nullptr;
    if (passenger) {
        Engine::Ref<Engine::Transform> exitTransform =
            seatIndex < seats.size() ? seats[seatIndex].exitTransform : Engine::Ref<Engine::Transform>();
        const Engine::Transform& at = exitTransform ? *exitTransform : MovementTransform();
        passenger->ExitedVehicle(at.Position(), at.Rotation());
    }
    // True also when the seat was already empty or its object is gone: the result says only that
    // the seat exists.
    return true;
}

void VehicleEntity::RemoveAllPassengers()
{
    if (!IsServer())
        return;
    // Seats are zeroed, not removed, so the count holds still during the loop and the list keeps
    // its slots for the next passengers.
    for (std::size_t i = 0; i < syncPassengerIds.Count(); ++i)
        RemovePassengerAt(static_cast<uint8_t>(i));
}

bool VehicleEntity::IsSeatAvailable(uint8_t seatIndex) const
{
    // A destroyed vehicle offers no seat, although Destroy empties them all.
    return !_isDestroyed && seatIndex < syncPassengerIds.Count() && syncPassengerIds[seatIndex] == 0;
}

bool VehicleEntity::GetAvailableSeat(uint8_t& seatIndex) const
{
    // Seat numbers are one byte, so the search ends at 255; index 256 would turn into seat 0 in
    // the cast. When nothing is free, seatIndex is left as the caller set it.
    for (std::size_t i = 0; i < seats.size() && i <= 255; ++i) {
        if (IsSeatAvailable(static_cast<uint8_t>(i))) {
            seatIndex = static_cast<uint8_t>(i);
            return true;
        }
    }
    return false;
}

const CalculatedBuff& VehicleEntity::GetBuff()
{
    // Built on first use and again when the level differs from the last one built for. A rebuild
    // reuses the same object, so a reference taken at level 1 shows the level 2 values after the
    // next call.
    if (!_cacheBuff || _dirtyLevel != level) {
        if (!_cacheBuff)
            _cacheBuff = std::make_unique<CalculatedBuff>();
        _dirtyLevel = level;
        _cacheBuff->Build(&buff, level);
    }
    return *_cacheBuff;
}

void VehicleEntity::OnSetup()
{
    DamageableEntity::OnSetup();
    InitStats();
    SpawnPosition = GetTransform().Position();
    // Removing first keeps a repeated setup from attaching the listener twice and handling each
    // change two times.
    syncPassengerIds.onOperation.RemoveListeners(*this);
    syncPassengerIds.onOperation.AddListener(*this, &VehicleEntity::OnPassengerIdsOperation);
    if (IsServer()) {
        // Only the server adds slots; clients receive theirs with the list. The loop fills up what
        // is missing, so 4 seats with 4 slots add none.
        while (syncPassengerIds.Count() < seats.size())
            syncPassengerIds.Add(0);
    }
    if (Engine::Ref<Engine::NetworkIdentity> identity = Identity())
        identity->doNotDestroyWhenOwnerDisconnect = true;
}

void VehicleEntity::InitStats()
{
    if (!IsServer())
        return;
    UpdateStats();
    SetCurrentHp(MaxHp());
}

void VehicleEntity::UpdateStats()
{
    // Emptied first so that the maps hold the amounts of the current level alone.
    Resistances.clear();
    Armors.clear();
    GameDataHelpers::CombineResistances(resistances, Resistances, level, 1.0f);
    GameDataHelpers::CombineArmors(armors, Armors, level, 1.0f);
}

void VehicleEntity::OnPassengerIdsOperation(Engine::ListOperation operation, int index)
{
    if (operation == Engine::ListOperation::Clear) {
        // UnseatAt erases from the map, so the loop takes the first entry anew each time instead
        // of iterating over a map that changes.
        while (!_passengers.empty())
            UnseatAt(_passengers.begin()->first);
        _spawnEvents.clear();
        return;
    }
    if (index < 0 || static_cast<std::size_t>(index) >= syncPassengerIds.Count() || index > 255)
        return;
    const uint8_t seatIndex = static_cast<uint8_t>(index);
    // Whatever this seat waited for is no longer wanted: it names someone else now (or no one).
    DropPendingSeat(seatIndex);
    const uint32_t objectId = syncPassengerIds[seatIndex];
    if (objectId == 0) {
        UnseatAt(seatIndex);
        return;
    }
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = manager ? manager->FindSpawned(objectId) : nullptr;
    Engine::Ref<BaseGameEntity> passenger = identity ? identity->GetComponent<BaseGameEntity>() : nullptr;
    if (passenger) {
        SeatPassenger(seatIndex, *passenger);
        return;
    }
    // The new id has no entity here yet. The former occupant leaves the table now, so the seat
    // reads as empty until the awaited object spawns.
    UnseatAt(seatIndex);
    if (!manager)
        return;
    _spawnEvents[seatIndex] = objectId;
    // One listener serves all waiting seats; it is moved only when the manager is a different one.
    if (_spawnEventsManager != manager) {
        if (_spawnEventsManager)
            _spawnEventsManager->onObjectSpawned.RemoveListeners(*this);
        _spawnEventsManager = manager;
        manager->onObjectSpawned.AddListener(*this, &VehicleEntity::OnObjectSpawned);
    }
}

void VehicleEntity::OnObjectSpawned(Engine::Ref<Engine::NetworkIdentity> identity)
{
    if (!identity)
        return;
    const uint32_t objectId = identity->GetObjectId();
    std::vector<uint8_t> ready;
    // Matching seats are gathered first, since erasing from _spawnEvents inside this loop would
    // invalidate its iterator.
    for (const auto& [seat, waitingFor] : _spawnEvents)
        if (waitingFor == objectId && seat < syncPassengerIds.Count() && syncPassengerIds[seat] == objectId)
            ready.push_back(seat);
    for (uint8_t seat : ready) {
        // The wait ends even if the spawned object has no BaseGameEntity; the seat then stays
        // without a passenger in the table.
        _spawnEvents.erase(seat);
        if (Engine::Ref<BaseGameEntity> passenger = identity->GetComponent<BaseGameEntity>())
            SeatPassenger(seat, *passenger);
    }
    if (_spawnEvents.empty() && _spawnEventsManager) {
        _spawnEventsManager->onObjectSpawned.RemoveListeners(*this);
        _spawnEventsManager = nullptr;
    }
}

void VehicleEntity::SeatPassenger(uint8_t seatIndex, BaseGameEntity& passenger)
{
    passenger.SetPassengingVehicle(seatIndex, Engine::Ref<IVehicleEntity>(*this));
    _passengers[seatIndex] = Engine::Ref<BaseGameEntity>(passenger);
}

void VehicleEntity::UnseatAt(uint8_t seatIndex)
{
    // Only this vehicle's table changes. The passenger itself is told through ExitedVehicle, which
    // RemovePassengerAt calls on the server.
    _passengers.erase(seatIndex);
}

void VehicleEntity::DropPendingSeat(uint8_t seatIndex)
{
    _spawnEvents.erase(seatIndex);
    if (_spawnEvents.empty() && _spawnEventsManager) {
        _spawnEventsManager->onObjectSpawned.RemoveListeners(*this);
        _spawnEventsManager = nullptr;
    }
}

void VehicleEntity::EntityAwake()
{
    DamageableEntity::EntityAwake();
    if (Engine::Ref<GameInstance> instance = GameInstance::Singleton()) {
        Owner().SetTag(instance->vehicleTag.Tag());
        Owner().SetLayer(instance->vehicleLayer.LayerIndex());
    }
    _isDestroyed = false;
}

void VehicleEntity::EntityOnDestroy()
{
    DamageableEntity::EntityOnDestroy();
    syncPassengerIds.onOperation.RemoveListeners(*this);
    // The manager can outlive this entity, so a listener left behind would be called for an object
    // that is gone.
    if (_spawnEventsManager)
        _spawnEventsManager->onObjectSpawned.RemoveListeners(*this);
    _spawnEventsManager = nullptr;
}

void VehicleEntity::SetupNetElements()
{
    DamageableEntity::SetupNetElements();
    // Order matters: if a seat goes from 12 to 0 to 40 and the last two changes swapped places,
    // the seat would end up empty.
    syncPassengerIds.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    syncPassengerIds.settings.syncMode = Engine::SyncMode::ServerToClients;
}

void VehicleEntity::Clean()
{
    DamageableEntity::Clean();
    vehicleType = nullptr;
    seats.clear();
    onVehicleDestroy.RemoveAllListeners();
    onVehicleDestroy.ClearBindings();
    Resistances.clear();
    Armors.clear();
    _passengers.clear();
    _spawnEvents.clear();
    if (_spawnEventsManager)
        _spawnEventsManager->onObjectSpawned.RemoveListeners(*this);
    _spawnEventsManager = nullptr;
    _cacheBuff.reset();
    _dirtyLevel = std::numeric_limits<int32_t>::min();
}

DESCRIBE_ENUM(VehicleSeatCameraTarget, Vehicle, Passenger);
DESCRIBE_ENUM(VehicleMoveSpeedType, FixedMovedSpeed, BasedOnDriverMoveSpeed);
DESCRIBE_RECORD(VehicleSeat, FIELDS(passengingTransform, exitTransform, canAttack, canUseSkill, cameraTarget));
// The authored fields are listed; run-time state such as SpawnPosition and the seat table is not.
DESCRIBE(VehicleEntity, DamageableEntity,
         FIELDS(activatableDistance, vehicleType, moveSpeedType, moveSpeed, driverMoveSpeedRate, seats, canBeAttacked,
                level, hp, resistances, armors, buff, destroyDelay, destroyRespawnDelay, onVehicleDestroy));
DESCRIBE(MountEntity, VehicleEntity, FIELDS());

}  // namespace Korvane
