/*
 * Edits the text of an input field as code points and stores it as UTF-8. ProcessKeys reads the
 * frame's keys; typed text, pasted text and the Return key's newline meet in Append, which passes
 * characters one by one through Validate. An edit works on a decoded copy of _text and hands it to
 * Commit, which encodes it, stores it and tells the listeners. _caret and _anchor are code point
 * indexes into the decoded text, not byte offsets; the range between them is the selection, so
 * whatever collapses the selection sets both to one value.
 */
#include "engine/base/time.h"
#include "engine/device/clipboard.h"
#include "engine/input/input.h"
#include "engine/ui/input_field.h"
#include "engine/ui/input_field_text.h"

#include <algorithm>

namespace Engine {

namespace input_field_editing_cpp {

bool IsDigit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

bool IsAsciiLetter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

/// Letters for names: ASCII letters and every character beyond ASCII that is not a space or punctuation mark there.
bool IsNameLetter(char32_t c)
{
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F));
}

// Covers ASCII and the Latin-1 letters, where the two cases lie 0x20 apart: 0xE9 becomes 0xC9.
// 0xF7 is the division sign, and 0xDF and 0xFF have no capital at that distance, so they come back
// unchanged, as do characters beyond the range.
char32_t Upper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - U'a' + U'A';
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 0x20;
    return c;
}

// The reverse of Upper over the matching range; 0xD7 is the multiplication sign and is left alone.
char32_t Lower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c - U'A' + U'a';
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    return c;
}

bool KeyHeld(KeyCode a, KeyCode b)
{
    return Input::GetKey(a) || Input::GetKey(b);
}

}  // namespace input_field_editing_cpp

// The lead byte gives the number of continuation bytes, each of which adds six bits. For C3 A9,
// extra is 1, the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
std::u32string InputFieldText::Decode(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // Also catches a sequence cut off by the end of the text, so the loop below never reads
        // past it. The added 1 exempts single bytes, for which i + 0 is always below the size.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Moves on by one byte instead of the whole sequence, so a valid character right after a
        // broken lead survives: E2 28 41 gives U+FFFD, '(' and 'A'.
        if (!valid || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// The smallest length that fits is chosen by value: U+20AC is below 0x10000 and becomes E2 82 AC.
// Surrogates and values above 0x10FFFF have no UTF-8 form and are written as U+FFFD.
std::string InputFieldText::Encode(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Returns the character to insert at position, which may differ from c, or 0 to refuse it. The
// position must lie within 0 and the text's length, and the text must already be without the
// selection, because the rules look at the neighbours on both sides.
char32_t InputFieldBase::Validate(const std::u32string& text, int position, char32_t c) const
{
    using namespace input_field_editing_cpp;
    const auto at = static_cast<std::size_t>(position);
    if (c == U'\r')
        c = U'\n';
    // Decided before the validation kinds, so a newline passes or fails by line type alone.
    if (c == U'\n')
        return _lineType == Engine::LineType::MultiLineNewline ? c : 0;
    if (c < 0x20 || c == 0x7F)
        return 0;
    const char32_t previous = position > 0 ? text[at - 1] : 0;
    const char32_t next = at < text.size() ? text[at] : 0;
    switch (_validation) {
        case Engine::CharacterValidation::None:
            return c;
        case Engine::CharacterValidation::Digits:
            return IsDigit(c) ? c : 0;
        case Engine::CharacterValidation::Integer:
        case Engine::CharacterValidation::Decimal: {
            // Nothing may go in front of a leading minus: with "-5" and the caret at 0, even a
            // digit is refused.
            const bool minusAhead = !text.empty() && text[0] == U'-';
            if (minusAhead && position == 0)
                return 0;
            if (IsDigit(c))
                return c;
            if (c == U'-' && position == 0)
                return c;
            // A comma is stored as a point, and a second separator is refused: "1,5" typed in
            // becomes "1.5".
            if (_validation == Engine::CharacterValidation::Decimal && (c == U'.' || c == U',') &&
                text.find(U'.') == std::u32string::npos)
                return U'.';
            return 0;
        }
        case Engine::CharacterValidation::Alphanumeric:
            return IsAsciiLetter(c) || IsDigit(c) ? c : 0;
        case Engine::CharacterValidation::Name: {
            if (IsNameLetter(c)) {
                // Case is forced in both directions, so "aNNA" typed in becomes "Anna".
                const bool wordStart = position == 0 || previous == U' ';
                return wordStart ? Upper(c) : Lower(c);
            }
            if (c == U'\'')
                return position > 0 && previous != U' ' && previous != U'\'' && next != U'\'' &&
                               text.find(U'\'') == std::u32string::npos
                           ? c
                           : 0;
            if (c == U' ')
                return position > 0 && previous != U' ' && previous != U'\'' && next != U' ' ? c : 0;
            return 0;
        }
        case Engine::CharacterValidation::EmailAddress: {
            if (IsAsciiLetter(c) || IsDigit(c))
                return c;
            if (c == U'@')
                return text.find(U'@') == std::u32string::npos ? c : 0;
            if (c == U'.')
                return previous != U'.' && next != U'.' ? c : 0;
            static constexpr std::u32string_view allowed = U"!#$%&'*+-/=?^_`{|}~";
            return allowed.find(c) != std::u32string_view::npos ? c : 0;
        }
    }
    return 0;
}

// Changes only the passed text and the caret pair; the caller still has to Commit. Both indexes
// must lie within the text. With caret 5 and anchor 2 it erases three code points from 2 and
// leaves both at 2.
void InputFieldBase::DeleteSelection(std::u32string& text)
{
    const int begin = std::min(_caret, _anchor);
    const int end = std::max(_caret, _anchor);
    text.erase(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
    _caret = _anchor = begin;
}

// Text that encodes to the stored bytes only restarts the blink and redraws the caret, so
// listeners hear of real changes alone. _text and the label are updated before the callback, which
// therefore sees the new state.
void InputFieldBase::Commit(const std::u32string& text, bool notify)
{
    _blinkStart = Time::UnscaledSeconds();
    const std::string encoded = InputFieldText::Encode(text);
    if (encoded == _text) {
        MarkCaretDirty();
        return;
    }
    _text = encoded;
    UpdateLabel();
    if (notify)
        onValueChanged.Invoke(_text);
}

// Refused characters are skipped and the rest still go in. Commit runs once after the loop, so a
// long paste raises at most one change event.
void InputFieldBase::Append(std::string_view typed)
{
    if (_readOnly)
        return;
    std::u32string text = InputFieldText::Decode(_text);
    _caret = std::clamp(_caret, 0, static_cast<int>(text.size()));
    _anchor = std::clamp(_anchor, 0, static_cast<int>(text.size()));
    bool changed = false;
    for (char32_t c : InputFieldText::Decode(typed)) {
        // The selection is removed on a trial copy first. If the character is refused there, caret
        // and anchor are restored, so typing a letter over selected digits in a digits field does
        // not wipe them.
        if (HasSelection()) {
            std::u32string without = text;
            const int caret = _caret;
            const int anchor = _anchor;
            DeleteSelection(without);
            if (Validate(without, _caret, c) == 0) {
                _caret = caret;
                _anchor = anchor;
                continue;
            }
            text = std::move(without);
            changed = true;
        }
        if (_characterLimit > 0 && static_cast<int>(text.size()) >= _characterLimit)
            continue;
        const char32_t accepted = Validate(text, _caret, c);
        if (accepted == 0)
            continue;
        text.insert(text.begin() + _caret, accepted);
        _anchor = ++_caret;
        changed = true;
    }
    if (changed)
        Commit(text, true);
}

void InputFieldBase::Copy() const
{
    if (_inputType == Engine::InputType::Password || !HasSelection())
        return;
    Clipboard::SetText(SelectedText());
}

void InputFieldBase::Paste()
{
    std::string pasted = Clipboard::GetText();
    // Removing single bytes cannot split a character, since UTF-8 uses these two values for
    // nothing else. "ab\ncd" is pasted as "abcd".
    if (!MultiLine())
        std::erase_if(pasted, [](char c) { return c == '\n' || c == '\r'; });
    Append(pasted);
}

// One key repeats at a time, and the latest press takes over. Pressed at 10.0 and held, a key
// reports at 10.0, from 10.5 on, and then about every 0.05 seconds. The next time counts from now,
// so a long frame yields one repeat, not a burst.
bool InputFieldBase::PressedOrRepeated(KeyCode key)
{
    constexpr double repeatDelay = 0.5;
    constexpr double repeatInterval = 0.05;
    const double now = Time::UnscaledSeconds();
    if (Input::GetKeyDown(key)) {
        _repeatKey = key;
        _nextRepeat = now + repeatDelay;
        return true;
    }
    if (_repeatKey != key)
        return false;
    if (!Input::GetKey(key)) {
        _repeatKey = KeyCode::None;
        return false;
    }
    if (now < _nextRepeat)
        return false;
    _nextRepeat = now + repeatInterval;
    return true;
}

void InputFieldBase::ProcessKeys()
{
    using namespace input_field_editing_cpp;
    const bool ctrl =
        KeyHeld(KeyCode::LeftControl, KeyCode::RightControl) || KeyHeld(KeyCode::LeftCommand, KeyCode::RightCommand);
    const bool shift = KeyHeld(KeyCode::LeftShift, KeyCode::RightShift);
    const int length = Length();
    // The text may have become shorter since the last frame, and the edits below index it with
    // these values.
    _caret = std::clamp(_caret, 0, length);
    _anchor = std::clamp(_anchor, 0, length);

    if (Input::GetKeyDown(KeyCode::Escape)) {
        const std::string original = _originalText;
        SetText(original);
        DeactivateInputField();
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) {
        if (_lineType == Engine::LineType::MultiLineNewline && !ctrl) {
            Append("\n");
        } else {
            onSubmit.Invoke(_text);
            DeactivateInputField();
            return;
        }
    }
    if (ctrl && Input::GetKeyDown(KeyCode::A))
        SelectAll();
    if (ctrl && Input::GetKeyDown(KeyCode::C))
        Copy();
    if (ctrl && Input::GetKeyDown(KeyCode::X) && !_readOnly && _inputType != Engine::InputType::Password &&
        HasSelection()) {
        // Copy has to come first, because DeleteSelection collapses the range it reads.
        Copy();
        std::u32string text = InputFieldText::Decode(_text);
        DeleteSelection(text);
        Commit(text, true);
    }
    if (ctrl && Input::GetKeyDown(KeyCode::V) && !_readOnly)
        Paste();

    // PressedOrRepeated stands first in the condition so that its repeat state advances even when
    // the field is read-only.
    if (PressedOrRepeated(KeyCode::Backspace) && !_readOnly) {
        std::u32string text = InputFieldText::Decode(_text);
        if (HasSelection())
            DeleteSelection(text);
        else if (_caret > 0) {
            text.erase(static_cast<std::size_t>(_caret - 1), 1);
            _anchor = --_caret;
        }
        Commit(text, true);
    }
    if (PressedOrRepeated(KeyCode::Delete) && !_readOnly) {
        std::u32string text = InputFieldText::Decode(_text);
        if (HasSelection())
            DeleteSelection(text);
        else if (_caret < static_cast<int>(text.size()))
            text.erase(static_cast<std::size_t>(_caret), 1);
        Commit(text, true);
    }
    // Without shift, a selection collapses to its left edge and the caret moves no further: caret
    // 5 and anchor 2 both become 2. With shift the anchor stays, giving 4 and 2.
    if (PressedOrRepeated(KeyCode::LeftArrow)) {
        if (HasSelection() && !shift)
            _caret = _anchor = std::min(_caret, _anchor);
        else {
            _caret = std::max(_caret - 1, 0);
            if (!shift)
                _anchor = _caret;
        }
        _blinkStart = Time::UnscaledSeconds();
        MarkCaretDirty();
    }
    if (PressedOrRepeated(KeyCode::RightArrow)) {
        if (HasSelection() && !shift)
            _caret = _anchor = std::max(_caret, _anchor);
        else {
            // Length is asked again because the edits above may have changed the text in this same
            // frame.
            _caret = std::min(_caret + 1, Length());
            if (!shift)
                _anchor = _caret;
        }
        _blinkStart = Time::UnscaledSeconds();
        MarkCaretDirty();
    }
    if (Input::GetKeyDown(KeyCode::Home))
        MoveTextStart(shift);
    if (Input::GetKeyDown(KeyCode::End))
        MoveTextEnd(shift);

    // Comes last, so typed text lands where this frame's caret keys left the caret. With control
    // or command held it is dropped, so shortcut letters are not inserted.
    const std::string& typed = Input::InputString();
    if (!typed.empty() && !ctrl)
        Append(typed);
}

}  // namespace Engine
