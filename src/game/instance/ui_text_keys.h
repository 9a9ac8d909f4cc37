#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Korvane {

// The numbers are part of the protocol and of authored UI data: they never change, gaps included. Each list file
// holds name, number and default text once; everything below is derived from it.

/// Results, errors, labels, notices and dialog texts. Sent as a packed unsigned 16-bit number.
enum class UITextKeys : std::uint16_t {
#define UI_KEY(name, number, text) name = number,
#include "game/instance/ui_text_key_list.inc"
#undef UI_KEY
};

/// Format strings of labels filled with values. `UI_CUSTOM` names no text: its setting supplies a key of its own.
enum class UIFormatKeys : std::uint16_t {
#define UI_KEY(name, number, text) name = number,
#include "game/instance/ui_format_key_list.inc"
#undef UI_KEY
};

enum class UIGenderKeys : std::uint8_t {
#define UI_KEY(name, number, text) name = number,
#include "game/instance/ui_gender_key_list.inc"
#undef UI_KEY
};

enum class UIItemTypeKeys : std::uint8_t {
#define UI_KEY(name, number, text) name = number,
#include "game/instance/ui_item_type_key_list.inc"
#undef UI_KEY
};

enum class UISkillTypeKeys : std::uint8_t {
#define UI_KEY(name, number, text) name = number,
#include "game/instance/ui_skill_type_key_list.inc"
#undef UI_KEY
};

/// The enumerator name exactly as declared ("UI_ERROR_NOT_LOGGED_IN"); empty for a number that no key carries.
std::string_view KeyName(UITextKeys key);
std::string_view KeyName(UIFormatKeys key);
std::string_view KeyName(UIGenderKeys key);
std::string_view KeyName(UIItemTypeKeys key);
std::string_view KeyName(UISkillTypeKeys key);

/// The text under which a key is looked up: its name, or the decimal digits of a number that names no key.
template <class Key>
std::string LookupKeyOf(Key key)
{
    if (const std::string_view name = KeyName(key); !name.empty())
        return std::string(name);
    return std::to_string(static_cast<unsigned>(key));
}

/// The key of that exact (case-sensitive) name.
template <class Key>
std::optional<Key> KeyFromName(std::string_view name);
template <>
std::optional<UITextKeys> KeyFromName<UITextKeys>(std::string_view name);
template <>
std::optional<UIFormatKeys> KeyFromName<UIFormatKeys>(std::string_view name);
template <>
std::optional<UIGenderKeys> KeyFromName<UIGenderKeys>(std::string_view name);
template <>
std::optional<UIItemTypeKeys> KeyFromName<UIItemTypeKeys>(std::string_view name);
template <>
std::optional<UISkillTypeKeys> KeyFromName<UISkillTypeKeys>(std::string_view name);

namespace UITextKeysExtensions {

/// True exactly when the key's name begins with "UI_ERROR". Some failures are not named so (`UI_REFINE_FAIL`) and
/// are not errors; a number that names no key is not one either. After an error key a response carries nothing more.
bool IsError(UITextKeys key);

}  // namespace UITextKeysExtensions

}  // namespace Korvane
