#include "engine/input/input_action.h"
#include "input_fixture.h"
#include "support/logged_errors.h"
#include "support/scratch_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/core.h>
#include <fstream>
#include <functional>
#include <string_view>

namespace Engine::Testing {
namespace {

using ::testing::ElementsAre;

class InputActions : public InputTest {
protected:
    Ref<InputActionAsset> Load() { return Catalog().Load<InputActionAsset>("settings/input_actions.json"); }

    void Record(InputAction& action)
    {
        action.started.AddListener(action, [this](InputAction& a) { journal.push_back("started " + Format(a)); });
        action.performed.AddListener(action, [this](InputAction& a) { journal.push_back("performed " + Format(a)); });
        action.cancelled.AddListener(action, [this](InputAction& a) { journal.push_back("cancelled " + Format(a)); });
    }
    static std::string Format(InputAction& action) { return fmt::format("{:.2f}", action.ReadValue()); }

    std::vector<std::string> journal;
};

TEST_F(InputActions, FindByNameAndReadOnlyWhileEnabled)
{
    Ref<InputActionAsset> asset = Load();
    ASSERT_TRUE(asset->FindAction("Player/Jump"));
    EXPECT_EQ(asset->FindAction("Jump"), asset->FindAction("Player/Jump"));
    EXPECT_EQ(asset->FindAction("PushToTalk")->MapName(), "Voice");
    EXPECT_FALSE(asset->FindAction("Voice/Jump"));
    EXPECT_FALSE(asset->FindAction("Nope"));
    EXPECT_FALSE(asset->FindAction(""));

    Ref<InputAction> jump = asset->FindAction("Jump");
    const auto pad = inject.ConnectGamepad();
    inject.GamepadButtonDown(pad, GamepadButton::South);
    StepFrame();
    EXPECT_FALSE(jump->IsPressed()) << "disabled";
    jump->Enable();
    StepFrame();
    EXPECT_TRUE(jump->IsPressed());
    EXPECT_TRUE(jump->WasPressedThisFrame()) << "pressed at the first frame it reads the held key";
    StepFrame();
    EXPECT_FALSE(jump->WasPressedThisFrame());
    inject.GamepadButtonUp(pad, GamepadButton::South);
    StepFrame();
    EXPECT_TRUE(jump->WasReleasedThisFrame());
    EXPECT_FALSE(jump->IsPressed());
}

TEST_F(InputActions, ButtonAndValuePhases)
{
    Ref<InputActionAsset> asset = Load();
    asset->EnableAll();
    Ref<InputAction> fire = asset->FindAction("Fire");
    Ref<InputAction> move = asset->FindAction("Move");
    Record(*fire);
    Record(*move);

    const auto pad = inject.ConnectGamepad();
    inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 0.3f);  // below the press point
    StepFrame();
    inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 0.9f);
    inject.KeyDown(KeyCode::D);
    StepFrame();
    inject.GamepadAxisTo(pad, GamepadAxis::LeftX, -0.5f);  // both bindings: the larger magnitude wins
    inject.KeyUp(KeyCode::D);
    StepFrame();
    inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 0.0f);
    inject.GamepadAxisTo(pad, GamepadAxis::LeftX, 0.0f);
    StepFrame();
    // Move is listed before Fire in the asset, so it is read first.
    EXPECT_THAT(journal, ElementsAre("started 1.00", "performed 1.00", "started 0.90", "performed 0.90",
                                     "performed -0.50", "cancelled 0.00", "cancelled 0.00"));
}

TEST_F(InputActions, APressLetGoBeforeTheNextFrameStillPressesOnce)
{
    Ref<InputActionAsset> asset = Load();
    asset->EnableAll();
    Ref<InputAction> fire = asset->FindAction("Fire");
    Record(*fire);
    const auto pad = inject.ConnectGamepad();
    struct Case {
        const char* name;
        std::function<void()> press;
        std::function<void()> release;
    };
    const Case cases[] = {
        {"trigger", [&] { inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 1.0f); },
         [&] { inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 0.0f); }},
        {"mouse", [&] { inject.MouseDown(0); }, [&] { inject.MouseUp(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        c.press();
        c.release();
        StepFrame();
        EXPECT_TRUE(fire->WasPressedThisFrame());
        EXPECT_TRUE(fire->WasReleasedThisFrame());
        EXPECT_FALSE(fire->IsPressed());
        EXPECT_THAT(journal, ElementsAre("started 0.00", "performed 0.00", "cancelled 0.00"));
        StepFrame();
        EXPECT_FALSE(fire->WasPressedThisFrame()) << "once only";
        EXPECT_FALSE(fire->WasReleasedThisFrame());
        // A pull below the press point is no press, however it ends.
        if (std::string_view(c.name) == "trigger") {
            inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 0.3f);
            inject.GamepadAxisTo(pad, GamepadAxis::RightTrigger, 0.0f);
            StepFrame();
            EXPECT_FALSE(fire->WasPressedThisFrame());
        }
    }
}

TEST_F(InputActions, DisablingCancelsAndBadPathsNameTheFile)
{
    InputActionRecord record;
    record.name = "Aim";
    record.bindings = {{"mouse/right", "", "", 1.0f}};
    Ref<InputAction> aim = MakeShared<InputAction>("Player", record);
    Record(*aim);
    aim->Enable();
    inject.MouseDown(1);
    StepFrame();
    aim->Disable();
    EXPECT_THAT(journal, ElementsAre("started 1.00", "performed 1.00", "cancelled 0.00"));
    EXPECT_FALSE(aim->IsPressed());
    EXPECT_THROW(aim->AddBinding({"keyboard/nokey", "", "", 1.0f}), std::invalid_argument);

    const ScopedScratchFolder scratch("dravel-input-actions");
    const std::filesystem::path& folder = scratch.Path();
    std::filesystem::create_directories(folder / "settings");
    {
        std::ofstream file(folder / "settings" / "bad.json");
        file << R"({"$type": "Engine.InputActionAsset", "maps": [{"name": "M", "actions": [
            {"name": "A", "bindings": [{"path": "joystick/zz"}, {"path": "keyboard/x"}]}]}]})";
    }
    AssetCatalog local({folder});
    ExpectLoggedError("settings/bad.json: action 'M/A': no control at binding path 'joystick/zz'");
    Ref<InputActionAsset> bad = local.Load<InputActionAsset>("settings/bad.json");
    EXPECT_EQ(bad->FindAction("A")->Bindings().size(), 1u) << "the good binding stays";
}

}  // namespace
}  // namespace Engine::Testing
