/*
 * Works out what the playing character may do with one building and passes the chosen action to
 * the player character controller. Show stores the building and turns the page on, OnEnable runs
 * Refresh, and Refresh feeds one set of conditions to both the object lists and the buttons. The
 * click handlers go through WithController and then hide the page. They share _buildingEntity,
 * which hiding does not clear: it stays until the next Show replaces it.
 */
#include "client/ui/scenes/ui_current_building.h"

#include "client/control/base_player_character_controller.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/world/building_entity.h"

DESCRIBE(Korvane::UICurrentBuilding, Korvane::UIBase,
         FIELDS(textTitle, lockedObjects, unlockedObjects, lockableObjects, notLockableObjects, repairableObjects,
                notRepairableObjects, destroyableObjects, notDestroyableObjects, passwordDefinableObjects,
                notPasswordDefinableObjects, activatableObjects, notActivatableObjects, buttonLock, buttonUnlock,
                buttonRepair, buttonDestroy, buttonSetPassword, buttonActivate),
         METHODS(OnClickDeselect, OnClickRepair, OnClickDestroy, OnClickSetPassword, OnClickLock, OnClickUnlock,
                 OnClickActivate));

namespace Korvane {

namespace ui_current_building_cpp {

// Empty slots in a list are skipped, so a layout may leave entries unassigned.
void SetActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool isActive)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(isActive);
}

void SetInteractable(const Engine::Ref<Engine::Button>& button, bool interactable)
{
    if (button)
        button->SetInteractable(interactable);
}

}  // namespace ui_current_building_cpp

void UICurrentBuilding::Show(const Engine::Ref<Korvane::BuildingEntity>& buildingEntity)
{
    if (!buildingEntity)
        return;
    // Stored before the base Show, because enabling the page leads to Refresh, which reads it.
    _buildingEntity = buildingEntity;
    UIBase::Show();
}

void UICurrentBuilding::OnEnable()
{
    UIBase::OnEnable();
    Refresh();
}

void UICurrentBuilding::Refresh()
{
    // With no building the widgets keep the state they had.
    if (!_buildingEntity)
        return;
    using namespace ui_current_building_cpp;
    Korvane::BuildingEntity& building = *_buildingEntity;
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (textTitle)
        textTitle->SetText(building.Title());
    const bool isLocked = building.IsLocked();
    const bool isCreator = building.IsCreator(playing.Get());
    // canLock and canUnlock are never both true. For the creator of a lockable building that is
    // locked, canLock is false and canUnlock true; for anyone else both are false. That is why
    // notLockableObjects follows canUnlock, while the other "not" lists take the plain opposite of
    // their condition.
    const bool canLock = isCreator && !isLocked && building.Lockable();
    const bool canUnlock = isCreator && isLocked && building.Lockable();
    // Both variables exist to receive the results of TryGetRepairAmount; the panel uses just its
    // return value.
    std::int32_t repairAmount = 0;
    UITextKeys repairKey = UITextKeys::NONE;
    // The test of playing comes first because the last call dereferences it.
    const bool canRepair =
        playing && building.CanRepairByMenu() && building.TryGetRepairAmount(*playing, repairAmount, repairKey);
    // A password can be set while the building is locked, so a creator has to lock it first.
    const bool canSetPassword = isCreator && isLocked;
    const bool canActivate = building.CanActivate();
    SetActive(lockedObjects, isLocked);
    SetActive(unlockedObjects, !isLocked);
    SetActive(lockableObjects, canLock);
    SetActive(notLockableObjects, canUnlock);
    SetActive(repairableObjects, canRepair);
    SetActive(notRepairableObjects, !canRepair);
    SetActive(destroyableObjects, isCreator);
    SetActive(notDestroyableObjects, !isCreator);
    SetActive(passwordDefinableObjects, canSetPassword);
    SetActive(notPasswordDefinableObjects, !canSetPassword);
    SetActive(activatableObjects, canActivate);
    SetActive(notActivatableObjects, !canActivate);
    SetInteractable(buttonLock, canLock);
    SetInteractable(buttonUnlock, canUnlock);
    SetInteractable(buttonRepair, canRepair);
    SetInteractable(buttonDestroy, isCreator);
    SetInteractable(buttonSetPassword, canSetPassword);
    SetInteractable(buttonActivate, canActivate);
}

void UICurrentBuilding::Update()
{
    // The reference is tested before the hit points are read, since the building may be gone
    // altogether.
    if (IsVisible() && (!_buildingEntity || _buildingEntity->CurrentHp() <= 0))
        Hide();
}

namespace ui_current_building_cpp {

template <class F>
void WithController(F&& action)
{
    // Without a controller the action is dropped, and the click handlers still hide the page.
    if (const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton())
        action(*controller);
}

}  // namespace ui_current_building_cpp

void UICurrentBuilding::OnClickDeselect()
{
    ui_current_building_cpp::WithController([](BasePlayerCharacterController& c) { c.DeselectBuilding(); });
    Hide();
}

void UICurrentBuilding::OnClickRepair()
{
    // The lambda may capture this because WithController runs it before returning; nothing stores
    // it.
    ui_current_building_cpp::WithController(
        [this](BasePlayerCharacterController& c) { c.RepairBuilding(_buildingEntity); });
    Hide();
}

void UICurrentBuilding::OnClickDestroy()
{
    ui_current_building_cpp::WithController(
        [this](BasePlayerCharacterController& c) { c.DestroyBuilding(_buildingEntity); });
    Hide();
}

void UICurrentBuilding::OnClickSetPassword()
{
    ui_current_building_cpp::WithController(
        [this](BasePlayerCharacterController& c) { c.SetBuildingPassword(_buildingEntity); });
    Hide();
}

void UICurrentBuilding::OnClickLock()
{
    ui_current_building_cpp::WithController(
        [this](BasePlayerCharacterController& c) { c.LockBuilding(_buildingEntity); });
    Hide();
}

void UICurrentBuilding::OnClickUnlock()
{
    ui_current_building_cpp::WithController(
        [this](BasePlayerCharacterController& c) { c.UnlockBuilding(_buildingEntity); });
    Hide();
}

void UICurrentBuilding::OnClickActivate()
{
    ui_current_building_cpp::WithController(
        [this](BasePlayerCharacterController& c) { c.ActivateBuilding(_buildingEntity); });
    Hide();
}

}  // namespace Korvane
