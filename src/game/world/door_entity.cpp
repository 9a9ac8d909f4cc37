/*
 * Turns a local player's activation into open or close requests, and turns changes of the synced
 * open flag into events. OnActivate never sets the flag itself: it asks through the player's
 * building component, and OnIsOpenChange reacts once the flag changes, whatever set it. OnSetup
 * hooks that reaction up and EntityOnDestroy unhooks it.
 */
#include "game/world/door_entity.h"

#include "game/entities/player/player_character_building_component.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/network_ui_interfaces.h"
#include "game/world/building_activation.h"

#include "engine/base/describe.h"

namespace Korvane {

void DoorEntity::OnActivate()
{
    if (IsOpen()) {
        if (Engine::Ref<PlayerCharacterBuildingComponent> building = BuildingActivation::LocalBuildingComponent())
            building->CallCmdCloseDoor(GetObjectId());
        return;
    }
    BuildingActivation::OpenWithPassword(*this, &PlayerCharacterBuildingComponent::CallCmdOpenDoor);
}

void DoorEntity::OnSetup()
{
    BuildingEntity::OnSetup();
    // Removing first keeps a repeated setup from leaving two listeners, which would raise each
    // event twice.
    isOpen.onChange.RemoveListeners(*this);
    isOpen.onChange.AddListener(*this, &DoorEntity::OnIsOpenChange);
}

void DoorEntity::OnIsOpenChange(bool isInitial, const bool& value)
{
    // A door first seen open raises onInitialOpen and not onOpen, so listeners can tell a starting
    // state from a door that moves.
    if (isInitial)
        (value ? onInitialOpen : onInitialClose).Invoke();
    else
        (value ? onOpen : onClose).Invoke();
}

void DoorEntity::EntityOnDestroy()
{
    isOpen.onChange.RemoveListeners(*this);
    BuildingEntity::EntityOnDestroy();
}

void DoorEntity::SetupNetElements()
{
    BuildingEntity::SetupNetElements();
    isOpen.settings.deliveryMethod = Engine::DeliveryMethod::ReliableOrdered;
    isOpen.settings.syncMode = Engine::SyncMode::ServerToClients;
}

void DoorEntity::Clean()
{
    BuildingEntity::Clean();
    onInitialOpen.RemoveAllListeners();
    onInitialClose.RemoveAllListeners();
    onOpen.RemoveAllListeners();
    onClose.RemoveAllListeners();
}

DESCRIBE(DoorEntity, BuildingEntity, FIELDS(lockable, onInitialOpen, onInitialClose, onOpen, onClose));

}  // namespace Korvane
