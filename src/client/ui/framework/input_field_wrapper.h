#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/ui/input_field.h"

#include <optional>
#include <string>

namespace Korvane {

/// What screens hold instead of an input field: it drives the legacy field, the rich one, or both. Reads ask the
/// legacy one first, then the rich one (IsFocused asks both); writes and actions reach both, legacy first. Text
/// written before the wrapper wakes is kept and set when it wakes. Types outside the engine's tables are not
/// passed to the rich field, and read from it as the first value of the table.
class InputFieldWrapper : public Engine::Component {
public:
    Engine::Ref<Engine::InputField> legacyInputField;
    Engine::Ref<Engine::RichInputField> richInputField;

    /// With no field, the last text written here.
    virtual std::string Text() const;
    /// Sets each field's text with its own change notification (raised only when the text changed).
    virtual void SetText(const std::string& value);
    /// No notification; the kept text stays as it was.
    void SetTextWithoutNotify(const std::string& value);
    virtual bool Interactable() const;
    virtual void SetInteractable(bool value);
    virtual bool MultiLine() const;
    bool IsFocused() const;
    /// The legacy field's own event, else the rich one's; null with no field. Listeners are added on it.
    virtual Engine::AuthoredEvent<std::string>* OnValueChanged() const;
    virtual int CharacterLimit() const;
    virtual void SetCharacterLimit(int value);
    virtual Engine::InputContentType ContentType() const;
    virtual void SetContentType(Engine::InputContentType value);
    virtual Engine::InputType GetInputType() const;
    virtual void SetInputType(Engine::InputType value);
    virtual Engine::LineType GetLineType() const;
    virtual void SetLineType(Engine::LineType value);
    /// The legacy field's placeholder graphic, else the rich one's; empty with neither.
    Engine::Ref<Engine::Graphic> Placeholder() const;

    void ActivateInputField();
    void DeactivateInputField();
    /// Makes each field the event system's selection.
    void Select();
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);

    void SetSceneObjectActive(bool isActive);
    void SetAttachedInputFieldComponentToField();
    void SetAttachedRichInputFieldComponentToField();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Fills empty widget references from the same object, once: on waking or on first use, whichever is first.
    void FindWidgets();

    bool _widgetsFound = false;
    template <class F>
    void ForEach(const F& action) const;

    std::optional<std::string> _textValue;
};

}  // namespace Korvane
