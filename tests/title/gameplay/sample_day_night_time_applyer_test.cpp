/*
 * Checks that a day-night component with no network running leaves its clock at noon and still
 * writes the ambient colour, the sun's colour and the sun's pitch. The gradients and the light are
 * set before the first step, because each check reads what the step just before it wrote.
 */
#include "title/gameplay/sample_day_night_time_applyer.h"

#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace sample_day_night_time_applyer_test {

using DayNightApplyerTest = Engine::Testing::SceneTest;

TEST_F(DayNightApplyerTest, WithoutANetworkItKeepsNoonAndStillLightsTheSceneEveryFrame)
{
    Engine::SceneObject& sunObject = Engine::CreateObject("sun");
    Engine::Light& sun = sunObject.AddComponent<Engine::Light>();
    Engine::SceneObject& object = Engine::CreateObject("clock");
    auto& applyer = object.AddComponent<Dravel::SampleDayNightTimeApplyer>();
    // This ramp makes a sampled channel equal the time of day: 0.5 reads back as 0.5, and 0.25 as
    // 0.25.
    const Engine::Gradient nightToDay({{Engine::Color(0, 0, 0, 1), 0.0f}, {Engine::Color(1, 1, 1, 1), 1.0f}}, {});
    applyer.ambientColor = nightToDay;
    applyer.directionalColor =
        Engine::Gradient({{Engine::Color(1, 0, 0, 1), 0.0f}, {Engine::Color(0, 0, 1, 1), 1.0f}}, {});
    applyer.directionalLight = Engine::RefTo(sun);

    StepFrame();
    EXPECT_FLOAT_EQ(applyer.timeOfDayPercent, 0.5f);
    const glm::vec4 ambient = Engine::RenderSystem::World().GetEnvironment().ambientLight;
    EXPECT_NEAR(ambient.x, 0.5f, 1e-4f);
    EXPECT_NEAR(sun.color.x, 0.5f, 1e-4f);
    EXPECT_NEAR(sun.color.z, 0.5f, 1e-4f);
    // Both pitches checked here fit percent x 360 - 90: noon at 0.5 gives 90, and 0.25 gives 0.
    EXPECT_NEAR(sunObject.GetTransform().LocalEulerAngles().x, 90.0f, 1e-2f);

    applyer.timeOfDayPercent = 0.25f;  // a dawn someone set by hand is applied as it is
    StepFrame();
    EXPECT_NEAR(Engine::RenderSystem::World().GetEnvironment().ambientLight.y, 0.25f, 1e-4f);
    EXPECT_NEAR(sunObject.GetTransform().LocalEulerAngles().x, 0.0f, 1e-2f);
}

}  // namespace sample_day_night_time_applyer_test
