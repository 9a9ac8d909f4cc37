#include "client/control/base_player_character_controller.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_building_component.h"
#include "game/world/building_area.h"
#include "game/world/building_entity.h"

namespace Korvane {

namespace base_player_character_controller_building {

Engine::Ref<PlayerCharacterBuildingComponent> BuildingComponent()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = BasePlayerCharacterController::PlayingCharacterEntity();
    return entity ? entity->Building : Engine::Ref<PlayerCharacterBuildingComponent>();
}

}  // namespace base_player_character_controller_building

namespace {
namespace ControllerBuilding = base_player_character_controller_building;
}  // namespace

Engine::Ref<BuildingEntity> BasePlayerCharacterController::InstantiateConstructingBuilding(
    const Engine::Ref<BuildingEntity>& prefab)
{
    BuildingEntity& building = Engine::Instantiate(*prefab);
    building.Owner().SetName(building.Owner().Name() + "(Constructing)");
    building.SetupAsBuildMode(PlayingCharacterEntity());
    building.GetTransform().SetParent(nullptr);
    _constructingBuildingEntity = Engine::Ref<BuildingEntity>(building);
    return _constructingBuildingEntity;
}

void BasePlayerCharacterController::DestroyConstructingBuilding()
{
    if (!_constructingBuildingEntity)
        return;
    Engine::Destroy(_constructingBuildingEntity->Owner());
    _constructingBuildingEntity = {};
}

void BasePlayerCharacterController::CancelBuild()
{
    DestroyConstructingBuilding();
}

void BasePlayerCharacterController::ConfirmBuild()
{
    if (!_constructingBuildingEntity)
        return;
    if (_constructingBuildingEntity->CanBuild()) {
        uint32_t parentObjectId = 0;
        if (const Engine::Ref<BuildingArea>& area = _constructingBuildingEntity->BuildingArea)
            parentObjectId = area->GetEntityObjectId();
        if (const Engine::Ref<PlayerCharacterBuildingComponent> component = ControllerBuilding::BuildingComponent()) {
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
    targetBuildingEntity->OnActivate();
    DeselectBuilding();
}

void BasePlayerCharacterController::SetBuildingPassword(const Engine::Ref<BuildingEntity>& targetBuildingEntity)
{
    if (!targetBuildingEntity)
        return;
    const Engine::ObjectId objectId = targetBuildingEntity->GetObjectId();
    // TODO(client/ui/scenes): show the global password dialog (title and placeholder the text of
    // UI_SET_BUILDING_PASSWORD, description UI_SET_BUILDING_PASSWORD_DESCRIPTION, empty default text, the building's
    // PasswordContentType and PasswordLength); on confirm the building component sends CallCmdSetBuildingPassword
    // with objectId and the entered text.
    static_cast<void>(objectId);
    DeselectBuilding();
}

void BasePlayerCharacterController::ShowConstructBuildingDialog()
{
    if (!_constructingBuildingEntity || !_constructingBuildingEntity->CanBuild()) {
        DestroyConstructingBuilding();
        HideConstructBuildingDialog();
        return;
    }
    // TODO(client/ui/scenes): UISceneGameplay's ShowConstructBuildingDialog for the preview.
}

void BasePlayerCharacterController::HideConstructBuildingDialog()
{
    // TODO(client/ui/scenes): UISceneGameplay's HideConstructBuildingDialog.
}

void BasePlayerCharacterController::ShowCurrentBuildingDialog()
{
    // TODO(client/ui/scenes): UISceneGameplay's ShowCurrentBuildingDialog with TargetBuildingEntity().
}

void BasePlayerCharacterController::HideCurrentBuildingDialog()
{
    // TODO(client/ui/scenes): UISceneGameplay's HideCurrentBuildingDialog.
}

void BasePlayerCharacterController::ShowItemsContainerDialog(
    const Engine::Ref<ItemsContainerEntity>& itemsContainerEntity)
{
    // TODO(client/ui/scenes): UISceneGameplay's ShowItemsContainerDialog(itemsContainerEntity).
    static_cast<void>(itemsContainerEntity);
}

void BasePlayerCharacterController::HideItemsContainerDialog()
{
    // TODO(client/ui/scenes): UISceneGameplay's HideItemsContainerDialog.
}

void BasePlayerCharacterController::HideNpcDialog()
{
    // TODO(client/ui/scenes): UISceneGameplay's HideNpcDialog.
}

}  // namespace Korvane
