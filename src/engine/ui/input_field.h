#pragma once

#include "engine/base/authored_event.h"
#include "engine/input/key_code.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

#include <string>

namespace Engine {

class InputFieldBase;
class TextGraphic;

enum class InputContentType : std::uint8_t {
    Standard = 0,
    Autocorrected = 1,
    IntegerNumber = 2,
    DecimalNumber = 3,
    Alphanumeric = 4,
    Name = 5,
    EmailAddress = 6,
    Password = 7,
    Pin = 8,
    Custom = 9,
};
enum class InputType : std::uint8_t { Standard = 0, AutoCorrect = 1, Password = 2 };
enum class LineType : std::uint8_t { SingleLine = 0, MultiLineSubmit = 1, MultiLineNewline = 2 };
enum class CharacterValidation : std::uint8_t {
    None = 0,
    Integer = 1,
    Decimal = 2,
    Alphanumeric = 3,
    Name = 4,
    EmailAddress = 5,
    Digits = 6,
};

/// Draws the caret and the selection of a focused field over its text (made by the field, as a child of its text).
class InputFieldCaret final : public Graphic {
public:
    Ref<InputFieldBase> field;

protected:
    void OnPopulateMesh(UIMeshBuilder& mesh) override;
};

/// A one- or multi-line text field. While focused (activated by selection, a click or ActivateInputField) it takes
/// SDL text input and edit keys: caret and selection moves (shift extends), backspace and delete, select all, copy,
/// cut and paste through the clipboard (edit and caret keys repeat while held), Return to submit or for a new line,
/// Escape to cancel. Typed and pasted text passes the content type's check and the character limit (0: none); text set
/// by code is kept as given, so a caller may set the text before the content type and limit. SetText raises
/// onValueChanged only when the text changed (also while the field is inactive); SetTextWithoutNotify never does. Caret
/// positions count characters (code points). The placeholder shows while the text is empty.
class InputFieldBase : public Selectable,
                       public IPointerClickHandler,
                       public IBeginDragHandler,
                       public IDragHandler,
                       public IEndDragHandler,
                       public ISubmitHandler {
public:
    AuthoredEvent<std::string> onValueChanged;
    /// When focus ends (submit, cancel, deselect or deactivate), with the text.
    AuthoredEvent<std::string> onEndEdit;
    /// When Return submits a single-line or submit-on-Return field.
    AuthoredEvent<std::string> onSubmit;

    const std::string& Text() const { return _text; }
    void SetText(std::string_view text) { SetTextInternal(text, true); }
    void SetTextWithoutNotify(std::string_view text) { SetTextInternal(text, false); }

    const Ref<TextGraphic>& TextComponent() const { return _textComponent; }
    void SetTextComponent(Ref<TextGraphic> text);
    const Ref<Graphic>& Placeholder() const { return _placeholder; }
    void SetPlaceholder(Ref<Graphic> placeholder);

    InputContentType ContentType() const { return _contentType; }
    /// Also sets the input type, line type and validation that the content type implies (Custom keeps them).
    void SetContentType(InputContentType type);
    Engine::InputType GetInputType() const { return _inputType; }
    void SetInputType(Engine::InputType type);
    Engine::LineType GetLineType() const { return _lineType; }
    void SetLineType(Engine::LineType type);
    Engine::CharacterValidation GetCharacterValidation() const { return _validation; }
    void SetCharacterValidation(Engine::CharacterValidation validation);
    /// Characters (code points); 0 or less is no limit. Applies to what is typed or pasted.
    int CharacterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit < 0 ? 0 : limit; }
    bool ReadOnly() const { return _readOnly; }
    void SetReadOnly(bool readOnly) { _readOnly = readOnly; }
    /// Shown for each character of a password field.
    char32_t AsteriskChar() const { return _asteriskChar; }
    void SetAsteriskChar(char32_t character);
    float CaretBlinkRate() const { return _caretBlinkRate; }
    void SetCaretBlinkRate(float rate) { _caretBlinkRate = rate < 0.0f ? 0.0f : rate; }
    float CaretWidth() const { return _caretWidth; }
    void SetCaretWidth(float width);
    glm::vec4 CaretColor() const { return _caretColor; }
    void SetCaretColor(glm::vec4 color);
    glm::vec4 SelectionColor() const { return _selectionColor; }
    void SetSelectionColor(glm::vec4 color);
    bool MultiLine() const { return _lineType != Engine::LineType::SingleLine; }

    bool IsFocused() const { return _focused; }
    /// Whether any field has focus (a game reads keys only when none has).
    static bool IsAnyFieldFocused();
    void ActivateInputField();
    void DeactivateInputField();

    /// Characters before the caret; the selection runs between the anchor and the caret.
    int CaretPosition() const { return _caret; }
    void SetCaretPosition(int position);
    int SelectionAnchorPosition() const { return _anchor; }
    void SetSelectionAnchorPosition(int position);
    void MoveTextStart(bool shift);
    void MoveTextEnd(bool shift);
    void SelectAll();
    std::string SelectedText() const;
    /// Types `text` at the caret as if entered, through the content check and limit.
    void Append(std::string_view text);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;

protected:
    InputFieldBase() = default;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    /// The character to insert at `position` of `text` for a typed `character`, or 0 to refuse it.
    virtual char32_t Validate(const std::u32string& text, int position, char32_t character) const;

private:
    friend class InputFieldCaret;

    void SetTextInternal(std::string_view text, bool notify);
    void UpdateLabel();
    void EnsureCaret();
    void MarkCaretDirty();
    /// A one-line field scrolls its text so that the caret stays inside (back to the start when not focused).
    void KeepCaretInView();
    void ProcessKeys();
    /// Pressed this frame, or held long enough to repeat (edit and caret keys).
    bool PressedOrRepeated(KeyCode key);
    void DeleteSelection(std::u32string& text);
    bool HasSelection() const { return _caret != _anchor; }
    void Commit(const std::u32string& text, bool notify);
    int Length() const;
    int CharacterAt(glm::vec2 screenPoint) const;
    void Copy() const;
    void Paste();

    std::string _text;
    Ref<TextGraphic> _textComponent;
    Ref<Graphic> _placeholder;
    Ref<InputFieldCaret> _caretGraphic;
    InputContentType _contentType = InputContentType::Standard;
    Engine::InputType _inputType = Engine::InputType::Standard;
    Engine::LineType _lineType = Engine::LineType::SingleLine;
    Engine::CharacterValidation _validation = Engine::CharacterValidation::None;
    int _characterLimit = 0;
    bool _readOnly = false;
    char32_t _asteriskChar = U'*';
    float _caretBlinkRate = 0.85f;
    float _caretWidth = 1.0f;
    glm::vec4 _caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    glm::vec4 _selectionColor{0.66f, 0.81f, 1.0f, 0.75f};

    bool _focused = false;
    int _caret = 0;
    int _anchor = 0;
    std::string _originalText;
    double _blinkStart = 0.0;
    bool _caretShown = false;
    KeyCode _repeatKey = KeyCode::None;
    double _nextRepeat = 0.0;
};

/// The field whose text is a legacy text component.
class InputField : public InputFieldBase {};
/// The field whose text is a rich text component.
class RichInputField : public InputFieldBase {};

}  // namespace Engine
