/*
 * Changes a character's weapons, either at once or timed to a sheath or unsheath animation.
 * SetEquipItems picks the new set, tells the behaviour about it and compares it with
 * _oldEquipWeapons, the set last applied. If the change is to be animated, a routine plays the
 * hand states and applies the set part of the way through; if that routine is stopped earlier, its
 * stop callback applies the set instead. All these paths end in SetNewEquipWeapons, which records
 * the set and passes the items to the base model.
 */
#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_value_records.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/models/playable/playable_character_model.h"

#include "engine/base/time.h"
#include "engine/base/wait.h"

#include <algorithm>

namespace Korvane {

/// A sheath or unsheath state with the fraction of its play time after which the weapons are swapped.
struct PlayableCharacterModel::HolsterChoice {
    // Points into the model's animation records and is null when the hand has nothing to play. The
    // equip routine uses it before its first wait, so it need not outlive a change of those
    // records.
    const ActionState* state = nullptr;
    float rate = 0;
};

namespace PlayableEquipmentExt = CharacterRelatesDataExtensions;

namespace playable_character_model_equipment_cpp {

Engine::Ref<WeaponType> WeaponTypeOf(Engine::Ref<IWeaponItem> weapon)
{
    return weapon ? weapon->WeaponType() : Engine::Ref<WeaponType>();
}

}  // namespace playable_character_model_equipment_cpp

// Contains no wait of its own, so the end of the returned task does not mean that the weapons are
// swapped: a started routine goes on by itself.
Engine::Task<> PlayableCharacterModel::SetEquipItems(std::vector<CharacterItem> equipItems,
                                                     std::vector<EquipWeapons> selectableWeaponSets,
                                                     uint8_t equipWeaponSet, bool isWeaponsSheathed)
{
    // Items go onto the bones as the last evaluation posed them.
    if (Graph)
        Graph->FinishPending();
    // Shared because the routine and its stop callback both need the set and either may outlive
    // this call. It stays empty when the weapons are sheathed or there are no sets, which makes
    // putting weapons away an ordinary change to empty hands.
    auto newSet = std::make_shared<EquipWeapons>();
    if (!selectableWeaponSets.empty() && !isWeaponsSheathed) {
        // An index past the end grows the list with empty sets: index 2 with one set gives three
        // entries, and the new last one is used. The grown list is also what the base model
        // receives.
        if (equipWeaponSet >= selectableWeaponSets.size())
            selectableWeaponSets.resize(static_cast<std::size_t>(equipWeaponSet) + 1);
        *newSet = selectableWeaponSets[equipWeaponSet];  // a plain copy: Clone gives empty slots new ids
    }
    Engine::Ref<IWeaponItem> rightWeapon = PlayableEquipmentExt::GetRightHandWeaponItem(*newSet);
    Engine::Ref<IWeaponItem> leftWeapon = PlayableEquipmentExt::GetLeftHandWeaponItem(*newSet);
    const CharacterItem* rightItem = rightWeapon ? &newSet->rightHand : nullptr;
    const CharacterItem* leftItem = leftWeapon ? &newSet->leftHand : nullptr;
    // A lone left-hand weapon also serves as the right-hand item, and the equipped weapon type
    // below follows the same rule.
    if (rightItem == nullptr)
        rightItem = leftItem;
    _equippedWeaponType = playable_character_model_equipment_cpp::WeaponTypeOf(rightWeapon ? rightWeapon : leftWeapon);
    // The behaviour learns of the new set right away, before any sheath animation, while the base
    // model gets its items when the set is applied.
    if (AnimationPlayableBehaviour* behaviour = Behaviour())
        behaviour->SetEquipWeapons(rightItem, leftItem,
                                   PlayableEquipmentExt::GetLeftHandShieldItem(*newSet) ? &newSet->leftHand : nullptr);
    // On the first call the old set is a copy of the new one, so there is no difference and the
    // first equipment appears without an animation.
    if (!_oldEquipWeapons)
        _oldEquipWeapons = std::make_unique<EquipWeapons>(*newSet);
    bool rightIsDiffer = false;
    bool leftIsDiffer = false;
    const bool differs = PlayableEquipmentExt::IsDiffer(*newSet, *_oldEquipWeapons, rightIsDiffer, leftIsDiffer);
    // Animated only if the model has been active for at least a second, immediate updates are off
    // and a hand really changed. Otherwise the set is applied below.
    if (Engine::Time::UnscaledSeconds() - SwitchedTime >= 1 && !UpdateEquipmentImmediately() && differs) {
        // Holds its own copies of the lists because it can run long after this call returns. The
        // routine gets another copy, as it is not known in advance which of the two will apply the
        // set.
        auto onStop = [self = Engine::Ref<PlayableCharacterModel>(*this), newSet, equipItems, selectableWeaponSets,
                       equipWeaponSet, isWeaponsSheathed]() {
            if (self)
                self->SetNewEquipWeapons(*newSet, equipItems, selectableWeaponSets, equipWeaponSet, isWeaponsSheathed);
        };
        // If another weapon change is still waiting, starting this one first applies that older
        // set through its callback. The new routine then reads it as the old set.
        StartActionRoutine(
            [&](uint64_t serial) {
                return PlayEquipWeaponsAnimationRoutine(Engine::Ref<PlayableCharacterModel>(*this), newSet,
                                                        rightIsDiffer, leftIsDiffer, equipItems, selectableWeaponSets,
                                                        equipWeaponSet, isWeaponsSheathed, serial);
            },
            std::move(onStop));
        co_return;
    }
    // Applied at once: a routine still waiting to apply an older set must not apply it afterwards.
    if (_onStopAction) {
        // With the callback dropped, StopActionRoutine ends the waiting routine without applying
        // its set. If no callback is pending, a running attack or cast is not interrupted.
        _onStopAction = nullptr;
        StopActionRoutine();
    }
    SetNewEquipWeapons(*newSet, std::move(equipItems), std::move(selectableWeaponSets), equipWeaponSet,
                       isWeaponsSheathed);
}

void PlayableCharacterModel::SetNewEquipWeapons(const EquipWeapons& newSet, std::vector<CharacterItem> equipItems,
                                                std::vector<EquipWeapons> selectableWeaponSets, uint8_t equipWeaponSet,
                                                bool isWeaponsSheathed)
{
    // Recorded here and not when the change is requested, so later comparisons are made against
    // the set that was really applied.
    _oldEquipWeapons = std::make_unique<EquipWeapons>(newSet);
    // The class name is needed: a plain call would reach the override above and start the change
    // all over again.
    BaseCharacterModel::SetEquipItems(std::move(equipItems), std::move(selectableWeaponSets), equipWeaponSet,
                                      isWeaponsSheathed)
        .Forget();
}

// State and rate come from the same record, so a weapon's timing is never mixed with the default
// clip. The default may lack a clip too, which the equip routine checks before playing.
PlayableCharacterModel::HolsterChoice PlayableCharacterModel::RightHandSheath(const EquipWeapons& oldSet)
{
    if (Engine::Ref<WeaponType> type =
            playable_character_model_equipment_cpp::WeaponTypeOf(PlayableEquipmentExt::GetRightHandWeaponItem(oldSet)))
        if (WeaponAnimations* anims = TryGetWeaponAnimations(type->DataId());
            anims && anims->rightHandWeaponSheathingAnimation.sheathState.HasClip())
            return {&anims->rightHandWeaponSheathingAnimation.sheathState,
                    anims->rightHandWeaponSheathingAnimation.sheathedDurationRate};
    const HolsterAnimation& holster = defaultAnimations.rightHandWeaponSheathingAnimation;
    return {&holster.sheathState, holster.sheathedDurationRate};
}

PlayableCharacterModel::HolsterChoice PlayableCharacterModel::LeftHandSheath(const EquipWeapons& oldSet)
{
    if (Engine::Ref<WeaponType> type =
            playable_character_model_equipment_cpp::WeaponTypeOf(PlayableEquipmentExt::GetLeftHandWeaponItem(oldSet)))
        if (WeaponAnimations* anims = TryGetWeaponAnimations(type->DataId());
            anims && anims->leftHandWeaponSheathingAnimation.sheathState.HasClip())
            return {&anims->leftHandWeaponSheathingAnimation.sheathState,
                    anims->leftHandWeaponSheathingAnimation.sheathedDurationRate};
    // A shield that yields no weapon type gets past the lookup above, and the old set then decides
    // between the shield and the weapon default.
    const HolsterAnimation& holster = PlayableEquipmentExt::GetLeftHandShieldItem(oldSet)
                                          ? defaultAnimations.leftHandShieldSheathingAnimation
                                          : defaultAnimations.leftHandWeaponSheathingAnimation;
    return {&holster.sheathState, holster.sheathedDurationRate};
}

// Looks at the new set, as the weapon being drawn chooses the animation, whereas the sheath
// methods look at the old one.
PlayableCharacterModel::HolsterChoice PlayableCharacterModel::RightHandUnsheath(const EquipWeapons& newSet)
{
    if (Engine::Ref<WeaponType> type =
            playable_character_model_equipment_cpp::WeaponTypeOf(PlayableEquipmentExt::GetRightHandWeaponItem(newSet)))
        if (WeaponAnimations* anims = TryGetWeaponAnimations(type->DataId());
            anims && anims->rightHandWeaponSheathingAnimation.unsheathState.HasClip())
            return {&anims->rightHandWeaponSheathingAnimation.unsheathState,
                    anims->rightHandWeaponSheathingAnimation.unsheathedDurationRate};
    const HolsterAnimation& holster = defaultAnimations.rightHandWeaponSheathingAnimation;
    return {&holster.unsheathState, holster.unsheathedDurationRate};
}

PlayableCharacterModel::HolsterChoice PlayableCharacterModel::LeftHandUnsheath(const EquipWeapons& newSet)
{
    if (Engine::Ref<WeaponType> type =
            playable_character_model_equipment_cpp::WeaponTypeOf(PlayableEquipmentExt::GetLeftHandWeaponItem(newSet)))
        if (WeaponAnimations* anims = TryGetWeaponAnimations(type->DataId());
            anims && anims->leftHandWeaponSheathingAnimation.unsheathState.HasClip())
            return {&anims->leftHandWeaponSheathingAnimation.unsheathState,
                    anims->leftHandWeaponSheathingAnimation.unsheathedDurationRate};
    const HolsterAnimation& holster = PlayableEquipmentExt::GetLeftHandShieldItem(newSet)
                                          ? defaultAnimations.leftHandShieldSheathingAnimation
                                          : defaultAnimations.leftHandWeaponSheathingAnimation;
    return {&holster.unsheathState, holster.unsheathedDurationRate};
}

Engine::Task<> PlayableCharacterModel::PlayEquipWeaponsAnimationRoutine(
    Engine::Ref<PlayableCharacterModel> self, std::shared_ptr<const EquipWeapons> newSet, bool rightIsDiffer,
    bool leftIsDiffer, std::vector<CharacterItem> equipItems, std::vector<EquipWeapons> selectableWeaponSets,
    uint8_t equipWeaponSet, bool isWeaponsSheathed, uint64_t routineId)
{
    self->_isDoingAction = true;
    // Read when the routine starts, after StartActionRoutine has stopped the one before it, so it
    // includes a set which that stop has just applied.
    const EquipWeapons oldSet = self->_oldEquipWeapons ? *self->_oldEquipWeapons : EquipWeapons();
    HolsterChoice first;
    HolsterChoice second;
    if (isWeaponsSheathed) {
        // When both hands change, the left one is the first choice and the right one the second,
        // so they play on separate action layers. A single changed hand always uses the first.
        if (rightIsDiffer && leftIsDiffer) {
            first = self->LeftHandSheath(oldSet);
            second = self->RightHandSheath(oldSet);
        } else if (rightIsDiffer) {
            first = self->RightHandSheath(oldSet);
        } else if (leftIsDiffer) {
            first = self->LeftHandSheath(oldSet);
        }
    } else {
        const bool newRightEmpty = PlayableEquipmentExt::IsEmptyRightHandSlot(*newSet);
        const bool newLeftEmpty = PlayableEquipmentExt::IsEmptyLeftHandSlot(*newSet);
        // A hand that ends up empty plays the sheath of its old weapon; one that is filled plays
        // the unsheath of the new one. Swapping a weapon for another thus shows just the unsheath.
        auto right = [&] { return newRightEmpty ? self->RightHandSheath(oldSet) : self->RightHandUnsheath(*newSet); };
        auto left = [&] { return newLeftEmpty ? self->LeftHandSheath(oldSet) : self->LeftHandUnsheath(*newSet); };
        if (rightIsDiffer && leftIsDiffer) {
            first = left();
            second = right();
        } else if (rightIsDiffer) {
            first = right();
        } else if (leftIsDiffer) {
            first = left();
        }
    }
    // All stay 0 without a behaviour or clips; both waits are then skipped and the set is applied
    // at once.
    float a1 = 0, t1 = 0, a2 = 0, t2 = 0;
    if (AnimationPlayableBehaviour* behaviour = self->Behaviour()) {
        if (first.state != nullptr && first.state->HasClip()) {
            a1 = behaviour->PlayAction(0, *first.state, 1);
            t1 = a1 * first.rate;
        }
        if (second.state != nullptr && second.state->HasClip()) {
            a2 = behaviour->PlayAction(1, *second.state, 1);
            t2 = a2 * second.rate;
        }
    }
    const float animationDelay = std::max(a1, a2);
    // Both hands swap together at the later trigger. With play times of 1.2 and 0.8 seconds and
    // rates of 0.5 and 0.25, the triggers are 0.6 and 0.2, so the swap comes after 0.6 seconds.
    const float triggeredDelay = std::max(t1, t2);
    if (triggeredDelay > 0)
        co_await Engine::Wait::SecondsUnscaled(triggeredDelay);
    // An outdated serial means this change was stopped, and its callback has either applied the
    // set or been dropped for a newer one. Applying it here could bring old weapons back.
    if (!self || self->_routineSerial != routineId)
        co_return;
    // Cleared before the set is applied, since a stop during the rest of the animation would
    // otherwise apply the same set a second time.
    self->_onStopAction = nullptr;
    self->SetNewEquipWeapons(*newSet, std::move(equipItems), std::move(selectableWeaponSets), equipWeaponSet,
                             isWeaponsSheathed);
    // Waits out what is left of the longer animation, 1.2 - 0.6 = 0.6 seconds in the example
    // above, so the action flag stays set until it ends. A rate of 1 or more leaves nothing to
    // wait for.
    if (animationDelay - triggeredDelay > 0)
        co_await Engine::Wait::SecondsUnscaled(animationDelay - triggeredDelay);
    if (!self || self->_routineSerial != routineId)
        co_return;
    // The serial is checked again after the second wait because a newer action may have taken over
    // the flag and the task handle.
    self->_isDoingAction = false;
    self->_actionRoutine = {};
}

}  // namespace Korvane
