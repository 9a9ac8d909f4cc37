/*
 * Presses and releases keys through the fixture's injector and checks what Input then reports as
 * held, down and up. Injected events wait for the next StepFrame, so the tests inject, step and
 * then read. Down and up last one frame, while held lasts until the release. The table test at the
 * end needs no frame loop: it calls KeyCodes directly to check how key codes, physical keys and
 * names are translated.
 */
#include "input_fixture.h"

#include <gtest/gtest.h>

namespace Engine::Testing {
namespace {

// The three answers for one key in one frame, compared as a whole so that a flag that should be
// false is checked as well.
struct Reading {
    bool held;
    bool down;
    bool up;
    bool operator==(const Reading&) const = default;
};

Reading ReadKey(KeyCode key)
{
    return {Input::GetKey(key), Input::GetKeyDown(key), Input::GetKeyUp(key)};
}

using Keys = InputTest;

TEST_F(Keys, DownAndUpHoldForTheFrameAfterTheEventOnly)
{
    StepFrame();
    inject.KeyDown(KeyCode::Space);
    EXPECT_EQ(ReadKey(KeyCode::Space), (Reading{false, false, false})) << "nothing before the next frame";
    StepFrame();
    EXPECT_EQ(ReadKey(KeyCode::Space), (Reading{true, true, false}));
    StepFrame();
    EXPECT_EQ(ReadKey(KeyCode::Space), (Reading{true, false, false}));
    inject.KeyDown(KeyCode::Space);  // a repeated press of a held key is no new press
    StepFrame();
    EXPECT_EQ(ReadKey(KeyCode::Space), (Reading{true, false, false}));
    inject.KeyUp(KeyCode::Space);
    StepFrame();
    EXPECT_EQ(ReadKey(KeyCode::Space), (Reading{false, false, true}));
    StepFrame();
    EXPECT_EQ(ReadKey(KeyCode::Space), (Reading{false, false, false}));

    // Both events land in one frame, so the key ends it released: code that polls only GetKey
    // would miss this tap.
    inject.Tap(KeyCode::Return);
    StepFrame();
    EXPECT_EQ(ReadKey(KeyCode::Return), (Reading{false, true, true})) << "a tap between frames is down and up";
    EXPECT_TRUE(Input::AnyKeyDown());
}

TEST_F(Keys, UnknownAndNoneCodesReadFalse)
{
    inject.KeyDown(KeyCode::A);
    inject.MouseDown(0);
    StepFrame();
    ASSERT_TRUE(Input::GetKey(KeyCode::A));
    // A and mouse button 0 are held, so a code wrongly mapped onto them would show. 65 must not
    // read as A, and 322 and 330 sit just outside the mouse range.
    for (int code : {0, -1, 1, 65, 128, 200, 255, 297, 314, 320, 322, 330, 1000})
        EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(code)) || Input::GetKeyDown(static_cast<KeyCode>(code)))
            << code;
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0)) << "mouse buttons are keys 323-329 too";
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Mouse0));
    for (int button : {-1, 5, 7})
        EXPECT_FALSE(Input::GetMouseButton(button));
}

TEST_F(Keys, BothNumberingsComeFromOneKeyEvent)
{
    inject.KeyDown(KeyCode::Keypad5);
    inject.KeyDown(PhysicalKey::LeftShift);
    StepFrame();
    EXPECT_TRUE(Input::GetKey(PhysicalKey::Numpad5));
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_TRUE(Input::GetKeyDown(PhysicalKey::LeftShift));
    EXPECT_FALSE(Input::GetKey(PhysicalKey::Digit5));
    EXPECT_FALSE(Input::GetKey(static_cast<PhysicalKey>(106)));
}

TEST(KeyCodeTables, TranslateBetweenNumberings)
{
    // Several key codes may share one physical key, as Exclaim and Alpha1 share Digit1. Codes
    // without a physical key give None.
    const std::pair<KeyCode, PhysicalKey> cases[] = {
        {KeyCode::A, PhysicalKey::A},
        {KeyCode::Alpha0, PhysicalKey::Digit0},
        {KeyCode::Exclaim, PhysicalKey::Digit1},
        {KeyCode::At, PhysicalKey::Digit2},
        {KeyCode::Underscore, PhysicalKey::Minus},
        {KeyCode::Tilde, PhysicalKey::Backquote},
        {KeyCode::Return, PhysicalKey::Enter},
        {KeyCode::KeypadEnter, PhysicalKey::NumpadEnter},
        {KeyCode::AltGr, PhysicalKey::RightAlt},
        {KeyCode::Print, PhysicalKey::PrintScreen},
        {KeyCode::Menu, PhysicalKey::ContextMenu},
        {KeyCode::F12, PhysicalKey::F12},
        {KeyCode::F13, PhysicalKey::None},
        {KeyCode::Clear, PhysicalKey::None},
        {KeyCode::Break, PhysicalKey::None},
        {KeyCode::Mouse0, PhysicalKey::None},
        {static_cast<KeyCode>(200), PhysicalKey::None},
    };
    for (const auto& [code, key] : cases)
        EXPECT_EQ(KeyCodes::ToPhysicalKey(code), key) << static_cast<int>(code);

    // Going from physical key to key code and back must give the same key. The other way round
    // loses information: Exclaim gives Digit1, which gives Alpha1.
    for (int value = 1; value <= KeyCodes::PhysicalKeyCount; ++value) {
        const auto key = static_cast<PhysicalKey>(value);
        const KeyCode code = KeyCodes::ToKeyCode(key);
        // Translates one way only: Menu leads to this key, but the key leads back to None.
        if (key == PhysicalKey::ContextMenu) {
            EXPECT_EQ(code, KeyCode::None);
            continue;
        }
        ASSERT_NE(code, KeyCode::None) << value;
        EXPECT_EQ(KeyCodes::ToPhysicalKey(code), key) << value;
    }
    EXPECT_EQ(KeyCodes::ToKeyCode(PhysicalKey::Digit1), KeyCode::Alpha1);
    EXPECT_EQ(KeyCodes::ToKeyCode(static_cast<PhysicalKey>(106)), KeyCode::None);
    EXPECT_EQ(KeyCodes::ToKeyCode(PhysicalKey::None), KeyCode::None);

    EXPECT_TRUE(KeyCodes::IsMouseButton(KeyCode::Mouse6));
    EXPECT_FALSE(KeyCodes::IsMouseButton(static_cast<KeyCode>(330)));
    EXPECT_EQ(KeyCodes::FromName("Left Shift"), KeyCode::LeftShift);
    EXPECT_EQ(KeyCodes::FromName("[3]"), KeyCode::Keypad3);
    EXPECT_EQ(KeyCodes::FromName("mouse 2"), KeyCode::Mouse2);
    // An unknown name gives None just as "none" does, so the result alone can't tell the two
    // apart.
    EXPECT_EQ(KeyCodes::FromName("none"), KeyCode::None);
    EXPECT_EQ(KeyCodes::FromName("bogus"), KeyCode::None);
}

}  // namespace
}  // namespace Engine::Testing
