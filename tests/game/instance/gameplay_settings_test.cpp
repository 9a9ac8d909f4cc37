/*
 * Checks that the stick-direction helper takes its dimension from the game singleton at the moment
 * of the call. The one test asks it without a game, with a default game and with a game set to 2D,
 * for the same camera and stick.
 */
#include "engine/base/ref.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/core/gameplay_utils.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

// The geometric helpers that take no dimension follow the running game's setting.
namespace gameplay_settings_test {

using Korvane::DimensionType;
using Korvane::GameInstance;
namespace GameplayUtils = Korvane::GameplayUtils;

class GameplaySettingsTest : public Engine::Testing::SceneTest {
protected:
    void TearDown() override
    {
        // The singleton is shared by the whole process, so a game left here would decide the
        // dimension in the next test.
        GameInstance::SetSingleton({});
        SceneTest::TearDown();
    }
};

TEST_F(GameplaySettingsTest, StickAxesFollowTheDimensionOfTheRunningGame)
{
    Engine::SceneObject& camera = Engine::CreateObject("camera");
    // The tilt matters: with a level camera, y would be zero even without flattening.
    camera.GetTransform().SetEulerAngles({30.0f, 90.0f, 0.0f});
    const Engine::Vec3 in3D = GameplayUtils::GetDirectionByAxes(camera.GetTransform(), 0.3f, 0.4f);
    EXPECT_NEAR(in3D.y, 0.0f, 1e-6f) << "without a game: flattened camera axes";

    const Engine::Ref<GameInstance> instance = Engine::MakeShared<GameInstance>();
    GameInstance::SetSingleton(instance);
    EXPECT_EQ(GameplayUtils::GetDirectionByAxes(camera.GetTransform(), 0.3f, 0.4f), in3D);
    instance->dimensionType = DimensionType::Dimension2D;
    EXPECT_EQ(GameplayUtils::GetDirectionByAxes(camera.GetTransform(), 0.3f, 0.4f), Engine::Vec3(0.3f, 0.4f, 0.0f));
}

}  // namespace gameplay_settings_test
