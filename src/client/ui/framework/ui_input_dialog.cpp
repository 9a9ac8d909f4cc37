/*
 * Serves text, whole-number and decimal requests through one set of widgets. Each request form of
 * Show fills the widgets, stores its callback and form, and ends in the base Show. The number
 * forms also attach a validator to the field's change event, which rewrites amounts outside the
 * bounds. OnClickConfirm hides the dialog, reads the field and lets the stored form pick the
 * parser and the callback.
 */
#include "client/ui/framework/ui_input_dialog.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text_graphic.h"

#include <fmt/core.h>

#include <charconv>
#include <limits>

DESCRIBE(Korvane::UIInputDialog, Korvane::UIBase, FIELDS(uiTextTitle, uiTextDescription, uiInputField, buttonConfirm),
         METHODS(OnClickConfirm));

namespace Korvane {

namespace ui_input_dialog_cpp {

/// The whole text as a number (surrounding spaces and a leading "+" allowed); none for anything else.
template <class T>
std::optional<T> ReadNumber(std::string_view text)
{
    // Only spaces are trimmed; a tab or a line break makes the parse fail.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so one leading "+" is dropped and "+5" reads as
    // 5. "+-5" keeps its plus and is refused, as is a lone "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must use up the whole text: "12a" stops at the "a", and "1.5" read as an int32_t
    // stops at the dot. A value outside the range of T comes back as an error.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// Null without a field, without a placeholder, or when the placeholder is another kind of graphic.
// Callers use the bare pointer at once and do not keep it.
Engine::TextGraphic* PlaceholderText(const Engine::Ref<InputFieldWrapper>& field)
{
    if (!field)
        return nullptr;
    const Engine::Ref<Engine::Graphic> placeholder = field->Placeholder();
    return placeholder ? dynamic_cast<Engine::TextGraphic*>(placeholder.Get()) : nullptr;
}

}  // namespace ui_input_dialog_cpp

std::string UIInputDialog::Title() const
{
    return uiTextTitle ? uiTextTitle->Text() : std::string();
}

void UIInputDialog::SetTitle(const std::string& value)
{
    if (uiTextTitle)
        uiTextTitle->SetText(value);
}

std::string UIInputDialog::Description() const
{
    return uiTextDescription ? uiTextDescription->Text() : std::string();
}

void UIInputDialog::SetDescription(const std::string& value)
{
    if (uiTextDescription)
        uiTextDescription->SetText(value);
}

std::string UIInputDialog::InputFieldText() const
{
    return uiInputField ? uiInputField->Text() : std::string();
}

void UIInputDialog::SetInputFieldText(const std::string& value)
{
    if (uiInputField)
        uiInputField->SetText(value);
}

std::string UIInputDialog::PlaceHolderText() const
{
    const Engine::TextGraphic* text = ui_input_dialog_cpp::PlaceholderText(uiInputField);
    return text != nullptr ? text->GetText() : std::string();
}

void UIInputDialog::SetPlaceHolderText(const std::string& value)
{
    Engine::TextGraphic* text = ui_input_dialog_cpp::PlaceholderText(uiInputField);
    if (text == nullptr)
        return;
    // Keeps the text found before the first overwrite, so a later request can bring it back. With
    // "Name" authored, a request with "Amount" shows that, and the next one without a placeholder
    // shows "Name" again.
    if (_defaultPlaceHolderText.empty())
        _defaultPlaceHolderText = text->GetText();
    text->SetText(value.empty() ? _defaultPlaceHolderText : value);
}

Engine::InputContentType UIInputDialog::ContentType() const
{
    return uiInputField ? uiInputField->ContentType() : Engine::InputContentType::Standard;
}

void UIInputDialog::SetContentType(Engine::InputContentType value)
{
    if (uiInputField)
        uiInputField->SetContentType(value);
}

int UIInputDialog::CharacterLimit() const
{
    return uiInputField ? uiInputField->CharacterLimit() : 0;
}

void UIInputDialog::SetCharacterLimit(int value)
{
    if (uiInputField)
        uiInputField->SetCharacterLimit(value);
}

void UIInputDialog::DetachValidators()
{
    if (!uiInputField)
        return;
    // Both are removed without asking which one is attached, so callers need not know the form of
    // the previous request.
    if (Engine::AuthoredEvent<std::string>* changed = uiInputField->OnValueChanged()) {
        changed->RemoveListener(*this, &UIInputDialog::ValidateIntAmount);
        changed->RemoveListener(*this, &UIInputDialog::ValidateFloatAmount);
    }
}

// Does not look for a listener that is already there; callers run DetachValidators first.
template <class M>
void UIInputDialog::AttachValidator(M validator)
{
    if (!uiInputField)
        return;
    if (Engine::AuthoredEvent<std::string>* changed = uiInputField->OnValueChanged())
        changed->AddListener(*this, validator);
}

void UIInputDialog::Show(const std::string& title, const std::string& description,
                         std::function<void(const std::string&)> onConfirmText, const std::string& defaultText,
                         Engine::InputContentType contentType, int characterLimit, const std::string& placeHolder)
{
    // Comes before the new text is set, or a validator left by a number request could clamp a
    // numeric default to the old bounds.
    DetachValidators();
    SetTitle(title);
    SetDescription(description);
    SetInputFieldText(defaultText);
    SetContentType(contentType);
    SetCharacterLimit(characterLimit);
    SetPlaceHolderText(placeHolder);
    _onConfirmText = std::move(onConfirmText);
    _form = Form::Text;
    // Comes last, so that whatever the base Show sets off already finds this request's callback
    // and form.
    Show();
}

void UIInputDialog::Show(const std::string& title, const std::string& description,
                         std::function<void(int32_t)> onConfirmInteger, std::optional<int32_t> minAmount,
                         std::optional<int32_t> maxAmount, int32_t defaultAmount, const std::string& placeHolder)
{
    _intDefaultAmount = defaultAmount;
    // A missing bound becomes the limit of the type, so both optionals hold a value when they are
    // compared below.
    _intMinAmount = minAmount.value_or(std::numeric_limits<int32_t>::min());
    _intMaxAmount = maxAmount.value_or(std::numeric_limits<int32_t>::max());
    SetTitle(title);
    SetDescription(description);
    SetPlaceHolderText(placeHolder);
    if (uiInputField) {
        if (*_intMinAmount > *_intMaxAmount) {
            Engine::Log::Warning("UIInputDialog", "min amount is more than max amount");
            // The maximum wins over a contradicting minimum: with 10 and 5, only the 5 still
            // holds, so 7 becomes 5 and 3 stays.
            _intMinAmount.reset();
        }
        // The bounds are settled before the validator goes on, because setting the default text
        // further down may already run it.
        DetachValidators();
        AttachValidator(&UIInputDialog::ValidateIntAmount);
    }
    SetInputFieldText(fmt::format("{}", defaultAmount));
    SetContentType(Engine::InputContentType::IntegerNumber);
    // Replaces a limit that an earlier text request may have set.
    SetCharacterLimit(0);
    _onConfirmInteger = std::move(onConfirmInteger);
    _form = Form::Integer;
    Show();
}

void UIInputDialog::Show(const std::string& title, const std::string& description,
                         std::function<void(float)> onConfirmDecimal, std::optional<float> minAmount,
                         std::optional<float> maxAmount, float defaultAmount, const std::string& placeHolder)
{
    _floatDefaultAmount = defaultAmount;
    // The lowest float is the negated max(); numeric_limits<float>::min() is the smallest positive
    // normal value and would shut out zero and negative amounts.
    _floatMinAmount = minAmount.value_or(-std::numeric_limits<float>::max());
    _floatMaxAmount = maxAmount.value_or(std::numeric_limits<float>::max());
    SetTitle(title);
    SetDescription(description);
    SetPlaceHolderText(placeHolder);
    if (uiInputField) {
        if (*_floatMinAmount > *_floatMaxAmount) {
            Engine::Log::Warning("UIInputDialog", "min amount is more than max amount");
            _floatMinAmount.reset();
        }
        DetachValidators();
        AttachValidator(&UIInputDialog::ValidateFloatAmount);
    }
    // "{}" writes the shortest digits that read back as the same float, such as 0.1.
    SetInputFieldText(fmt::format("{}", defaultAmount));
    SetContentType(Engine::InputContentType::DecimalNumber);
    SetCharacterLimit(0);
    _onConfirmDecimal = std::move(onConfirmDecimal);
    _form = Form::Decimal;
    Show();
}

void UIInputDialog::ValidateIntAmount(const std::string& text)
{
    const std::optional<int32_t> amount = ui_input_dialog_cpp::ReadNumber<int32_t>(text);
    // Empty text and a lone "-" must pass untouched, or a negative amount could not be typed.
    // Digits beyond int32_t, such as 3000000000, do not read as a number either and are not
    // clamped.
    if (!amount)
        return;
    // Writing to the field inside its own change event could call this method again, so the
    // listener is off while the text is replaced.
    DetachValidators();
    // With bounds of 10 and 50, "7" becomes "10" and "70" becomes "50".
    if (_intMinAmount && *amount < *_intMinAmount)
        SetInputFieldText(fmt::format("{}", *_intMinAmount));
    if (_intMaxAmount && *amount > *_intMaxAmount)
        SetInputFieldText(fmt::format("{}", *_intMaxAmount));
    AttachValidator(&UIInputDialog::ValidateIntAmount);
}

void UIInputDialog::ValidateFloatAmount(const std::string& text)
{
    const std::optional<float> amount = ui_input_dialog_cpp::ReadNumber<float>(text);
    if (!amount)
        return;
    // Off during the rewrite for the same reason as in ValidateIntAmount.
    DetachValidators();
    if (_floatMinAmount && *amount < *_floatMinAmount)
        SetInputFieldText(fmt::format("{}", *_floatMinAmount));
    if (_floatMaxAmount && *amount > *_floatMaxAmount)
        SetInputFieldText(fmt::format("{}", *_floatMaxAmount));
    AttachValidator(&UIInputDialog::ValidateFloatAmount);
}

void UIInputDialog::OnClickConfirm()
{
    // A click that arrives once the dialog is hidden must not run the callback a second time.
    if (!IsVisible())
        return;
    Hide();
    const std::string text = InputFieldText();
    // The form that opened this request decides, not the field's content type: a text request may use a number
    // content type, and the number callbacks may still hold an earlier request's.
    switch (_form) {
        case Form::Decimal:
            if (const std::optional<float> amount = ui_input_dialog_cpp::ReadNumber<float>(text)) {
                // Calls a local copy, so a callback that opens this dialog again can replace the
                // member while the old function is still running.
                if (const std::function<void(float)> call = _onConfirmDecimal)
                    call(*amount);
            } else {
                // The dialog is already hidden here: text that does not parse is only logged, and
                // no callback runs.
                Engine::Log::Error("UIInputDialog", "\"{}\" is not a decimal number", text);
            }
            break;
        case Form::Integer:
            if (const std::optional<int32_t> amount = ui_input_dialog_cpp::ReadNumber<int32_t>(text)) {
                if (const std::function<void(int32_t)> call = _onConfirmInteger)
                    call(*amount);
            } else {
                Engine::Log::Error("UIInputDialog", "\"{}\" is not a whole number", text);
            }
            break;
        case Form::Text:
            if (const std::function<void(const std::string&)> call = _onConfirmText)
                call(text);
            break;
        // The state before the first request, for example after a plain Show. A plain Show after a
        // request keeps that request's form.
        case Form::None:
            break;
    }
}

void UIInputDialog::OnEnable()
{
    UIBase::OnEnable();
    if (buttonConfirm) {
        // Removed before it is added, so enabling repeatedly leaves one listener; this class does
        // not take it off on disable.
        buttonConfirm->onClick.RemoveListener(*this, &UIInputDialog::OnClickConfirm);
        buttonConfirm->onClick.AddListener(*this, &UIInputDialog::OnClickConfirm);
    }
    // Runs the listeners on the text already in the field, so an attached validator also checks
    // the default: with a maximum of 50, a default of 80 becomes 50.
    if (uiInputField)
        if (Engine::AuthoredEvent<std::string>* changed = uiInputField->OnValueChanged())
            changed->Invoke(uiInputField->Text());
}

void UIInputDialog::OnDestroy()
{
    UIBase::OnDestroy();
    // Emptying the functions also releases whatever they captured.
    _onConfirmText = {};
    _onConfirmInteger = {};
    _onConfirmDecimal = {};
    uiTextTitle = {};
    uiTextDescription = {};
    uiInputField = {};
    buttonConfirm = {};
}

}  // namespace Korvane
