/*
 * Forwards text, state and focus calls to a legacy field, a rich field or both. The forwarding
 * methods begin with FindWidgets, which searches the wrapper's own object once for references left
 * empty and then relies on a flag. Readers answer from the first field they find, while writers go
 * through ForEach or their own pair of checks. SetText also keeps its text in _textValue, which
 * Text falls back to and Awake applies again, so the wrapper can be used before its fields are
 * known.
 */
#include "client/ui/framework/input_field_wrapper.h"

#include "engine/base/describe.h"

// Like the text wrapper's, the field's settings are authored on the fields, not through the wrapper.
DESCRIBE(Korvane::InputFieldWrapper, Engine::Component, FIELDS(legacyInputField, richInputField),
         METHODS(ActivateInputField, DeactivateInputField, Select));

namespace Korvane {

namespace input_field_wrapper_cpp {

// Guards writes to the rich field, with both ends included: for last = 9, the values 0 and 9 pass
// while -1 and 10 are refused.
template <class E>
bool InTable(E value, int last)
{
    const int number = static_cast<int>(value);
    return number >= 0 && number <= last;
}

/// What the rich field holds, read through the wrapper's table: the named values from 1 up, else the first.
template <class E>
E FromRich(E value, int last)
{
    // Zero and numbers outside the table end up the same. With last = 2, a held 2 comes back as 2,
    // while 3 and -1 come back as 0.
    const int number = static_cast<int>(value);
    return number >= 1 && number <= last ? value : static_cast<E>(0);
}

}  // namespace input_field_wrapper_cpp

// The cast to the common base gives the action one parameter type, so a single lambda serves both
// fields. An empty reference is skipped, and with no field the action does not run. The body is in
// this source file, so its callers have to be here too.
template <class F>
void InputFieldWrapper::ForEach(const F& action) const
{
    if (legacyInputField)
        action(static_cast<Engine::InputFieldBase&>(*legacyInputField));
    if (richInputField)
        action(static_cast<Engine::InputFieldBase&>(*richInputField));
}

std::string InputFieldWrapper::Text() const
{
    // The lookup is lazy and writes the references and the flag, so a const reader has to cast
    // constness away to run it. The other const readers below do the same.
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    if (legacyInputField)
        return legacyInputField->Text();
    if (richInputField)
        return richInputField->Text();
    return _textValue.value_or(std::string());
}

void InputFieldWrapper::SetText(const std::string& value)
{
    FindWidgets();
    // Kept even when a field takes the text, because Awake sets it again after a fresh search.
    _textValue = value;
    ForEach([&](Engine::InputFieldBase& field) { field.SetText(value); });
}

void InputFieldWrapper::SetTextWithoutNotify(const std::string& value)
{
    FindWidgets();
    // With no field this has no effect: after SetText("a") and then SetTextWithoutNotify("b"),
    // Text still gives "a".
    ForEach([&](Engine::InputFieldBase& field) { field.SetTextWithoutNotify(value); });
}

bool InputFieldWrapper::Interactable() const
{
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    if (legacyInputField)
        return legacyInputField->Interactable();
    if (richInputField)
        return richInputField->Interactable();
    return false;
}

void InputFieldWrapper::SetInteractable(bool value)
{
    FindWidgets();
    ForEach([&](Engine::InputFieldBase& field) { field.SetInteractable(value); });
}

bool InputFieldWrapper::MultiLine() const
{
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    if (legacyInputField)
        return legacyInputField->MultiLine();
    if (richInputField)
        return richInputField->MultiLine();
    return false;
}

bool InputFieldWrapper::IsFocused() const
{
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    return (legacyInputField && legacyInputField->IsFocused()) || (richInputField && richInputField->IsFocused());
}

Engine::AuthoredEvent<std::string>* InputFieldWrapper::OnValueChanged() const
{
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    // The pointer leads into the field itself, so it must not be used after the field is gone.
    // When both fields are present, a listener added through it hears the legacy field only.
    if (legacyInputField)
        return &legacyInputField->onValueChanged;
    if (richInputField)
        return &richInputField->onValueChanged;
    return nullptr;
}

int InputFieldWrapper::CharacterLimit() const
{
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    if (legacyInputField)
        return legacyInputField->CharacterLimit();
    if (richInputField)
        return richInputField->CharacterLimit();
    return 0;
}

void InputFieldWrapper::SetCharacterLimit(int value)
{
    FindWidgets();
    ForEach([&](Engine::InputFieldBase& field) { field.SetCharacterLimit(value); });
}

Engine::InputContentType InputFieldWrapper::ContentType() const
{
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    if (legacyInputField)
        return legacyInputField->ContentType();
    // Only the rich field's value is checked against the table; the legacy field's is returned as
    // it is. The 9 must match the limit in SetContentType, or a type that can be written would
    // read back as the first one.
    if (richInputField)
        return input_field_wrapper_cpp::FromRich(richInputField->ContentType(), 9);
    return Engine::InputContentType::Standard;
}

void InputFieldWrapper::SetContentType(Engine::InputContentType value)
{
    FindWidgets();
    if (legacyInputField)
        legacyInputField->SetContentType(value);
    // A value outside the table still reaches the legacy field, while the rich one keeps the type
    // it had. For 10, the legacy field is given 10 and the rich field is not touched.
    if (richInputField && input_field_wrapper_cpp::InTable(value, 9))
        richInputField->SetContentType(value);
}

Engine::InputType InputFieldWrapper::GetInputType() const
{
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    if (legacyInputField)
        return legacyInputField->GetInputType();
    // The table for input types ends at 2, the same limit SetInputType uses for writing.
    if (richInputField)
        return input_field_wrapper_cpp::FromRich(richInputField->GetInputType(), 2);
    return Engine::InputType::Standard;
}

void InputFieldWrapper::SetInputType(Engine::InputType value)
{
    FindWidgets();
    if (legacyInputField)
        legacyInputField->SetInputType(value);
    if (richInputField && input_field_wrapper_cpp::InTable(value, 2))
        richInputField->SetInputType(value);
}

Engine::LineType InputFieldWrapper::GetLineType() const
{
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    if (legacyInputField)
        return legacyInputField->GetLineType();
    if (richInputField)
        return input_field_wrapper_cpp::FromRich(richInputField->GetLineType(), 2);
    return Engine::LineType::SingleLine;
}

void InputFieldWrapper::SetLineType(Engine::LineType value)
{
    FindWidgets();
    if (legacyInputField)
        legacyInputField->SetLineType(value);
    // Line types run from 0 to 2 here, so 3 would go to the legacy field alone, as in the other
    // two type setters.
    if (richInputField && input_field_wrapper_cpp::InTable(value, 2))
        richInputField->SetLineType(value);
}

Engine::Ref<Engine::Graphic> InputFieldWrapper::Placeholder() const
{
    const_cast<InputFieldWrapper*>(this)->FindWidgets();
    if (legacyInputField)
        return legacyInputField->Placeholder();
    if (richInputField)
        return richInputField->Placeholder();
    return {};
}

void InputFieldWrapper::ActivateInputField()
{
    FindWidgets();
    ForEach([](Engine::InputFieldBase& field) { field.ActivateInputField(); });
}

void InputFieldWrapper::DeactivateInputField()
{
    FindWidgets();
    // The engine's field keeps its selection when it loses focus, which is what the rich field is asked for.
    ForEach([](Engine::InputFieldBase& field) { field.DeactivateInputField(); });
}

void InputFieldWrapper::Select()
{
    FindWidgets();
    ForEach([](Engine::InputFieldBase& field) { field.Select(); });
}

void InputFieldWrapper::MoveTextStart(bool shift)
{
    FindWidgets();
    ForEach([&](Engine::InputFieldBase& field) { field.MoveTextStart(shift); });
}

void InputFieldWrapper::MoveTextEnd(bool shift)
{
    FindWidgets();
    ForEach([&](Engine::InputFieldBase& field) { field.MoveTextEnd(shift); });
}

// A field may sit on another object than the wrapper, so each field's owner is switched as well as
// the wrapper's own. The references are looked up first and the wrapper's object is switched last.
// If a field shares that object, the calls just repeat the same value.
void InputFieldWrapper::SetSceneObjectActive(bool isActive)
{
    FindWidgets();
    if (legacyInputField)
        legacyInputField->Owner().SetActive(isActive);
    if (richInputField)
        richInputField->Owner().SetActive(isActive);
    Owner().SetActive(isActive);
}

// Replaces the present reference with the result of the search, even if that is empty. FindWidgets
// calls this only when the reference is empty, so a field assigned by hand is kept there.
void InputFieldWrapper::SetAttachedInputFieldComponentToField()
{
    legacyInputField = GetComponent<Engine::InputField>();
}

void InputFieldWrapper::SetAttachedRichInputFieldComponentToField()
{
    richInputField = GetComponent<Engine::RichInputField>();
}

void InputFieldWrapper::FindWidgets()
{
    if (_widgetsFound)
        return;
    // Set before the search and whatever it finds, so a missing field is not searched for on each
    // call. A field added to the object later is picked up only by the SetAttached methods or by
    // another Awake.
    _widgetsFound = true;
    if (!legacyInputField)
        SetAttachedInputFieldComponentToField();
    if (!richInputField)
        SetAttachedRichInputFieldComponentToField();
}

void InputFieldWrapper::Awake()
{
    // A call made before waking may already have used up the one search, so the flag is cleared to
    // look again.
    _widgetsFound = false;
    FindWidgets();
    // The copy keeps the argument apart from _textValue, which SetText assigns and a change
    // listener may write again while the text is still being passed to the fields.
    if (_textValue)
        SetText(std::string(*_textValue));
}

// The found flag is left alone. Once it is set, later calls do not search again and get the
// answers for a wrapper with no field, such as empty text or a null event.
void InputFieldWrapper::OnDestroy()
{
    legacyInputField = {};
    richInputField = {};
    _textValue.reset();
}

}  // namespace Korvane
