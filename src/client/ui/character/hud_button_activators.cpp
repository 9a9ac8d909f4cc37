/*
 * Shows or hides groups of HUD objects by asking the game state every frame. HudButtonActivator
 * does the switching in LateUpdate, and its subclasses supply only the condition through
 * ShouldActivate, reading the player's controller, entity or character data.
 * ViewModeButtonActivator stands apart because it drives two lists from one mode. The safe-area
 * activators also keep an entity between frames, either a fixed one from their parents or the
 * playing character, followed through an event.
 */
#include "client/ui/character/hud_button_activators.h"

#include "engine/base/describe.h"

#include "client/control/base_player_character_controller.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_item.h"
#include "game/character/item_extensions.h"
#include "game/character/player_character_data.h"
#include "game/data/items/weapon_ability.h"
#include "game/data/items/zoom_weapon_ability.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::HudButtonActivator, Engine::Component, FIELDS(activateObjects));
DESCRIBE(Korvane::ActivateButtonActivator, Korvane::HudButtonActivator);
DESCRIBE(Korvane::HoldActivateButtonActivator, Korvane::HudButtonActivator);
DESCRIBE(Korvane::PickUpButtonActivator, Korvane::HudButtonActivator);
DESCRIBE(Korvane::ExitVehicleActivator, Korvane::HudButtonActivator);
DESCRIBE(Korvane::ReloadButtonActivator, Korvane::HudButtonActivator);
DESCRIBE(Korvane::ZoomButtonActivator, Korvane::HudButtonActivator);
// Based directly on Component, since its two lists take the place of the single activateObjects
// list.
DESCRIBE(Korvane::ViewModeButtonActivator, Engine::Component, FIELDS(tpsActivateObjects, fpsActivateObjects));
DESCRIBE(Korvane::SafeAreaActivator, Korvane::HudButtonActivator);
DESCRIBE(Korvane::IsInSafeAreaActivator, Korvane::SafeAreaActivator);
DESCRIBE(Korvane::IsNotInSafeAreaActivator, Korvane::SafeAreaActivator);

namespace Korvane {

void HudButtonActivator::LateUpdate()
{
    // The condition is evaluated once per frame and applied to the whole list, so the objects of
    // one activator can't disagree.
    SetAll(activateObjects, ShouldActivate());
}

void HudButtonActivator::SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    // Empty slots in the list are skipped, so an unassigned entry doesn't keep the later ones from
    // being switched.
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

bool ActivateButtonActivator::ShouldActivate() const
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    // Without a controller, for example before a character is in play, the buttons are hidden; the
    // two activators below do the same.
    return controller && controller->ShouldShowActivateButtons();
}

bool HoldActivateButtonActivator::ShouldActivate() const
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    return controller && controller->ShouldShowHoldActivateButtons();
}

bool PickUpButtonActivator::ShouldActivate() const
{
    const Engine::Ref<BasePlayerCharacterController> controller = BasePlayerCharacterController::Singleton();
    return controller && controller->ShouldShowPickUpButtons();
}

bool ExitVehicleActivator::ShouldActivate() const
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    return entity && entity->PassengingVehicleEntity();
}

bool ReloadButtonActivator::IsReloadable(const CharacterItem& characterItem)
{
    const Engine::Ref<IWeaponItem> weapon = characterItem.GetWeaponItem();
    // An empty hand or an item that is no weapon gives no weapon item, and null is passed on for
    // ItemExtensions to judge.
    return ItemExtensions::IsReloadable(weapon ? weapon.Get() : nullptr);
}

bool ReloadButtonActivator::ShouldActivate() const
{
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    if (!character)
        return false;
    const EquipWeapons hands = character->EquipWeapons();
    // One reloadable weapon in either hand is enough to show the button, however full its magazine
    // is.
    return IsReloadable(hands.rightHand) || IsReloadable(hands.leftHand);
}

bool ZoomButtonActivator::ShouldActivate() const
{
    const Engine::Ref<ShooterPlayerCharacterController> controller =
        BasePlayerCharacterController::Singleton().As<ShooterPlayerCharacterController>();
    // The cast is empty for a controller of another type, and the second one for an ability of
    // another kind. The button therefore depends on which ability is selected, not on whether the
    // zoom is active.
    return controller && controller->WeaponAbility().As<ZoomWeaponAbility>();
}

void ViewModeButtonActivator::LateUpdate()
{
    const Engine::Ref<IShooterWeaponController> controller =
        BasePlayerCharacterController::Singleton().As<IShooterWeaponController>();
    // The mode counts only when the controller offers both the shooter and the weapon ability
    // interface.
    const bool weaponAbilityController =
        controller && BasePlayerCharacterController::Singleton().As<IWeaponAbilityController>();
    // Shoulder serves as the neutral value: it matches neither list below, so both are hidden for
    // an unsuitable controller, just as they are in real shoulder view.
    const ShooterControllerViewMode mode =
        weaponAbilityController ? controller->ViewMode() : ShooterControllerViewMode::Shoulder;
    HudButtonActivator::SetAll(tpsActivateObjects, mode == ShooterControllerViewMode::Tps);
    HudButtonActivator::SetAll(fpsActivateObjects, mode == ShooterControllerViewMode::Fps);
}

// Chooses the entity to watch. A damageable entity among the parents is kept for good, as for a
// plate attached to a character; without one, the activator belongs to the HUD and follows
// whichever character is being played.
void SafeAreaActivator::Start()
{
    _damageableEntity = GetComponentInParent<DamageableEntity>(true);
    if (_damageableEntity)
        return;
    _following = true;
    GameInstance::OnSetPlayingCharacterEvent().AddListener(*this, &SafeAreaActivator::OnSetPlayingCharacter);
    // The event reports only later changes, so a character already in play has to be fetched here.
    _damageableEntity = GameInstance::PlayingCharacterEntity();
}

void SafeAreaActivator::OnDestroy()
{
    // Only an activator that follows the playing character has subscribed, and it must leave the
    // event before it is gone, or the event would keep calling it.
    if (_following)
        GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    _damageableEntity = nullptr;
}

void SafeAreaActivator::OnSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>&)
{
    // The event passes character data, but the safe-area test needs the entity, so that is read
    // again from the game instance.
    _damageableEntity = GameInstance::PlayingCharacterEntity();
}

bool SafeAreaActivator::InSafeArea() const
{
    // False also when there is no entity, so code that negates this result sees a missing
    // character as outside the area.
    return _damageableEntity && _damageableEntity->IsInSafeArea();
}

}  // namespace Korvane
