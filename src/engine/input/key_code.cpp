/*
 * Translates engine key codes to physical keys, mouse button numbers and text names, and goes back
 * from keys and names to codes. Codes up to 127 pass through LowKey, which follows the US keyboard
 * layout, and codes 256-319 index highKeys. ToKeyCode reads a reverse table that MakeInverse
 * derives from those two. One name list serves FromName, NameOf and, for the low codes, IsValid.
 * The reverse table and the name list are built on first use and only read afterwards. Unknown
 * input gives None, -1 or "none" instead of an error.
 */
#include "engine/input/key_code.h"

#include "engine/base/describe.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

// Authored fields hold key codes by name ("Space", "Mouse0"); a number is read as the code.
DESCRIBE_ENUM(Engine::KeyCode, None, Backspace, Tab, Clear, Return, Pause, Escape, Space, Exclaim, DoubleQuote, Hash,
              Dollar, Percent, Ampersand, Quote, LeftParen, RightParen, Asterisk, Plus, Comma, Minus, Period, Slash,
              Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9, Colon, Semicolon, Less,
              Equals, Greater, Question, At, LeftBracket, Backslash, RightBracket, Caret, Underscore, BackQuote, A, B,
              C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z, LeftCurlyBracket, Pipe,
              RightCurlyBracket, Tilde, Delete, Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7,
              Keypad8, Keypad9, KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
              KeypadEquals, UpArrow, DownArrow, RightArrow, LeftArrow, Insert, Home, End, PageUp, PageDown, F1, F2, F3,
              F4, F5, F6, F7, F8, F9, F10, F11, F12, F13, F14, F15, Numlock, CapsLock, ScrollLock, RightShift,
              LeftShift, RightControl, LeftControl, RightAlt, LeftAlt, RightCommand, LeftCommand, LeftWindows,
              RightWindows, AltGr, Help, Print, SysReq, Break, Menu, Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5,
              Mouse6);

namespace Engine::KeyCodes {
namespace key_code {

using P = PhysicalKey;
using K = KeyCode;

/// Key codes 256-319 to keys, by code - 256.
constexpr std::array<P, 64> highKeys = {
    P::Numpad0, P::Numpad1, P::Numpad2, P::Numpad3, P::Numpad4, P::Numpad5, P::Numpad6, P::Numpad7, P::Numpad8,
    P::Numpad9, P::NumpadPeriod, P::NumpadDivide, P::NumpadMultiply, P::NumpadMinus, P::NumpadPlus, P::NumpadEnter,
    P::NumpadEquals,
    // 273: arrows, insert, home, end, page up, page down
    P::UpArrow, P::DownArrow, P::RightArrow, P::LeftArrow, P::Insert, P::Home, P::End, P::PageUp, P::PageDown,
    // 282: F1-F15
    P::F1, P::F2, P::F3, P::F4, P::F5, P::F6, P::F7, P::F8, P::F9, P::F10, P::F11, P::F12, P::None, P::None, P::None,
    // 297-299 unused
    P::None, P::None, P::None,
    // 300: num lock, caps lock, scroll lock, shifts, controls, alts, commands, windows, alt-gr
    P::NumLock, P::CapsLock, P::ScrollLock, P::RightShift, P::LeftShift, P::RightCtrl, P::LeftCtrl, P::RightAlt,
    P::LeftAlt, P::RightMeta, P::LeftMeta, P::LeftMeta, P::RightMeta, P::RightAlt,
    // 314 unused; help, print, sys-req, break, menu
    P::None, P::None, P::PrintScreen, P::None, P::None, P::ContextMenu};

// Several codes may share a key, because a shifted symbol maps to the key that types it on a US
// layout: both '1' and '!' give Digit1, both ';' and ':' give Semicolon. Codes without a case, the
// capital letters 65-90 among them, give None.
constexpr P LowKey(int code) noexcept
{
    // Relies on PhysicalKey listing A to Z without gaps: 'c' is 2 past 'a', so it gives the key 2
    // past P::A.
    if (code >= 'a' && code <= 'z')
        return static_cast<P>(static_cast<int>(P::A) + (code - 'a'));
    // Zero needs its own case below: '0' comes before '1' in ASCII, but Digit0 comes after Digit9
    // among the physical keys.
    if (code >= '1' && code <= '9')
        return static_cast<P>(static_cast<int>(P::Digit1) + (code - '1'));
    switch (code) {
        case '0':
            return P::Digit0;
        case 8:
            return P::Backspace;
        case 9:
            return P::Tab;
        case 13:
            return P::Enter;
        case 19:
            return P::Pause;
        case 27:
            return P::Escape;
        case ' ':
            return P::Space;
        case '!':
            return P::Digit1;
        case '"':
            return P::Quote;
        case '#':
            return P::Digit3;
        case '$':
            return P::Digit4;
        case '%':
            return P::Digit5;
        case '&':
            return P::Digit7;
        case '\'':
            return P::Quote;
        case '(':
            return P::Digit9;
        case ')':
            return P::Digit0;
        case '*':
            return P::Digit8;
        case '+':
            return P::Equals;
        case ',':
            return P::Comma;
        case '-':
            return P::Minus;
        case '.':
            return P::Period;
        case '/':
            return P::Slash;
        case ':':
            return P::Semicolon;
        case ';':
            return P::Semicolon;
        case '<':
            return P::Comma;
        case '=':
            return P::Equals;
        case '>':
            return P::Period;
        case '?':
            return P::Slash;
        case '@':
            return P::Digit2;
        case '[':
            return P::LeftBracket;
        case '\\':
            return P::Backslash;
        case ']':
            return P::RightBracket;
        case '^':
            return P::Digit6;
        case '_':
            return P::Minus;
        case '`':
            return P::Backquote;
        case '{':
            return P::LeftBracket;
        case '|':
            return P::Backslash;
        case '}':
            return P::RightBracket;
        case '~':
            return P::Backquote;
        case 127:
            return P::Delete;
        default:
            return P::None;
    }
}

/// The inverse: for each key 1-105 the unshifted code.
std::array<K, PhysicalKeyCount + 1> MakeInverse()
{
    // Starts with value 0 everywhere, which the loops below read as unclaimed. The extra slot lets
    // a key's number be used directly as the index, with slot 0 left for PhysicalKey::None.
    std::array<K, PhysicalKeyCount + 1> inverse{};
    // Unshifted codes first claim their key; a shifted symbol never overrides one already set.
    constexpr std::string_view unshifted = "\b\t\r\x13\x1b '`,-./0123456789;=[\\]abcdefghijklmnopqrstuvwxyz\x7f";
    // The reverse mapping is obtained by running LowKey forward over the codes that should win.
    // Shifted symbols are absent from the string, so Digit1 comes back as '1' and not as '!'.
    for (char c : unshifted) {
        const P key = LowKey(static_cast<unsigned char>(c));
        if (key != P::None && inverse[static_cast<int>(key)] == K::None)
            inverse[static_cast<int>(key)] = static_cast<K>(static_cast<unsigned char>(c));
    }
    // Where several high codes share a key, the lowest one wins, since the loop runs upward and
    // skips claimed slots. RightMeta therefore gives 309 and not 312, LeftMeta 310 and not 311,
    // and RightAlt 307 and not 313.
    for (int i = 0; i < static_cast<int>(highKeys.size()); ++i) {
        const P key = highKeys[static_cast<std::size_t>(i)];
        // ContextMenu is excluded by name, so ToKeyCode returns None for it even though
        // ToPhysicalKey maps code 319 to that key.
        if (key != P::None && key != P::ContextMenu && inverse[static_cast<int>(key)] == K::None)
            inverse[static_cast<int>(key)] = static_cast<K>(256 + i);
    }
    return inverse;
}

// Builds the list that is searched in both directions. Names must be lower case, because FromName
// lowers its input before comparing, and they must stay unique, because the first match wins.
std::vector<std::pair<K, std::string>> MakeNames()
{
    // The plain words "enter" and "equals" belong to the keypad. The main keys are called "return"
    // and "=".
    std::vector<std::pair<K, std::string>> names = {{K::Backspace, "backspace"},
                                                    {K::Tab, "tab"},
                                                    {K::Clear, "clear"},
                                                    {K::Return, "return"},
                                                    {K::Pause, "pause"},
                                                    {K::Escape, "escape"},
                                                    {K::Space, "space"},
                                                    {K::Delete, "delete"},
                                                    {K::KeypadPeriod, "[.]"},
                                                    {K::KeypadDivide, "[/]"},
                                                    {K::KeypadMultiply, "[*]"},
                                                    {K::KeypadMinus, "[-]"},
                                                    {K::KeypadPlus, "[+]"},
                                                    {K::KeypadEnter, "enter"},
                                                    {K::KeypadEquals, "equals"},
                                                    {K::UpArrow, "up"},
                                                    {K::DownArrow, "down"},
                                                    {K::RightArrow, "right"},
                                                    {K::LeftArrow, "left"},
                                                    {K::Insert, "insert"},
                                                    {K::Home, "home"},
                                                    {K::End, "end"},
                                                    {K::PageUp, "page up"},
                                                    {K::PageDown, "page down"},
                                                    {K::Numlock, "numlock"},
                                                    {K::CapsLock, "caps lock"},
                                                    {K::ScrollLock, "scroll lock"},
                                                    {K::RightShift, "right shift"},
                                                    {K::LeftShift, "left shift"},
                                                    {K::RightControl, "right ctrl"},
                                                    {K::LeftControl, "left ctrl"},
                                                    {K::RightAlt, "right alt"},
                                                    {K::LeftAlt, "left alt"},
                                                    {K::RightCommand, "right cmd"},
                                                    {K::LeftCommand, "left cmd"},
                                                    {K::LeftWindows, "left windows"},
                                                    {K::RightWindows, "right windows"},
                                                    {K::AltGr, "alt gr"},
                                                    {K::Help, "help"},
                                                    {K::Print, "print"},
                                                    {K::SysReq, "sys req"},
                                                    {K::Break, "break"},
                                                    {K::Menu, "menu"}};
    // Printable ASCII characters name themselves. Space (32) and delete (127) lie outside the
    // range and have words above; capitals are skipped, which also makes IsValid reject codes
    // 65-90.
    for (int c = 33; c <= 126; ++c)
        if (c < 'A' || c > 'Z')
            names.emplace_back(static_cast<K>(c), std::string(1, static_cast<char>(c)));
    // The brackets keep the keypad apart from the digit row: "[7]" is Keypad7, "7" is Alpha7. The
    // casts in this loop and the next two need consecutive codes in the enum.
    for (int i = 0; i <= 9; ++i)
        names.emplace_back(static_cast<K>(static_cast<int>(K::Keypad0) + i), "[" + std::to_string(i) + "]");
    for (int i = 0; i < 15; ++i)
        names.emplace_back(static_cast<K>(static_cast<int>(K::F1) + i), "f" + std::to_string(i + 1));
    for (int i = 0; i < 7; ++i)
        names.emplace_back(static_cast<K>(static_cast<int>(K::Mouse0) + i), "mouse " + std::to_string(i));
    return names;
}

// The list is built once, on the first call, and is never modified after that. NameOf hands out
// views into its strings, so the list has to stay unchanged.
const std::vector<std::pair<K, std::string>>& Names()
{
    static const std::vector<std::pair<K, std::string>> names = MakeNames();
    return names;
}

}  // namespace key_code

// Tells whether a number is a code in use, not whether it has a physical key: 294 (F13) is valid,
// yet ToPhysicalKey gives None for it.
bool IsValid(KeyCode code) noexcept
{
    const int value = static_cast<int>(code);
    if (value >= 323 && value <= 329)
        return true;
    // 297-299 and 314 are the unassigned numbers inside the high block.
    if (value >= 256 && value <= 319)
        return value != 314 && (value < 297 || value > 299);
    // A low code counts as valid only if the name list has it, so a new low code needs a name
    // there. 97 is found as "a", while 65 comes back as "none" and is rejected.
    return value > 0 && value <= 127 && !NameOf(code).empty() && NameOf(code) != "none";
}

bool IsMouseButton(KeyCode code) noexcept
{
    return MouseButtonOf(code) >= 0;
}

// Code 325 gives 2, and anything outside 323-329 gives -1, which IsMouseButton depends on. Results
// reach 6, while the module's mouse state holds mouseButtonCount (5) buttons and ignores higher
// indexes.
int MouseButtonOf(KeyCode code) noexcept
{
    const int value = static_cast<int>(code);
    return value >= 323 && value <= 329 ? value - 323 : -1;
}

// Not reversible for every code: '!' gives Digit1, and ToKeyCode turns that into '1'. Mouse codes,
// 0 and the unused numbers give None.
PhysicalKey ToPhysicalKey(KeyCode code) noexcept
{
    const int value = static_cast<int>(code);
    if (value >= 0 && value <= 127)
        return key_code::LowKey(value);
    // The bounds match the 64 entries of highKeys exactly, 319 landing on index 63. Widening the
    // range means extending the table too.
    if (value >= 256 && value <= 319)
        return key_code::highKeys[static_cast<std::size_t>(value - 256)];
    return PhysicalKey::None;
}

KeyCode ToKeyCode(PhysicalKey key) noexcept
{
    // Built on the first call and kept, so later calls cost one array read.
    static const auto inverse = key_code::MakeInverse();
    const int value = static_cast<int>(key);
    // Rejects None as well as numbers past the last key before they are used as an index.
    if (value < 1 || value > PhysicalKeyCount)
        return KeyCode::None;
    return inverse[static_cast<std::size_t>(value)];
}

// Ignores case but otherwise needs the exact listed spelling: "Left Shift" is found, "LeftShift"
// is not. An empty or unknown name gives None.
KeyCode FromName(std::string_view name) noexcept
{
    // Works on a lowered copy. The cast to unsigned char matters because std::tolower is undefined
    // for negative values, which a plain char can hold for non-ASCII bytes.
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Single letters skip the list search, since their code equals their lower-case ASCII value.
    if (lower.size() == 1 && lower[0] >= 'a' && lower[0] <= 'z')
        return static_cast<KeyCode>(lower[0]);
    for (const auto& [code, text] : key_code::Names())
        if (text == lower)
            return code;
    return KeyCode::None;
}

// The view points into the static list or at a literal, so callers need not copy it at once.
// FromName turns a listed name back into the same code.
std::string_view NameOf(KeyCode code) noexcept
{
    // Binding by reference is essential: with a copy of the pair, the returned view would point at
    // a string destroyed on return.
    for (const auto& [known, text] : key_code::Names())
        if (known == code)
            return text;
    return "none";
}

}  // namespace Engine::KeyCodes
