/*
 * Picks the records of an item list that pass the category, item type and socket enhancer filters,
 * and pairs each with its index in the source list. Empty slots are settled first, then an entry
 * is dropped at the first filter it fails. TrimmedLower brings both sides of a category comparison
 * to the same form.
 */
#include "client/ui/items/ui_character_items_utils.h"

#include "engine/base/text.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/item_extensions.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/item_type.h"
#include "game/instance/game_instance.h"

#include <algorithm>

namespace Korvane::UICharacterItemsUtils {

namespace ui_character_items_utils_cpp {

// An empty filter lets everything through: with no values the result is false for any value, while
// a filter of only "armor" gives true for "weapon".
template <class T>
bool Lacks(const std::vector<T>& filter, const T& value)
{
    return !filter.empty() && std::find(filter.begin(), filter.end(), value) == filter.end();
}

}  // namespace ui_character_items_utils_cpp

std::string TrimmedLower(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    // Only the view is narrowed, so the text is not copied until ToLower: "  Weapon " is cut to
    // "Weapon" and returned as "weapon".
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return Engine::Strings::ToLower(text);
}

FilteredList GetFilteredList(const std::vector<CharacterItem>& list, std::vector<std::string>& filterCategories,
                             const std::vector<ItemType>& filterItemTypes,
                             const std::vector<SocketEnhancerType>& filterSocketEnhancerTypes, bool doNotShowEmptySlots)
{
    namespace detail = ui_character_items_utils_cpp;
    for (std::string& category : filterCategories)
        category = TrimmedLower(category);
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    const bool keepEmptySlots = instance && instance->IsLimitInventorySlot() && !doNotShowEmptySlots &&
                                filterCategories.empty() && filterItemTypes.empty() &&
                                filterSocketEnhancerTypes.empty();
    FilteredList result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const CharacterItem& entry = list[i];
        if (CharacterRelatesDataExtensions::IsEmptySlot(entry)) {
            if (keepEmptySlots)
                result.emplace_back(static_cast<int>(i), entry);
            continue;
        }
        const Engine::Ref<BaseItem> item = entry.GetItem();
        // An unknown item counts as having an empty category, so a filter of only "weapon" drops
        // it.
        const std::string category = item ? TrimmedLower(item->category) : std::string();
        if (detail::Lacks(filterCategories, category))
            continue;
        if (!item) {
            // An entry whose item is unknown has no type to match.
            if (!filterItemTypes.empty())
                continue;
        } else if (detail::Lacks(filterItemTypes, item->ItemType()))
            continue;
        // This filter tests socket enhancers only. When it is the only one set, a sword still
        // passes; filterItemTypes is what keeps other kinds of item out.
        if (item && ItemExtensions::IsSocketEnhancer(item.Get())) {
            const Engine::Ref<ISocketEnhancerItem> enhancer = entry.GetSocketEnhancerItem();
            if (enhancer && detail::Lacks(filterSocketEnhancerTypes, enhancer->SocketEnhancerType()))
                continue;
        }
        // The source index is kept, not the position in the result: sword, empty slot, potion
        // without empty slots gives indices 0 and 2.
        result.emplace_back(static_cast<int>(i), entry);
    }
    return result;
}

}  // namespace Korvane::UICharacterItemsUtils
