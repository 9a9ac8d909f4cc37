/*
 * Turns the equipped weapon set into a TpsState and applies that state to the animator and to the
 * weapon in hand. SetEquipItems runs a routine that compares the new weapons with the previous
 * ones, passes the items on to the base model, and has SelectState choose the state.
 * UpdateDataByCurrentState comes last on both paths, since it needs the chosen state as well as
 * the hand's equipment entity.
 */
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/tps/tps_character_model.h"

#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_records.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_item.h"
#include "game/instance/game_instance.h"

#include "engine/animation/animator.h"
#include "engine/scene/transform.h"

namespace Korvane {

// The vectors are taken by value and moved on, so the routine owns its data and does not depend on
// the caller's copies staying alive.
Engine::Task<> TpsCharacterModel::SetEquipItems(std::vector<CharacterItem> equipItems,
                                                std::vector<EquipWeapons> selectableWeaponSets, uint8_t equipWeaponSet,
                                                bool isWeaponsSheathed)
{
    co_await SetEquipItemsRoutine(std::move(equipItems), std::move(selectableWeaponSets), equipWeaponSet,
                                  isWeaponsSheathed);
}

// Picks the state from the most specific match to the least: the weapon's own item id, then its
// weapon type, then the default state. It only stores the result; UpdateDataByCurrentState has to
// follow for anything to show.
void TpsCharacterModel::SelectState(const std::vector<EquipWeapons>& selectableWeaponSets, uint8_t equipWeaponSet,
                                    bool isWeaponsSheathed)
{
    Engine::Ref<IWeaponItem> weaponItem;
    // An index past the end counts as empty hands: with two sets, index 2 finds no weapon and goes
    // on to the game's default weapon, just as sheathed weapons do.
    if (!selectableWeaponSets.empty() && !isWeaponsSheathed && equipWeaponSet < selectableWeaponSets.size())
        weaponItem = CharacterRelatesDataExtensions::GetRightHandWeaponItem(selectableWeaponSets[equipWeaponSet]);
    if (!weaponItem) {
        if (const Engine::Ref<GameInstance> instance = CurrentGameInstance())
            weaponItem = instance->DefaultWeaponItem().As<IWeaponItem>();
    }
    _weaponItem = weaponItem;
    // Without settings there is no default to fall back on, so an empty state replaces the one
    // from the previous weapon.
    if (!settings) {
        _currentState = TpsState();
        return;
    }
    if (!weaponItem) {
        _currentState = settings->defaultTpsState;
        return;
    }
    const auto& byItems = settings->CachedTpsStateByItems();
    if (const auto found = byItems.find(weaponItem->DataId()); found != byItems.end()) {
        _currentState = found->second;
        return;
    }
    const Engine::Ref<WeaponType>& type = weaponItem->WeaponType();
    if (type) {
        const auto& byTypes = settings->CachedTpsStateByTypes();
        if (const auto found = byTypes.find(type->DataId()); found != byTypes.end()) {
            _currentState = found->second;
            return;
        }
    }
    _currentState = settings->defaultTpsState;
}

Engine::Task<> TpsCharacterModel::SetEquipItemsRoutine(std::vector<CharacterItem> equipItems,
                                                       std::vector<EquipWeapons> selectableWeaponSets,
                                                       uint8_t equipWeaponSet, bool isWeaponsSheathed)
{
    isWeaponChanging = false;
    EquipWeapons newWeapons;
    if (!isWeaponsSheathed && !selectableWeaponSets.empty()) {
        // The index is a byte but the count is not: pad in a wide integer so set 255 ends.
        const std::size_t wanted = static_cast<std::size_t>(equipWeaponSet) + 1;
        while (selectableWeaponSets.size() < wanted)
            selectableWeaponSets.push_back(EquipWeapons());
        // Cloned, so the copy kept for the next comparison is separate from the list. Sheathed
        // weapons or an empty list leave newWeapons blank, which makes sheathing count as a change
        // of weapons too.
        newWeapons = selectableWeaponSets[equipWeaponSet].Clone();
    }
    // The first call has nothing to compare with, so the new weapons are compared with themselves.
    if (!_oldEquipWeapons)
        _oldEquipWeapons = newWeapons;
    bool rightIsDiffer = false;
    bool leftIsDiffer = false;
    if (CharacterRelatesDataExtensions::IsDiffer(newWeapons, *_oldEquipWeapons, rightIsDiffer, leftIsDiffer, false)) {
        _oldEquipWeapons = newWeapons;
        isWeaponChanging = true;
        _isUseDualHandWeapon = false;
        // A right-hand item with more than one equipment model marks a dual-hand weapon, for which
        // UpdateWeights holds the support hand's IK weight at 0.
        if (const Engine::Ref<IEquipmentItem> equipment = newWeapons.rightHand.GetEquipmentItem())
            _isUseDualHandWeapon = equipment->EquipmentModels().size() > 1;
        const std::vector<EquipWeapons> sets = selectableWeaponSets;
        // The task is detached with Forget, so the routine carries on without waiting for it to
        // finish. The items are moved away here and must not be read afterwards, while the sets
        // are passed from a copy that SelectState still needs.
        BaseCharacterModel::SetEquipItems(std::move(equipItems), sets, equipWeaponSet, isWeaponsSheathed).Forget();
        SelectState(sets, equipWeaponSet, isWeaponsSheathed);
        UpdateDataByCurrentState();
        isWeaponChanging = false;
    } else {
        SelectState(selectableWeaponSets, equipWeaponSet, isWeaponsSheathed);
        const std::vector<EquipWeapons> sets = selectableWeaponSets;
        BaseCharacterModel::SetEquipItems(std::move(equipItems), sets, equipWeaponSet, isWeaponsSheathed).Forget();
        // The padding above is skipped for sheathed weapons or an empty list, so the index can
        // still lie past the end here.
        if (equipWeaponSet < sets.size()) {
            // The weapon is unchanged but its item data may not be, so the entities already in the
            // hands receive fresh copies.
            if (const Engine::Ref<BaseEquipmentEntity> right = GetRightHandEquipmentEntity())
                right->SetItem(sets[equipWeaponSet].rightHand.Clone());
            if (const Engine::Ref<BaseEquipmentEntity> left = GetLeftHandEquipmentEntity())
                left->SetItem(sets[equipWeaponSet].leftHand.Clone());
        }
        UpdateDataByCurrentState();
    }
    co_return;
}

void TpsCharacterModel::UpdateDataByCurrentState()
{
    // Installs a controller only if the state has one and it is not already in place, since
    // swapping it needlessly would disturb the running animator.
    if (animator && _currentState.AnimatorController() &&
        animator->Controller() != _currentState.AnimatorController().As<Engine::ControllerAsset>())
        animator->SetController(_currentState.AnimatorController());
    const Engine::Ref<BaseEquipmentEntity> rightHand = GetRightHandEquipmentEntity();
    // The overrides are local to the weapon's parent and are written only when the state asks for
    // them; otherwise the transform is left alone.
    if (_currentState.IsOverrideWeaponTransform() && rightHand) {
        rightHand->GetTransform().SetLocalPosition(_currentState.OverrideWeaponLocalPosition());
        rightHand->GetTransform().SetLocalEulerAngles(_currentState.OverrideWeaponLocalEulerAngles());
    }
    if (_currentState.IsOverrideSupportHandTransform() && rightHand && rightHand->supportHandTransform) {
        rightHand->supportHandTransform->SetLocalPosition(_currentState.OverrideSupportHandLocalPosition());
        rightHand->supportHandTransform->SetLocalEulerAngles(_currentState.OverrideSupportHandLocalEulerAngles());
    }
    if (EquipWeaponSet() < SelectableWeaponSets().size())
        _weaponItem = CharacterRelatesDataExtensions::GetRightHandWeaponItem(SelectableWeaponSets()[EquipWeaponSet()]);
}

}  // namespace Korvane
