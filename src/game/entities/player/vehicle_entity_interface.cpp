/*
 * Answers two questions about a seat from its index and the vehicle's network identity, the second
 * building on the first.
 */
#include "game/entities/player/vehicle_entity_interface.h"

#include "engine/net/network_identity.h"

namespace Korvane::VehicleEntityExtensions {

bool IsDriver(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex)
{
    return vehicle && seatIndex == 0;
}

bool IsDestroyWhenExit(const Engine::Ref<IVehicleEntity>& vehicle, uint8_t seatIndex)
{
    if (!IsDriver(vehicle, seatIndex))
        return false;
    // A vehicle without an identity gives false, even for seat 0.
    Engine::Ref<Engine::NetworkIdentity> identity = vehicle->Identity();
    return identity && !identity->isSceneObject;
}

}  // namespace Korvane::VehicleEntityExtensions
