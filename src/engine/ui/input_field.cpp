/*
 * Keeps the text, caret and focus of an input field and draws its caret and selection. Setters
 * change the state, then go through UpdateLabel or MarkCaretDirty, which refresh the shown text,
 * the sideways scroll and the caret mesh. Selection, a press or a call leads to
 * ActivateInputField, which adds the field to a shared list of focused fields and starts the
 * platform's text entry; entry stops once a field ends its focus and that list holds no focused
 * field. Update handles keys and blinking while focused. Caret and anchor are character indices,
 * converted to local units through the text's layout scale and origin.
 */
#include "engine/ui/input_field.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field_text.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"

#include <algorithm>

DESCRIBE_ENUM(Engine::InputContentType, Standard, Autocorrected, IntegerNumber, DecimalNumber, Alphanumeric, Name,
              EmailAddress, Password, Pin, Custom);
DESCRIBE_ENUM(Engine::InputType, Standard, AutoCorrect, Password);
DESCRIBE_ENUM(Engine::LineType, SingleLine, MultiLineSubmit, MultiLineNewline);
DESCRIBE_ENUM(Engine::CharacterValidation, None, Integer, Decimal, Alphanumeric, Name, EmailAddress, Digits);
DESCRIBE(Engine::InputFieldCaret, Engine::Graphic, FIELDS(field));
// The text property is bound to SetTextWithoutNotify, so setting it through this description does
// not raise onValueChanged.
DESCRIBE(Engine::InputFieldBase, Engine::Selectable,
         PROPERTIES((textComponent, TextComponent, SetTextComponent), (placeholder, Placeholder, SetPlaceholder),
                    (contentType, ContentType, SetContentType), (inputType, GetInputType, SetInputType),
                    (lineType, GetLineType, SetLineType),
                    (characterValidation, GetCharacterValidation, SetCharacterValidation),
                    (characterLimit, CharacterLimit, SetCharacterLimit), (readOnly, ReadOnly, SetReadOnly),
                    (caretBlinkRate, CaretBlinkRate, SetCaretBlinkRate), (caretWidth, CaretWidth, SetCaretWidth),
                    (caretColor, CaretColor, SetCaretColor), (selectionColor, SelectionColor, SetSelectionColor),
                    (text, Text, SetTextWithoutNotify)),
         FIELDS(onValueChanged, onEndEdit, onSubmit),
         METHODS(SetText, SetTextWithoutNotify, ActivateInputField, DeactivateInputField, SelectAll));
DESCRIBE(Engine::InputField, Engine::InputFieldBase);
DESCRIBE(Engine::RichInputField, Engine::InputFieldBase);

namespace Engine {

namespace input_field_cpp {

// The list lives inside the function so that it is built on first use, whatever the order in which
// static objects are initialised.
std::vector<Ref<InputFieldBase>>& Focused()
{
    static std::vector<Ref<InputFieldBase>> focused;
    return focused;
}

// Exists for its side effect: the initialiser registers a reset action that drops the references
// held in the static list.
[[maybe_unused]] const bool registered = [] {
    ProcessReset::Register("focused input fields", [] { Focused().clear(); });
    return true;
}();

}  // namespace input_field_cpp

// Asking also tidies the list: dead references and fields that are no longer focused are removed
// first, so the answer depends on each field's own _focused flag and not on list membership alone.
bool InputFieldBase::IsAnyFieldFocused()
{
    auto& focused = input_field_cpp::Focused();
    std::erase_if(focused, [](const Ref<InputFieldBase>& field) { return !field || !field->IsFocused(); });
    return !focused.empty();
}

// Equal text returns early, which is what keeps onValueChanged to real changes. The event comes
// last, so a handler sees the new text, a valid caret and an updated label.
void InputFieldBase::SetTextInternal(std::string_view text, bool notify)
{
    if (_text == text)
        return;
    _text = std::string(text);
    const int length = Length();
    // Both indices must fit the new text before UpdateLabel, which looks the caret up in the
    // layout. Going from "hello" with the caret at 5 to "hi" leaves it at 2.
    _caret = std::min(_caret, length);
    _anchor = std::min(_anchor, length);
    UpdateLabel();
    if (notify)
        onValueChanged.Invoke(_text);
}

// Decodes the whole text on each call, because the byte size of _text is larger than the character
// count once a character takes several bytes.
int InputFieldBase::Length() const
{
    return static_cast<int>(InputFieldText::Decode(_text).size());
}

// The caret object is a child of the old text, so it is destroyed with the change; EnsureCaret
// makes or finds one under the new text at the next activation.
void InputFieldBase::SetTextComponent(Ref<TextGraphic> text)
{
    if (_textComponent == text)
        return;
    if (_caretGraphic)
        Destroy(_caretGraphic->Owner());
    _caretGraphic = nullptr;
    _textComponent = std::move(text);
    UpdateLabel();
}

void InputFieldBase::SetPlaceholder(Ref<Graphic> placeholder)
{
    _placeholder = std::move(placeholder);
    UpdateLabel();
}

// Writes the fields directly, since SetInputType and its siblings would turn the content type into
// Custom. Standard and Autocorrected leave the line type alone, while the number, name, address,
// password and pin types force a single line. Pin, for example, gives SingleLine, Password and
// Digits.
void InputFieldBase::SetContentType(InputContentType type)
{
    _contentType = type;
    using CT = InputContentType;
    switch (type) {
        case CT::Standard:
            _inputType = Engine::InputType::Standard;
            _validation = Engine::CharacterValidation::None;
            break;
        case CT::Autocorrected:
            _inputType = Engine::InputType::AutoCorrect;
            _validation = Engine::CharacterValidation::None;
            break;
        case CT::IntegerNumber:
        case CT::DecimalNumber:
        case CT::Alphanumeric:
        case CT::Name:
        case CT::EmailAddress:
            _lineType = Engine::LineType::SingleLine;
            _inputType = Engine::InputType::Standard;
            _validation = type == CT::IntegerNumber   ? Engine::CharacterValidation::Integer
                          : type == CT::DecimalNumber ? Engine::CharacterValidation::Decimal
                          : type == CT::Alphanumeric  ? Engine::CharacterValidation::Alphanumeric
                          : type == CT::Name          ? Engine::CharacterValidation::Name
                                                      : Engine::CharacterValidation::EmailAddress;
            break;
        case CT::Password:
            _lineType = Engine::LineType::SingleLine;
            _inputType = Engine::InputType::Password;
            _validation = Engine::CharacterValidation::None;
            break;
        case CT::Pin:
            _lineType = Engine::LineType::SingleLine;
            _inputType = Engine::InputType::Password;
            _validation = Engine::CharacterValidation::Digits;
            break;
        case CT::Custom:
            break;
    }
    UpdateLabel();
}

// A hand-picked input type may no longer match the named content type, so that becomes Custom. The
// label is rebuilt because masking depends on the input type.
void InputFieldBase::SetInputType(Engine::InputType type)
{
    if (_inputType == type)
        return;
    _inputType = type;
    _contentType = InputContentType::Custom;
    UpdateLabel();
}

void InputFieldBase::SetLineType(Engine::LineType type)
{
    if (_lineType == type)
        return;
    _lineType = type;
    // Standard and Autocorrected do not prescribe a line type, so they survive this change; the
    // other content types become Custom.
    if (_contentType != InputContentType::Standard && _contentType != InputContentType::Autocorrected)
        _contentType = InputContentType::Custom;
}

// Text already in the field is not checked again here.
void InputFieldBase::SetCharacterValidation(Engine::CharacterValidation validation)
{
    if (_validation == validation)
        return;
    _validation = validation;
    _contentType = InputContentType::Custom;
}

// Character 0 is ignored and the previous mask stays.
void InputFieldBase::SetAsteriskChar(char32_t character)
{
    if (_asteriskChar == character || character == 0)
        return;
    _asteriskChar = character;
    UpdateLabel();
}

void InputFieldBase::SetCaretWidth(float width)
{
    _caretWidth = std::max(width, 0.0f);
    MarkCaretDirty();
}

void InputFieldBase::SetCaretColor(glm::vec4 color)
{
    _caretColor = color;
    MarkCaretDirty();
}

void InputFieldBase::SetSelectionColor(glm::vec4 color)
{
    _selectionColor = color;
    MarkCaretDirty();
}

// Call after a change to the text, the input type or the mask. The placeholder is switched even
// when there is no text component.
void InputFieldBase::UpdateLabel()
{
    if (_placeholder)
        _placeholder->SetEnabled(_text.empty());
    if (!_textComponent)
        return;
    // With rich text off, markup typed by the user shows as plain characters and the layout's
    // indices keep matching those of _text.
    _textComponent->SetSupportRichText(false);
    if (_inputType == Engine::InputType::Password) {
        // One mask character stands for each decoded character, not each byte, so caret indices
        // into _text also hold in the masked layout.
        const std::u32string masked(InputFieldText::Decode(_text).size(), _asteriskChar);
        _textComponent->SetText(InputFieldText::Encode(masked));
    } else {
        _textComponent->SetText(_text);
    }
    MarkCaretDirty();
}

// Does nothing when a caret exists or there is no text to hang it on. Otherwise it adopts a
// suitable caret under the text before creating one.
void InputFieldBase::EnsureCaret()
{
    if (_caretGraphic || !_textComponent)
        return;
    // A copy of a field that had focus brings its caret along: take that one over.
    for (const Ref<InputFieldCaret>& existing : _textComponent->GetComponentsInChildren<InputFieldCaret>(true)) {
        if (existing->field.Get() == this || !existing->field) {
            existing->field = Ref<InputFieldBase>(*this);
            _caretGraphic = existing;
            return;
        }
    }
    SceneObject& object = CreateObject("Caret", _textComponent->GetTransform());
    auto& rect = object.AddComponent<RectTransform>();
    // Filling the text's rectangle with the same pivot gives the caret the text's local
    // coordinates, which its mesh code relies on.
    rect.Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, _textComponent->GetRectTransform().Pivot());
    auto& caret = object.AddComponent<InputFieldCaret>();
    caret.field = Ref<InputFieldBase>(*this);
    // The caret lies over the text and must not take pointer hits meant for the field.
    caret.SetRaycastTarget(false);
    _caretGraphic = Ref<InputFieldCaret>(caret);
}

// Scrolling comes first because it can move the text under the caret. It is needed even while no
// caret graphic exists.
void InputFieldBase::MarkCaretDirty()
{
    KeepCaretInView();
    if (_caretGraphic)
        _caretGraphic->SetVerticesDirty();
}

void InputFieldBase::KeepCaretInView()
{
    if (!_textComponent)
        return;
    TextGraphic& text = *_textComponent;
    if (MultiLine()) {
        text.SetHorizontalScroll(std::nullopt);
        return;
    }
    float scroll = 0.0f;
    if (_focused && text.Font()) {
        const float width = text.GetRectTransform().GetRect().width;
        const float scale = text.LayoutScale();
        const TextMesh& layout = text.Layout();
        // The layout works in its own scaled units; dividing by the scale makes positions
        // comparable with the rectangle's width.
        const float caret = layout.Caret(_caret).x / scale;
        const float end = layout.Caret(static_cast<int>(layout.characters.size())).x / scale;
        // Starts from the present scroll and moves only as far as needed. With width 100 and the
        // caret at 130, scroll goes from 0 to 30; moving the caret back to 20 then makes it 20.
        scroll = text.HorizontalScroll().value_or(0.0f);
        if (caret - scroll > width)
            scroll = caret - width;
        if (caret - scroll < 0.0f)
            scroll = caret;
        // Prevents empty space after the end when text is deleted: with width 100 and the end now
        // at 110, a scroll of 30 drops to 10. Text shorter than the rectangle gets 0.
        scroll = std::clamp(scroll, 0.0f, std::max(0.0f, end - width));
    }
    text.SetHorizontalScroll(scroll);
}

// Does nothing if the field is already focused, inactive, not interactable or without a text
// component, so callers that need focus must check _focused afterwards, as OnPointerDown does.
void InputFieldBase::ActivateInputField()
{
    if (_focused || !IsActiveAndEnabled() || !IsInteractable() || !_textComponent)
        return;
    // The flag and the list entry are set before the selection changes below. OnSelect can then
    // call back in harmlessly, and a previous field losing focus finds this one in the list and
    // leaves text entry running.
    _focused = true;
    input_field_cpp::Focused().emplace_back(*this);
    _originalText = _text;
    _caret = _anchor = Length();
    _blinkStart = Time::UnscaledSeconds();
    EnsureCaret();
    // Corner 0 is the low corner and corner 2 the high one. On a screen 1080 high, a top edge at y
    // 300 becomes 780 counted from the top.
    const std::array<glm::vec3, 4> corners = GetRectTransform().GetWorldCorners();
    const glm::ivec2 size = glm::ivec2(corners[2] - corners[0]);
    // The text entry area is given top-left, y down.
    const glm::ivec2 position{static_cast<int>(corners[0].x), Input::ScreenSize().y - static_cast<int>(corners[2].y)};
    Input::StartTextEntry(position, size);
    Ref<EventSystem> system = EventSystem::Current();
    // The AlreadySelecting check avoids starting another selection from within one, as when this
    // call comes from OnSelect.
    if (system && system->CurrentSelectedGameObject().Get() != &Owner() && !system->AlreadySelecting())
        system->SetSelectedGameObject(Ref<SceneObject>(Owner()));
    MarkCaretDirty();
}

// Focus is cleared before anything else, so a nested call returns at once and IsAnyFieldFocused no
// longer counts this field. onEndEdit comes last, when the field is fully inactive.
void InputFieldBase::DeactivateInputField()
{
    if (!_focused)
        return;
    _focused = false;
    std::erase(input_field_cpp::Focused(), Ref<InputFieldBase>(*this));
    if (!IsAnyFieldFocused())
        Input::StopTextEntry();
    // Collapses the selection; the refresh that follows empties the caret mesh and, in a
    // single-line field, scrolls back to the start.
    _anchor = _caret;
    MarkCaretDirty();
    onEndEdit.Invoke(_text);
}

// Clamps to 0..Length(), drops any selection and restarts the blink so that the caret is visible
// right after the move.
void InputFieldBase::SetCaretPosition(int position)
{
    _caret = _anchor = std::clamp(position, 0, Length());
    _blinkStart = Time::UnscaledSeconds();
    MarkCaretDirty();
}

// Moves only the selection's fixed end; the caret stays, so the two may now enclose a selection.
void InputFieldBase::SetSelectionAnchorPosition(int position)
{
    _anchor = std::clamp(position, 0, Length());
    MarkCaretDirty();
}

void InputFieldBase::MoveTextStart(bool shift)
{
    _caret = 0;
    if (!shift)
        _anchor = 0;
    MarkCaretDirty();
}

void InputFieldBase::MoveTextEnd(bool shift)
{
    _caret = Length();
    if (!shift)
        _anchor = _caret;
    MarkCaretDirty();
}

// The caret goes to the end, so a long single-line text scrolls to show its end.
void InputFieldBase::SelectAll()
{
    _anchor = 0;
    _caret = Length();
    MarkCaretDirty();
}

// The caret may lie on either side of the anchor: in "abcdef", caret 1 and anchor 4 give "bcd", as
// does the reverse.
std::string InputFieldBase::SelectedText() const
{
    const std::u32string text = InputFieldText::Decode(_text);
    const int begin = std::min(_caret, _anchor);
    const int end = std::max(_caret, _anchor);
    return InputFieldText::Encode(text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

// The inverse of the mapping used to draw the caret: subtract the layout origin, then multiply by
// the scale. Gives 0 without a text component.
int InputFieldBase::CharacterAt(glm::vec2 screenPoint) const
{
    if (!_textComponent)
        return 0;
    const glm::vec2 local = _textComponent->GetRectTransform().ScreenPointToLocalPoint(screenPoint);
    return _textComponent->Layout().CharacterIndexAt((local - _textComponent->LayoutOrigin()) *
                                                     _textComponent->LayoutScale());
}

void InputFieldBase::OnPointerDown(PointerEventData& eventData)
{
    Selectable::OnPointerDown(eventData);
    if (eventData.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable())
        return;
    ActivateInputField();
    if (!_focused)
        return;
    // Activation puts the caret at the end, so the pressed position has to be applied after it.
    // This also sets the anchor from which a drag selects.
    SetCaretPosition(CharacterAt(eventData.position));
}

void InputFieldBase::OnPointerClick(PointerEventData& eventData)
{
    if (eventData.button == PointerButton::Left && eventData.clickCount >= 2 && _focused)
        SelectAll();
}

// Nothing to prepare: the press has already set the anchor.
void InputFieldBase::OnBeginDrag(PointerEventData& eventData) {}

// Moves the caret and leaves the anchor, so pressing at 2 and dragging to 6 selects characters 2
// to 6.
void InputFieldBase::OnDrag(PointerEventData& eventData)
{
    if (!_focused || eventData.button != PointerButton::Left)
        return;
    _caret = CharacterAt(eventData.position);
    MarkCaretDirty();
}

// The selection stays as the last drag step left it.
void InputFieldBase::OnEndDrag(PointerEventData& eventData) {}

// Gives focus back to a field that is selected but not being edited; it does not raise onSubmit.
void InputFieldBase::OnSubmit(BaseEventData& eventData)
{
    if (!_focused)
        ActivateInputField();
}

void InputFieldBase::OnSelect(BaseEventData& eventData)
{
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

// Editing ends first, so onEndEdit is raised before the base class handles the deselection.
void InputFieldBase::OnDeselect(BaseEventData& eventData)
{
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputFieldBase::OnEnable()
{
    Selectable::OnEnable();
    UpdateLabel();
}

void InputFieldBase::OnDisable()
{
    DeactivateInputField();
    Selectable::OnDisable();
}

// Ends focus without raising onEndEdit. The list entry must go before IsAnyFieldFocused is asked,
// because _focused is still true here and would make the field count itself.
void InputFieldBase::OnDestroy()
{
    std::erase(input_field_cpp::Focused(), Ref<InputFieldBase>(*this));
    if (_focused && !IsAnyFieldFocused())
        Input::StopTextEntry();
    _focused = false;
}

void InputFieldBase::Update()
{
    if (!_focused)
        return;
    ProcessKeys();
    // Key handling may have ended the focus, so it is checked again.
    if (!_focused || !_caretGraphic)
        return;
    // The caret shows for the first half of each period: a rate of 0.85 gives about 1.18 s, with
    // the caret visible for 0.59 s. A rate of 0 means steadily shown, and testing it first avoids
    // dividing by zero.
    const bool shown = _caretBlinkRate <= 0.0f ||
                       std::fmod(Time::UnscaledSeconds() - _blinkStart, 1.0 / _caretBlinkRate) < 0.5 / _caretBlinkRate;
    // Rebuilds the mesh only when visibility flips, not each frame.
    if (shown != _caretShown) {
        _caretShown = shown;
        MarkCaretDirty();
    }
}

// Draws either the selection or the caret, not both, and leaves the mesh empty when the field is
// gone, unfocused or without text. Layout positions are divided by the scale and offset by the
// origin.
void InputFieldCaret::OnPopulateMesh(UIMeshBuilder& mesh)
{
    if (!field || !field->_focused || !field->_textComponent)
        return;
    InputFieldBase& owner = *field;
    TextGraphic& text = *owner._textComponent;
    const TextMesh& layout = text.Layout();
    const glm::vec2 origin = text.LayoutOrigin();
    const float scale = text.LayoutScale();
    if (owner.HasSelection()) {
        std::vector<glm::vec4> rects;
        layout.SelectionRects(std::min(owner._caret, owner._anchor), std::max(owner._caret, owner._anchor), rects);
        for (const glm::vec4& rect : rects) {
            // A selection rectangle holds its low corner in x and y and its size in z and w, in
            // layout units.
            const glm::vec2 low = origin + glm::vec2(rect.x, rect.y) / scale;
            mesh.AddRect(low, low + glm::vec2(rect.z, rect.w) / scale, {0.0f, 0.0f}, {1.0f, 1.0f},
                         owner._selectionColor);
        }
        return;
    }
    if (!owner._caretShown && owner._caretBlinkRate > 0.0f)
        return;
    glm::vec3 caret = layout.Caret(owner._caret) / scale;
    // An empty layout has no line to place the caret on, so it goes to the rectangle's left edge
    // at font-size height. The origin is subtracted because it is added back below.
    if (layout.lines.empty())
        caret = {text.GetRectTransform().GetRect().Min().x - origin.x, 0.0f, static_cast<float>(text.FontSize())};
    // The caret's y is its top and z its height. At scale 2, a layout caret of (80, -4, 32)
    // becomes (40, -2, 16), so the bar runs from -18 to -2 relative to the origin.
    const glm::vec2 low = origin + glm::vec2(caret.x, caret.y - caret.z);
    mesh.AddRect(low, low + glm::vec2(owner._caretWidth, caret.z), {0.0f, 0.0f}, {1.0f, 1.0f}, owner._caretColor);
}

}  // namespace Engine
