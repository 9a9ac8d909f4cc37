/*
 * Adds up frame time on the server and, once enough has gathered on a living character that is not
 * recaching, makes one pass over inventory, equipped items and weapon sets. Entries are read as
 * copies, so a changed one takes effect when it is written back with Set.
 */
#include "game/entities/player/player_character_item_lock_and_expire_component.h"

#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_value_records.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/rules/character_item_stacking.h"

#include "engine/base/time.h"

namespace Korvane {

void PlayerCharacterItemLockAndExpireComponent::EntityUpdate()
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity || !entity->IsServer())
        return;
    _deltaTime = Engine::Time::UnscaledDeltaTime();
    _updatingTime += _deltaTime;
    if (entity->IsRecaching() || entity->CurrentHp() <= 0 || _updatingTime < ITEM_UPDATE_DURATION)
        return;
    UpdateItems(Engine::Time::UnixSeconds());
}

void PlayerCharacterItemLockAndExpireComponent::UpdateItems(int64_t now)
{
    Engine::Ref<BasePlayerCharacterEntity> entity = Entity();
    if (!entity)
        return;
    IRecordList<CharacterItem>& inventory = entity->NonEquipItems();
    bool removed = false;
    // Counting down keeps the indices still to visit valid even if a removal shortens the list.
    for (int i = inventory.Count() - 1; i >= 0; --i) {
        CharacterItem item = inventory.Get(i);
        if (CharacterRelatesDataExtensions::IsEmptySlot(item))
            continue;
        if (item.ShouldRemove(now)) {
            CharacterDataExtensions::RemoveOrPlaceEmptySlot(inventory, i);
            removed = true;
        } else if (item.IsLocked()) {
            // The whole gathered time is subtracted, not a flat second: after frames of 0.4 and
            // 0.7 seconds the pass runs with 1.1.
            item.Update(_updatingTime);
            inventory.Set(i, item);
        }
    }
    if (removed)
        CharacterDataExtensions::FillEmptySlots(*entity, false);

    IRecordList<CharacterItem>& equipped = entity->EquipItems();
    for (int i = equipped.Count() - 1; i >= 0; --i) {
        const CharacterItem item = equipped.Get(i);
        if (!CharacterRelatesDataExtensions::IsEmptySlot(item) && item.ShouldRemove(now))
            equipped.RemoveAt(i);
    }

    IRecordList<EquipWeapons>& weaponSets = entity->SelectableWeaponSets();
    for (int i = weaponSets.Count() - 1; i >= 0; --i) {
        EquipWeapons set = weaponSets.Get(i);
        bool changed = false;
        if (CharacterRelatesDataExtensions::NotEmptyLeftHandSlot(set) && set.leftHand.ShouldRemove(now)) {
            set.leftHand = CharacterItem::Empty;
            changed = true;
        }
        if (CharacterRelatesDataExtensions::NotEmptyRightHandSlot(set) && set.rightHand.ShouldRemove(now)) {
            set.rightHand = CharacterItem::Empty;
            changed = true;
        }
        // One write per set, even when both hands expired in the same pass.
        if (changed)
            weaponSets.Set(i, set);
    }
    // Reset to zero because the pass used all of it; keeping a remainder would subtract that time
    // from the locks twice.
    _updatingTime = 0;
}

}  // namespace Korvane
