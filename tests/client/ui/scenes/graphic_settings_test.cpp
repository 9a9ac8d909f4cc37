/*
 * Checks that graphics options reach the engine's settings, are stored in the preferences and come
 * back after a restart. The fixture gives the tests a private data folder and a Restart() that
 * rereads the preferences over fresh engine values, starting from quality level 1. Tests either
 * drive option components through their toggles, clicks and value changes, or write preferences
 * and pipeline values directly, and then read the engine's settings back. Those settings and the
 * shared preferences are process-wide, so SetUp and TearDown must reset them or one test would
 * leak into the next. Components need a StepFrame() after they are wired up, before their
 * behaviour is tested.
 */
#include "client/ui/scenes/settings_graphic_manager.h"
#include "client/ui/scenes/settings_graphic_options.h"
#include "client/ui/scenes/settings_pipeline_options.h"
#include "client/ui/scenes/settings_quality_level.h"
#include "client/ui/scenes/settings_screen_resolution.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/render/graphics_settings.h"
#include "engine/render/post_volume.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace graphic_settings_test {

namespace GS = Korvane::GraphicSettings;

/// The graphics options with no renderer (their process-wide record) and preferences in a fresh data folder. A
/// restart is the preferences read again from the file and the engine's values back at their start.
class GraphicSettings : public Engine::Testing::SceneTest {
protected:
    // The data folder has to be set before the shared preferences are reset and read again;
    // otherwise they could be read from a folder other than this test's own.
    void SetUp() override
    {
        SceneTest::SetUp();
        // The process id keeps test programs that run side by side out of each other's folder. Ids
        // get reused, so whatever an earlier run left under the same name is removed first.
        folder = std::filesystem::temp_directory_path() / ("dravel-graphic-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetPath(folder);
        Engine::Preferences::ResetShared();
        Restart();
    }
    // Undoes SetUp from the inside out: the scene goes first, then the shared preferences, then
    // the path, and the folder itself is deleted last, when nothing should be using it.
    void TearDown() override
    {
        SceneTest::TearDown();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(folder);
    }

    // Returns a reference, so `Engine() = ...` in Restart() replaces the live settings. The
    // function shares its name with the namespace, but `Engine::` still finds the namespace,
    // because lookup of a name before `::` ignores functions.
    static Engine::GraphicsSettings& Engine() { return GS::Target::Settings(); }
    static Engine::Preferences& Prefs() { return Engine::Preferences::Shared(); }

    // The order matters: Initialize() comes last so that stored values are laid over the defaults
    // and quality level 1. Run any earlier, its work would be overwritten by the two lines before
    // it. Tests that write to Prefs() directly call Save() before they come here.
    void Restart()
    {
        Engine::Preferences::ResetShared();
        Engine() = Engine::GraphicsSettings();
        Engine().SetQualityLevel(1);
        GS::GraphicSettingInitializer::Initialize();
    }

    /// A choice component with a toggle, started.
    template <class T, class V>
    Engine::Ref<T> Choice(V value)
    {
        // The value and the toggle are set before the frame is stepped, so that the component
        // already has both when it starts and can show the engine's current value on the toggle.
        // `V` lets callers pass a plain int or the component's own enum.
        Engine::SceneObject& object = Engine::CreateObject("choice");
        T& choice = object.AddComponent<T>();
        choice.setting = value;
        choice.toggle = Engine::Ref<Engine::Toggle>(object.AddComponent<Engine::Toggle>());
        StepFrame();
        return Engine::Ref<T>(choice);
    }

    std::filesystem::path folder;
};

// The single values and the custom mark are separate. Picking a preset clears the mark but leaves
// the stored shadows value in place, and the next single pick sets the mark again and so revives
// it.
TEST_F(GraphicSettings, APickedOptionHoldsAfterARestartAndAPresetPutsTheSingleOptionsAside)
{
    // Both choices start before anything is picked, so they reflect the shadows of quality level
    // 1, which the checks below expect to be 2.
    const Engine::Ref<GS::ShadowsSetting> none = Choice<GS::ShadowsSetting>(0);
    const Engine::Ref<GS::ShadowsSetting> soft = Choice<GS::ShadowsSetting>(2);
    EXPECT_TRUE(soft->toggle->IsOn()) << "the toggle shows the engine's current value";
    EXPECT_FALSE(none->toggle->IsOn());
    soft->toggle->SetIsOn(false);
    EXPECT_FALSE(Prefs().HasKey(GS::ShadowsSetting::SAVE_KEY)) << "switching a toggle off applies nothing";
    // Switching a toggle on applies the value at once, 0 here, stores it and marks the quality
    // level as custom. The restart below can only get the 0 from the preferences, as it resets the
    // engine's values.
    none->toggle->SetIsOn(true);
    EXPECT_EQ(Engine().Shadows(), 0);
    EXPECT_TRUE(GS::QualityLevelSetting::IsCustomQualityLevel());

    Restart();
    EXPECT_EQ(Engine().Shadows(), 0) << "the stored shadows come back at start-up";

    const Engine::Ref<GS::QualityLevelSetting> high = Choice<GS::QualityLevelSetting>(2);
    high->OnToggle(true);
    EXPECT_EQ(Engine().QualityLevel(), 2);
    EXPECT_FALSE(GS::QualityLevelSetting::IsCustomQualityLevel());
    Restart();
    EXPECT_EQ(Engine().QualityLevel(), 2);
    // The stored shadows value is still 0, but with the custom mark cleared the restart doesn't
    // apply it, so level 2 keeps the shadows of its own preset.
    EXPECT_EQ(Engine().Shadows(), Engine().Presets()[2].shadows) << "the preset without the changed shadows";

    // This pick touches only anisotropic filtering, yet it sets the custom mark again. After the
    // restart the shadows are therefore back at the 0 stored near the start of the test.
    const Engine::Ref<GS::AnisotropicFilteringSetting> forced = Choice<GS::AnisotropicFilteringSetting>(2);
    forced->OnClick();
    Restart();
    EXPECT_EQ(Engine().AnisotropicFiltering(), 2);
    EXPECT_EQ(Engine().Shadows(), 0) << "a single option brings every stored single value back";
}

// The option sits below the object that holds the manager, and its value takes effect only when
// the manager's Apply() is called.
TEST_F(GraphicSettings, AButtonWithoutApplyImmediatelyWaitsForTheManager)
{
    Engine::SceneObject& screen = Engine::CreateObject("screen");
    GS::GraphicSettingManager& manager = screen.AddComponent<GS::GraphicSettingManager>();
    Engine::SceneObject& option = Engine::CreateObject("x4", screen.GetTransform());
    GS::AntiAliasingSetting& x4 = option.AddComponent<GS::AntiAliasingSetting>();
    x4.setting = GS::AntiAliasingSetting::Setting::x4;
    // Must be set before the frame in which the component starts and before any click, as the
    // default applies a pick at once.
    x4.applyImmediately = false;
    x4.toggle = Engine::Ref<Engine::Toggle>(option.AddComponent<Engine::Toggle>());
    StepFrame();
    x4.OnClick();
    // Comparing with preset 1 works because Restart() begins at that level. These two checks show
    // something only as long as that preset's anti-aliasing isn't 4, the value being picked.
    EXPECT_EQ(Engine().AntiAliasing(), Engine().Presets()[1].antiAliasing) << "a button click does nothing";
    x4.toggle->SetIsOn(true);
    EXPECT_EQ(Engine().AntiAliasing(), Engine().Presets()[1].antiAliasing) << "the toggle only records the pick";
    manager.Apply();
    EXPECT_EQ(Engine().AntiAliasing(), 4);
}

// Each stored value is tested on its own merits: a bad one is ignored and the engine keeps its
// value, without spoiling the good ones next to it.
TEST_F(GraphicSettings, NonsenseInTheStoredPreferencesLeavesTheCurrentValues)
{
    // A copy, not a reference: Restart() assigns to the live settings, and a reference would
    // compare them with themselves.
    const Engine::GraphicsSettings before = Engine();
    Prefs().SetInt(GS::QualityLevelSetting::SAVE_KEY, 7);
    // Marks the level as custom, because single options are loaded only then. Without it the bad
    // values would be skipped unread and the checks would prove nothing.
    Prefs().SetInt(GS::QualityLevelSetting::SAVE_KEY_CUSTOM_LEVEL, 1);
    Prefs().SetInt(GS::FullScreenSetting::SAVE_KEY, -2);
    Prefs().SetInt(GS::ScreenResolutionSetting::SAVE_KEY_SCREEN_WIDTH, 0);
    Prefs().SetInt(GS::ScreenResolutionSetting::SAVE_KEY_SCREEN_HEIGHT, -720);
    // The rate of 60/1 is sound, but beside a width of 0 and a height of -720 the resolution as a
    // whole must stay what it was.
    Prefs().SetInt(GS::ScreenResolutionSetting::SAVE_KEY_REFRESH_RATE_RATIO_NUMERATOR, 60);
    Prefs().SetInt(GS::ScreenResolutionSetting::SAVE_KEY_REFRESH_RATE_RATIO_DENOMINATOR, 1);
    Prefs().SetInt(GS::AnisotropicFilteringSetting::SAVE_KEY, 5);
    // 3 here and 6 for the pipeline lie between the usual sample counts 2, 4 and 8, so a check of
    // the lower and upper bounds alone would let them through.
    Prefs().SetInt(GS::AntiAliasingSetting::SAVE_KEY, 3);
    Prefs().SetInt(GS::TextureQualitySetting::SAVE_KEY, 9);
    Prefs().SetInt(GS::ShadowsSetting::SAVE_KEY, -1);
    // A wrong type rather than a wrong number: text is stored where the setting is a distance.
    Prefs().SetString(GS::ShadowDistanceSetting::SAVE_KEY, "far");
    Prefs().SetFloat(GS::ResolutionScalingSetting::SAVE_KEY, 0.0f);
    Prefs().SetInt(GS::PipelineAntiAliasingSetting::SAVE_KEY, 6);
    Prefs().SetInt(GS::PipelineShadowResolutionSetting::SAVE_KEY, 1000);
    Prefs().SetFloat(GS::PipelineShadowDistanceSetting::SAVE_KEY, -5.0f);
    Prefs().SetInt(GS::PipelineShadowCascadeSetting::SAVE_KEY, 0);
    Prefs().SetInt(GS::PipelineSoftShadowSetting::SAVE_KEY, 2);
    Prefs().SetFloat(GS::PipelineResolutionScalingSetting::SAVE_KEY, 7.0f);
    Prefs().Save();
    Restart();

    EXPECT_EQ(Engine().QualityLevel(), before.QualityLevel());
    EXPECT_EQ(Engine().ScreenMode(), before.ScreenMode());
    EXPECT_EQ(Engine().ScreenResolution(), before.ScreenResolution());
    EXPECT_EQ(Engine().AnisotropicFiltering(), before.AnisotropicFiltering());
    EXPECT_EQ(Engine().AntiAliasing(), before.AntiAliasing());
    EXPECT_EQ(Engine().TextureMipLimit(), before.TextureMipLimit());
    EXPECT_EQ(Engine().Shadows(), before.Shadows());
    EXPECT_EQ(Engine().ShadowDistance(), before.ShadowDistance());
    EXPECT_EQ(Engine().ResolutionScale(), before.ResolutionScale());
    const Engine::PipelineSettings& pipeline = Engine().Pipeline();
    EXPECT_EQ(pipeline.msaaSampleCount, before.Pipeline().msaaSampleCount);
    EXPECT_EQ(pipeline.mainLightShadowmapResolution, before.Pipeline().mainLightShadowmapResolution);
    EXPECT_EQ(pipeline.shadowDistance, before.Pipeline().shadowDistance);
    EXPECT_EQ(pipeline.shadowCascadeCount, before.Pipeline().shadowCascadeCount);
    EXPECT_EQ(pipeline.softShadowsEnabled, before.Pipeline().softShadowsEnabled);
    EXPECT_EQ(pipeline.renderScale, before.Pipeline().renderScale);

    // Only these four keys are overwritten. The bad quality level of 7 and the other bad values
    // stay stored, and so does the custom mark that makes the single options load. Width and
    // height now join the 60/1 rate from before to form a usable resolution.
    Prefs().SetInt(GS::ShadowsSetting::SAVE_KEY, 1);
    Prefs().SetInt(GS::ScreenResolutionSetting::SAVE_KEY_SCREEN_WIDTH, 1024);
    Prefs().SetInt(GS::ScreenResolutionSetting::SAVE_KEY_SCREEN_HEIGHT, 576);
    Prefs().SetInt(GS::PipelineShadowCascadeSetting::SAVE_KEY, 3);
    Prefs().Save();
    Restart();
    EXPECT_EQ(Engine().Shadows(), 1) << "sound values beside the nonsense still apply";
    EXPECT_EQ(Engine().ScreenResolution().width, 1024);
    EXPECT_EQ(Engine().Pipeline().shadowCascadeCount, 3);
}

// The custom entry exists only while the current resolution matches none of the listed ones, and
// it is added after them.
TEST_F(GraphicSettings, PickingAListedResolutionDropsTheCustomEntryFromEveryList)
{
    // A stored refresh rate that the offered entry lacks makes the window's size unlisted.
    Prefs().SetInt(GS::ScreenResolutionSetting::SAVE_KEY_REFRESH_RATE_RATIO_NUMERATOR, 50);
    Prefs().SetInt(GS::ScreenResolutionSetting::SAVE_KEY_REFRESH_RATE_RATIO_DENOMINATOR, 1);
    GS::ScreenResolutionSetting& list = Engine::CreateObject("list").AddComponent<GS::ScreenResolutionSetting>();
    StepFrame();
    ASSERT_TRUE(list.HasCustomResolution());
    // One listed resolution plus the custom one. The custom entry is last and selected, hence
    // index 1 below.
    ASSERT_EQ(list.Options().size(), 2u);
    EXPECT_EQ(list.Options().back(), "1280x720 @ 60.00Hz (Custom)");
    EXPECT_EQ(list.CurrentSetting(), 1);

    // Picking index 0 removes the custom entry, so the list shrinks from two options to the one
    // listed resolution, and 0 becomes the last valid index.
    list.OnValueChanged(0);
    EXPECT_FALSE(list.HasCustomResolution());
    EXPECT_EQ(list.Options().size(), list.Resolutions().size());
    list.OnClickNext();  // past the end: clamped to the last listed entry
    EXPECT_EQ(list.CurrentSetting(), 0);
    EXPECT_EQ(Prefs().GetInt(GS::ScreenResolutionSetting::SAVE_KEY_SCREEN_WIDTH), 1280);
}

TEST_F(GraphicSettings, RefreshRatesCompareAsExactRatios)
{
    struct Case {
        Engine::Resolution a, b;
        bool same;
    };
    // The numbers are numerator and denominator. Cross-multiplying explains the results: 120/2 and
    // 60/1 give 120 on both sides, while 60/1 and 60000/1001 give 60060 against 60000, although
    // both would round to 60 Hz. Two zero denominators give 0 on both sides and count as the same;
    // 60/0 against 60/1 gives 60 and 0 and doesn't.
    const Case cases[] = {
        {{0, 0, 60000, 1001}, {0, 0, 60000, 1001}, true},
        {{0, 0, 60, 1}, {0, 0, 60000, 1001}, false},
        {{0, 0, 120, 2}, {0, 0, 60, 1}, true},
        {{0, 0, 5, 0}, {0, 0, 9, 0}, true},
        {{0, 0, 60, 0}, {0, 0, 60, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GS::ScreenResolutionSetting::SameRefreshRate(c.a, c.b), c.same)
            << c.a.refreshNumerator << "/" << c.a.refreshDenominator << " vs " << c.b.refreshNumerator << "/"
            << c.b.refreshDenominator;
}

TEST_F(GraphicSettings, PipelineValuesShowAsTheirListedChoices)
{
    // A reference to the live pipeline settings, so values written here are what GetValue() reads
    // and what SetValue() changes.
    Engine::PipelineSettings& pipeline = GS::BasePipelineSetting::GetPipelineAsset();
    using Cascade = GS::PipelineShadowCascadeSetting::Setting;
    // Counts outside the choices go to the nearest end: 5 shows as Four and 0 as One. The first
    // entry spells out std::pair so that the element type can be deduced; the bare braces after it
    // convert to that type.
    for (const auto& [count, shown] : {std::pair{3, Cascade::Three}, {5, Cascade::Four}, {0, Cascade::One}}) {
        pipeline.shadowCascadeCount = count;
        EXPECT_EQ(GS::PipelineShadowCascadeSetting::GetValue(), shown) << count;
    }
    using Resolution = GS::PipelineShadowResolutionSetting::Setting;
    // Must be on for the size to be shown, as the last check finds Off once the shadows are
    // disabled. A size of 3000 still shows as High, so the size need not equal a choice exactly.
    pipeline.mainLightShadowsEnabled = true;
    pipeline.mainLightShadowmapResolution = 3000;
    EXPECT_EQ(GS::PipelineShadowResolutionSetting::GetValue(), Resolution::High);
    // Off disables the shadows of the main and the additional lights, but leaves both shadow maps
    // at 256 rather than 0.
    GS::PipelineShadowResolutionSetting::SetValue(Resolution::Off);
    EXPECT_EQ(pipeline.mainLightShadowmapResolution, 256);
    EXPECT_EQ(pipeline.additionalLightsShadowmapResolution, 256);
    EXPECT_FALSE(pipeline.mainLightShadowsEnabled);
    EXPECT_FALSE(pipeline.additionalLightShadowsEnabled);
    EXPECT_EQ(GS::PipelineShadowResolutionSetting::GetValue(), Resolution::Off);
}

// One volume is active and one is not when the option is picked. The choice reaches only the
// active one, so it has to be loaded again once the other has been switched on.
TEST_F(GraphicSettings, PostProcessingOffSwitchesTheActiveVolumesAndStaysInForce)
{
    Engine::PostVolume& shown = Engine::CreateObject("shown").AddComponent<Engine::PostVolume>();
    Engine::SceneObject& hidden = Engine::CreateObject("hidden");
    Engine::PostVolume& later = hidden.AddComponent<Engine::PostVolume>();
    hidden.SetActive(false);
    const Engine::Ref<GS::PipelinePostProcessSetting> off =
        Choice<GS::PipelinePostProcessSetting>(GS::PipelinePostProcessSetting::Setting::Off);
    off->OnToggle(true);
    EXPECT_FALSE(shown.Enabled());
    EXPECT_TRUE(later.Enabled()) << "an inactive volume is left as it is";
    EXPECT_FALSE(GS::QualityLevelSetting::IsCustomQualityLevel()) << "post-processing is no quality option";

    hidden.SetActive(true);
    GS::PipelinePostProcessSetting::Load();  // as at the next scene load
    EXPECT_FALSE(later.Enabled());
}

// The slider and the label live on objects of their own and are wired in by hand. This and the
// scale of 0.75 must come before the frame in which the component starts, as it takes its first
// reading then.
TEST_F(GraphicSettings, TheSliderLabelShowsPercentAndAStepJumpsToAnEnd)
{
    Engine::SceneObject& object = Engine::CreateObject("scale");
    GS::ResolutionScalingSetting& scaling = object.AddComponent<GS::ResolutionScalingSetting>();
    scaling.slider = Engine::Ref<Engine::Slider>(Engine::CreateObject("slider").AddComponent<Engine::Slider>());
    scaling.textValue = Engine::Ref<Engine::Text>(Engine::CreateObject("label").AddComponent<Engine::Text>());
    Engine().SetResolutionScale(0.75f);
    StepFrame();
    EXPECT_FLOAT_EQ(scaling.slider->MinValue(), 0.3f);
    EXPECT_EQ(scaling.textValue->GetText(), "75 %");
    // A single decrease goes from 0.75 straight to the slider's minimum of 0.3, and the engine,
    // the label and the custom mark all follow in the same call.
    scaling.OnClickDecrease();
    EXPECT_FLOAT_EQ(Engine().ResolutionScale(), 0.3f);
    EXPECT_EQ(scaling.textValue->GetText(), "30 %");
    EXPECT_TRUE(GS::QualityLevelSetting::IsCustomQualityLevel());
}

}  // namespace graphic_settings_test
