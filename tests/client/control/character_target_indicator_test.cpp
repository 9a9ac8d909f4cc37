/*
 * Steps a client and server world frame by frame and reads the marker that
 * CharacterTargetIndicator places over the playing character's target. The fixture gives the
 * component a marker template and an offset; the tests then set the target on the client's
 * character, change hit points on the server's copy and look at the marker after the frames have
 * run.
 */
#include "controller_fixture.h"

#include "client/control/character_target_indicator.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace character_target_indicator_test {

using namespace controller_fixture;
using Korvane::CharacterTargetIndicator;

class CharacterTargetIndicatorTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        MakeGameManager(Korvane::GameServerType::Lobby);
        Engine::SceneObject& marker = Engine::CreateTemplate("marker");
        Engine::SceneObject& object = Engine::CreateObject("indicator");
        indicator = &object.AddComponent<CharacterTargetIndicator>();
        indicator->indicatorPrefab = Engine::Ref<Engine::SceneObject>(marker);
        indicator->offsets = {0, 1, 0};
    }

    // False both when there is no marker object and when there is an inactive one, so a test that
    // needs the difference checks IndicatorObject first.
    bool Shown() const { return indicator->IndicatorObject() && indicator->IndicatorObject()->ActiveSelf(); }

    CharacterTargetIndicator* indicator = nullptr;
};

TEST_F(CharacterTargetIndicatorTest, WithoutAPlayingCharacterThereIsNoTarget)
{
    StepFrames(3);
    ASSERT_TRUE(indicator->IndicatorObject()) << "the marker is made before the first frame";
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(indicator->CurrentTarget());
}

TEST_F(CharacterTargetIndicatorTest, FollowsALivingTargetOnTopOfItsCollidersAndHidesWhenItDies)
{
    Engine::Ref<NetPlayer> own = SpawnOwned();
    Engine::Ref<NetPlayer> other = SpawnOther({3, 0, 0});
    ASSERT_TRUE(own && other);
    Engine::Ref<NetPlayer> otherAtServer = Mirror<NetPlayer>(*server, other->GetObjectId());
    // Hit points are set on the server's copy; the wait ends once the client's copy, which becomes
    // the target, has them too.
    otherAtServer->SetCurrentHp(100);
    ASSERT_TRUE(StepUntil([&] { return other->CurrentHp() == 100; }));
    indicator->followTargetMode = CharacterTargetIndicator::FollowTargetMode::FollowTopBound;

    own->SetTargetEntity(other.As<Korvane::BaseGameEntity>());
    StepFrames(2);
    ASSERT_TRUE(Shown());
    // The sphere's radius puts its top at 0.5 and offsets.y adds 1, so the marker is expected at y
    // = 1.5.
    const glm::vec3 at = indicator->IndicatorObject()->GetTransform().Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, 0.5f + 1.0f, 1e-4f) << "the top of its sphere plus the offsets";

    otherAtServer->SetCurrentHp(0);
    ASSERT_TRUE(StepUntil([&] { return other->CurrentHp() == 0; }));
    StepFrames(1);
    EXPECT_FALSE(Shown()) << "a dead target shows no marker";

    own->SetTargetEntity({});
    StepFrames(2);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(indicator->CurrentTarget());
}

}  // namespace character_target_indicator_test
