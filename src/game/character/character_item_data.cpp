/*
 * Connects an entry to the registered item data and answers questions that depend on it. GetItem
 * finds the item by data id, and the typed getters pass its result through one cast helper, giving
 * an empty Ref when the kind does not fit. Durability, stack and ammunition queries build on those
 * getters and fall back to neutral answers when nothing resolves. Nothing is cached in the entry,
 * so each getter call repeats the lookup.
 */
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/player_character_data.h"
#include "game/character/record_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/usable_items.h"
#include "game/instance/game_instance.h"
#include "game/network/server_log_handlers.h"
#include "game/rules/caches/record_caches.h"

#include <algorithm>
#include <limits>

namespace Korvane {

namespace character_item_data {

// Tests the object's real class at run time, so one item can answer to several views, for example
// both equipment and weapon. An empty Ref in gives an empty Ref out, which lets the getters pass
// on GetItem's result unchecked.
template <class View>
Engine::Ref<View> ViewOf(const Engine::Ref<BaseItem>& item)
{
    if (!item)
        return {};
    if (auto* view = dynamic_cast<View*>(item.Get()))
        return Engine::Ref<View>(*view);
    return {};
}

}  // namespace character_item_data

CharacterItem CharacterItem::Create(const BaseItem& item, int32_t level, int32_t amount)
{
    // Only the data id is taken from the object. The other fields are filled from whatever is
    // registered under that id, so an unregistered object yields a bare entry.
    return Create(item.DataId(), level, amount);
}

CharacterItem CharacterItem::Create(const BaseItem& item, int32_t level, int32_t amount, int32_t randomSeed)
{
    return Create(item.DataId(), level, amount, randomSeed);
}

Engine::Ref<BaseItem> CharacterItem::GetItem() const
{
    // The blank check comes before the lookup, so an entry without an id resolves nothing even if
    // its data id is registered.
    if (RecordIds::IsBlank(id))
        return {};
    const auto& items = GameInstance::Items();
    auto it = items.find(dataId);
    // A registered key may hold an empty Ref; it is treated like a missing key.
    if (it == items.end() || !it->second)
        return {};
    return it->second;
}

Engine::Ref<IEquipmentItem> CharacterItem::GetEquipmentItem() const
{
    return character_item_data::ViewOf<IEquipmentItem>(GetItem());
}

Engine::Ref<IUsableItem> CharacterItem::GetUsableItem() const
{
    return character_item_data::ViewOf<IUsableItem>(GetItem());
}

Engine::Ref<IDefendEquipmentItem> CharacterItem::GetDefendItem() const
{
    return character_item_data::ViewOf<IDefendEquipmentItem>(GetItem());
}

Engine::Ref<IArmorItem> CharacterItem::GetArmorItem() const
{
    return character_item_data::ViewOf<IArmorItem>(GetItem());
}

Engine::Ref<IWeaponItem> CharacterItem::GetWeaponItem() const
{
    return character_item_data::ViewOf<IWeaponItem>(GetItem());
}

Engine::Ref<IShieldItem> CharacterItem::GetShieldItem() const
{
    return character_item_data::ViewOf<IShieldItem>(GetItem());
}

Engine::Ref<IPotionItem> CharacterItem::GetPotionItem() const
{
    return character_item_data::ViewOf<IPotionItem>(GetItem());
}

Engine::Ref<IAmmoItem> CharacterItem::GetAmmoItem() const
{
    return character_item_data::ViewOf<IAmmoItem>(GetItem());
}

Engine::Ref<IBuildingItem> CharacterItem::GetBuildingItem() const
{
    return character_item_data::ViewOf<IBuildingItem>(GetItem());
}

Engine::Ref<IPetItem> CharacterItem::GetPetItem() const
{
    return character_item_data::ViewOf<IPetItem>(GetItem());
}

Engine::Ref<ISocketEnhancerItem> CharacterItem::GetSocketEnhancerItem() const
{
    return character_item_data::ViewOf<ISocketEnhancerItem>(GetItem());
}

Engine::Ref<IMountItem> CharacterItem::GetMountItem() const
{
    return character_item_data::ViewOf<IMountItem>(GetItem());
}

const CalculatedItemBuff* CharacterItem::GetBuff() const
{
    return MemoryManager::CharacterItems().GetBuff(*this);
}

bool CharacterItem::IsRewardingItem() const
{
    // Tests for a concrete item class here, not for one of the item interfaces.
    return static_cast<bool>(GetItem().As<RandomRewardingItem>());
}

Engine::Ref<ISkillItem> CharacterItem::GetSkillItem() const
{
    return character_item_data::ViewOf<ISkillItem>(GetItem());
}

int32_t CharacterItem::GetMaxStack() const
{
    Engine::Ref<BaseItem> item = GetItem();
    return item ? item->MaxStack() : 0;
}

float CharacterItem::GetMaxDurability() const
{
    Engine::Ref<IEquipmentItem> equipment = GetEquipmentItem();
    return equipment ? equipment->MaxDurability() : 0.0f;
}

bool CharacterItem::GetDestroyIfBroken() const
{
    Engine::Ref<IEquipmentItem> equipment = GetEquipmentItem();
    return equipment && equipment->DestroyIfBroken();
}

bool CharacterItem::IsBroken() const
{
    // The maximum is tested first because non-equipment, and equipment with a maximum of 0, has
    // durability 0 without being broken.
    return GetMaxDurability() > 0 && durability <= 0;
}

// A negative amount wears the item and a positive one repairs it. With a maximum of 100, 95 + 10
// is capped at 100, while 5 - 8 = -3 becomes 0. For non-equipment the maximum is 0, so durability
// ends at 0 and the result is false. The entry is not removed here; the caller has to act on a
// true result.
bool CharacterItem::UpdateDurability(const ICharacterData& character, float amount)
{
    // Kept before the change because the log call below reports both the old and the new value.
    const float oldDurability = durability;
    durability = std::min(GetMaxDurability(), durability + amount);
    bool destroying = false;
    if (durability <= 0) {
        durability = 0;
        destroying = GetDestroyIfBroken();
    }
    // Only player characters are logged, and only when log handlers are installed. The call comes
    // last so that the handler sees the entry with its final durability and the destroy result.
    if (const auto* player = dynamic_cast<const IPlayerCharacterData*>(&character))
        if (const Engine::Ref<IServerLogHandlers>& log = GameInstance::ServerLogHandlers())
            log->LogItemDurabilityChanged(*player, *this, oldDurability, durability, destroying);
    return destroying;
}

bool CharacterItem::TryGetSocketEnhancerItem(int index, Engine::Ref<BaseItem>& item) const
{
    // Cleared first, so a failed call leaves no earlier item in the caller's variable.
    item = {};
    int32_t socketDataId = 0;
    if (!TryGetSocketEnhancerItemDataId(index, socketDataId))
        return false;
    const auto& items = GameInstance::Items();
    auto it = items.find(socketDataId);
    // A socket can hold an id that is no longer registered; it then counts as having no enhancer.
    if (it == items.end() || !it->second)
        return false;
    item = it->second;
    return true;
}

int32_t CharacterItem::GetAmmoCapacity() const
{
    Engine::Ref<IWeaponItem> weapon = GetWeaponItem();
    if (!weapon)
        return 0;
    // Follows the same override rule as the loading of a new weapon. An unregistered ammunition id
    // or an override of 0 or below falls through to the weapon's own capacity.
    if (ammoDataId != 0 && !weapon->NoAmmoCapacityOverriding()) {
        const auto& items = GameInstance::Items();
        auto it = items.find(ammoDataId);
        if (it != items.end() && it->second && it->second->OverrideAmmoCapacity() > 0)
            return it->second->OverrideAmmoCapacity();
    }
    return weapon->AmmoCapacity();
}

bool CharacterItem::IsAmmoEmpty() const
{
    Engine::Ref<IWeaponItem> weapon = GetWeaponItem();
    // The weapon's own capacity decides whether it takes ammunition at all, so a weapon with
    // capacity 0 is not reported as empty.
    return weapon && weapon->AmmoCapacity() >= 1 && ammo < 1;
}

bool CharacterItem::IsAmmoFull() const
{
    Engine::Ref<IWeaponItem> weapon = GetWeaponItem();
    if (!weapon || weapon->AmmoCapacity() < 1)
        return true;
    // Uses at least, not equal: 50 rounds left after a switch to ammunition with a capacity of 30
    // still count as full.
    return ammo >= GetAmmoCapacity();
}

// Searches in three steps and stops at the first success: the loaded kind, the first other
// accepted kind in bag order, then the ammo type of the weapon type. Both outputs are reset at the
// start, so a false result does not carry over values from an earlier call.
bool CharacterItem::HasAmmoToReload(const ICharacterData& character, int32_t& reloadingAmmoDataId,
                                    int32_t& amountInInventory) const
{
    reloadingAmmoDataId = 0;
    amountInInventory = 0;
    Engine::Ref<IWeaponItem> weapon = GetWeaponItem();
    if (!weapon)
        return false;
    const IRecordList<CharacterItem>& items = character.NonEquipItems();
    const ItemIdSet& ammoItemIds = weapon->AmmoItemIds();
    if (!ammoItemIds.empty()) {
        // Summed in 64 bits and capped when stored, so several huge stacks cannot overflow the
        // 32-bit output.
        int64_t total = 0;
        if (ammoItemIds.Contains(ammoDataId)) {
            reloadingAmmoDataId = ammoDataId;
            for (int i = 0; i < items.Count(); ++i) {
                CharacterItem entry = items.Get(i);
                if (!CharacterRelatesDataExtensions::IsEmptySlot(entry) && entry.dataId == ammoDataId)
                    total += entry.amount;
            }
            amountInInventory = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
            // The -1 replaces the id only after counting; the amount still belongs to the loaded
            // kind.
            if (weapon->NoAmmoDataIdChange())
                reloadingAmmoDataId = -1;
            if (total > 0)
                return true;
        }
        // The loaded kind is not accepted or has run out, so its id and total must be dropped
        // before the second scan picks a kind by testing for 0.
        reloadingAmmoDataId = 0;
        total = 0;
        for (int i = 0; i < items.Count(); ++i) {
            CharacterItem entry = items.Get(i);
            if (CharacterRelatesDataExtensions::IsEmptySlot(entry) || !ammoItemIds.Contains(entry.dataId))
                continue;
            // The first accepted entry fixes the kind and later entries of other kinds are
            // skipped. With kinds 5 and 7 accepted and a bag of 7 x 10, 5 x 20, 7 x 3, the result
            // is kind 7 and amount 13.
            if (reloadingAmmoDataId == 0)
                reloadingAmmoDataId = entry.dataId;
            if (entry.dataId == reloadingAmmoDataId)
                total += entry.amount;
        }
        amountInInventory = static_cast<int32_t>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
        // Must stay after the loop, which uses the id to recognise further stacks of the chosen
        // kind.
        if (weapon->NoAmmoDataIdChange())
            reloadingAmmoDataId = 0;
        if (total > 0)
            return true;
    }
    const Engine::Ref<WeaponType>& weaponType = weapon->WeaponType();
    // Reached when the weapon lists no ammunition ids or when the bag held none of them; the count
    // here replaces the amount stored above.
    if (weaponType && weaponType->AmmoType()) {
        amountInInventory =
            CharacterDataExtensions::CountAmmos(&character, weaponType->AmmoType().Get(), reloadingAmmoDataId);
        return true;
    }
    return false;
}

}  // namespace Korvane
