/*
 * Exercises the settings toggles that choose the gyroscope mode and its inversion. The value in
 * force is static state shared by the views, while the stored value lives in the preferences, and
 * the tests check the two separately. A view takes its setting when it starts, a toggle change or
 * Apply puts a choice in force and stores it, and Load brings the stored value back. The fixture
 * therefore resets both the static values and the preferences before a test runs.
 */
#include "client/ui/items/gyroscope_toggles.h"
#include "engine/base/process_reset.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/toggle.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace GyroscopeTogglesTest {

namespace {

using Korvane::GyroscopeInvertEnabledToggle;
using Korvane::GyroscopeMode;
using Korvane::GyroscopEnabledToggle;

/// Preferences in a fresh folder of their own; the process-wide modes start clean.
class GyroscopeToggles : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The folder is emptied and made again before the path points to it, so a key left by an
        // earlier run cannot turn up as saved. The shared preferences are reset after the path
        // changes, so that they do not go on with values held from another folder.
        folder = Engine::Testing::ScratchFolder("dravel-gyro");
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetPath(folder);
        Engine::Preferences::ResetShared();
        // These setters change only the value in force and write no key, so the tests still begin
        // with nothing saved.
        GyroscopEnabledToggle::SetGyroscopeValue(GyroscopeMode::Off);
        GyroscopeInvertEnabledToggle::SetGyroscopeInvertValue(false);
    }
    void TearDown() override
    {
        // The shared preferences are let go while the path still names the scratch folder; only
        // then are the path and the folder itself removed.
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(folder);
        SceneTest::TearDown();
    }

    Engine::Ref<Engine::Toggle> MakeToggle(const std::string& name)
    {
        return Engine::Ref<Engine::Toggle>(Engine::CreateObject(name).AddComponent<Engine::Toggle>());
    }
    /// A mode view with three toggles and one further settings object, started.
    Engine::Ref<GyroscopEnabledToggle> MakeModes(GyroscopeMode setting, bool applyImmediately = true)
    {
        Engine::SceneObject& object = Engine::CreateObject("Modes");
        // The object stays inactive until its fields are filled, so the view cannot start with
        // missing toggles or the wrong setting. The frame stepped after activation lets it start.
        object.SetActive(false);
        auto view = Engine::Ref<GyroscopEnabledToggle>(object.AddComponent<GyroscopEnabledToggle>());
        view->setting = setting;
        view->applyImmediately = applyImmediately;
        view->toggleOff = MakeToggle("Off");
        view->toggleAdsOnly = MakeToggle("Scope");
        view->toggleFull = MakeToggle("Full");
        details = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("Details"));
        view->settingGyroscopeObjects = {details};
        object.SetActive(true);
        StepFrame();
        return view;
    }
    static bool Saved(const char* key) { return Engine::Preferences::Shared().HasKey(key); }

    std::filesystem::path folder;
    Engine::Ref<Engine::SceneObject> details;
};

TEST_F(GyroscopeToggles, AStartingViewPutsItsModeInForceWithoutStoringIt)
{
    GyroscopEnabledToggle::Load();
    EXPECT_EQ(GyroscopEnabledToggle::CurrentMode(), GyroscopeMode::Off) << "nothing saved: off";
    EXPECT_FALSE(GyroscopEnabledToggle::IsDeviceGyroscopeEnabled());

    // The mode in force is Off at this point, so Full can only come from the setting of the
    // starting view.
    const auto view = MakeModes(GyroscopeMode::Full);
    EXPECT_TRUE(GyroscopEnabledToggle::IsGyroscopeFull());
    EXPECT_TRUE(view->toggleFull->IsOn());
    EXPECT_FALSE(view->toggleOff->IsOn());
    EXPECT_TRUE(details->ActiveSelf()) << "the further settings show while the gyroscope is on";
    EXPECT_FALSE(Saved(GyroscopEnabledToggle::SAVE_KEY));

    // The view was made with immediate apply, so switching the toggle is enough to change the mode
    // and write 1. The fallback of -1 tells a missing key apart from a stored value.
    view->toggleAdsOnly->SetIsOn(true);
    EXPECT_TRUE(GyroscopEnabledToggle::IsGyroscopeScopeOnly());
    EXPECT_FALSE(GyroscopEnabledToggle::IsGyroscopeFull());
    EXPECT_EQ(Engine::Preferences::Shared().GetInt(GyroscopEnabledToggle::SAVE_KEY, -1), 1) << "stored at once";
    view->toggleOff->SetIsOn(true);
    EXPECT_FALSE(details->ActiveSelf());
    EXPECT_FALSE(GyroscopEnabledToggle::IsDeviceGyroscopeEnabled());

    // 7 matches none of the modes the toggles offer. Full is put in force first so that the device
    // is on; Load then takes over 7 as the current mode without touching the device, which stays
    // enabled.
    Engine::Preferences::Shared().SetInt(GyroscopEnabledToggle::SAVE_KEY, 7);
    GyroscopEnabledToggle::SetGyroscopeValue(GyroscopeMode::Full);
    GyroscopEnabledToggle::Load();
    EXPECT_EQ(static_cast<int>(GyroscopEnabledToggle::CurrentMode()), 7);
    EXPECT_TRUE(GyroscopEnabledToggle::IsDeviceGyroscopeEnabled()) << "an unknown mode leaves the device as it was";
}

TEST_F(GyroscopeToggles, WithoutImmediateApplyAChoiceWaitsForApply)
{
    const auto view = MakeModes(GyroscopeMode::Off, false);
    // Neither the changed toggle nor the click handler may act here: the mode stays Off and no key
    // appears until Apply does both steps and stores 2.
    view->toggleFull->SetIsOn(true);
    view->OnClick();
    EXPECT_EQ(GyroscopEnabledToggle::CurrentMode(), GyroscopeMode::Off);
    EXPECT_FALSE(Saved(GyroscopEnabledToggle::SAVE_KEY));
    view->Apply();
    EXPECT_TRUE(GyroscopEnabledToggle::IsGyroscopeFull());
    EXPECT_EQ(Engine::Preferences::Shared().GetInt(GyroscopEnabledToggle::SAVE_KEY), 2);
}

TEST_F(GyroscopeToggles, InvertChoicesStoreOnlyWhenTurnedOn)
{
    // Inversion is put in force before a view with the opposite setting starts, so its toggle has
    // to come up off.
    GyroscopeInvertEnabledToggle::SetGyroscopeInvertValue(true);
    Engine::SceneObject& object = Engine::CreateObject("Invert");
    object.SetActive(false);
    auto normal = Engine::Ref<GyroscopeInvertEnabledToggle>(object.AddComponent<GyroscopeInvertEnabledToggle>());
    normal->setting = false;
    normal->toggle = MakeToggle("Normal");
    object.SetActive(true);
    StepFrame();
    EXPECT_FALSE(normal->toggle->IsOn()) << "the inversion in force is not this view's";

    // Turning the toggle on stores this view's setting, false, as 0. Turning it off again must not
    // store the opposite, so the inversion stays false and the key stays 0.
    normal->toggle->SetIsOn(true);
    normal->toggle->SetIsOn(false);
    EXPECT_FALSE(GyroscopeInvertEnabledToggle::IsInvert());
    EXPECT_EQ(Engine::Preferences::Shared().GetInt(GyroscopeInvertEnabledToggle::SAVE_KEY, -1), 0);

    // The key written above has to go first, or the check that setting the value stores nothing
    // would find it.
    Engine::Preferences::Shared().DeleteKey(GyroscopeInvertEnabledToggle::SAVE_KEY);
    GyroscopeInvertEnabledToggle::SetGyroscopeInvertValue(true);
    EXPECT_FALSE(Saved(GyroscopeInvertEnabledToggle::SAVE_KEY)) << "setting the value does not store it";
    // With no key saved, Load must keep the true set just before instead of falling back to false.
    GyroscopeInvertEnabledToggle::Load();
    EXPECT_TRUE(GyroscopeInvertEnabledToggle::IsInvert()) << "nothing saved: the current inversion stays";
}

}  // namespace

}  // namespace GyroscopeTogglesTest
