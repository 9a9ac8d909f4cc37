/*
 * Drives the message and input dialogs through simulated clicks and typing, and checks what they
 * show, what they hand to their callbacks and when they hide. Each test starts from freshly loaded
 * dialogs, opens a request with Show, and mostly confirms it by clicking a button by its label.
 * Several tests open a second request on the same dialog, to see that the text limit, number
 * bounds or callback of the first doesn't leak into it.
 */
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "dialog_fixture.h"
#include "engine/input/key_code.h"
#include "engine/ui/button.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

namespace ScreenTest {

class DialogTest : public DialogFixture {
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        LoadDialogs();
    }
    /// Replaces the field's text as typing would: select all, then type.
    void TypeOver(const std::string& text)
    {
        // With everything selected the first typed character replaces the old text, so a character
        // limit has its full room again.
        ui.PressChord(Engine::KeyCode::LeftControl, Engine::KeyCode::A);
        ui.Type(text);
    }
};

TEST_F(DialogTest, MessageDialogShowsItsButtonsAndRunsTheCallbackBeforeHiding)
{
    EXPECT_FALSE(message->IsVisible()) << "authored hidden";
    std::string log;
    // The empty braces fill the place of the Okay callback, so the two lambdas land on Yes and No.
    message->Show(
        "Leave camp?", "Your fire goes out while you are away.", false, true, true, false, {},
        [&] {
            log += "yes";
            EXPECT_TRUE(message->IsVisible()) << "the callback runs before the dialog hides";
        },
        [&] { log += "no"; });
    StepFrame();
    EXPECT_TRUE(message->IsVisible());
    EXPECT_EQ(message->Title(), "Leave camp?");
    EXPECT_FALSE(message->ShowButtonOkay());
    EXPECT_TRUE(message->ShowButtonYes());
    EXPECT_TRUE(message->ShowButtonNo());
    EXPECT_FALSE(message->ShowButtonCancel());
    ui.Click("Yes");
    EXPECT_EQ(log, "yes");
    EXPECT_FALSE(message->IsVisible());

    message->Show("Nothing", "No buttons", false, false, false, false, [&] { log += "+okay"; });
    for (const char* name : {"Okay", "Yes", "No", "Cancel"})
        EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath(std::string("Screen/MessageDialog/Window/Buttons/") + name))
            << name;
    // Called directly, since with no button shown there is nothing to click.
    message->OnClickOkay();
    EXPECT_EQ(log, "yes+okay") << "the callbacks are stored all the same";
}

TEST_F(DialogTest, TextFormKeepsALongDefaultAndLimitsWhatIsTyped)
{
    std::string confirmed;
    // The default has 16 characters against a limit of 8, so it shows whether the limit also cuts
    // text set by the program.
    input->Show(
        "Name your camp", "Up to eight letters.", [&](const std::string& text) { confirmed = text; },
        "Riverside Hollow", Engine::InputContentType::Standard, 8, "Camp name");
    StepFrame();
    EXPECT_EQ(input->InputFieldText(), "Riverside Hollow") << "the text is set before the limit and is not cut";
    EXPECT_EQ(input->CharacterLimit(), 8);
    EXPECT_EQ(input->PlaceHolderText(), "Camp name");
    ui.Click("Screen/InputDialog/Window/Field");
    // Of these 16 characters the first eight, "Northwat", are kept.
    TypeOver("Northwatch Ridge");
    EXPECT_EQ(input->InputFieldText(), "Northwat") << "typing stops at the limit";
    ui.Click("Confirm");
    EXPECT_EQ(confirmed, "Northwat");
    EXPECT_FALSE(input->IsVisible());

    input->Show("Again", "", [&](const std::string& text) { confirmed = "second " + text; });
    EXPECT_EQ(input->PlaceHolderText(), "Enter text") << "an empty placeholder restores the authored one";
    input->OnClickConfirm();
    input->OnClickConfirm();
    EXPECT_EQ(confirmed, "second ") << "confirm on a hidden dialog does nothing";
}

TEST_F(DialogTest, IntegerFormClampsTheDefaultAndWhatIsTyped)
{
    int32_t confirmed = 0;
    // The numbers are minimum 1, maximum 10 and default 50, so the field opens with 10.
    input->Show("Split stack", "How many?", [&](int32_t amount) { confirmed = amount; }, 1, 10, 50);
    StepFrame();
    EXPECT_EQ(input->InputFieldText(), "10") << "the default is clamped to the maximum";
    EXPECT_EQ(input->ContentType(), Engine::InputContentType::IntegerNumber);
    ui.Click("Screen/InputDialog/Window/Field");
    TypeOver("0");
    EXPECT_EQ(input->InputFieldText(), "1");
    TypeOver("12");
    EXPECT_EQ(input->InputFieldText(), "10");
    // A lone minus has to survive, or a negative number could never be typed.
    TypeOver("-");
    EXPECT_EQ(input->InputFieldText(), "-") << "text that is not a number yet is left alone";
    TypeOver("7");
    ui.Click("Confirm");
    EXPECT_EQ(confirmed, 7);

    // The std::function names the whole number form outright, since a bare lambda taking int32_t
    // would also convert to a callback taking float.
    input->Show("No bounds", "", std::function<void(int32_t)>([&](int32_t amount) { confirmed = amount; }));
    ui.Click("Screen/InputDialog/Window/Field");
    // Well above 2147483647, the largest int32, so the text can't be read as a number and there is
    // no value to clamp.
    TypeOver("99999999999");
    EXPECT_EQ(input->InputFieldText(), "99999999999") << "beyond the int32 range: unchanged";
    // Announced before the click, because confirming is what logs the error.
    Engine::Testing::ExpectLoggedError("is not a whole number");
    ui.Click("Confirm");
    EXPECT_EQ(confirmed, 7) << "no callback for unreadable text";
}

TEST_F(DialogTest, InvertedBoundsDropTheMinimumAndKeepTheMaximum)
{
    // Minimum 5 lies above maximum 3. Typing 1 stays 1, so the minimum is gone, while 4 becomes 3,
    // so the maximum still holds.
    input->Show("Odd", "", [](int32_t) {}, 5, 3, 0);
    ui.Click("Screen/InputDialog/Window/Field");
    TypeOver("1");
    EXPECT_EQ(input->InputFieldText(), "1");
    TypeOver("4");
    EXPECT_EQ(input->InputFieldText(), "3");
}

TEST_F(DialogTest, DecimalFormClampsIntoItsBounds)
{
    float confirmed = 0.0f;
    // The default 4.0 is brought down to 2.5, while the typed 1.25 lies within the bounds and
    // reaches the callback unchanged.
    input->Show("Price", "", [&](float amount) { confirmed = amount; }, 0.5f, 2.5f, 4.0f);
    StepFrame();
    EXPECT_EQ(input->InputFieldText(), "2.5");
    ui.Click("Screen/InputDialog/Window/Field");
    TypeOver("1.25");
    ui.Click("Confirm");
    EXPECT_FLOAT_EQ(confirmed, 1.25f);
}

/// A text request with a number content type is still a text request: its own callback runs, never the number
/// callback an earlier request left behind, and digits are not clamped by the earlier request's validator.
TEST_F(DialogTest, ConfirmCallsTheCallbackOfTheFormThatOpenedTheRequest)
{
    std::string log;
    // Leaves a number callback and the bounds 1 to 10 behind for the next request to get rid of.
    input->Show("Amount", "", [&](int32_t amount) { log += "int " + std::to_string(amount); }, 1, 10, 5);
    StepFrame();
    ui.Click("Confirm");
    EXPECT_EQ(log, "int 5");
    input->Show(
        "PIN", "Digits only.", [&](const std::string& text) { log += " text " + text; }, "",
        Engine::InputContentType::IntegerNumber, 4);
    StepFrame();
    ui.Click("Screen/InputDialog/Window/Field");
    // The limit of 4 keeps "1234"; had the bounds of the first request survived, the field would
    // have been clamped to 10.
    ui.Type("123456");
    EXPECT_EQ(input->InputFieldText(), "1234") << "the earlier bounds no longer apply";
    ui.Click("Confirm");
    EXPECT_EQ(log, "int 5 text 1234");
}

}  // namespace ScreenTest
