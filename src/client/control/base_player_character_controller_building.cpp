/*
 * Handles the client side of placing a building and of acting on one that already stands.
 * InstantiateConstructingBuilding makes a preview copy, tracked in _constructingBuildingEntity,
 * and ConfirmBuild or CancelBuild removes it; confirming first sends the preview's place to the
 * played character's building component. Repair, destroy, lock, unlock and password requests go
 * through that same component with the target's object id and then clear the selection. The dialog
 * methods forward to the gameplay UI scene when there is one.
 */
#include "client/control/base_player_character_controller.h"

#include "client/ui/scenes/base_ui_scene_gameplay.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/world/building_area.h"
#include "game/world/building_entity.h"

namespace Korvane {

namespace base_player_character_controller_building {

// Looks the component up afresh on each call, so no reference is kept across a change of
// character. The result is empty when no character is played, which is why callers test it before
// sending.
Engine::Ref<PlayerCharacterBuildingComponent> BuildingComponent()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = BasePlayerCharacterController::PlayingCharacterEntity();
    return entity ? entity->Building : Engine::Ref<PlayerCharacterBuildingComponent>();
}

}  // namespace base_player_character_controller_building

namespace {
namespace ControllerBuilding = base_player_character_controller_building;
}  // namespace

// The prefab must not be empty, as it is dereferenced without a test. The returned handle is the
// tracked one, so it refers to the object that DestroyConstructingBuilding later removes.
Engine::Ref<BuildingEntity> BasePlayerCharacterController::InstantiateConstructingBuilding(
    const Engine::Ref<BuildingEntity>& prefab)
{
    BuildingEntity& building = Engine::Instantiate(*prefab);
    building.Owner().SetName(building.Owner().Name() + "(Constructing)");
    building.SetupAsBuildMode(PlayingCharacterEntity());
    // A null parent puts the preview at the top level, so it does not move along with another
    // object.
    building.GetTransform().SetParent(nullptr);
    _constructingBuildingEntity = Engine::Ref<BuildingEntity>(building);
    return _constructingBuildingEntity;
}

void BasePlayerCharacterController::DestroyConstructingBuilding()
{
    if (!_constructingBuildingEntity)
        return;
    Engine::Destroy(_constructingBuildingEntity->Owner());
    // With the handle cleared, a second call returns early. That matters because cancelling,
    // confirming and a refused dialog all end here.
    _constructingBuildingEntity = {};
}

void BasePlayerCharacterController::CancelBuild()
{
    DestroyConstructingBuilding();
}

// Sends the request if the preview can be built, then removes the preview either way. A blocked
// spot or a missing character therefore ends the placement with nothing sent.
void BasePlayerCharacterController::ConfirmBuild()
{
    if (!_constructingBuildingEntity)
        return;
    if (_constructingBuildingEntity->CanBuild()) {
        // Zero means no parent: a preview outside a building area sends 0, while one in an area
        // whose entity id is 42 sends 42.
        uint32_t parentObjectId = 0;
        if (const Engine::Ref<BuildingArea>& area = _constructingBuildingEntity->BuildingArea)
            parentObjectId = area->GetEntityObjectId();
        if (const Engine::Ref<PlayerCharacterBuildingComponent> component = ControllerBuilding::BuildingComponent()) {
            // This refers into the preview, so position and angles have to be read before the
            // preview is destroyed below.
            const Engine::Transform& transform = _constructingBuildingEntity->GetTransform();
            component->CallCmdConstructBuilding(_buildingItemIndex, transform.Position(), transform.EulerAngles(),
                                                parentObjectId);
        }
    }
    DestroyConstructingBuilding();
}

void BasePlayerCharacterController::DeselectBuilding()
{
    _targetEntity = {};
}

// The selection is cleared even when there is no component to send with, but an empty target
// returns earlier and leaves the selection as it was. Destroy, lock and unlock follow the same
// pattern.
void BasePlayerCharacterController::RepairBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity)
{
    if (!targetBuildingEntity)
        return;
    if (const Engine::Ref<PlayerCharacterBuildingComponent> component = ControllerBuilding::BuildingComponent())
        component->CallCmdRepairBuilding(targetBuildingEntity->GetObjectId());
    DeselectBuilding();
}

void BasePlayerCharacterController::DestroyBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity)
{
    if (!targetBuildingEntity)
        return;
    if (const Engine::Ref<PlayerCharacterBuildingComponent> component = ControllerBuilding::BuildingComponent())
        component->CallCmdDestroyBuilding(targetBuildingEntity->GetObjectId());
    DeselectBuilding();
}

void BasePlayerCharacterController::LockBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity)
{
    if (!targetBuildingEntity)
        return;
    if (const Engine::Ref<PlayerCharacterBuildingComponent> component = ControllerBuilding::BuildingComponent())
        component->CallCmdLockBuilding(targetBuildingEntity->GetObjectId());
    DeselectBuilding();
}

void BasePlayerCharacterController::UnlockBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity)
{
    if (!targetBuildingEntity)
        return;
    if (const Engine::Ref<PlayerCharacterBuildingComponent> component = ControllerBuilding::BuildingComponent())
        component->CallCmdUnlockBuilding(targetBuildingEntity->GetObjectId());
    DeselectBuilding();
}

void BasePlayerCharacterController::ActivateBuilding(const Engine::Ref<BuildingEntity>& targetBuildingEntity)
{
    if (!targetBuildingEntity)
        return;
    // Activation runs directly on the entity, so unlike the requests around it, it needs no
    // building component.
    targetBuildingEntity->OnActivate();
    DeselectBuilding();
}

void BasePlayerCharacterController::SetBuildingPassword(const Engine::Ref<BuildingEntity>& targetBuildingEntity)
{
    if (!targetBuildingEntity)
        return;
    // Copied by value into the callback, which can run after this method has returned and its
    // reference parameter is no longer valid.
    const Engine::ObjectId objectId = targetBuildingEntity->GetObjectId();
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton()) {
        const std::string title = LanguageManager::GetText(KeyName(UITextKeys::UI_SET_BUILDING_PASSWORD));
        // The building may be gone by the time the player confirms; only the server can tell.
        global->ShowPasswordDialog(
            title, LanguageManager::GetText(KeyName(UITextKeys::UI_SET_BUILDING_PASSWORD_DESCRIPTION)),
            [objectId](const std::string& password) {
                // Looked up when the player confirms, not when the dialog opens, so the command
                // goes through the character played at that moment or is dropped if there is none.
                if (const Engine::Ref<PlayerCharacterBuildingComponent> component =
                        ControllerBuilding::BuildingComponent())
                    component->CallCmdSetBuildingPassword(objectId, password);
            },
            targetBuildingEntity->PasswordContentType(), targetBuildingEntity->PasswordLength(), title);
    }
    // The callback works from the id alone, so the selection can go now without waiting for an
    // answer.
    DeselectBuilding();
}

void BasePlayerCharacterController::ShowConstructBuildingDialog()
{
    if (!_constructingBuildingEntity || !_constructingBuildingEntity->CanBuild()) {
        // An empty handle is fine here, so a missing preview and an unbuildable one can share this
        // branch. Hiding the dialog as well keeps it from staying up for a preview that is gone.
        DestroyConstructingBuilding();
        HideConstructBuildingDialog();
        return;
    }
    if (_uiSceneGameplay)
        _uiSceneGameplay->ShowConstructBuildingDialog(_constructingBuildingEntity);
}

void BasePlayerCharacterController::HideConstructBuildingDialog()
{
    if (_uiSceneGameplay)
        _uiSceneGameplay->HideConstructBuildingDialog();
}

void BasePlayerCharacterController::ShowCurrentBuildingDialog()
{
    if (_uiSceneGameplay)
        _uiSceneGameplay->ShowCurrentBuildingDialog(TargetBuildingEntity());
}

void BasePlayerCharacterController::HideCurrentBuildingDialog()
{
    if (_uiSceneGameplay)
        _uiSceneGameplay->HideCurrentBuildingDialog();
}

void BasePlayerCharacterController::ShowItemsContainerDialog(
    const Engine::Ref<ItemsContainerEntity>& itemsContainerEntity)
{
    if (_uiSceneGameplay)
        _uiSceneGameplay->ShowItemsContainerDialog(itemsContainerEntity);
}

void BasePlayerCharacterController::HideItemsContainerDialog()
{
    if (_uiSceneGameplay)
        _uiSceneGameplay->HideItemsContainerDialog();
}

void BasePlayerCharacterController::HideNpcDialog()
{
    if (_uiSceneGameplay)
        _uiSceneGameplay->HideNpcDialog();
}

}  // namespace Korvane
