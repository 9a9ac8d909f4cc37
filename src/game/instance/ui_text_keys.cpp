/*
 * Builds a constant table of names and numbers from each key list and answers lookups both ways.
 * KeyName finds a number by binary search, KeyFromName scans for a name, and their public versions
 * do no more than pick the table of their enum. The same tables describe the enums to the engine
 * during static initialisation.
 */
#include "game/instance/ui_text_keys.h"

#include "engine/base/describe.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Korvane {

namespace UITextKeysFile {

// The name views a string literal, so what KeyName returns stays valid for the whole run.
struct KeyEntry {
    std::string_view name;
    unsigned number;
};

// Each list is in declaration order, which is ascending by number.
#define UI_KEY(name, number, text) KeyEntry{#name, number},
// UI_KEY keeps the name as text and drops the default text. The order matters: NameIn searches by
// halves and could miss keys in an unsorted list.
constexpr KeyEntry textKeys[] = {
#include "game/instance/ui_text_key_list.inc"
};
constexpr KeyEntry formatKeys[] = {
#include "game/instance/ui_format_key_list.inc"
};
constexpr KeyEntry genderKeys[] = {
#include "game/instance/ui_gender_key_list.inc"
};
constexpr KeyEntry itemTypeKeys[] = {
#include "game/instance/ui_item_type_key_list.inc"
};
constexpr KeyEntry skillTypeKeys[] = {
#include "game/instance/ui_skill_type_key_list.inc"
};
#undef UI_KEY

template <std::size_t N>
std::string_view NameIn(const KeyEntry (&entries)[N], unsigned number)
{
    // Finds the first entry not below the number. With numbers 1, 2 and 5, asking for 3 lands on
    // 5, which differs, so the result is empty; asking for 9 lands on the end, which must be ruled
    // out before it is read.
    const auto* found = std::lower_bound(std::begin(entries), std::end(entries), number,
                                         [](const KeyEntry& entry, unsigned value) { return entry.number < value; });
    return found != std::end(entries) && found->number == number ? found->name : std::string_view();
}

template <class Key, std::size_t N>
std::optional<Key> FindByName(const KeyEntry (&entries)[N], std::string_view name)
{
    // The entries are sorted by number, not by name, so a binary search is no use here.
    for (const KeyEntry& entry : entries)
        if (entry.name == name)
            return static_cast<Key>(entry.number);
    return std::nullopt;
}

// The key enums are described, so that authored settings and records can hold them by number or name.
template <class Key, std::size_t N>
const Engine::EnumInfo& DescribeKeys(const KeyEntry (&entries)[N])
{
    // The two lists run in parallel: a name and its value share an index.
    std::vector<std::string> names;
    std::vector<std::int64_t> values;
    for (const KeyEntry& entry : entries) {
        names.emplace_back(entry.name);
        values.push_back(entry.number);
    }
    return Engine::Detail::DescribeEnum<Key>(std::move(names), std::move(values));
}

// These references exist for their initialisers, which run DescribeEnum at start-up. The tables
// are constexpr and so are ready before that.
[[maybe_unused]] const Engine::EnumInfo& describedTextKeys = DescribeKeys<UITextKeys>(textKeys);
[[maybe_unused]] const Engine::EnumInfo& describedFormatKeys = DescribeKeys<UIFormatKeys>(formatKeys);
[[maybe_unused]] const Engine::EnumInfo& describedGenderKeys = DescribeKeys<UIGenderKeys>(genderKeys);
[[maybe_unused]] const Engine::EnumInfo& describedItemTypeKeys = DescribeKeys<UIItemTypeKeys>(itemTypeKeys);
[[maybe_unused]] const Engine::EnumInfo& describedSkillTypeKeys = DescribeKeys<UISkillTypeKeys>(skillTypeKeys);

}  // namespace UITextKeysFile

std::string_view KeyName(UITextKeys key)
{
    return UITextKeysFile::NameIn(UITextKeysFile::textKeys, static_cast<unsigned>(key));
}
std::string_view KeyName(UIFormatKeys key)
{
    return UITextKeysFile::NameIn(UITextKeysFile::formatKeys, static_cast<unsigned>(key));
}
std::string_view KeyName(UIGenderKeys key)
{
    return UITextKeysFile::NameIn(UITextKeysFile::genderKeys, static_cast<unsigned>(key));
}
std::string_view KeyName(UIItemTypeKeys key)
{
    return UITextKeysFile::NameIn(UITextKeysFile::itemTypeKeys, static_cast<unsigned>(key));
}
std::string_view KeyName(UISkillTypeKeys key)
{
    return UITextKeysFile::NameIn(UITextKeysFile::skillTypeKeys, static_cast<unsigned>(key));
}

// The header declares the template without a body, so each key enum needs its own specialisation
// here.
template <>
std::optional<UITextKeys> KeyFromName<UITextKeys>(std::string_view name)
{
    return UITextKeysFile::FindByName<UITextKeys>(UITextKeysFile::textKeys, name);
}
template <>
std::optional<UIFormatKeys> KeyFromName<UIFormatKeys>(std::string_view name)
{
    return UITextKeysFile::FindByName<UIFormatKeys>(UITextKeysFile::formatKeys, name);
}
template <>
std::optional<UIGenderKeys> KeyFromName<UIGenderKeys>(std::string_view name)
{
    return UITextKeysFile::FindByName<UIGenderKeys>(UITextKeysFile::genderKeys, name);
}
template <>
std::optional<UIItemTypeKeys> KeyFromName<UIItemTypeKeys>(std::string_view name)
{
    return UITextKeysFile::FindByName<UIItemTypeKeys>(UITextKeysFile::itemTypeKeys, name);
}
template <>
std::optional<UISkillTypeKeys> KeyFromName<UISkillTypeKeys>(std::string_view name)
{
    return UITextKeysFile::FindByName<UISkillTypeKeys>(UITextKeysFile::skillTypeKeys, name);
}

bool UITextKeysExtensions::IsError(UITextKeys key)
{
    // Only the start of the name counts: UI_ERROR_NOT_LOGGED_IN passes, UI_LABEL_ERROR does not.
    return KeyName(key).starts_with("UI_ERROR");
}

}  // namespace Korvane
