/*
 * Spends the ammunition an attack needs and reports the damage bonus that ammunition gives.
 * ReadNeed turns a weapon into an AmmoNeed, which selects the source: the rounds loaded in the
 * weapon, inventory stacks of one ammo type, or the first listed item id with enough supply. The
 * overloads that take a character record reject a dead character and then pass its lists to the
 * overloads that do the work. ValidateAmmo tests the same sources in the same order but only
 * counts. A failed typed decrease leaves the inventory untouched, because the stacks are planned
 * first and taken afterwards.
 */
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/damage_element.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "game/rules/character_item_stacking.h"

#include <vector>

namespace Korvane {

namespace character_ammo_stacking_cpp {

// Returns null for an unregistered id, an empty registry entry or an item that is not ammo, so
// callers can treat all three as "no bonus". The pointer is borrowed from the registry and must
// not be deleted.
const IAmmoItem* FindAmmoItem(std::int32_t dataId)
{
    const DataRegistry<BaseItem>& items = GameInstance::Items();
    const auto found = items.find(dataId);
    if (found == items.end() || !found->second)
        return nullptr;
    return dynamic_cast<const IAmmoItem*>(found->second.Get());
}

DamageMap AmmoBonus(const IAmmoItem& ammoItem)
{
    // The map is new for each call, so one ammo item's bonus never mixes with another's until a
    // caller combines them.
    DamageMap result;
    GameDataHelpers::CombineDamages(std::span<const DamageIncremental>(ammoItem.IncreaseDamages()), result, 1, 1);
    return result;
}

/// What a weapon needs: a typed or listed supply, and whether it has a magazine.
struct AmmoNeed {
    // Borrowed from the weapon type, not owned. It is compared by address, so two ammo types match
    // only when they are the same object.
    const AmmoType* ammoType = nullptr;
    std::vector<std::int32_t> ammoItemIds;
    std::int32_t capacity = 0;

    bool HasType() const { return ammoType != nullptr; }
    bool HasIds() const { return !ammoItemIds.empty(); }
    // Capacity alone is not enough. A weapon with capacity 30 but neither a type nor ids has no
    // magazine here and ends up in the "no ammo required" case.
    bool HasMagazine() const { return (HasType() || HasIds()) && capacity > 0; }
};

/// False for an entry that is no weapon (nothing to consume).
bool ReadNeed(const CharacterItem& weapon, AmmoNeed& need)
{
    const Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    if (!weaponItem)
        return false;
    const Engine::Ref<WeaponType>& weaponType = weaponItem->WeaponType();
    // Either reference may be empty. The type then stays null and the need falls back to the
    // listed ids.
    if (weaponType && weaponType->AmmoType())
        need.ammoType = weaponType->AmmoType().Get();
    for (const std::int32_t id : weaponItem->AmmoItemIds())
        need.ammoItemIds.push_back(id);
    need.capacity = weaponItem->AmmoCapacity();
    return true;
}

}  // namespace character_ammo_stacking_cpp

namespace CharacterDataExtensions {

// Takes the amount from stacks of one ammo type in list order, or takes nothing at all. With an
// amount of 10 and matching stacks of 4 and 8, it takes 4 and then 6. Both outputs are cleared
// first, so after a failure they are empty rather than left over from an earlier call.
bool DecreaseAmmos(IRecordList<CharacterItem>& nonEquipItems, const AmmoType* ammoType, std::int32_t amount,
                   DamageMap& increaseDamageAmounts, TakenItems& decreaseItems)
{
    increaseDamageAmounts = {};
    decreaseItems = {};
    if (amount < 1 || ammoType == nullptr)
        return false;
    // Pairs of list index and amount to take. Nothing in the list changes while this is being
    // filled.
    std::vector<std::pair<int, std::int32_t>> plan;
    tsl::ordered_map<std::int32_t, DamageMap> bonuses;
    std::int32_t remaining = amount;
    for (int i = 0; i < nonEquipItems.Count() && remaining > 0; ++i) {
        const CharacterItem entry = nonEquipItems.Get(i);
        const Engine::Ref<IAmmoItem> ammoItem = entry.GetAmmoItem();
        if (!ammoItem || ammoItem->AmmoType().Get() != ammoType)
            continue;
        const std::int32_t take = entry.amount >= remaining ? remaining : entry.amount;
        // An empty stack adds nothing to the plan, and a negative one would raise the remaining
        // amount instead of lowering it.
        if (take <= 0)
            continue;
        // Keyed by item id, so two stacks of the same ammo count as one bonus.
        if (!bonuses.contains(entry.dataId))
            bonuses[entry.dataId] = character_ammo_stacking_cpp::AmmoBonus(*ammoItem);
        plan.emplace_back(i, take);
        remaining -= take;
    }
    // The stacks together hold too little. Returning here, before the first decrease, is what
    // keeps the list unchanged.
    if (remaining > 0)
        return false;
    // The bonus is a plain average over the distinct ammo items, not weighted by amount: taking 4
    // of one and 6 of another gives each a share of 0.5. The map cannot be empty here, since an
    // amount of at least 1 was fully covered by at least one stack.
    const float share = 1.0f / static_cast<float>(bonuses.size());
    for (const auto& [dataId, bonus] : bonuses)
        GameDataHelpers::CombineDamages(increaseDamageAmounts, &bonus, share);
    const bool isLimitSlot = GameInstance::Singleton()->IsLimitInventorySlot();
    // Goes from the highest index to the lowest, so that if a decrease removes an entry, the lower
    // indexes still in the plan keep pointing at the right stacks. The taken items are therefore
    // listed last stack first.
    for (auto it = plan.rbegin(); it != plan.rend(); ++it) {
        // The entry has to be read before the decrease below changes or removes it.
        decreaseItems.emplace_back(nonEquipItems.Get(it->first), it->second);
        DecreaseItemsByIndex(nonEquipItems, it->first, it->second, isLimitSlot, true);
    }
    return true;
}

// For callers that do not need to know which stacks were used.
bool DecreaseAmmos(IRecordList<CharacterItem>& nonEquipItems, const AmmoType* ammoType, std::int32_t amount,
                   DamageMap& increaseDamageAmounts)
{
    TakenItems decreaseItems;
    return DecreaseAmmos(nonEquipItems, ammoType, amount, increaseDamageAmounts, decreaseItems);
}

bool DecreaseAmmos(ICharacterData& data, const AmmoType* ammoType, std::int32_t amount,
                   DamageMap& increaseDamageAmounts, TakenItems& decreaseItems)
{
    // A dead character spends nothing. The outputs are cleared here because the overload that
    // normally clears them is not reached.
    if (data.CurrentHp() <= 0) {
        increaseDamageAmounts = {};
        decreaseItems = {};
        return false;
    }
    return DecreaseAmmos(data.NonEquipItems(), ammoType, amount, increaseDamageAmounts, decreaseItems);
}

bool DecreaseAmmos(ICharacterData& data, const AmmoType* ammoType, std::int32_t amount,
                   DamageMap& increaseDamageAmounts)
{
    TakenItems decreaseItems;
    return DecreaseAmmos(data, ammoType, amount, increaseDamageAmounts, decreaseItems);
}

// Spends ammo for one weapon from the source its need selects. The weapon itself is only read; a
// changed magazine is written into the hand chosen by isLeftHand. When the weapon needs no ammo,
// the result is whatever the caller passed as validIfNoRequireAmmoType.
bool DecreaseAmmos(EquipWeapons& equipWeapons, IRecordList<CharacterItem>& nonEquipItems, bool isLimitSlot,
                   std::int32_t slotLimit, const CharacterItem& weapon, bool isLeftHand, std::int32_t amount,
                   DamageMap& increaseDamages, bool validIfNoRequireAmmoType)
{
    using character_ammo_stacking_cpp::FindAmmoItem;
    increaseDamages = {};
    character_ammo_stacking_cpp::AmmoNeed need;
    if (CharacterRelatesDataExtensions::IsEmptySlot(weapon) || !character_ammo_stacking_cpp::ReadNeed(weapon, need))
        return validIfNoRequireAmmoType;
    // A negative amount would load rounds instead of spending them.
    if (amount < 0)
        return false;
    if (need.HasMagazine()) {
        // This check keeps the loaded count from going below zero: 30 rounds minus 3 leaves 27,
        // while 2 rounds minus 3 is refused.
        if (weapon.ammo < amount)
            return false;
        // If the loaded id resolves to no ammo item, the shot still succeeds, but with an empty
        // bonus.
        if (const IAmmoItem* loaded = FindAmmoItem(weapon.ammoDataId))
            increaseDamages = character_ammo_stacking_cpp::AmmoBonus(*loaded);
        CharacterItem changed = weapon;
        changed.ammo -= amount;
        (isLeftHand ? equipWeapons.leftHand : equipWeapons.rightHand) = changed;
        return true;
    }
    if (need.HasType()) {
        if (!DecreaseAmmos(nonEquipItems, need.ammoType, amount, increaseDamages))
            return false;
        FillEmptySlots(nonEquipItems, isLimitSlot, slotLimit);
        return true;
    }
    if (!need.HasIds())
        return validIfNoRequireAmmoType;
    // Ids are tried in list order and the first that can be decreased by the amount wins. Supplies
    // of different ids are not added together.
    for (const std::int32_t dataId : need.ammoItemIds) {
        if (!GameInstance::Items().contains(dataId))
            continue;
        if (!DecreaseItems(nonEquipItems, dataId, amount, isLimitSlot))
            continue;
        FillEmptySlots(nonEquipItems, isLimitSlot, slotLimit);
        // Looked up by id in the registry, so it works even when the decrease used up the last
        // stack.
        if (const IAmmoItem* ammoItem = FindAmmoItem(dataId))
            increaseDamages = character_ammo_stacking_cpp::AmmoBonus(*ammoItem);
        return true;
    }
    return false;
}

// With applyChanges off this is a dry run: the same steps run on copies, and the caller still gets
// the result and the damage bonus while the record stays as it was.
bool DecreaseAmmos(ICharacterData& data, const CharacterItem& weapon, bool isLeftHand, std::int32_t amount,
                   DamageMap& increaseDamages, bool validIfNoRequireAmmoType, bool applyChanges)
{
    if (data.CurrentHp() < 1) {
        increaseDamages = {};
        return false;
    }
    // Work happens on a clone, and the record receives it only after success, through
    // SetEquipWeapons below.
    EquipWeapons equipWeapons = data.EquipWeapons().Clone();
    RecordList<CharacterItem> simulated;
    if (!applyChanges)
        simulated = RecordList<CharacterItem>(data.NonEquipItems().ToVector());
    // When changes apply, this is the record's own list, so inventory decreases take effect
    // directly and need no write-back.
    IRecordList<CharacterItem>& nonEquipItems = applyChanges ? data.NonEquipItems() : simulated;
    const bool isLimitSlot = GameInstance::Singleton()->IsLimitInventorySlot();
    const std::int32_t slotLimit = CharacterDataCacheManager::GetCaches(data)->LimitItemSlot();
    // The caller's weapon may refer to an entry of the record that is about to change, so the
    // steps below read from a copy.
    const CharacterItem weaponCopy = weapon.Clone();
    const bool result = DecreaseAmmos(equipWeapons, nonEquipItems, isLimitSlot, slotLimit, weaponCopy, isLeftHand,
                                      amount, increaseDamages, validIfNoRequireAmmoType);
    if (result && applyChanges)
        data.SetEquipWeapons(equipWeapons);
    return result;
}

// Answers whether the amount is available without changing anything. Unlike the decreasing
// overloads for a record, it does not look at the character's health.
bool ValidateAmmo(const ICharacterData& data, const CharacterItem& weapon, std::int32_t amount,
                  bool validIfNoRequireAmmoType)
{
    character_ammo_stacking_cpp::AmmoNeed need;
    if (CharacterRelatesDataExtensions::IsEmptySlot(weapon) || !character_ammo_stacking_cpp::ReadNeed(weapon, need))
        return validIfNoRequireAmmoType;
    if (need.HasMagazine())
        return weapon.ammo >= amount;
    if (need.HasType()) {
        // Needed only as an argument for CountAmmos; its value is not used afterwards.
        std::int32_t dataId = 0;
        return CountAmmos(&data, need.ammoType, dataId) >= amount;
    }
    if (!need.HasIds())
        return validIfNoRequireAmmoType;
    // One id has to cover the whole amount by itself, matching how the decrease works: 3 of one
    // and 3 of another do not satisfy an amount of 5.
    for (const std::int32_t dataId : need.ammoItemIds) {
        if (CountNonEquipItems(&data, dataId) >= amount)
            return true;
    }
    return false;
}

}  // namespace CharacterDataExtensions

}  // namespace Korvane
