/*
 * Drives ammunition reloading as a small state machine spread over frames. Reload either opens a
 * cycle at once or, while an action plays, leaves a request for Update to pick up. Update takes at
 * most one step per hand whenever the character is between actions, and ProceedReloading tells it
 * whether that hand wants another. Two flags carry the state from frame to frame, and the
 * remembered ammo ids tie each hand to one kind of ammunition for the cycle.
 */
#include "client/control/shooter/shooter_reload_updater.h"

#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/base/describe.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_ability.h"
#include "game/entities/player/base_player_character_entity.h"

namespace Korvane {

Engine::Ref<BasePlayerCharacterEntity> ShooterReloadUpdater::PlayingCharacterEntity() const
{
    return Controller ? Controller->PlayingCharacterEntity() : nullptr;
}

void ShooterReloadUpdater::Reload()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!character || character->IsDead() || _isReloading)
        return;
    // Dropping the request here would lose a reload key pressed while the last shot still plays.
    if (character->IsPlayingActionAnimation()) {
        _reloadAfterAction = true;
        return;
    }
    _reloadAfterAction = false;
    _isReloading = true;
    // Forgetting the ids of the previous cycle lets each hand start with a different ammunition
    // this time.
    _reloadedDataIdL.reset();
    _reloadedDataIdR.reset();
    // Controller needs no check of its own: a character was found, and that is possible only
    // through it.
    const Engine::Ref<BaseWeaponAbility>& ability = Controller->WeaponAbility();
    if (ability && ability->ShouldDeactivateOnReload()) {
        ability->ForceDeactivated();
        Controller->SetWeaponAbilityState(WeaponAbilityState::Deactivated);
    }
}

void ShooterReloadUpdater::Update()
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    // Without a character (none bound yet, or it went mid-cycle) there is nothing to reload: the cycle ends.
    if (!character || character->IsDead()) {
        _isReloading = false;
        _reloadAfterAction = false;
        return;
    }
    // A cycle opened here falls through to the code below, so its first step happens in this same
    // frame.
    if (_reloadAfterAction && !character->IsPlayingActionAnimation())
        Reload();
    if (!_isReloading || character->IsPlayingActionAnimation())
        return;
    const EquipWeapons equipWeapons = character->EquipWeapons();
    auto proceedHand = [&](const CharacterItem& entry, bool isLeftHand, std::optional<int32_t>& reloadedDataId) {
        int32_t ammoDataId = 0;
        int32_t amountInInventory = 0;
        if (entry.IsAmmoFull() || !entry.HasAmmoToReload(*character, ammoDataId, amountInInventory))
            return false;
        // The first step finds no id and stores one. If it stored 12 and a later step finds 15,
        // the hand takes no further step.
        if (reloadedDataId && *reloadedDataId != ammoDataId)
            return false;
        reloadedDataId = ammoDataId;
        return ProceedReloading(*character, isLeftHand, entry.GetWeaponItem(), amountInInventory);
    };
    // Both results are taken before they are combined; calling the lambda inside the || would skip
    // the left hand whenever the right one continues.
    const bool continueRight = proceedHand(equipWeapons.rightHand, false, _reloadedDataIdR);
    const bool continueLeft = proceedHand(equipWeapons.leftHand, true, _reloadedDataIdL);
    if (continueRight || continueLeft)
        return;
    _isReloading = false;
}

bool ShooterReloadUpdater::ProceedReloading(BasePlayerCharacterEntity& character, bool isLeftHand,
                                            const Engine::Ref<IWeaponItem>& weaponItem, int32_t ammoAmount)
{
    if (!weaponItem)
        return false;
    if (!character.Reload(isLeftHand))
        return false;
    // The amount was read before this step. With 3 per step, 7 in the inventory leave 4 and the
    // hand goes on, while 2 give -1 and it stops. A limit of 0 or less means a single step.
    return weaponItem->MaxAmmoEachReload() > 0 && ammoAmount - weaponItem->MaxAmmoEachReload() >= 0;
}

}  // namespace Korvane

DESCRIBE(Korvane::ShooterReloadUpdater, Engine::Component, FIELDS());
