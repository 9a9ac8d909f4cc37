/*
 * Covers small interface components together with the stored settings, timers and input they rely
 * on. The tests build each component on a fresh object, wire its references by hand, then step
 * frames of chosen length and read back the text, value, colour or counter it changed. Timing
 * checks depend on the exact frame lengths, which add up from one step to the next. Components
 * that read their references on becoming enabled are added to an inactive object, which is
 * activated once it is wired.
 */
#include "client/components/input_action_simple_executor.h"
#include "client/components/slider_setting.h"
#include "client/components/ui_image_loop_fader.h"
#include "client/components/ui_settings_simple_toggle.h"
#include "client/components/ui_sub_server_name_label.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/device/preferences.h"
#include "engine/input/input_injector.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/core/method_ext.h"
#include "game/core/ui_setting_toggle_utils.h"
#include "helpers_fixture.h"
#include "services/lanhost/lan_rpg_network_manager.h"

namespace HelpersTest {
namespace {

using Korvane::UISettingToggleEnumKey;
namespace Utils = Korvane::UISettingToggleUtils;

class SmallUiComponentsTest : public HelpersFixture {
protected:
    // Makes a control for the one shared key, with its toggle and button on the same object. Two
    // controls that differ only in their setting then compete for the same stored value.
    Korvane::UISettingsSimpleToggle& MakeControl(const char* name, Korvane::UISettingsSimpleToggle::Setting setting)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        auto& control = object.AddComponent<Korvane::UISettingsSimpleToggle>();
        control.key = UISettingToggleEnumKey::UI_AUTO_PICK_ENABLE;
        control.defaultActiveState = true;
        control.setting = setting;
        control.toggle = Engine::RefTo(object.AddComponent<Engine::Toggle>());
        control.button = Engine::RefTo(object.AddComponent<Engine::Button>());
        return control;
    }
};

TEST_F(SmallUiComponentsTest, SavedTogglesWriteTheirOwnValueOnlyWhenSwitchedOn)
{
    constexpr auto key = UISettingToggleEnumKey::UI_AUTO_PICK_ENABLE;
    EXPECT_EQ(Utils::GetSaveKey(key), "UI_AUTO_PICK_ENABLE");
    // The second argument is only a fallback for a missing value. Asking with the opposite
    // fallback is how the checks below tell a stored value from the default.
    EXPECT_TRUE(Utils::IsEnabled(key, true)) << "nothing stored: the reader's default";
    EXPECT_FALSE(Utils::IsEnabled(key, false));

    using Setting = Korvane::UISettingsSimpleToggle::Setting;
    auto& on = MakeControl("On", Setting::On);
    auto& off = MakeControl("Off", Setting::Off);
    StepFrame();
    EXPECT_TRUE(on.toggle->IsOn()) << "shows the stored value, or its default";
    EXPECT_TRUE(off.toggle->IsOn()) << "every toggle shows on for a stored 1, whatever it writes";

    // Nothing is stored yet, so the fallback of true still comes back, which proves that switching
    // off left no 0 behind.
    off.toggle->SetIsOn(false);
    EXPECT_TRUE(Utils::IsEnabled(key, true)) << "switching off writes nothing";
    // The toggle is off at this point, so the button switches it on, and the Off control then
    // writes its value, 0.
    off.button->onClick.Invoke();
    EXPECT_FALSE(Utils::IsEnabled(key, true));
    EXPECT_FALSE(Engine::Preferences::Shared().HasUnsavedChanges()) << "saved at once";
    // This toggle was already on. It goes off first so that the second call is a real change to
    // on, which makes the On control write 1.
    on.toggle->SetIsOn(false);
    on.toggle->SetIsOn(true);
    EXPECT_TRUE(Utils::IsEnabled(key, false));

    constexpr auto never = UISettingToggleEnumKey::UI_PET_APPEARANCE;
    // Loading is not a plain read: a missing key is created with 0, so from then on a fallback of
    // true no longer applies.
    Utils::Load(never);
    EXPECT_TRUE(Engine::Preferences::Shared().HasKey("UI_PET_APPEARANCE"));
    EXPECT_FALSE(Utils::IsEnabled(never, true)) << "loading an absent setting stores 0";
    Utils::SetValue(never, 1);
    Utils::Load(never);
    EXPECT_TRUE(Utils::IsEnabled(never, false)) << "loading keeps what is stored";
}

TEST_F(SmallUiComponentsTest, TheServerNameLabelTriesEverySecondUntilItShowsTheChannel)
{
    Engine::SceneObject& labelObject = Engine::CreateObject("Server name");
    const Engine::Ref<Korvane::TextWrapper> text = Engine::RefTo(labelObject.AddComponent<Korvane::TextWrapper>());
    labelObject.SetActive(false);
    auto& label = labelObject.AddComponent<Korvane::UISubServerNameLabel>();
    label.text = text;
    labelObject.SetActive(true);
    // The label destroys itself once it is done, so it is followed through a reference that turns
    // false instead of the plain C++ reference above.
    const Engine::Ref<Korvane::UISubServerNameLabel> labelRef = Engine::RefTo(label);
    EXPECT_EQ(text->Text(), "SERVER: UNKNOW") << "no network manager yet";

    auto& manager = Engine::CreateObject("Network").AddComponent<Korvane::LanRpgNetworkManager>();
    Korvane::BaseGameNetworkManager::SetSingleton(Engine::Ref<Korvane::BaseGameNetworkManager>(manager));
    // The tries are a second apart. 0.5 s is too early, 0.5 + 0.6 = 1.1 s reaches the second try,
    // which finds a manager but no channel, and a further 1.1 s reaches the one that succeeds.
    StepFrame(0.5);
    EXPECT_EQ(text->Text(), "SERVER: UNKNOW") << "the next try comes after a second";
    ASSERT_TRUE(labelRef);
    StepFrame(0.6);
    EXPECT_EQ(text->Text(), "SERVER: UNKNOW") << "a manager without a channel";
    ASSERT_TRUE(labelRef);
    manager.ChannelId = "lan-1";
    manager.ChannelTitle = "Harbour";
    StepFrame(1.1);
    EXPECT_EQ(text->Text(), "SERVER: Harbour") << "the title before the id";
    StepFrame();
    EXPECT_FALSE(labelRef) << "done: the label removes itself";
    EXPECT_TRUE(text) << "and leaves the text";
    EXPECT_EQ(text->Text(), "SERVER: Harbour");
    // The singleton is static, so it is cleared here and does not carry over into the next test.
    Korvane::BaseGameNetworkManager::SetSingleton({});
}

TEST_F(SmallUiComponentsTest, ACooldownWaitsWholeMillisecondsOfGameTime)
{
    int runs = 0;
    Korvane::MethodExt::MethodCooldown(0.0f, [&] { ++runs; });
    EXPECT_EQ(runs, 0) << "returns at once";
    StepFrame(0.0005);
    EXPECT_EQ(runs, 1) << "0 runs at the next frame update";

    // The delay is rounded up to 1 ms. After 0.5 ms the action is still waiting, although 0.4 ms
    // have passed; after 0.5 + 0.6 = 1.1 ms it runs.
    Korvane::MethodExt::MethodCooldown(0.0004f, [&] { ++runs; });
    StepFrame(0.0005);
    EXPECT_EQ(runs, 1) << "0.4 ms rounds up to 1 ms";
    StepFrame(0.0006);
    EXPECT_EQ(runs, 2);

    // An empty action is allowed. The 100 ms frame goes past its 50 ms delay, so the timer ends
    // here with nothing to call.
    Korvane::MethodExt::MethodCooldown(0.05f, nullptr);
    StepFrame(0.1);
}

TEST_F(SmallUiComponentsTest, ASliderSettingShowsWholeNumbersInItsFormat)
{
    Engine::SceneObject& object = Engine::CreateObject("Scale");
    auto& slider = object.AddComponent<Engine::Slider>();
    auto& setting = object.AddComponent<Korvane::SliderSetting>();
    setting.slider = Engine::RefTo(slider);
    setting.textScaleValue = Engine::RefTo(Engine::CreateObject("Value").AddComponent<Korvane::TextWrapper>());
    StepFrame();
    EXPECT_FLOAT_EQ(slider.MinValue(), 0.01f);
    EXPECT_FLOAT_EQ(slider.MaxValue(), 1.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);

    // The number is rounded and not multiplied by 100: 0.456 shows as 0%, 45.6 as 46%, and
    // thousands get a comma.
    setting.OnValueChanged(0.456f);
    EXPECT_EQ(setting.textScaleValue->Text(), "0%");
    setting.OnValueChanged(45.6f);
    EXPECT_EQ(setting.textScaleValue->Text(), "46%");
    setting.OnValueChanged(1234.0f);
    EXPECT_EQ(setting.textScaleValue->Text(), "1,234%");

    // Moving the slider from 1 to 0.5 also updates the text. It reads 1%, so a half is rounded up
    // and not to the even 0.
    setting.AddValue(-0.5f);
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f);
    EXPECT_EQ(setting.textScaleValue->Text(), "1%");
    setting.SetToMaximumValue();
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
}

TEST_F(SmallUiComponentsTest, AnImageFadesBackAndForthWhileEnabled)
{
    Engine::SceneObject& object = Engine::CreateObject("Glow");
    auto& image = object.AddComponent<Engine::ImageGraphic>();
    object.SetActive(false);
    auto& fader = object.AddComponent<Korvane::UIImageLoopFader>();
    fader.beforeColor = glm::vec4(1, 1, 1, 0);
    fader.afterColor = glm::vec4(1, 1, 1, 1);
    fader.fadeDuration = 1;
    object.SetActive(true);
    EXPECT_FLOAT_EQ(image.Color().w, 0.0f);
    float highest = 0;
    // Thirty frames of 0.05 s make 1.5 s. With a fade of 1 s the alpha peaks around frame 20 and
    // is about halfway back at the end, hence the two checks on the highest and the last value.
    for (int i = 0; i < 30; ++i) {
        StepFrame(0.05);
        highest = std::max(highest, image.Color().w);
    }
    EXPECT_GT(highest, 0.9f) << "reached the far colour";
    EXPECT_LT(image.Color().w, 0.9f) << "and came back";
    // Disabling freezes the colour where it is; it does not return to either end of the fade.
    fader.SetEnabled(false);
    const float stopped = image.Color().w;
    StepFrame(0.3);
    EXPECT_FLOAT_EQ(image.Color().w, stopped);
}

TEST_F(SmallUiComponentsTest, ShortcutsRunOnPressAndWhileHeldUntilReleased)
{
    auto& executor = Engine::CreateObject("Shortcuts").AddComponent<Korvane::InputActionSimpleExecutor>();
    int taps = 0, held = 0, released = 0;
    executor.InitializeKeyDownAction("jump", "keyboard/space", [&] { ++taps; })
        .InitializeHoldAction("fire", "keyboard/a", [&] { ++held; }, [&] { ++released; });
    // Registering the same action a second time throws and does not replace the first one, which
    // the single tap counted below relies on.
    EXPECT_THROW(executor.InitializeKeyDownAction("jump", "keyboard/space", {}), std::invalid_argument);

    Engine::InputInjector input;
    input.KeyDown(Engine::KeyCode::Space);
    StepFrame();
    EXPECT_EQ(taps, 1);
    input.KeyUp(Engine::KeyCode::Space);
    StepFrame();
    EXPECT_EQ(taps, 1);

    input.KeyDown(Engine::KeyCode::A);
    StepFrame();
    // How many physics steps fall into a frame is not fixed here, so the hold checks compare
    // against this count and not against an exact number.
    const int afterPress = held;
    EXPECT_GE(afterPress, 1);
    StepFrame();
    StepFrame();
    EXPECT_GT(held, afterPress) << "repeats at the physics steps while held";
    EXPECT_EQ(released, 0);
    input.KeyUp(Engine::KeyCode::A);
    StepFrame();
    const int afterRelease = held;
    EXPECT_EQ(released, 1);
    StepFrame();
    EXPECT_EQ(held, afterRelease);

    executor.SetEnabled(false);
    EXPECT_TRUE(executor.allInputList.empty());
    // Space was released earlier, so this is a new press that would raise the count if the
    // shortcut were still registered.
    input.KeyDown(Engine::KeyCode::Space);
    StepFrame();
    EXPECT_EQ(taps, 1) << "disabled shortcuts are forgotten";
}

}  // namespace
}  // namespace HelpersTest
