/*
 * Decides by item kind which character entries pass a set of include flags. The kind comes from
 * the item found in the GameInstance registry under the entry's data id, so items have to be
 * registered before filtering. An empty slot or an id that leads to no item is rejected whatever
 * the flags say.
 */
#include "game/data/items/item_type_filter.h"

#include "engine/base/describe.h"
#include "game/character/character_item.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"

namespace Korvane {

bool ItemTypeFilter::Filter(const CharacterItem& item) const
{
    if (CharacterRelatesDataExtensions::IsEmptySlot(item))
        return false;
    const DataRegistry<BaseItem>& items = GameInstance::Items();
    const auto found = items.find(item.dataId);
    if (found == items.end() || !found->second)
        return false;
    // With no default label, a compiler that warns about unhandled enum values can point out a
    // kind missing here.
    switch (found->second->ItemType()) {
        case ItemType::Junk:
            return includeJunk;
        case ItemType::Armor:
            return includeArmor;
        case ItemType::Weapon:
            return includeWeapon;
        case ItemType::Shield:
            return includeShield;
        case ItemType::Potion:
            return includePotion;
        case ItemType::Ammo:
            return includeAmmo;
        case ItemType::Building:
            return includeBuilding;
        case ItemType::Pet:
            return includePet;
        case ItemType::SocketEnhancer:
            return includeSocketEnhancer;
        case ItemType::Mount:
            return includeMount;
        case ItemType::Skill:
            return includeSkill;
    }
    // Reached only by a value outside the listed kinds.
    return false;
}

std::vector<CharacterItem> ItemTypeFilter::Filters(const std::vector<CharacterItem>& items) const
{
    std::vector<CharacterItem> result;
    for (const CharacterItem& item : items) {
        // Passing entries are copied in input order, repeats included.
        if (Filter(item))
            result.push_back(item);
    }
    return result;
}

DESCRIBE_RECORD(ItemTypeFilter,
                FIELDS(includeJunk, includeArmor, includeWeapon, includeShield, includePotion, includeAmmo,
                       includeBuilding, includePet, includeSocketEnhancer, includeMount, includeSkill));

}  // namespace Korvane
