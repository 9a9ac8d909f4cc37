/*
 * Keeps the controller's weapon ability in step with the equipped weapons and runs the scope
 * picture. SetupEquipWeapons notices a change of weapon and has ChangeWeaponAbility release the
 * old ability and set up the new one, starting from Deactivated. ActivateWeaponAbility and
 * DeactivateWeaponAbility only begin a transition; UpdateWeaponAbilityActivation, called every
 * frame, lets the ability itself move the state on. The crosshair methods do nothing when no image
 * is assigned.
 */
#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/assets/asset_catalog.h"
#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_value_records.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/rules/caches/character_data_cache.h"

namespace Korvane {

bool ShooterPlayerCharacterController::IsSprinting() const
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    return character && character->ExtraMovementState() == ExtraMovementState::IsSprinting;
}

void ShooterPlayerCharacterController::SetupEquipWeaponsFromCharacter()
{
    if (Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity())
        SetupEquipWeapons(character->EquipWeapons());
}

void ShooterPlayerCharacterController::SetupEquipWeapons(const EquipWeapons& equipWeapons)
{
    Engine::Ref<IWeaponItem> right = CharacterRelatesDataExtensions::GetRightHandWeaponItem(equipWeapons);
    Engine::Ref<IWeaponItem> left = CharacterRelatesDataExtensions::GetLeftHandWeaponItem(equipWeapons);
    // Comparing the weapon items keeps an active ability running through equipment updates that
    // change neither weapon, such as one that only alters the ammo count.
    if (right == _rightHandWeapon && left == _leftHandWeapon)
        return;
    _rightHandWeapon = right;
    _leftHandWeapon = left;
    ChangeWeaponAbility(0);
}

// Selects an ability of the right-hand weapon by index. An index outside the list becomes 0, so
// with three abilities both 3 and -1 select the first, and adding one to the last index wraps
// around. An empty list leaves no ability and index 0.
void ShooterPlayerCharacterController::ChangeWeaponAbility(int32_t index)
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    // Static, so that the reference below has a lasting empty list to bind to when there is no
    // character or cached data.
    static const std::vector<Engine::Ref<BaseWeaponAbility>> none;
    const std::vector<Engine::Ref<BaseWeaponAbility>>& abilities =
        character && character->CachedData ? character->CachedData->RightHandWeaponAbilities() : none;
    const int32_t count = static_cast<int32_t>(abilities.size());
    // Choosing the ability already in use must not reset it, as the code below would drop its
    // state to Deactivated.
    if (_weaponAbility && index >= 0 && index < count && abilities[static_cast<size_t>(index)] == _weaponAbility)
        return;
    if (_weaponAbility)
        _weaponAbility->Desetup();
    _weaponAbility = nullptr;
    WeaponAbilityIndex = index >= 0 && index < count ? index : 0;
    if (!abilities.empty()) {
        _weaponAbility = abilities[static_cast<size_t>(WeaponAbilityIndex)];
        // The character can be used unchecked because the list is non-empty only when one was
        // found.
        if (_weaponAbility)
            _weaponAbility->Setup(Engine::Ref<IWeaponAbilityController>(*this), character->EquipWeapons().rightHand);
    }
    _weaponAbilityState = WeaponAbilityState::Deactivated;
}

void ShooterPlayerCharacterController::ActivateWeaponAbility()
{
    // A deactivation in progress doesn't stop this: from Deactivating the ability turns back to
    // Activating.
    if (!_weaponAbility || _weaponAbilityState == WeaponAbilityState::Activated ||
        _weaponAbilityState == WeaponAbilityState::Activating)
        return;
    _weaponAbility->OnPreActivate();
    _weaponAbilityState = WeaponAbilityState::Activating;
}

void ShooterPlayerCharacterController::DeactivateWeaponAbility()
{
    // An ability still on its way in may be cancelled too, without first reaching Activated.
    if (!_weaponAbility ||
        (_weaponAbilityState != WeaponAbilityState::Activated && _weaponAbilityState != WeaponAbilityState::Activating))
        return;
    _weaponAbility->OnPreDeactivate();
    _weaponAbilityState = WeaponAbilityState::Deactivating;
}

void ShooterPlayerCharacterController::UpdateWeaponAbilityActivation(float deltaTime)
{
    if (_weaponAbility)
        _weaponAbilityState = _weaponAbility->UpdateActivation(_weaponAbilityState, deltaTime);
}

void ShooterPlayerCharacterController::InitialZoomCrosshair()
{
    if (!zoomCrosshairImage)
        return;
    zoomCrosshairImage->SetPreserveAspect(true);
    // The picture lies over other interface elements and must not catch pointer input meant for
    // them.
    zoomCrosshairImage->SetRaycastTarget(false);
}

void ShooterPlayerCharacterController::SetZoomCrosshairSprite(const std::string& sprite)
{
    // An empty name keeps the picture set before; it does not clear it.
    if (!zoomCrosshairImage || sprite.empty())
        return;
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    if (!catalog) {
        Engine::Log::Error("control", "no asset catalog to load the scope picture {} from", sprite);
        return;
    }
    zoomCrosshairImage->SetSprite(catalog->Load<Engine::UISprite>(sprite));
}

bool ShooterPlayerCharacterController::ShowZoomCrosshair() const
{
    return zoomCrosshairImage && zoomCrosshairImage->Owner().ActiveSelf();
}

void ShooterPlayerCharacterController::SetShowZoomCrosshair(bool value)
{
    // The object is touched only when its own active flag differs, so calling this every frame
    // costs no repeated activation.
    if (zoomCrosshairImage && zoomCrosshairImage->Owner().ActiveSelf() != value)
        zoomCrosshairImage->Owner().SetActive(value);
}

}  // namespace Korvane
