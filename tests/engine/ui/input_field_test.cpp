/*
 * Exercises a text field through clicks, typed text and key presses, and through its setters,
 * comparing its text, caret, selection, focus and events. Set-up builds one field with a text and
 * a placeholder component and records each reported change, so every test starts from an empty,
 * unfocused field. What the field holds and what its text component shows are checked separately,
 * since masking makes them differ. Focus has to come before keys, and time is passed by stepping
 * frames, which the double-click and key-repeat checks depend on.
 */
#include "engine/ui/input_field.h"
#include "controls_fixture.h"
#include "engine/device/clipboard.h"
#include "engine/input/input.h"
#include "engine/ui/text_fixture.h"

#include <gtest/gtest.h>

namespace UITest {

// The field is 300 x 40 around the origin, so its left edge is at x -150 and a click at (0, 0)
// always lands on it.
class InputFieldTest : public ControlsFixture {
protected:
    void SetUp() override
    {
        ControlsFixture::SetUp();
        field = Engine::Ref<Engine::InputField>(Make<Engine::InputField>("Field", {300, 40}, {0, 0}));
        text = Engine::Ref<Engine::TextGraphic>(AddText(*field, "Text", ""));
        placeholder = Engine::Ref<Engine::TextGraphic>(AddText(*field, "Placeholder", "Enter a name"));
        field->SetTextComponent(text);
        field->SetPlaceholder(placeholder);
        field->onValueChanged.AddListener(*field, [this](std::string value) { changes.push_back(value); });
        StepFrame();
    }

    static Engine::Text& AddText(Engine::Component& parent, const std::string& name, const std::string& value)
    {
        Engine::RectTransform& rect = MakeRect(parent, name, {0, 0});
        rect.StretchToParent();
        auto& label = rect.Owner().AddComponent<Engine::Text>();
        label.SetFont(UiTextTest::GameFont());
        label.SetFontSize(20);
        label.SetText(value);
        // The text and the placeholder both cover the field, so they must let clicks through to it
        // or it could not be focused with the pointer.
        label.SetRaycastTarget(false);
        return label;
    }

    /// Focuses by a click and types, then leaves with Return.
    std::string TypeInto(Engine::InputContentType type, int limit, std::string_view typed)
    {
        // Emptied silently first, so no earlier case's text is left. Type and limit are set before
        // the click, so they apply from the first key on. Return ends the editing at the close,
        // and the next call can start with a fresh click.
        field->SetTextWithoutNotify("");
        field->SetContentType(type);
        field->SetCharacterLimit(limit);
        ui.Click(At({0, 0}));
        ui.Type(typed);
        ui.PressKey(Engine::KeyCode::Return);
        return field->Text();
    }

    Engine::Ref<Engine::InputField> field;
    Engine::Ref<Engine::TextGraphic> text;
    Engine::Ref<Engine::TextGraphic> placeholder;
    // Grows through the whole test and is not cleared, so counts and exact lists include
    // everything reported since set-up.
    std::vector<std::string> changes;
};

TEST_F(InputFieldTest, TypingPassesTheContentTypeAndTheLimit)
{
    using CT = Engine::InputContentType;
    struct Case {
        CT type;
        int limit;
        const char* typed;
        const char* expected;
    };
    // A limit of 0 means no limit. Integers keep only a leading minus; decimals keep the first
    // point and drop the second one and the comma. Names start each word with a capital, lower the
    // rest and lose the doubled space. Refused characters do not use up the limit: "12ab3456" with
    // 4 gives "1234". The last case shows that the limit counts characters, not bytes: three
    // characters that take five bytes are kept.
    const Case cases[] = {
        {CT::Standard, 0, "Hello, world!", "Hello, world!"},
        {CT::Standard, 5, "Hello, world!", "Hello"},
        {CT::IntegerNumber, 0, "-12a-3.5", "-1235"},
        {CT::DecimalNumber, 0, "3.1.4,1", "3.141"},
        {CT::Alphanumeric, 0, "a b_c9!", "abc9"},
        {CT::Name, 0, "jOHN  o'neil", "John O'neil"},
        {CT::EmailAddress, 0, "me@x@y..z", "me@xy.z"},
        {CT::Pin, 4, "12ab3456", "1234"},
        {CT::Password, 0, "s3cr et", "s3cr et"},
        {CT::Standard, 3, "\xc3\xa9t\xc3\xa9s", "\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeInto(c.type, c.limit, c.typed), c.expected) << c.typed;

    TypeInto(CT::Pin, 0, "2468");
    EXPECT_EQ(text->GetText(), "****") << "a PIN shows masked";
    EXPECT_EQ(field->GetInputType(), Engine::InputType::Password);
    // The next use with a plain type shows its text again, so the masking goes with the content
    // type and does not stick to the field.
    TypeInto(CT::Standard, 0, "shown");
    EXPECT_EQ(text->GetText(), "shown");
}

TEST_F(InputFieldTest, TextSetByCodeNotifiesOnlyOnChangeAndIsNotCut)
{
    EXPECT_TRUE(placeholder->Enabled());
    field->SetText("Alpha");
    field->SetText("Alpha");
    EXPECT_EQ(changes, std::vector<std::string>{"Alpha"});
    EXPECT_FALSE(placeholder->Enabled()) << "the placeholder hides while there is text";
    field->SetTextWithoutNotify("Beta");
    EXPECT_EQ(changes.size(), 1u);
    EXPECT_EQ(text->GetText(), "Beta");

    // The change has to be reported from the setter itself, because the field's object is inactive
    // during the call.
    field->Owner().SetActive(false);
    field->SetText("Gamma");
    EXPECT_EQ(changes.back(), "Gamma") << "also while inactive";
    field->Owner().SetActive(true);

    // A dialog sets the text first; the previous request's PIN type and limit must not cut it.
    field->SetContentType(Engine::InputContentType::Pin);
    // The message has 14 characters and no digit, so it breaks both the limit and the PIN type.
    // Reading it back whole shows that text set by code goes through neither check.
    field->SetCharacterLimit(4);
    field->SetText("A long message");
    field->SetContentType(Engine::InputContentType::Standard);
    field->SetCharacterLimit(0);
    EXPECT_EQ(field->Text(), "A long message");
}

TEST_F(InputFieldTest, FocusCaretEditingKeysAndSubmit)
{
    field->SetText("world");
    std::vector<std::string> ended;
    std::vector<std::string> submitted;
    field->onEndEdit.AddListener(*field, [&](std::string value) { ended.push_back(value); });
    field->onSubmit.AddListener(*field, [&](std::string value) { submitted.push_back(value); });
    EXPECT_FALSE(Engine::InputFieldBase::IsAnyFieldFocused());

    field->ActivateInputField();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(Engine::InputFieldBase::IsAnyFieldFocused());
    EXPECT_TRUE(Engine::Input::IsTextEntryActive());
    EXPECT_EQ(field->CaretPosition(), 5) << "focus puts the caret at the end";
    // With false the caret moves without selecting, so the typing goes in front of "world" and
    // does not replace it.
    field->MoveTextStart(false);
    ui.Type("Hello ");
    EXPECT_EQ(field->Text(), "Hello world");
    ui.PressKey(Engine::KeyCode::End);
    ui.PressKey(Engine::KeyCode::Backspace);
    EXPECT_EQ(field->Text(), "Hello worl");
    ui.PressKey(Engine::KeyCode::Home);
    ui.PressKey(Engine::KeyCode::Delete);
    EXPECT_EQ(field->Text(), "ello worl");
    // Shift is held down through the injector so that it spans both arrow presses. The step after
    // its release lets the field see it go before the next typing.
    ui.Injector().KeyDown(Engine::KeyCode::LeftShift);
    ui.PressKey(Engine::KeyCode::RightArrow);
    ui.PressKey(Engine::KeyCode::RightArrow);
    ui.Injector().KeyUp(Engine::KeyCode::LeftShift);
    ui.Step();
    EXPECT_EQ(field->SelectedText(), "el");
    ui.Type("J");
    EXPECT_EQ(field->Text(), "Jlo worl") << "typing replaces the selection";

    ui.PressKey(Engine::KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_FALSE(Engine::InputFieldBase::IsAnyFieldFocused());
    // An exact list, so Return submits once, and the end of editing is likewise told once with the
    // same text.
    EXPECT_EQ(submitted, std::vector<std::string>{"Jlo worl"});
    EXPECT_EQ(ended, std::vector<std::string>{"Jlo worl"});

    // Escape puts the text back as it was when focus came.
    ui.Click(At({0, 0}));
    EXPECT_TRUE(field->IsFocused());
    ui.Type("zzz");
    ui.PressKey(Engine::KeyCode::Escape);
    EXPECT_EQ(field->Text(), "Jlo worl");
    EXPECT_FALSE(field->IsFocused());

    // A click on the text puts the caret under the pointer: the left edge is before the first character. (Soon after
    // the last click it would be a double click, which selects all.)
    ui.Click(At({-149, 0}));
    EXPECT_EQ(field->SelectedText(), "Jlo worl");
    // 20 frames of 0.02 s make 0.4 s, enough for the next click to count as a single one again.
    StepFrames(20);
    ui.Click(At({-149, 0}));
    EXPECT_EQ(field->CaretPosition(), 0);
    EXPECT_EQ(field->SelectedText(), "");

    // A multi-line field takes Return as a new line.
    field->SetLineType(Engine::LineType::MultiLineNewline);
    // The click above left the caret at 0, and the new line is expected at the end.
    field->MoveTextEnd(false);
    ui.PressKey(Engine::KeyCode::Return);
    ui.Type("x");
    EXPECT_EQ(field->Text(), "Jlo worl\nx");
    EXPECT_TRUE(field->IsFocused());
    // Focus is given up first, so that the last check is about the click being refused and not
    // about focus left from before.
    field->DeactivateInputField();
    field->SetInteractable(false);
    ui.Click(At({0, 0}));
    EXPECT_FALSE(field->IsFocused()) << "not interactable";
}

TEST_F(InputFieldTest, AHeldBackspaceRepeatsAfterADelay)
{
    field->SetText("abcdefghij");
    // Focus puts the caret at the end, so each Backspace has a character before it to remove.
    field->ActivateInputField();
    ui.Injector().KeyDown(Engine::KeyCode::Backspace);
    ui.Step();
    EXPECT_EQ(field->Text(), "abcdefghi");
    StepFrames(20);  // 0.4 s: still within the delay.
    EXPECT_EQ(field->Text(), "abcdefghi");
    StepFrames(10);  // Past 0.5 s, then one every 0.05 s.
    // One character went with the press, leaving nine. Fewer than eight means that at least two
    // repeats came after the delay.
    EXPECT_LT(field->Text().size(), 8u);
    const std::string held = field->Text();
    ui.Injector().KeyUp(Engine::KeyCode::Backspace);
    ui.Step();
    // 0.2 s would be time for about four more repeats if the key still counted as held.
    StepFrames(10);
    EXPECT_EQ(field->Text(), held) << "stops when released";
}

TEST_F(InputFieldTest, CopyCutAndPasteGoThroughTheClipboard)
{
    field->SetText("copy me");
    ui.Click(At({0, 0}));
    ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::A);
    ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::C);
    EXPECT_EQ(Engine::Clipboard::GetText(), "copy me");
    ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::X);
    EXPECT_EQ(field->Text(), "");
    // Cutting leaves the text on the clipboard, so it can be pasted twice; the caret stands after
    // the first paste when the second comes.
    ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::V);
    ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::V);
    EXPECT_EQ(field->Text(), "copy mecopy me");

    // Pasted text passes the same checks as typed text, and a password is never copied.
    Engine::Clipboard::SetText("12 34\n56");
    field->SetTextWithoutNotify("");
    field->SetContentType(Engine::InputContentType::IntegerNumber);
    // The space and the line break are dropped, which leaves six digits, and the limit of 5 cuts
    // the last one.
    field->SetCharacterLimit(5);
    ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::V);
    EXPECT_EQ(field->Text(), "12345");
    field->SetContentType(Engine::InputContentType::Password);
    // The field still holds "12345", so a copy that went through would replace the clipboard's
    // older text.
    ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::A);
    ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::C);
    EXPECT_EQ(Engine::Clipboard::GetText(), "12 34\n56");
}

TEST_F(InputFieldTest, ALongLineScrollsToKeepTheCaretInside)
{
    const std::string longText = "The quick brown fox jumps over the lazy dog, again and again and again";
    const float width = text->GetRectTransform().GetRect().width;
    const auto caretInView = [&] {
        // The caret's place is in layout units; dividing by the layout scale brings it to the
        // units of the rectangle, and taking off the scroll gives its distance from the visible
        // left edge.
        const float x = text->Layout().Caret(field->CaretPosition()).x / text->LayoutScale();
        return x - text->HorizontalScroll().value_or(0.0f);
    };
    const auto glyphsInside = [&] {
        const Engine::RectTransform::Rect rect = text->GetRectTransform().GetRect();
        const Engine::UIMeshBuilder& mesh = text->Mesh();
        for (const Engine::UIVertex& v : mesh.Vertices())
            if (v.position.x < rect.x - 4.0f || v.position.x > rect.x + rect.width + 4.0f)
                return false;
        // A text that draws nothing would pass the loop, so an empty mesh counts as a failure. The
        // loop itself allows 4 units beyond either edge.
        return !mesh.Vertices().empty();
    };

    text->SetWrapping(false);  // as the theme's one-line field has it
    ui.Click(At({0, 0}));
    // The text has 70 characters, so it goes in as 20, 20, 20 and 10. It is plain ASCII, so
    // cutting by bytes splits no character.
    for (std::size_t at = 0; at < longText.size(); at += 20)  // a text input event holds a few words only
        ui.Type(std::string_view(longText).substr(at, 20));
    ASSERT_EQ(field->Text(), longText);
    ASSERT_GT(text->Layout().width / text->LayoutScale(), width) << "the fixture's line must not fit";
    EXPECT_GT(text->HorizontalScroll().value_or(0.0f), 0.0f);
    EXPECT_GE(caretInView(), 0.0f);
    EXPECT_LE(caretInView(), width);
    EXPECT_TRUE(glyphsInside()) << "glyphs scrolled out are not drawn over the frame";

    // A click near the right edge lands near the end of the scrolled line, not in its hidden start.
    ui.Click(At({140, 0}));
    EXPECT_GT(field->CaretPosition(), static_cast<int>(longText.size()) / 2);

    ui.PressKey(Engine::KeyCode::Home);
    // The fallback of -1 makes a missing scroll value fail here, where a fallback of 0 would hide
    // it.
    EXPECT_EQ(text->HorizontalScroll().value_or(-1.0f), 0.0f) << "back to the start with the caret";
    EXPECT_TRUE(glyphsInside());
    // Going to the end scrolls the line again, which gives the check after losing focus something
    // to undo.
    ui.PressKey(Engine::KeyCode::End);
    EXPECT_LE(caretInView(), width);

    field->DeactivateInputField();
    EXPECT_EQ(text->HorizontalScroll().value_or(-1.0f), 0.0f) << "an unfocused field shows its start";
}

}  // namespace UITest
