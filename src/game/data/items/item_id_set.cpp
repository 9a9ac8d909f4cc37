/*
 * Pairs a vector for order with a hash set for membership, filled together so both hold equal ids.
 */
#include "game/data/items/item_id_set.h"

namespace Korvane {

ItemIdSet::ItemIdSet(std::initializer_list<std::int32_t> ids)
{
    for (std::int32_t id : ids)
        Add(id);
}

bool ItemIdSet::Add(std::int32_t id)
{
    if (!_members.insert(id).second)
        return false;
    _order.push_back(id);
    return true;
}

}  // namespace Korvane
