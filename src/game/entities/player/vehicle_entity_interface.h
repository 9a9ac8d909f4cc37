#pragma once

#include "game/entities/game_entity_interfaces.h"

#include "engine/base/ref.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Transform;
}

namespace Korvane {

class BaseGameEntity;
class CalculatedBuff;
class VehicleType;

enum class VehicleSeatCameraTarget : uint8_t {
    Vehicle = 0,
    Passenger = 1,
};

/// One seat of a vehicle, authored on the vehicle's template.
struct VehicleSeat {
    Engine::Ref<Engine::Transform> passengingTransform;  ///< Where the passenger sits; optional.
    Engine::Ref<Engine::Transform> exitTransform;        ///< Where the passenger is put out; optional.
    VehicleSeatCameraTarget cameraTarget = VehicleSeatCameraTarget::Vehicle;
    bool canAttack = true;
    bool canUseSkill = true;
};

/// What the entities use of a vehicle. Seat 0 is the driver's. The passenger list is synchronised by the vehicle,
/// which calls SetPassengingVehicle on every instance of a passenger it names.
class IVehicleEntity : public virtual IGameEntity {
public:
    virtual Engine::Ref<Korvane::VehicleType> VehicleType() const = 0;
    virtual const std::vector<VehicleSeat>& Seats() const = 0;
    /// Seat 0 has an entity.
    virtual bool HasDriver() const = 0;
    /// A character in the seat may attack.
    virtual bool IsAttackable(uint8_t seatIndex) const = 0;
    /// The entity in the seat; none for an empty seat.
    virtual Engine::Ref<BaseGameEntity> GetPassenger(uint8_t seatIndex) const = 0;
    /// The seated entities that still exist, in seat order.
    virtual std::vector<Engine::Ref<BaseGameEntity>> GetAllPassengers() const = 0;
    /// The lowest available seat; false when none is.
    virtual bool GetAvailableSeat(uint8_t& seatIndex) const = 0;
    /// What the vehicle gives its passengers, evaluated at the vehicle's level; valid until the level changes.
    virtual const CalculatedBuff& GetBuff() = 0;
    /// Not destroyed, the index within the passenger list, and the seat empty.
    virtual bool IsSeatAvailable(uint8_t seatIndex) const = 0;
    virtual bool CanBePassenger(uint8_t seatIndex, BaseGameEntity& passenger) = 0;
    /// Server: records the passenger's object id in the seat.
    virtual void SetPassenger(uint8_t seatIndex, BaseGameEntity& passenger) = 0;
    /// Server: empties the seat and calls the passenger's ExitedVehicle with the seat's exit pose (or the vehicle's).
    virtual void RemovePassenger(uint8_t seatIndex) = 0;
    virtual void RemoveAllPassengers() = 0;
};

namespace VehicleEntityExtensions {
/// Seat 0 of a present vehicle.
bool IsDriver(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex);
/// Seat 0 of a present vehicle that is not a scene object (spawned at run time, like a mount).
bool IsDestroyWhenExit(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex);
}  // namespace VehicleEntityExtensions

}  // namespace Korvane
