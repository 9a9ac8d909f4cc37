#pragma once

#include "engine/base/binary.h"
#include "engine/base/ref.h"
#include "game/data/items/item_type.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Korvane {

class BaseItem;
class CalculatedItemBuff;
class IEquipmentItem;
class IUsableItem;
class IDefendEquipmentItem;
class IArmorItem;
class IWeaponItem;
class IShieldItem;
class IPotionItem;
class IAmmoItem;
class IBuildingItem;
class IPetItem;
class ISocketEnhancerItem;
class IMountItem;
class ISkillItem;
class ICharacterData;
class DamageElement;
struct MinMaxFloat;

/// Which field groups an item's wire form carries. A group is present when all of its bits are set.
enum class CharacterItemSyncState : uint8_t {
    None = 0,
    IsEquipment = 2,
    IsWeapon = 4,
    IsPet = 8,
    IsEmpty = 16,
};

namespace CharacterItemSyncStateExtensions {
/// True when every bit of `flag` is set in `state`; a flag of 0 is always present.
bool Has(CharacterItemSyncState state, CharacterItemSyncState flag);
}  // namespace CharacterItemSyncStateExtensions

/// One inventory or equipment entry: a stack of one item kind, an equipped piece, or an empty slot.
/// A plain value: copies are independent, sockets included. Item data is found by `dataId`.
struct CharacterItem {
    static constexpr uint8_t CURRENT_VERSION = 2;
    /// The id of default and monster weapons.
    static constexpr const char* DEFAULT_WEAPON_ID = "<DEFAULT_WEAPON>";

    std::string id;
    int32_t dataId = 0;
    int32_t level = 0;
    int32_t amount = 0;
    uint8_t equipSlotIndex = 0;
    float durability = 0;
    int32_t exp = 0;
    float lockRemainsDuration = 0;
    int64_t expireTime = 0;  ///< Unix seconds; 0 or below never expires.
    int32_t randomSeed = 0;
    int32_t ammoDataId = 0;
    int32_t ammo = 0;
    std::vector<int32_t> sockets;  ///< Enhancer data id per socket, 0 when empty; at most 255 travel.
    uint8_t version = 0;

    static const CharacterItem Empty;

    /// A fresh entry with a new unique id, level at least 1 and version 2; fields that come from the item's data
    /// (durability, lock, seed, ammunition, expiry) are filled when the item is registered.
    static CharacterItem Create(int32_t dataId, int32_t level = 1, int32_t amount = 1);
    static CharacterItem Create(int32_t dataId, int32_t level, int32_t amount, int32_t randomSeed);
    /// The same for a data object: its data id.
    static CharacterItem Create(const BaseItem& item, int32_t level = 1, int32_t amount = 1);
    static CharacterItem Create(const BaseItem& item, int32_t level, int32_t amount, int32_t randomSeed);
    /// An empty slot with its own id: data id 0, level 1, amount 0.
    static CharacterItem CreateEmptySlot();
    /// The game instance's default weapon (level 1, amount 1, seed 0) under the id "<DEFAULT_WEAPON>"; without a
    /// game instance or a default weapon the entry names no item.
    static CharacterItem CreateDefaultWeapon();
    /// The same for the game instance's monster weapon.
    static CharacterItem CreateMonsterWeapon();

    /// A copy with its own sockets; a fresh id when asked or when the source's id is blank.
    CharacterItem Clone(bool generateNewId = false) const;

    void Lock(float duration) { lockRemainsDuration = duration; }
    bool IsLocked() const { return lockRemainsDuration > 0; }
    /// Counts the lock down, without a floor.
    void Update(float deltaTime) { lockRemainsDuration -= deltaTime; }
    /// Expired strictly before `currentTime` (Unix seconds); an entry expiring exactly now stays.
    bool ShouldRemove(int64_t currentTime) const { return expireTime > 0 && expireTime < currentTime; }

    /// The enhancer data id in socket `index`; false (and 0) for a bad index or an empty socket.
    bool TryGetSocketEnhancerItemDataId(int index, int32_t& dataId) const;
    /// Replaces the sockets by those parsed from `text` and returns them.
    const std::vector<int32_t>& ReadSockets(std::string_view text, char separator = '|');
    std::string WriteSockets(char separator = '|') const;

    /// The registered item of `dataId` in the view named, or an empty Ref when the item is unknown, not of that kind,
    /// or the entry's id is blank (such an entry resolves nothing and counts as an empty slot).
    Engine::Ref<BaseItem> GetItem() const;
    Engine::Ref<IEquipmentItem> GetEquipmentItem() const;
    Engine::Ref<IUsableItem> GetUsableItem() const;
    Engine::Ref<IDefendEquipmentItem> GetDefendItem() const;
    Engine::Ref<IArmorItem> GetArmorItem() const;
    Engine::Ref<IWeaponItem> GetWeaponItem() const;
    Engine::Ref<IShieldItem> GetShieldItem() const;
    Engine::Ref<IPotionItem> GetPotionItem() const;
    Engine::Ref<IAmmoItem> GetAmmoItem() const;
    Engine::Ref<IBuildingItem> GetBuildingItem() const;
    Engine::Ref<IPetItem> GetPetItem() const;
    Engine::Ref<ISocketEnhancerItem> GetSocketEnhancerItem() const;
    Engine::Ref<IMountItem> GetMountItem() const;
    Engine::Ref<ISkillItem> GetSkillItem() const;

    /// The item's maxStack, 0 when unknown; full when `amount` is exactly that.
    int32_t GetMaxStack() const;
    bool IsFull() const { return amount == GetMaxStack(); }
    /// 0 and false for anything that is no equipment.
    float GetMaxDurability() const;
    bool GetDestroyIfBroken() const;
    bool IsBroken() const;
    /// Adds `amount` (capped at the maximum); at 0 or below the durability is 0. True when that destroys the entry
    /// (its item is destroy-if-broken).
    bool UpdateDurability(const ICharacterData& character, float amount);
    /// As TryGetSocketEnhancerItemDataId, and the socket's enhancer must be a registered item.
    bool TryGetSocketEnhancerItem(int index, Engine::Ref<BaseItem>& item) const;

    /// 0 for no weapon; the loaded ammunition's override when the weapon allows one, else the weapon's capacity.
    int32_t GetAmmoCapacity() const;
    /// A weapon that takes ammunition and has none loaded.
    bool IsAmmoEmpty() const;
    /// True for no weapon and for a weapon that takes no ammunition.
    bool IsAmmoFull() const;
    /// Whether the character's bag holds ammunition this weapon can load: first the kind loaded now, else the first
    /// accepted kind found (-1 or 0 for a weapon that may not change kinds), else the whole ammo type of its weapon
    /// type, which answers true even at a count of 0. False for no weapon.
    bool HasAmmoToReload(const ICharacterData& character, int32_t& reloadingAmmoDataId,
                         int32_t& amountInInventory) const;

    /// The state byte this entry is written with, chosen from its emptiness and its item's kind.
    CharacterItemSyncState GetSyncState() const;
    void Serialize(Engine::BinaryWriter& writer) const;
    /// Follows the state byte read; groups it leaves out keep the values this record held.
    void Deserialize(Engine::BinaryReader& reader);

    bool operator==(const CharacterItem&) const = default;

    /// The entry's calculated item buff from the shared item cache; null for a blank id. Read it at once: the next
    /// cache query for another entry may rebuild it.
    const CalculatedItemBuff* GetBuff() const;
    /// Whether the item data is a random-rewarding item.
    bool IsRewardingItem() const;

    /// How much of its stats the entry gives, from the game instance's gameplay rule (worn-out equipment gives less);
    /// 1 while no rule is installed.
    float GetEquipmentStatsRate() const;
    /// The armour at the entry's level times its equipment stats rate; no element and 0 for anything but armour and
    /// shields.
    std::pair<Engine::Ref<DamageElement>, float> GetArmorAmount() const;
    /// The weapon damage at the entry's level times its equipment stats rate; no element and 0 to 0 for anything but
    /// weapons.
    std::pair<Engine::Ref<DamageElement>, MinMaxFloat> GetDamageAmount() const;
    /// Half of min plus max of the weapon damage, times its element's score (the default element's when it names
    /// none); 0 for anything but weapons.
    float GetWeaponDamageBattlePoints() const;
};

/// The expiry of an entry made at `now` (Unix seconds) for an item that lasts `duration` units: 0 (never) when
/// `duration` is below 1; an unknown unit counts 0 seconds. Multiplied in 64 bits, so a long duration cannot
/// wrap into the past.
int64_t ItemExpireTime(int64_t now, int32_t duration, ETimeUnits unit);

}  // namespace Korvane
