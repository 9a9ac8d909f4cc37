/*
 * Drives a day and night controller through its seven stages and a night-vision manager through on
 * and off, then reads the outcome from the render environment, the sky material, the sun and the
 * post volume. MakeController and MakeNightVision build the objects and fill in their settings; a
 * test then steps a frame to let the components start. Changes of stage and look are blends, so a
 * test either stops part-way on purpose or calls Settle before it compares final values. The
 * fixture's tables hold a distinct value for each stage, which makes a wrong stage show up as a
 * wrong number.
 */
#include "engine/render/cubemap_asset.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/post_volume.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"
#include "title/gameplay/day_night_controller.h"
#include "title/gameplay/night_vision_ambient_manager.h"

#include <gtest/gtest.h>
#include <vector>

namespace day_night_lighting_test {

using Dravel::DayNightController;
using Dravel::NightVisionAmbientManager;

/// Hours after which the next of the seven stages begins; the last one is past the day wrap at 23:00.
const std::vector<int> kHours{5, 8, 12, 16, 19, 21, 24};

glm::vec4 Grey(float v)
{
    return glm::vec4(v, v, v, 1.0f);
}

// Compares component by component within 0.001, which absorbs the rounding of a finished blend yet
// keeps neighbouring stages, 0.1 apart, distinct.
void ExpectNear(const glm::vec4& actual, const glm::vec4& expected, const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << what << " component " << i;
}

class DayNightLightingTest : public Engine::Testing::SceneTest {
protected:
    // Builds a sun, a sky and seven stages whose values follow from the index. Stage 2, for
    // example, gets a cubemap top of 0.2, a colour of 0.25, an exposure of 1.2, a density of 0.03
    // and a rotation of 30 degrees about x. The tables are appended to, so a second call in one
    // test would leave them with fourteen entries.
    DayNightController& MakeController(float transitionTime = 1.0f)
    {
        Engine::SceneObject& sunObject = Engine::CreateObject("Sun");
        sun = &sunObject.AddComponent<Engine::Light>();
        sky = Engine::DataAsset::Create<Engine::MaterialAsset>("sky");
        sky->shader = "Skybox";
        for (int stage = 0; stage < 7; ++stage) {
            const float v = static_cast<float>(stage) / 10.0f;
            auto cube = Engine::DataAsset::Create<Engine::CubemapAsset>(fmt::format("stage{}", stage));
            cube->top = Grey(v);
            cubes.push_back(cube);
            // The offset of 0.05 keeps a stage's tint from equalling the grey of any stage's
            // cubemap.
            colours.push_back(Grey(v + 0.05f));
            exposures.push_back(1.0f + v);
            densities.push_back(0.01f * static_cast<float>(stage + 1));
            rotations.emplace_back(10.0f * static_cast<float>(stage + 1), 0.0f, 0.0f);
        }
        Engine::SceneObject& object = Engine::CreateObject("Day Night");
        // The settings are assigned after the component is added, so they must be complete before
        // the first frame is stepped.
        DayNightController& controller = object.AddComponent<DayNightController>();
        controller._skyboxMaterial = sky;
        controller._skyboxCubemapSet = cubes;
        controller._skyboxColorSet = colours;
        controller._skyboxTimeSet = kHours;
        controller._skyboxExposureSet = exposures;
        controller._fogColorSet = colours;
        controller._fogDensitySet = densities;
        controller._ambientColorSet = colours;
        controller._directionalLight = Engine::RefTo(*sun);
        controller._lightColorSet = colours;
        controller._lightIntensitySet = exposures;
        controller._lightRotationSet = rotations;
        controller._transitionTime = transitionTime;
        // Attached before the first frame, so the change raised at start-up is recorded as well.
        // Tests clear the list when they want to count from a later point.
        controller.onTimeTransition.AddListener(object, [this](bool changed) { transitions.push_back(changed); });
        return controller;
    }

    NightVisionAmbientManager& MakeNightVision(bool withOverrides = true)
    {
        Engine::SceneObject& object = Engine::CreateObject("Night Vision");
        volume = &object.AddComponent<Engine::PostVolume>();
        // Leaving both overrides empty is how the test of the error messages gets a volume with
        // nothing but its weight to fade.
        if (withOverrides) {
            volume->vignette.emplace();
            volume->colorAdjust.emplace();
        }
        Engine::SceneObject& lampObject = Engine::CreateObject("Night Vision Light");
        lamp = &lampObject.AddComponent<Engine::Light>();
        NightVisionAmbientManager& manager = object.AddComponent<NightVisionAmbientManager>();
        manager._volume = Engine::RefTo(*volume);
        manager._light = Engine::RefTo(*lamp);
        manager._ambientColor = glm::vec4(0.2f, 0.9f, 0.2f, 1.0f);
        return manager;
    }

    // Reads the live environment each time, so a value seen here is the one in force after the
    // last frame stepped.
    const Engine::Environment& World() { return Engine::RenderSystem::World().GetEnvironment(); }
    const Engine::Material& Sky() { return *sky->Material(); }

    /// Lets every running blend finish.
    void Settle(float seconds = 1.5f) { StepFrames(static_cast<int>(seconds / 0.02f) + 2); }

    Engine::Light* sun = nullptr;
    Engine::Light* lamp = nullptr;
    Engine::PostVolume* volume = nullptr;
    Engine::Ref<Engine::MaterialAsset> sky;
    std::vector<Engine::Ref<Engine::CubemapAsset>> cubes;
    std::vector<glm::vec4> colours;
    std::vector<float> exposures;
    std::vector<float> densities;
    std::vector<glm::vec3> rotations;
    std::vector<bool> transitions;
};

TEST_F(DayNightLightingTest, TheStageTableSaysWhichStagesAreNight)
{
    // Stages 0, 5 and 6 are night. Index 7 lies past the last stage and reads as day, as does -1
    // below.
    const bool night[] = {true, false, false, false, false, true, true, false};
    for (int stage = 0; stage < 8; ++stage)
        EXPECT_EQ(DayNightController::TimeTypeOfStage(stage) == Dravel::TimeType::Night, night[stage])
            << "stage " << stage;
    EXPECT_EQ(DayNightController::TimeTypeOfStage(-1), Dravel::TimeType::Day);
}

/// Without an active network the controller shows stage 0; the clock then steps it through the day, one stage a
/// frame, wrapping to stage 0 after 23:00 and raising whether day turned to night or back.
TEST_F(DayNightLightingTest, TheClockStepsTheStagesThroughTheDayAndWrapsAfterEleven)
{
    DayNightController& controller = MakeController();
    StepFrame();
    EXPECT_EQ(controller.CurrentTimeStage(), 0) << "started, no network";
    EXPECT_EQ(transitions, std::vector<bool>{true}) << "day to the night of stage 0";
    StepFrames(3);
    EXPECT_EQ(controller.CurrentTimeStage(), 0) << "no active network: the clock is not followed";

    transitions.clear();
    // One call catches up over several stages and raises an event for each. From stage 0, 13:00
    // has passed 5, 8 and 12, so the controller ends at 3 with 2 as the previous stage. The flags
    // are true for night to day, then false twice because stages 1 to 3 are all day.
    controller.FollowTimeOfDay(13.0f);  // past 5, 8 and 12, not 16
    EXPECT_EQ(controller.CurrentTimeStage(), 3);
    EXPECT_EQ(controller.PreviousTimeStage(), 2);
    EXPECT_EQ(transitions, (std::vector<bool>{true, false, false}));

    // The flag is compared only for an hour that raised an event; in the rows where the stage
    // stays put it has no effect.
    struct Hour {
        float time;
        int stage;
        bool changed;
    };
    // Five of the nine hours change the stage: 16.5, 19.5, 21.5, 23.5 and 5.5. At 23.2 stage 6
    // still holds, while 23.5 wraps to stage 0, and 0.1 and 4.9 stay there because 5 has not been
    // passed. Day and night swap at 19.5, entering stage 5, and at 5.5, entering stage 1.
    const Hour hours[] = {{15.9f, 3, false}, {16.5f, 4, false}, {19.5f, 5, true}, {21.5f, 6, false}, {23.2f, 6, false},
                          {23.5f, 0, false}, {0.1f, 0, false},  {4.9f, 0, false}, {5.5f, 1, true}};
    transitions.clear();
    for (const Hour& hour : hours) {
        const std::size_t before = transitions.size();
        controller.FollowTimeOfDay(hour.time);
        EXPECT_EQ(controller.CurrentTimeStage(), hour.stage) << "at " << hour.time;
        if (transitions.size() != before)
            EXPECT_EQ(transitions.back(), hour.changed) << "at " << hour.time;
    }
    EXPECT_EQ(transitions, (std::vector<bool>{false, true, false, false, true}));
    // The last hour followed was 5.5, which gives 5.5 / 24 * 360 = 82.5 degrees.
    EXPECT_NEAR(sun->GetTransform().EulerAngles().y, 5.5f / 24.0f * 360.0f, 1e-2f) << "the sun turns with the day";

    controller.SetCurrentTimeStage(7);
    EXPECT_EQ(controller.CurrentTimeStage(), 0) << "a stage past the last one is stage 0";
    EXPECT_TRUE(controller.IsNightTime());
    EXPECT_EQ(controller.GetTimeTypeIndex(), 1);
}

/// A stage change blends the sky between the two stages' cubemaps with the stage's tint and exposure, and the fog,
/// the ambient colour and the sun towards the stage's values.
TEST_F(DayNightLightingTest, AStageChangeBlendsSkyFogAmbientAndSunToTheStage)
{
    DayNightController& controller = MakeController();
    StepFrame();
    // Finishes the start-up blend to stage 0, so that the next blend starts from that stage's
    // cubemap. At 0.02 s a frame, 1.5 s makes 75 + 2 = 77 frames, longer than the transition time
    // of 1 s.
    Settle();
    controller.SetCurrentTimeStage(2);
    // Five frames of 0.02 s are a tenth of the 1 s transition, well inside the blend.
    StepFrames(5);
    EXPECT_GT(Sky().GetFloat("_Transition"), 0.0f);
    EXPECT_LT(Sky().GetFloat("_Transition"), 1.0f) << "still blending";
    EXPECT_EQ(Sky().GetTexture("_Skybox1"), cubes[0]->Cubemap());
    EXPECT_EQ(Sky().GetTexture("_Skybox2"), cubes[2]->Cubemap());
    Settle();

    EXPECT_FLOAT_EQ(Sky().GetFloat("_Transition"), 1.0f);
    ExpectNear(Sky().GetColor("_Tint"), colours[2], "tint");
    EXPECT_NEAR(Sky().GetFloat("_Exposure"), exposures[2], 1e-4f);
    EXPECT_EQ(World().skybox, sky->Material()) << "the controller's sky is the scene's";
    EXPECT_TRUE(World().fog);
    ExpectNear(World().fogColor, colours[2], "fog");
    // The densities are only 0.01 apart, so the tolerance is much tighter than for colours.
    EXPECT_NEAR(World().fogDensity, densities[2], 1e-5f);
    ExpectNear(World().ambientLight, colours[2], "ambient");
    EXPECT_EQ(World().ambientMode, Engine::AmbientMode::Flat);
    ExpectNear(sun->color, colours[2], "sun");
    EXPECT_NEAR(sun->intensity, exposures[2], 1e-4f);
    // Just the x angle is compared with the stage, because the turn about y follows the clock.
    EXPECT_NEAR(sun->GetTransform().EulerAngles().x, rotations[2].x, 1e-2f);
}

/// Night vision lifts the ambient colour and fades its look in; a stage change then blends sky and fog, leaves the
/// ambient colour and hides the sun. Switching it off brings the stage's lighting back.
TEST_F(DayNightLightingTest, NightVisionOwnsAmbientAndSunUntilItIsSwitchedOff)
{
    DayNightController& controller = MakeController();
    NightVisionAmbientManager& nightVision = MakeNightVision();
    StepFrame();
    Settle();
    EXPECT_FLOAT_EQ(volume->weight, 0.0f);
    // The exposure rests at 5 while night vision is off and is brought down to 0 as the look fades
    // in.
    EXPECT_FLOAT_EQ(volume->colorAdjust->postExposure, 5.0f);
    EXPECT_FALSE(lamp->Enabled());

    nightVision.SetIsOn(true);
    EXPECT_TRUE(nightVision.On());
    EXPECT_TRUE(lamp->Enabled());
    // No frame has been stepped since the switch, so the ambient colour is set at once, unlike the
    // volume's weight, which needs the wait that follows.
    ExpectNear(World().ambientLight, nightVision._ambientColor, "night-vision ambient");
    Settle(0.6f);
    EXPECT_FLOAT_EQ(volume->weight, 1.0f);
    EXPECT_NEAR(volume->vignette->intensity, 0.35f, 1e-5f);
    EXPECT_NEAR(volume->colorAdjust->postExposure, 0.0f, 1e-5f);

    // The stage changes while night vision is on, so the lighting that returns later has to be
    // stage 3's and not that of stage 0, which was showing when it was switched on.
    controller.SetCurrentTimeStage(3);
    Settle();
    ExpectNear(World().fogColor, colours[3], "fog still follows");
    ExpectNear(Sky().GetColor("_Tint"), colours[3], "sky still follows");
    ExpectNear(World().ambientLight, nightVision._ambientColor, "ambient left to night vision");
    EXPECT_FALSE(sun->Owner().ActiveSelf()) << "the sun is hidden";

    nightVision.SetIsOn(false);
    EXPECT_FALSE(lamp->Enabled());
    // These 32 frames cover about 0.64 s, less than the 1 s of a stage change, so the ambient
    // colour and the sun must be back sooner than a normal transition would bring them.
    Settle(0.6f);
    EXPECT_TRUE(sun->Owner().ActiveSelf());
    ExpectNear(World().ambientLight, colours[3], "the stage's ambient is back");
    ExpectNear(sun->color, colours[3], "the stage's sun is back");
    EXPECT_FLOAT_EQ(volume->weight, 0.0f);
}

/// Switching night vision stops every running tween in the game, not only the lighting ones.
TEST_F(DayNightLightingTest, SwitchingNightVisionStopsEveryRunningTween)
{
    // No day and night controller exists here, so the manager has to work without one.
    NightVisionAmbientManager& nightVision = MakeNightVision();
    Engine::SceneObject& crate = Engine::CreateObject("Crate");
    StepFrame();
    // Left alone, the move would end at 10 after 1 s. Settle below runs longer than that, so a
    // crate still at its earlier position proves that the move was stopped and not merely slow.
    Engine::Tweens::LocalMove(crate.GetTransform(), glm::vec3(10.0f, 0.0f, 0.0f), 1.0f);
    StepFrames(5);
    const float reached = crate.GetTransform().LocalPosition().x;
    EXPECT_GT(reached, 0.0f);
    nightVision.SetIsOn(true);
    Settle();
    EXPECT_FLOAT_EQ(crate.GetTransform().LocalPosition().x, reached) << "the unrelated move was killed";

    nightVision.SetIsOn(true);  // the same value: nothing happens, the look stays
    EXPECT_FLOAT_EQ(volume->weight, 1.0f);
}

TEST_F(DayNightLightingTest, AVolumeWithoutItsOverridesIsReportedAndStillFadesItsWeight)
{
    // The expected errors are announced before the manager exists, so they are matched whether
    // they are logged at its start or at the switch.
    Engine::Testing::ExpectLoggedError("Vignette not found in the Volume!");
    Engine::Testing::ExpectLoggedError("Color adjustments not found");
    NightVisionAmbientManager& nightVision = MakeNightVision(false);
    StepFrame();
    nightVision.SetIsOn(true);
    Settle(0.6f);
    EXPECT_FLOAT_EQ(volume->weight, 1.0f);
}

}  // namespace day_night_lighting_test
