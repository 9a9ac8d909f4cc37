/*
 * Lets a player build and use buildings over the network. The CallCmd methods are the requesting
 * half: most of them test the range locally and then send the matching command. The Cmd methods
 * are the server half and repeat the checks themselves: FindTarget turns the object id into a
 * building and tests the player's state and distance before anything is changed. Construction has
 * no target yet, so it takes its own path, a coroutine that checks the request, waits for the
 * prefab to load and checks again before it consumes the item.
 */
#include "game/entities/player/player_character_building_component.h"

#include "game/character/building_save_data.h"
#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/storage_ids.h"
#include "game/core/generic_utils.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/entities/character/base_character_entity_search_inl.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_generic_actions.h"
#include "game/network/server/server_storage_handlers_extensions.h"
#include "game/network/server_handlers.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/character_item_stacking.h"
#include "game/world/building_entity.h"
#include "game/world/camp_fire_entity.h"
#include "game/world/door_entity.h"
#include "game/world/safe_area.h"
#include "game/world/storage_entity.h"
#include "game/world/workbench_entity.h"

#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace Korvane {

namespace player_character_building_component {

// A layer index, not a mask: the overlap query shifts it, 1 << 2 = 4, to search this layer alone.
constexpr int IgnoreRaycastLayer = 2;

// One NaN or infinite axis is enough to fail. This matters because comparisons with NaN are false,
// so a NaN position would slip through the "distance > limit" test made later during construction.
bool IsFinite(glm::vec3 value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

// The password counts only while a lockable building is locked; otherwise any text opens it. There
// is no exception for the creator, who also has to give the password.
bool PasswordOpens(const BuildingEntity& building, const std::string& password)
{
    return !building.Lockable() || !building.IsLocked() || password == building.LockPassword();
}

}  // namespace player_character_building_component

PlayerCharacterBuildingComponent::PlayerCharacterBuildingComponent()
{
    using Engine::CallKind;
    using Self = PlayerCharacterBuildingComponent;
    // The CallCmd methods pass these same member pointers to Call, so a new command needs its
    // entry here as well as its sending method.
    RegisterCall(CallKind::Command, &Self::CmdConstructBuilding);
    RegisterCall(CallKind::Command, &Self::CmdRepairBuilding);
    RegisterCall(CallKind::Command, &Self::CmdDestroyBuilding);
    RegisterCall(CallKind::Command, &Self::CmdOpenStorage);
    RegisterCall(CallKind::Command, &Self::CmdOpenDoor);
    RegisterCall(CallKind::Command, &Self::CmdCloseDoor);
    RegisterCall(CallKind::Command, &Self::CmdTurnOnCampFire);
    RegisterCall(CallKind::Command, &Self::CmdTurnOffCampFire);
    RegisterCall(CallKind::Command, &Self::CmdCraftItemByWorkbench);
    RegisterCall(CallKind::Command, &Self::CmdSetBuildingPassword);
    RegisterCall(CallKind::Command, &Self::CmdLockBuilding);
    RegisterCall(CallKind::Command, &Self::CmdUnlockBuilding);
}

PlayerCharacterBuildingComponent::~PlayerCharacterBuildingComponent() = default;

// Local test made before a command is sent, with the current gameplay rule deciding. A missing
// player or rule counts as a refusal and shows the same too-far message. It spares a pointless
// request but does not replace the server's own distance check in FindTarget.
bool PlayerCharacterBuildingComponent::CanInteract(uint32_t objectId)
{
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    Engine::Ref<BaseGameplayRule> rule = CurrentGameplayRule();
    if (player && rule && rule->CanInteractEntity(*player, objectId))
        return true;
    ClientGenericActions::ClientReceiveGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
    return false;
}

// Goes to the connection that owns this component; without a message handler the message is
// dropped.
void PlayerCharacterBuildingComponent::SendGameMessage(UITextKeys message)
{
    if (const Engine::Ref<IServerGameMessageHandlers>& messages = GameInstance::ServerGameMessageHandlers())
        messages->SendGameMessage(ConnectionId(), message);
}

// Shared entry check of the commands that act on an existing object. The result is null when the
// player is missing or cannot act, when the id is not spawned, or when the object has no T
// component, for example a camp fire's id sent to a door command. Those cases stay silent; only
// being too far away is reported. A non-null result also means that Entity() gave a player, which
// the callers rely on when they dereference it.
template <class T>
Engine::Ref<T> PlayerCharacterBuildingComponent::FindTarget(uint32_t objectId)
{
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    if (!player || !player->CanDoActions())
        return {};
    Engine::Ref<Engine::NetworkManager> manager = Manager();
    Engine::Ref<Engine::NetworkIdentity> identity = manager ? manager->FindSpawned(objectId) : nullptr;
    Engine::Ref<T> target = identity ? identity->GetComponent<T>() : Engine::Ref<T>();
    if (!target)
        return {};
    if (!player->IsGameEntityInDistance(Engine::Ref<BaseGameEntity>(*target), true)) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        return {};
    }
    return target;
}

// There is no object to measure against yet, so only the player's state is tested before sending.
// The distance to the building point has to wait until the server has the prefab and its build
// distance.
bool PlayerCharacterBuildingComponent::CallCmdConstructBuilding(int32_t itemIndex, glm::vec3 position,
                                                                glm::vec3 rotation, uint32_t parentObjectId)
{
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    if (!player || !player->CanDoActions())
        return false;
    return Call(&PlayerCharacterBuildingComponent::CmdConstructBuilding, itemIndex, position, rotation, parentObjectId);
}

// As with the similar methods below, true does not mean that the action took place: the server can
// still refuse the command after it was sent.
bool PlayerCharacterBuildingComponent::CallCmdRepairBuilding(uint32_t objectId)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdRepairBuilding, objectId);
}

bool PlayerCharacterBuildingComponent::CallCmdDestroyBuilding(uint32_t objectId)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdDestroyBuilding, objectId);
}

bool PlayerCharacterBuildingComponent::CallCmdOpenStorage(uint32_t objectId, const std::string& password)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdOpenStorage, objectId, password);
}

bool PlayerCharacterBuildingComponent::CallCmdOpenDoor(uint32_t objectId, const std::string& password)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdOpenDoor, objectId, password);
}

bool PlayerCharacterBuildingComponent::CallCmdCloseDoor(uint32_t objectId)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdCloseDoor, objectId);
}

bool PlayerCharacterBuildingComponent::CallCmdTurnOnCampFire(uint32_t objectId)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdTurnOnCampFire, objectId);
}

bool PlayerCharacterBuildingComponent::CallCmdTurnOffCampFire(uint32_t objectId)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdTurnOffCampFire, objectId);
}

// No local range test here: the command goes out directly, and FindTarget on the server checks the
// distance and sends the too-far message.
bool PlayerCharacterBuildingComponent::CallCmdCraftItemByWorkbench(uint32_t objectId, int32_t dataId)
{
    Call(&PlayerCharacterBuildingComponent::CmdCraftItemByWorkbench, objectId, dataId);
    return true;
}

bool PlayerCharacterBuildingComponent::CallCmdSetBuildingPassword(uint32_t objectId, const std::string& password)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdSetBuildingPassword, objectId, password);
}

bool PlayerCharacterBuildingComponent::CallCmdLockBuilding(uint32_t objectId)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdLockBuilding, objectId);
}

bool PlayerCharacterBuildingComponent::CallCmdUnlockBuilding(uint32_t objectId)
{
    return CanInteract(objectId) && Call(&PlayerCharacterBuildingComponent::CmdUnlockBuilding, objectId);
}

// The command returns at once and leaves the work to the coroutine. Nothing waits for its result,
// so the body reports problems to the player through game messages.
void PlayerCharacterBuildingComponent::CmdConstructBuilding(int32_t itemIndex, glm::vec3 position, glm::vec3 rotation,
                                                            uint32_t parentObjectId)
{
    CmdConstructBuildingBody(itemIndex, position, rotation, parentObjectId).Forget();
}

// The parameters are taken by value, so they live in the coroutine's frame and remain valid after
// the wait. Each refusal ends the coroutine before the item is taken.
Engine::Task<> PlayerCharacterBuildingComponent::CmdConstructBuildingBody(int32_t itemIndex, glm::vec3 position,
                                                                          glm::vec3 rotation, uint32_t parentObjectId)
{
    // Kept for the test after the wait, which has to tell whether this component still exists.
    Engine::Ref<PlayerCharacterBuildingComponent> self(*this);
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    if (!player || !player->CanDoActions())
        co_return;
    // The index comes with the request, so both ends are tested before the slot is read.
    if (itemIndex < 0 || itemIndex >= player->NonEquipItems().Count())
        co_return;
    // The placement comes from the client: nothing is built at a point that is not a number.
    if (!player_character_building_component::IsFinite(position) ||
        !player_character_building_component::IsFinite(rotation))
        co_return;
    if (player->IsInSafeArea()) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_IN_SAFE_AREA);
        co_return;
    }
    // The player may stand outside a safe area and still aim into one, so the building point is
    // tested separately. Triggers are included in the search, and a collider counts only when its
    // owner has a SafeArea component.
    for (const Engine::Ref<Engine::Collider>& collider :
         Engine::Physics::OverlapSphere(position, 1.0f, 1u << player_character_building_component::IgnoreRaycastLayer,
                                        Engine::Physics::Triggers::Collide)) {
        if (collider && collider->Owner().GetComponent<SafeArea>()) {
            SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_IN_SAFE_AREA);
            co_return;
        }
    }
    // A copy rather than a reference: after the wait it still shows what was checked, and can be
    // compared with what the slot holds by then.
    const CharacterItem entry = player->NonEquipItems().Get(itemIndex);
    Engine::Ref<BaseItem> item = entry.GetItem();
    Engine::Ref<IBuildingItem> buildingItem = item ? item.As<IBuildingItem>() : Engine::Ref<IBuildingItem>();
    if (CharacterRelatesDataExtensions::IsEmptySlot(entry) || !buildingItem) {
        SendGameMessage(UITextKeys::UI_ERROR_INVALID_BUILDING_DATA);
        co_return;
    }
    const AssetReferenceBuildingEntity reference = buildingItem->RemoteBuildingEntity();
    // The game may go on during this wait: the player can move, lose the item or disappear. What
    // was read from the player above may be out of date below this line.
    Engine::Ref<BuildingEntity> prefab = co_await reference.LoadAssetAsync();
    // Has to come before any use of members, since SendGameMessage and Manager() below work on
    // this component.
    if (!self || !player)
        co_return;
    if (!prefab) {
        SendGameMessage(UITextKeys::UI_ERROR_INVALID_BUILDING_ENTITY);
        co_return;
    }
    // Allows one unit beyond the prefab's build distance: with a distance of 5, a point 5.9 away
    // passes and one 6.1 away is refused. It is measured from where the player stands after the
    // wait.
    if (glm::distance(player->EntityTransform().Position(), position) > prefab->BuildDistance() + 1.0f) {
        SendGameMessage(UITextKeys::UI_ERROR_CHARACTER_IS_TOO_FAR);
        co_return;
    }
    const Engine::Ref<IServerBuildingHandlers>& buildings = GameInstance::ServerBuildingHandlers();
    // Counted per player and per kind of building; a limit of 0 or less means no limit. With a
    // limit of 3, the third building is allowed while the count is 2, and a fourth is refused at
    // 3.
    if (prefab->BuildLimit() > 0 && buildings &&
        buildings->CountPlayerBuildings(player->Id(), prefab->EntityId()) >= prefab->BuildLimit()) {
        SendGameMessage(UITextKeys::UI_ERROR_REACHED_BUILD_LIMIT);
        co_return;
    }
    // The inventory may have changed during the wait: only the entry that was checked is consumed.
    if (!player->CanDoActions() || itemIndex >= player->NonEquipItems().Count())
        co_return;
    const CharacterItem now = player->NonEquipItems().Get(itemIndex);
    if (now.id != entry.id || now.dataId != entry.dataId)
        co_return;
    // The item is taken before the building is created, so a failed decrease ends the request
    // without a building.
    if (!CharacterDataExtensions::DecreaseItemsByIndex(*player, itemIndex, 1, false))
        co_return;
    CharacterDataExtensions::FillEmptySlots(*player, false);

    BuildingSaveData saveData;
    saveData.SetId(GenericUtils::GetUniqueId());
    // The parent is optional. An id of 0, or one that does not lead to a building, leaves the
    // parent unset and construction goes on. The network object id is used only for the lookup;
    // the save data gets the parent building's own Id.
    if (parentObjectId != 0)
        if (Engine::Ref<Engine::NetworkManager> manager = Manager())
            if (Engine::Ref<Engine::NetworkIdentity> identity = manager->FindSpawned(parentObjectId))
                if (Engine::Ref<BuildingEntity> parent = identity->GetComponent<BuildingEntity>())
                    saveData.SetParentId(parent->Id());
    saveData.SetEntityId(prefab->EntityId());
    saveData.SetCurrentHp(prefab->MaxHp());
    saveData.SetRemainsLifeTime(prefab->LifeTime());
    saveData.SetPosition(position);
    saveData.SetRotation(rotation);
    saveData.SetCreatorId(player->Id());
    saveData.SetCreatorName(player->CharacterName());
    if (Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->CreateBuildingEntity(saveData, true);
}

void PlayerCharacterBuildingComponent::CmdRepairBuilding(uint32_t objectId)
{
    Engine::Ref<BuildingEntity> building = FindTarget<BuildingEntity>(objectId);
    if (!building)
        return;
    // Repair hands back the reason for a refusal through the key, and that reason is sent on to
    // the player.
    UITextKeys key = UITextKeys::NONE;
    if (!building->Repair(*Entity(), key))
        SendGameMessage(key);
}

void PlayerCharacterBuildingComponent::CmdDestroyBuilding(uint32_t objectId)
{
    Engine::Ref<BuildingEntity> building = FindTarget<BuildingEntity>(objectId);
    // Only the creator may destroy a building; a request from anyone else is ignored without a
    // message.
    if (building && building->IsCreator(Entity().Get()))
        building->Destroy();
}

// The checks run from range to password to storage id, and the storage is opened only when all of
// them pass. The password is tested on the server, so the client cannot decide for itself that the
// storage is open to it.
void PlayerCharacterBuildingComponent::CmdOpenStorage(uint32_t objectId, std::string password)
{
    Engine::Ref<StorageEntity> storage = FindTarget<StorageEntity>(objectId);
    if (!storage)
        return;
    if (!player_character_building_component::PasswordOpens(*storage, password)) {
        SendGameMessage(UITextKeys::UI_ERROR_WRONG_BUILDING_PASSWORD);
        return;
    }
    Engine::Ref<BasePlayerCharacterEntity> player = Entity();
    StorageId storageId;
    if (!ServerStorageHandlersExtensions::GetStorageId(*player, StorageType::Building, objectId, storageId))
        return;
    if (const Engine::Ref<IServerStorageHandlers>& storages = GameInstance::ServerStorageHandlers())
        storages->OpenStorage(ConnectionId(), *player, Engine::Ref<IActivatableEntity>(storage), storageId);
}

// Follows the same password rule as opening a storage. The password is needed only to open the
// door; once it is open, nothing here asks for it again.
void PlayerCharacterBuildingComponent::CmdOpenDoor(uint32_t objectId, std::string password)
{
    Engine::Ref<DoorEntity> door = FindTarget<DoorEntity>(objectId);
    if (!door)
        return;
    if (!player_character_building_component::PasswordOpens(*door, password)) {
        SendGameMessage(UITextKeys::UI_ERROR_WRONG_BUILDING_PASSWORD);
        return;
    }
    door->SetIsOpen(true);
}

// Needs neither the password nor the creator: a player who can act and is in range may close the
// door, even a locked one.
void PlayerCharacterBuildingComponent::CmdCloseDoor(uint32_t objectId)
{
    if (Engine::Ref<DoorEntity> door = FindTarget<DoorEntity>(objectId))
        door->SetIsOpen(false);
}

// Camp fires have no creator or password test here, so FindTarget's checks are the only condition
// for turning one on or off.
void PlayerCharacterBuildingComponent::CmdTurnOnCampFire(uint32_t objectId)
{
    if (Engine::Ref<CampFireEntity> fire = FindTarget<CampFireEntity>(objectId))
        fire->TurnOn();
}

void PlayerCharacterBuildingComponent::CmdTurnOffCampFire(uint32_t objectId)
{
    if (Engine::Ref<CampFireEntity> fire = FindTarget<CampFireEntity>(objectId))
        fire->TurnOff();
}

// Only the lookup and the range test happen here; whether the formula can be crafted is left to
// the workbench.
void PlayerCharacterBuildingComponent::CmdCraftItemByWorkbench(uint32_t objectId, int32_t dataId)
{
    if (Engine::Ref<WorkbenchEntity> workbench = FindTarget<WorkbenchEntity>(objectId))
        workbench->CraftItem(*Entity(), dataId);
}

void PlayerCharacterBuildingComponent::CmdSetBuildingPassword(uint32_t objectId, std::string password)
{
    Engine::Ref<BuildingEntity> building = FindTarget<BuildingEntity>(objectId);
    if (!building || !building->IsCreator(Entity().Get()) || !building->Lockable())
        return;
    // Setting a password also locks the building, so no separate lock command is needed. The
    // password is stored first, so that an unlocked building is not locked under its previous one.
    building->SetLockPassword(std::move(password));
    building->SetIsLocked(true);
}

// Locks with whatever password the building already holds; this command neither asks for one nor
// changes it.
void PlayerCharacterBuildingComponent::CmdLockBuilding(uint32_t objectId)
{
    Engine::Ref<BuildingEntity> building = FindTarget<BuildingEntity>(objectId);
    if (building && building->IsCreator(Entity().Get()) && building->Lockable())
        building->SetIsLocked(true);
}

// The creator can unlock without giving the password. While the building stays unlocked,
// PasswordOpens accepts any text from any player.
void PlayerCharacterBuildingComponent::CmdUnlockBuilding(uint32_t objectId)
{
    Engine::Ref<BuildingEntity> building = FindTarget<BuildingEntity>(objectId);
    if (building && building->IsCreator(Entity().Get()) && building->Lockable())
        building->SetIsLocked(false);
}

}  // namespace Korvane

DESCRIBE(Korvane::PlayerCharacterBuildingComponent, Engine::Component);
