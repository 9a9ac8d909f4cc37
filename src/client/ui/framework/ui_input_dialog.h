#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/ui/input_field.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Engine {
class Button;
}

namespace Korvane {

class TextWrapper;
class InputFieldWrapper;

/// Asks for one value: free text, a whole number or a decimal number. The number forms hold the field's text within
/// their bounds while the user types (text that does not read as a number is left alone). One dialog serves many
/// requests in turn; confirm hides it first and then calls the callback of the form that opened the request, so the
/// callback may open the dialog again. The text is set before the content type and limit, which never cut it.
/// Pitfall: a number form called with only its callback needs a std::function of its exact kind, or the call is
/// ambiguous between the whole and the decimal form.
class UIInputDialog : public UIBase {
public:
    Engine::Ref<TextWrapper> uiTextTitle;
    Engine::Ref<TextWrapper> uiTextDescription;
    Engine::Ref<InputFieldWrapper> uiInputField;
    Engine::Ref<Engine::Button> buttonConfirm;

    std::string Title() const;
    void SetTitle(const std::string& value);
    std::string Description() const;
    void SetDescription(const std::string& value);
    std::string InputFieldText() const;
    void SetInputFieldText(const std::string& value);
    /// The placeholder's text when it is a text component; an empty value restores the authored placeholder.
    std::string PlaceHolderText() const;
    void SetPlaceHolderText(const std::string& value);
    Engine::InputContentType ContentType() const;
    void SetContentType(Engine::InputContentType value);
    int CharacterLimit() const;
    void SetCharacterLimit(int value);

    using UIBase::Show;
    void Show(const std::string& title, const std::string& description,
              std::function<void(const std::string&)> onConfirmText, const std::string& defaultText = {},
              Engine::InputContentType contentType = Engine::InputContentType::Standard, int characterLimit = 0,
              const std::string& placeHolder = {});
    void Show(const std::string& title, const std::string& description, std::function<void(int32_t)> onConfirmInteger,
              std::optional<int32_t> minAmount = std::nullopt, std::optional<int32_t> maxAmount = std::nullopt,
              int32_t defaultAmount = 0, const std::string& placeHolder = {});
    void Show(const std::string& title, const std::string& description, std::function<void(float)> onConfirmDecimal,
              std::optional<float> minAmount = std::nullopt, std::optional<float> maxAmount = std::nullopt,
              float defaultAmount = 0.0f, const std::string& placeHolder = {});

    void ValidateIntAmount(const std::string& text);
    void ValidateFloatAmount(const std::string& text);
    void OnClickConfirm();

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    enum class Form : std::uint8_t { None, Text, Integer, Decimal };

    void DetachValidators();
    template <class M>
    void AttachValidator(M validator);

    std::function<void(const std::string&)> _onConfirmText;
    std::function<void(int32_t)> _onConfirmInteger;
    std::function<void(float)> _onConfirmDecimal;
    Form _form = Form::None;
    int32_t _intDefaultAmount = 0;
    std::optional<int32_t> _intMinAmount;
    std::optional<int32_t> _intMaxAmount;
    float _floatDefaultAmount = 0.0f;
    std::optional<float> _floatMinAmount;
    std::optional<float> _floatMaxAmount;
    std::string _defaultPlaceHolderText;
};

}  // namespace Korvane
