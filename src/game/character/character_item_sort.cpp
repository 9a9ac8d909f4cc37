/*
 * Orders two bag slots by a chain of tests in which the first difference decides. Compare settles
 * empty slots first, then the kind weight from GetItemTypeWeight, then the id of the armour,
 * weapon or ammo type, the item's own id and last the level. The function is const and keeps no
 * state, so the result rests only on the two slots and the item data looked up for them.
 */
#include "game/character/character_item_sort.h"

#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_interfaces.h"

#include "engine/base/text.h"

namespace Korvane {

int CharacterItemSort::GetItemTypeWeight(ItemType type)
{
    switch (type) {
        case ItemType::Ammo:
            return 1;
        case ItemType::Potion:
            return 2;
        case ItemType::Building:
            return 3;
        case ItemType::Mount:
            return 4;
        case ItemType::Pet:
            return 5;
        case ItemType::SocketEnhancer:
            return 6;
        case ItemType::Skill:
            return 7;
        case ItemType::Shield:
            return 8;
        case ItemType::Weapon:
            return 9;
        case ItemType::Armor:
            return 10;
        default:
            return 0;
    }
}

int CharacterItemSort::Compare(const CharacterItem& x, const CharacterItem& y) const
{
    using CharacterRelatesDataExtensions::IsEmptySlot;
    bool xEmpty = IsEmptySlot(x);
    bool yEmpty = IsEmptySlot(y);
    // Settled before the items are looked up, because the steps below dereference them. Two empty
    // slots compare equal and a single empty one sorts first, whatever its other fields hold.
    if (xEmpty || yEmpty)
        return xEmpty == yEmpty ? 0 : (xEmpty ? -1 : 1);
    Engine::Ref<BaseItem> xItem = x.GetItem();
    Engine::Ref<BaseItem> yItem = y.GetItem();
    int xWeight = GetItemTypeWeight(xItem->ItemType());
    int yWeight = GetItemTypeWeight(yItem->ItemType());
    if (xWeight != yWeight)
        return xWeight < yWeight ? -1 : 1;
    // Each later test overwrites the result of an earlier one, as the kinds are tested in turn.
    int typeOrder = 0;
    Engine::Ref<IArmorItem> xArmor = x.GetArmorItem();
    Engine::Ref<IArmorItem> yArmor = y.GetArmorItem();
    // A missing type object on either side leaves typeOrder at 0, so such a pair falls through to
    // the item id.
    if (xArmor && yArmor && xArmor->ArmorType() && yArmor->ArmorType())
        typeOrder = Engine::Strings::Compare(xArmor->ArmorType()->Id(), yArmor->ArmorType()->Id());
    Engine::Ref<IWeaponItem> xWeapon = x.GetWeaponItem();
    Engine::Ref<IWeaponItem> yWeapon = y.GetWeaponItem();
    if (xWeapon && yWeapon && xWeapon->WeaponType() && yWeapon->WeaponType())
        typeOrder = Engine::Strings::Compare(xWeapon->WeaponType()->Id(), yWeapon->WeaponType()->Id());
    Engine::Ref<IAmmoItem> xAmmo = x.GetAmmoItem();
    Engine::Ref<IAmmoItem> yAmmo = y.GetAmmoItem();
    if (xAmmo && yAmmo && xAmmo->AmmoType() && yAmmo->AmmoType())
        typeOrder = Engine::Strings::Compare(xAmmo->AmmoType()->Id(), yAmmo->AmmoType()->Id());
    if (typeOrder != 0)
        return typeOrder;
    int idOrder = Engine::Strings::Compare(xItem->Id(), yItem->Id());
    if (idOrder != 0)
        return idOrder;
    // Reached only for the same item id. Levels are compared rather than subtracted, so no
    // difference can overflow; levels 3 and 5 give -1.
    return x.level < y.level ? -1 : (x.level > y.level ? 1 : 0);
}

}  // namespace Korvane
