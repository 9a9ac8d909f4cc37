/*
 * Creates item entries, works out when they expire, compares them, and moves them to and from a
 * binary stream. The Create overloads here, the default and monster weapons and the empty slot all
 * end in one helper, which sets the id first and then fills durability, lock, seed, rounds and
 * expiry from the registered item. Writing starts from a state byte chosen from the entry and its
 * item's kind. Reading follows that byte and looks up no item data, so Serialize and Deserialize
 * must keep the same field order.
 */
#include "game/character/character_item.h"
#include "game/character/character_item_rounds.h"

#include "game/character/character_text_forms.h"
#include "game/character/record_ids.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_item.h"
#include "game/instance/game_instance.h"

#include "engine/base/random.h"
#include "engine/base/time.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace Korvane {

namespace character_item {

/// The wire groups of the entry's item kind, or nothing when the item cannot be resolved.
std::optional<CharacterItemSyncState> ResolvedItemGroups(const CharacterItem& item)
{
    Engine::Ref<BaseItem> data = item.GetItem();
    if (!data)
        return std::nullopt;
    auto groups = static_cast<uint8_t>(CharacterItemSyncState::None);
    // The weapon bit is tried only inside the equipment branch, while the pet bit is independent.
    // Equipment that is also a weapon gives 2 | 4 = 6. A registered item of none of these kinds
    // gives 0, which is distinct from the empty optional of an unresolved item.
    if (item.GetEquipmentItem()) {
        groups |= static_cast<uint8_t>(CharacterItemSyncState::IsEquipment);
        if (item.GetWeaponItem())
            groups |= static_cast<uint8_t>(CharacterItemSyncState::IsWeapon);
    }
    if (item.GetPetItem())
        groups |= static_cast<uint8_t>(CharacterItemSyncState::IsPet);
    return static_cast<CharacterItemSyncState>(groups);
}

/// A weapon's full magazine: its first accepted ammunition (none when it lists none), loaded to the capacity.
void LoadWeapon(CharacterItem& item, IWeaponItem& weapon)
{
    const ItemIdSet& ammoItemIds = weapon.AmmoItemIds();
    // A weapon without an ammunition list still starts full; its rounds are counted under
    // ammunition id 0.
    if (ammoItemIds.empty()) {
        item.ammoDataId = 0;
        item.ammo = weapon.AmmoCapacity();
        return;
    }
    item.ammoDataId = ammoItemIds.front();
    const auto& items = GameInstance::Items();
    auto it = items.find(item.ammoDataId);
    // The first accepted id stays recorded although no item is registered for it, and the weapon
    // starts with no rounds.
    if (it == items.end() || !it->second) {
        item.ammo = 0;
        return;
    }
    int32_t overrideCapacity = it->second->OverrideAmmoCapacity();
    // With a weapon capacity of 30 and an ammunition override of 50 the entry starts with 50
    // rounds; it starts with 30 if the override is 0 or the weapon refuses overriding.
    item.ammo = !weapon.NoAmmoCapacityOverriding() && overrideCapacity > 0 ? overrideCapacity : weapon.AmmoCapacity();
}

// Works in two stages: the plain fields first, then those taken from item data. An unregistered
// data id returns after the first stage, with durability, rounds, seed and expiry still 0 even
// when the caller passed a seed.
CharacterItem CreateEntry(int32_t dataId, int32_t level, int32_t amount, std::optional<int32_t> randomSeed)
{
    CharacterItem item;
    // Must come before GetItem, which resolves nothing for a blank id; otherwise the item-based
    // fields would keep their defaults.
    item.id = RecordIds::NewUniqueId();
    item.version = CharacterItem::CURRENT_VERSION;
    item.dataId = dataId;
    item.amount = amount;
    item.level = std::max(level, 1);
    Engine::Ref<BaseItem> data = item.GetItem();
    if (!data)
        return item;
    if (Engine::Ref<IEquipmentItem> equipment = item.GetEquipmentItem()) {
        item.durability = equipment->MaxDurability();
        item.lockRemainsDuration = data->LockDuration();
        // Only equipment keeps a seed. The optional itself is tested, not its value, so an
        // explicit seed of 0 is used as given and no random one is drawn.
        item.randomSeed = randomSeed ? *randomSeed
                                     : Engine::Random::Range(std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max());
    }
    if (Engine::Ref<IWeaponItem> weapon = item.GetWeaponItem())
        LoadWeapon(item, *weapon);
    item.expireTime = ItemExpireTime(Engine::Time::UnixSeconds(), data->ExpireDuration(), data->ExpireDurationUnit());
    return item;
}

}  // namespace character_item

const CharacterItem CharacterItem::Empty{};

bool CharacterItemSyncStateExtensions::Has(CharacterItemSyncState state, CharacterItemSyncState flag)
{
    // Comparing with the whole mask makes a combined flag match only when each of its bits is
    // present: state 6 has flag 4, but state 2 does not have flag 6.
    auto bits = static_cast<uint8_t>(flag);
    return (static_cast<uint8_t>(state) & bits) == bits;
}

int64_t ItemExpireTime(int64_t now, int32_t duration, ETimeUnits unit)
{
    if (duration < 1)
        return 0;
    int64_t unitSeconds = 0;
    switch (unit) {
        case ETimeUnits::Seconds:
            unitSeconds = 1;
            break;
        case ETimeUnits::Minutes:
            unitSeconds = 60;
            break;
        case ETimeUnits::Hours:
            unitSeconds = 3600;
            break;
        case ETimeUnits::Days:
            unitSeconds = 86400;
            break;
    }
    // With now = 1000 and 2 days the result is 1000 + 2 * 86400 = 173800. The cast comes before
    // the multiplication because 30000 days is already 2592000000 seconds, more than 32 signed
    // bits hold.
    return now + static_cast<int64_t>(duration) * unitSeconds;
}

CharacterItem CharacterItem::Create(int32_t dataId, int32_t level, int32_t amount)
{
    return character_item::CreateEntry(dataId, level, amount, std::nullopt);
}

CharacterItem CharacterItem::Create(int32_t dataId, int32_t level, int32_t amount, int32_t randomSeed)
{
    return character_item::CreateEntry(dataId, level, amount, randomSeed);
}

CharacterItem CharacterItem::CreateDefaultWeapon()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    Engine::Ref<WeaponItem> weapon = instance ? instance->DefaultWeaponItem() : Engine::Ref<WeaponItem>();
    CharacterItem item = weapon ? Create(*weapon, 1, 1, 0) : Create(0, 1, 1, 0);
    // The fixed id replaces the unique one only after Create has filled the entry. Entries made
    // here share this id, so it cannot tell two of them apart.
    item.id = DEFAULT_WEAPON_ID;
    return item;
}

CharacterItem CharacterItem::CreateMonsterWeapon()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    Engine::Ref<BaseItem> weapon = instance ? instance->MonsterWeaponItem() : Engine::Ref<BaseItem>();
    CharacterItem item = weapon ? Create(*weapon, 1, 1, 0) : Create(0, 1, 1, 0);
    // This is the same id the default weapon carries; only the data id can distinguish the two.
    item.id = DEFAULT_WEAPON_ID;
    return item;
}

CharacterItem CharacterItem::CreateEmptySlot()
{
    // Data id 0 together with amount 0 makes GetSyncState report the entry as empty.
    return Create(0, 1, 0);
}

// Compares the fields one by one except ammo and durability. Two entries with data id 0 are equal
// whatever their ids or other fields hold. A new field of the struct must be added here by hand,
// unlike in the defaulted operator==. The remaining lock time is compared, so a lock counting down
// makes two entries differ.
bool SameButRoundsAndWear(const CharacterItem& a, const CharacterItem& b)
{
    if (a.dataId == 0 && b.dataId == 0)
        return true;
    return a.id == b.id && a.dataId == b.dataId && a.level == b.level && a.amount == b.amount &&
           a.equipSlotIndex == b.equipSlotIndex && a.exp == b.exp && a.lockRemainsDuration == b.lockRemainsDuration &&
           a.expireTime == b.expireTime && a.randomSeed == b.randomSeed && a.ammoDataId == b.ammoDataId &&
           a.sockets == b.sockets && a.version == b.version;
}

CharacterItem CharacterItem::Clone(bool generateNewId) const
{
    CharacterItem copy = *this;
    // Without a new id the copy shares the source's id, so both would answer to the same id if
    // kept side by side. A blank id is replaced even when not asked for, because a blank one
    // resolves no item.
    if (generateNewId || RecordIds::IsBlank(id))
        copy.id = RecordIds::NewUniqueId();
    return copy;
}

bool CharacterItem::TryGetSocketEnhancerItemDataId(int index, int32_t& socketDataId) const
{
    socketDataId = 0;
    if (index < 0 || static_cast<std::size_t>(index) >= sockets.size())
        return false;
    socketDataId = sockets[static_cast<std::size_t>(index)];
    // 0 marks an empty socket, so a valid index can still answer false.
    return socketDataId != 0;
}

const std::vector<int32_t>& CharacterItem::ReadSockets(std::string_view text, char separator)
{
    sockets = CharacterDataExtensions::ReadCharacterItemSockets(text, separator);
    // This is a reference to the member itself, so later changes to the sockets show through it.
    return sockets;
}

std::string CharacterItem::WriteSockets(char separator) const
{
    return CharacterDataExtensions::WriteCharacterItemSockets(sockets, separator);
}

CharacterItemSyncState CharacterItem::GetSyncState() const
{
    // Checked before any item lookup: a stack counted down to 0 is written as empty even though
    // its data id is still set.
    if (amount < 1 || dataId == 0)
        return CharacterItemSyncState::IsEmpty;
    auto groups = character_item::ResolvedItemGroups(*this);
    // When the item's kind is unknown, all three groups are claimed (2 | 4 | 8 = 14), so
    // durability, sockets, rounds and the rest are still written instead of being dropped.
    if (!groups)
        return static_cast<CharacterItemSyncState>(static_cast<uint8_t>(CharacterItemSyncState::IsEquipment) |
                                                   static_cast<uint8_t>(CharacterItemSyncState::IsWeapon) |
                                                   static_cast<uint8_t>(CharacterItemSyncState::IsPet));
    return *groups;
}

void CharacterItem::Serialize(Engine::BinaryWriter& writer) const
{
    using CharacterItemSyncStateExtensions::Has;
    // The state is computed once and used for both the byte and the branches below, which keeps
    // the announced groups and the written ones in step.
    CharacterItemSyncState state = GetSyncState();
    writer.PutByte(static_cast<uint8_t>(state));
    // The id precedes the empty check, so an empty slot keeps its identity across the stream.
    writer.PutString(id);
    if (state == CharacterItemSyncState::IsEmpty)
        return;
    writer.PutPackedLong(expireTime);
    writer.PutPackedInt(dataId);
    writer.PutPackedInt(level);
    writer.PutPackedInt(amount);
    writer.PutByte(equipSlotIndex);
    writer.PutFloat(lockRemainsDuration);
    if (Has(state, CharacterItemSyncState::IsEquipment)) {
        writer.PutFloat(durability);
        writer.PutPackedInt(exp);
        // The count travels in one byte: at most 255 sockets are written, so the stream stays readable.
        std::size_t count = std::min<std::size_t>(sockets.size(), 255);
        writer.PutByte(static_cast<uint8_t>(count));
        for (std::size_t i = 0; i < count; ++i)
            writer.PutPackedInt(sockets[i]);
        writer.PutPackedInt(randomSeed);
    }
    if (Has(state, CharacterItemSyncState::IsWeapon)) {
        writer.PutPackedInt(ammoDataId);
        writer.PutPackedInt(ammo);
    }
    // A pet that is no equipment gets its exp from this group. With both bits set, as in state 14,
    // exp is written twice, and Deserialize reads it twice to match.
    if (Has(state, CharacterItemSyncState::IsPet))
        writer.PutPackedInt(exp);
    writer.PutByte(version);
}

void CharacterItem::Deserialize(Engine::BinaryReader& reader)
{
    using CharacterItemSyncStateExtensions::Has;
    auto state = static_cast<CharacterItemSyncState>(reader.GetByte());
    id = reader.GetString();
    // The empty form ends after the id, so what this record held of a former item is cleared here
    // instead of read.
    if (state == CharacterItemSyncState::IsEmpty) {
        dataId = 0;
        level = 0;
        amount = 0;
        equipSlotIndex = 0;
        durability = 0;
        exp = 0;
        lockRemainsDuration = 0;
        expireTime = 0;
        randomSeed = 0;
        ammoDataId = 0;
        ammo = 0;
        sockets.clear();
        return;
    }
    expireTime = reader.GetPackedLong();
    dataId = reader.GetPackedInt();
    level = reader.GetPackedInt();
    amount = reader.GetPackedInt();
    equipSlotIndex = reader.GetByte();
    lockRemainsDuration = reader.GetFloat();
    if (Has(state, CharacterItemSyncState::IsEquipment)) {
        durability = reader.GetFloat();
        exp = reader.GetPackedInt();
        uint8_t count = reader.GetByte();
        // Old sockets are dropped first, since the loop appends. The one-byte counter still ends
        // at a count of 255, because it stops on reaching 255 and does not wrap.
        sockets.clear();
        for (uint8_t i = 0; i < count; ++i)
            sockets.push_back(reader.GetPackedInt());
        randomSeed = reader.GetPackedInt();
    }
    if (Has(state, CharacterItemSyncState::IsWeapon)) {
        ammoDataId = reader.GetPackedInt();
        ammo = reader.GetPackedInt();
    }
    if (Has(state, CharacterItemSyncState::IsPet))
        exp = reader.GetPackedInt();
    // Comes after the optional groups, so a group read wrongly or skipped above would shift this
    // byte too.
    version = reader.GetByte();
}

}  // namespace Korvane
