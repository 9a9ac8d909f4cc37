/*
 * Drives an InputStateManager with a real key or mouse button through the input injector and
 * compares what it reports, frame by frame, with an expected string. A script letter decides what
 * is injected before a frame, then the frame is stepped, the state updated, read as one letter and
 * given its late update. The same table of scripts runs for both sources, so key and mouse have to
 * behave alike. A last test checks what the constructors store, without stepping frames.
 */
#include "client/control/input_state_manager.h"

#include "engine/input/input_injector.h"
#include "engine/input/key_code.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace input_state_manager_test {

using Korvane::InputStateManager;

/// One source as a device drives it.
struct Source {
    // Names the source in a failure message, since the same cases run for each.
    const char* name;
    // Builds the state for the same key or button that press and release inject; a row that mixed
    // them would see no events.
    std::function<InputStateManager(float holdDuration)> make;
    std::function<void(Engine::InputInjector&)> press;
    std::function<void(Engine::InputInjector&)> release;
};

const std::vector<Source>& Sources()
{
    static const std::vector<Source> sources{
        {"key", [](float hold) { return InputStateManager(Engine::KeyCode::E, hold); },
         [](Engine::InputInjector& in) { in.KeyDown(Engine::KeyCode::E); },
         [](Engine::InputInjector& in) { in.KeyUp(Engine::KeyCode::E); }},
        {"mouse", [](float hold) { return InputStateManager(1, hold); },
         [](Engine::InputInjector& in) { in.MouseDown(1); }, [](Engine::InputInjector& in) { in.MouseUp(1); }},
    };
    return sources;
}

class InputStateManagerTest : public Engine::Testing::SceneTest {
protected:
    /// One frame of the device and of the state, read as one letter: P press, D pressed (held), R release, H hold,
    /// . nothing.
    char Frame(InputStateManager& state, float seconds)
    {
        // The order matters: the step delivers the injected input, the update turns it into an
        // event, and the flags are read before the late update ends the frame for the state.
        StepFrame(seconds);
        state.OnUpdate(seconds);
        // The flags add up as 0 or 1 each. Without this check the chain below would report the
        // first that is set and hide a second one.
        const int events = state.IsPress() + state.IsPressed() + state.IsRelease() + state.IsHold();
        EXPECT_LE(events, 1) << "at most one event a frame";
        const char seen = state.IsPress()     ? 'P'
                          : state.IsPressed() ? 'D'
                          : state.IsRelease() ? 'R'
                          : state.IsHold()    ? 'H'
                                              : '.';
        state.OnLateUpdate();
        return seen;
    }

    /// Runs `script` (p: press before the frame, r: release before it, b: both, -: neither) at `seconds` a frame.
    std::string Run(const Source& source, InputStateManager& state, const std::string& script, float seconds)
    {
        std::string seen;
        for (char step : script) {
            // Press is tested before release, so 'b' injects down and then up ahead of a single
            // step.
            if (step == 'p' || step == 'b')
                source.press(injector);
            if (step == 'r' || step == 'b')
                source.release(injector);
            seen += Frame(state, seconds);
        }
        return seen;
    }

    Engine::InputInjector injector;
};

TEST_F(InputStateManagerTest, PressHoldAndReleaseOfEverySource)
{
    struct Case {
        const char* what;
        float holdDuration;
        float frame;
        // One letter is one frame, and the expected string has the same length. With a hold of 0.5
        // and frames of 0.25, "p----r--" reads P at 0 s, D at 0.25 s, H at 0.5 s and then dots,
        // even in the frame of the release.
        std::string script;
        std::string expected;
    };
    // Frames of 0.25 s (exact in binary), hold after 0.5 s of earlier frames of the press.
    const std::vector<Case> cases{
        {"a tap shorter than the hold", 0.75f, 0.25f, "p-r--", "PDR.."},
        {"a hold is one frame, and its release says nothing", 0.5f, 0.25f, "p----r--", "PDH....."},
        {"a hold reached in the frame of the release is one update only", 0.5f, 0.25f, "p-r---", "PDH..."},
        {"down and up within one frame: the press, then its release in the next frame", 0.5f, 0.25f, "b---", "PR.."},
        {"a tap within one frame longer than the hold is no hold", 0.5f, 1.0f, "b--", "PR."},
        {"a hold duration of 0 holds at once, and an idle source never holds", 0.0f, 0.25f, "--p-r--", "..H...."},
    };
    for (const Source& source : Sources()) {
        for (const Case& c : cases) {
            // Each case gets a fresh state, but the injected device is shared by the whole test.
            // The scripts that press also release, and the two idle frames afterwards separate one
            // case from the next.
            InputStateManager state = source.make(c.holdDuration);
            EXPECT_EQ(Run(source, state, c.script, c.frame), c.expected) << source.name << ": " << c.what;
            StepFrames(2);
        }
    }
}

TEST_F(InputStateManagerTest, TheConstructorsPickTheSourceAndAHoldOfOneSecond)
{
    // The type of the argument picks the source: a string is a button name, an int a mouse button,
    // a KeyCode a key.
    EXPECT_EQ(InputStateManager(std::string("Fire1")).inputType, InputStateManager::InputType::Button);
    EXPECT_EQ(InputStateManager(std::string("Fire1")).holdDuration, 1.0f);
    EXPECT_EQ(InputStateManager(std::string("Fire1"), 0.3f).holdDuration, 0.3f);
    EXPECT_EQ(InputStateManager(2).inputType, InputStateManager::InputType::Mouse);
    EXPECT_EQ(InputStateManager(2).mouseButton, 2);
    EXPECT_EQ(InputStateManager(Engine::KeyCode::E).inputType, InputStateManager::InputType::Key);
    EXPECT_EQ(InputStateManager(Engine::KeyCode::E, 2.0f).holdDuration, 2.0f);
    EXPECT_EQ(InputStateManager(Engine::KeyCode::E).holdTime, 0.0f);
}

}  // namespace input_state_manager_test
