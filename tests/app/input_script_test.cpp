/*
 * Feeds whole scripts to the parser as text and checks the steps that come back: their order,
 * their arguments and, for a wrong line, the error. The steps are inspected here and never played,
 * so no test needs an engine or a scene. The second argument of a parse is the folder that
 * relative file names are joined to. A good script gives steps and an empty error, a wrong one an
 * error and no steps, which is why the tests assert the error before they index into the steps.
 */
#include "app/input_script.h"

#include "engine/input/input_types.h"
#include "engine/input/key_code.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace input_script_test {

using Dravel::InputStepKind;
using Dravel::ParseInputScript;

// The lines are deliberately written out of time order. Sorting must be stable: the three steps at
// 0.5 and the two at 1 have to come out as written, or the fixed indexes used below would point at
// other steps.
TEST(InputScript, StepsAreReadWithTheirArgumentsAndRunInTheOrderTheyAreDue)
{
    // Twelve lines of text give eleven steps, as the first is a comment. A comment may also follow
    // a step, and the key name in front of it may hold a space.
    const Dravel::ParsedInputScript script = ParseInputScript(R"(# a comment line
2.5 key-up left shift   # a trailing comment
1   key-down left shift
1   tap w
0.5 finger-down 2 50% 10
0.5 gamepad-axis 1 left-y -0.5
0.5 gamepad-down 1 right-stick
3 mouse-move-by -4 2.5
3 screenshot shots/first.png
3 screenshot /tmp/abs.png
4 report after the jump
5 quit
)",
                                                              "/play");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.steps.size(), 11u);
    std::vector<double> times;
    for (const Dravel::InputStep& step : script.steps)
        times.push_back(step.at);
    // Comparing the doubles exactly works because whole numbers and halves have exact binary
    // forms.
    EXPECT_EQ(times, (std::vector<double>{0.5, 0.5, 0.5, 1, 1, 2.5, 3, 3, 3, 4, 5}));

    // "50%" is stored as the fraction 0.5 and the plain "10" as the value 10 with the flag off, so
    // the flag has to be read before the number can be used.
    const auto& finger = script.steps[0];
    EXPECT_EQ(finger.kind, InputStepKind::FingerDown);
    EXPECT_EQ(finger.id, 2);
    EXPECT_TRUE(finger.x.fraction);
    EXPECT_FLOAT_EQ(finger.x.value, 0.5f);
    EXPECT_FALSE(finger.y.fraction);
    EXPECT_FLOAT_EQ(finger.y.value, 10.0f);
    EXPECT_EQ(script.steps[1].kind, InputStepKind::GamepadAxis);
    EXPECT_EQ(script.steps[1].code, static_cast<int>(Engine::GamepadAxis::LeftY));
    // A step with a single number, such as an axis value, keeps it in x; code holds the enum value
    // of the named axis, button or key.
    EXPECT_FLOAT_EQ(script.steps[1].x.value, -0.5f);
    EXPECT_EQ(script.steps[2].code, static_cast<int>(Engine::GamepadButton::RightStick));
    // Steps due together keep the order they were written in.
    EXPECT_EQ(script.steps[3].kind, InputStepKind::KeyDown);
    EXPECT_EQ(script.steps[3].code, static_cast<int>(Engine::KeyCode::LeftShift));
    EXPECT_EQ(script.steps[4].code, static_cast<int>(Engine::KeyCode::W));
    EXPECT_EQ(script.steps[6].kind, InputStepKind::MouseMoveBy);
    EXPECT_FLOAT_EQ(script.steps[6].x.value, -4.0f);
    // A relative name is joined to the folder given to the parser, while an absolute path is kept
    // as written.
    EXPECT_EQ(script.steps[7].text, "/play/shots/first.png");
    EXPECT_EQ(script.steps[8].text, "/tmp/abs.png");
    EXPECT_EQ(script.steps[9].text, "after the jump");
    EXPECT_EQ(script.steps[10].kind, InputStepKind::Quit);
}

// Everything after the step's word is one argument here, so names, paths and typed text may
// contain spaces without quotes.
TEST(InputScript, WidgetStepsKeepTheWholeNameOrPathAndTheTypedText)
{
    const Dravel::ParsedInputScript script = ParseInputScript(
        "0 await SinglePlayer\n"
        "0.5 click LanConnection/Join Selected\n"
        "1 type Ada Lovelace\n"
        "0 await Form/Create\n"
        "2 quit\n"
        "1 report made\n",
        "/play");
    ASSERT_EQ(script.error, "");
    ASSERT_EQ(script.steps.size(), 6u);
    // An await follows what was written before it, and what comes after it is sorted apart.
    std::vector<InputStepKind> kinds;
    for (const Dravel::InputStep& step : script.steps)
        kinds.push_back(step.kind);
    // Sorted by time alone, the second await (0) would land beside the first. It stays fifth-last
    // in no case: the click (0.5) and type (1) written before it come first, and after it the
    // report (1) is sorted ahead of the quit (2).
    EXPECT_EQ(kinds, (std::vector<InputStepKind>{InputStepKind::Await, InputStepKind::Click, InputStepKind::Type,
                                                 InputStepKind::Await, InputStepKind::Report, InputStepKind::Quit}));
    EXPECT_EQ(script.steps[0].kind, InputStepKind::Await);
    EXPECT_EQ(script.steps[0].text, "SinglePlayer");
    EXPECT_EQ(script.steps[1].kind, InputStepKind::Click);
    EXPECT_EQ(script.steps[1].text, "LanConnection/Join Selected");
    EXPECT_EQ(script.steps[2].kind, InputStepKind::Type);
    EXPECT_EQ(script.steps[2].text, "Ada Lovelace");
}

// Times after a holding step count within their own group, which is why they may start again from
// a smaller number.
TEST(InputScript, AimsAndDistanceWaitsNameTheirTargetAndHoldTheLaterStepsLikeAnAwait)
{
    const Dravel::ParsedInputScript script = ParseInputScript(
        "2 key-down w\n"
        "1 aim monster\n"
        "0.5 mouse-down 0\n"
        "0.2 await-near loot 1.5\n"
        "0.1 tap f\n"
        "0 aim storage\n"
        "0 await-near npc 1.6\n",
        "/play");
    ASSERT_EQ(script.error, "");
    std::vector<InputStepKind> kinds;
    for (const Dravel::InputStep& step : script.steps)
        kinds.push_back(step.kind);
    // The key written before the aim is pressed before it, though due later; what follows each waits for it.
    EXPECT_EQ(kinds, (std::vector<InputStepKind>{InputStepKind::KeyDown, InputStepKind::Aim, InputStepKind::MouseDown,
                                                 InputStepKind::AwaitNear, InputStepKind::Tap, InputStepKind::Aim,
                                                 InputStepKind::AwaitNear}));
    EXPECT_EQ(script.steps[1].text, "monster");
    EXPECT_EQ(script.steps[3].text, "loot");
    EXPECT_FLOAT_EQ(script.steps[3].x.value, 1.5f);
    EXPECT_EQ(script.steps[5].text, "storage");
    EXPECT_EQ(script.steps[6].text, "npc");
    // The key, mouse and tap steps of this script must not hold anything back. Await does not
    // occur in it and is therefore checked by itself below.
    for (const InputStepKind kind : kinds)
        EXPECT_EQ(Dravel::HoldsLaterSteps(kind), kind == InputStepKind::Aim || kind == InputStepKind::AwaitNear);
    EXPECT_TRUE(Dravel::HoldsLaterSteps(InputStepKind::Await));
}

// Parsing is all or nothing: one wrong line leaves no steps, even when the lines before it are
// good.
TEST(InputScript, AWrongLineIsNamedAndNothingIsPlayed)
{
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"soon tap w", "line 1:"},
        {"-1 tap w", "line 1:"},
        {"nan tap w", "line 1:"},
        {"1", "no step after the time"},
        {"1 press w", "no step is called 'press'"},
        {"1 tap", "names no key"},
        {"1 tap hyperspace", "names no key: 'hyperspace'"},
        {"1 mouse-down 9", "mouse button"},
        {"1 mouse-move 1", "takes 2 arguments"},
        {"1 finger-down x 1 1", "finger number"},
        {"1 finger-down 1 1 lots", "two numbers"},
        {"1 gamepad-axis 0 left-z 1", "no gamepad axis: 'left-z'"},
        {"1 gamepad-axis 0 left-x 2", "from -1 to 1"},
        {"1 gamepad-down 0 select", "no gamepad button"},
        {"1 gamepad-connect 300", "0-255"},
        {"1 screenshot", "needs a file name"},
        {"1 quit now", "takes 0 arguments"},
        {"1 click", "needs a widget name"},
        {"1 await", "needs a widget name"},
        {"1 type", "needs the text to type"},
        {"1 aim", "takes 1 argument"},
        {"1 aim tree", "not 'tree'"},
        {"1 aim loot now", "takes 1 argument"},
        {"1 await-near monster", "takes 2 arguments"},
        {"1 await-near item 0", "above 0"},
        {"1 await-near item far", "distance in metres"},
        {"1 tap w\n\n2 jump", "line 3:"},
    };
    for (const auto& entry : cases) {
        const Dravel::ParsedInputScript script = ParseInputScript(entry.text, "/play");
        EXPECT_TRUE(script.steps.empty()) << entry.text;
        EXPECT_NE(script.error.find(entry.error), std::string::npos) << entry.text << " gave: " << script.error;
        // The message must stay on one line, even for a script of several lines.
        EXPECT_EQ(script.error.find('\n'), std::string::npos) << script.error;
    }
}

// An unreadable file is reported in the same way as a wrong line, through the error text, and the
// path is part of it.
TEST(InputScript, AMissingFileIsAnError)
{
    const Dravel::ParsedInputScript script = Dravel::LoadInputScript("/nowhere/at/all.txt", "/play");
    EXPECT_TRUE(script.steps.empty());
    EXPECT_NE(script.error.find("/nowhere/at/all.txt"), std::string::npos);
}

}  // namespace input_script_test
