/*
 * Drives characters onto, along and off one ladder three units high and checks their ladder
 * component after a counted number of frames. The base fixture registers two character templates,
 * builds the ground, the ladder and its two entrance triggers, and joins a client. Some tests call
 * EnterLadder and ExitLadder directly, while others steer a character with KeyMovement so that its
 * movement asks to enter. The scene's frame and the character's own update are stepped separately,
 * so the order in which a test runs them decides what the component sees.
 */
#include "entity_test_support.h"

#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_ladder_component.h"
#include "game/entities/movement/character_controller_entity_movement.h"
#include "game/world/ladder.h"
#include "game/world/ladder_entrance.h"

#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

#include <cmath>

namespace ladder_climbing_test {

using namespace entity_test_support;
using Korvane::CharacterLadderComponent;
using Korvane::EnterExitState;
using Korvane::LadderEntrance;
using Korvane::LadderEntranceType;
using Korvane::MovementState;

// The least a concrete character needs here. It may move and turn at any time and has one speed of
// 3 for whatever movement state is asked about, so the results rest on the ladder's rules and not
// on a character's stats.
class Climber : public Korvane::BaseCharacterEntity {
public:
    int32_t DataId() const override { return 0; }
    // Drops the value it is given; DataId stays 0.
    void SetDataId(int32_t) override {}
    int32_t MaxHp() const override { return 100; }
    float GetMoveSpeed(Korvane::MovementState, Korvane::ExtraMovementState) const override { return 3.0f; }

protected:
    bool CanMove_Implementation() const override { return true; }
    bool CanTurn_Implementation() const override { return true; }
};

// The asset id passed to SpawnClimber picks the template. This one has no controller and no
// movement component, which suits the tests that call the ladder component directly.
constexpr int32_t ClimberAsset = 861;
constexpr int32_t WalkingClimberAsset = 862;
// Set on the walking template only; LadderMovementTest switches off collisions of this layer with
// itself.
constexpr int ClimberLayer = 2;

/// A vertical ladder at the origin, 3 units high, climbed from +z, with an exit onto a roof behind its top.
class LadderClimbingTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        Engine::SceneObject& climberTemplate = Engine::CreateTemplate("climber");
        climberTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = ClimberAsset;
        climberTemplate.AddComponent<Climber>();
        climberTemplate.AddComponent<CharacterLadderComponent>();
        server->RegisterSpawnable(climberTemplate);
        // Both templates are remembered because a client joining later has to register the same
        // ones to build its copies of the characters.
        climberTemplateObject = &climberTemplate;

        Engine::SceneObject& walker = Engine::CreateTemplate("walking climber");
        walker.SetLayer(ClimberLayer);
        walker.AddComponent<Engine::NetworkIdentity>().hashAssetId = WalkingClimberAsset;
        walker.AddComponent<Climber>();
        walker.AddComponent<CharacterLadderComponent>();
        auto& controller = walker.AddComponent<Engine::CharacterController>();
        controller.SetHeight(2.0f);
        controller.SetRadius(0.4f);
        // With a height of 2, a centre at y 1 makes the capsule reach from y 0 to y 2, so the
        // character's position is at its feet. The positions in the tests, such as the y of the
        // ladder's bottom, are foot positions for that reason.
        controller.SetCenter({0.0f, 1.0f, 0.0f});
        walker.AddComponent<Korvane::CharacterControllerEntityMovement>();
        server->RegisterSpawnable(walker);
        walkerTemplateObject = &walker;

        auto& ground = Engine::CreateObject("ground");
        // A box one unit thick centred at y -0.5 has its upper face at y 0, level with the
        // ladder's bottom point.
        ground.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        ground.AddComponent<Engine::BoxCollider>().SetSize({40.0f, 1.0f, 40.0f});

        Engine::SceneObject& ladderObject = Engine::CreateObject("ladder");
        ladder = Engine::Ref<Korvane::Ladder>(ladderObject.AddComponent<Korvane::Ladder>());
        ladder->bottomTransform = Point(ladderObject, "bottom", {0.0f, 0.0f, 0.0f});
        ladder->topTransform = Point(ladderObject, "top", {0.0f, 3.0f, 0.0f});
        ladder->bottomExitTransform = Point(ladderObject, "bottom exit", {0.0f, 0.0f, 1.5f});
        ladder->topExitTransform = Point(ladderObject, "top exit", {0.0f, 3.0f, -1.0f});
        // The trigger is a unit cube round the given point. This one covers z 0.5 to 1.5 and y 0
        // to 1 in front of the ladder, and the top one covers z -1 to 0 and y 3 to 4. Tests that
        // must not touch an entrance by accident spawn outside these ranges.
        bottomEntrance = Entrance(ladderObject, "bottom entrance", {0.0f, 0.5f, 1.0f}, LadderEntranceType::Bottom);
        topEntrance = Entrance(ladderObject, "top entrance", {0.0f, 3.5f, -0.5f}, LadderEntranceType::Top);
        // A watching guest opens the server's update gate of the characters it sees.
        JoinClimbers();
    }

    // Adds one more client and returns once the server counts it as ready. The templates and the
    // message handler are registered before the client starts, so that they are in place for
    // whatever the server sends on joining. The observer test calls it a second time to get a
    // client that arrives late.
    LocalManager* JoinClimbers()
    {
        LocalManager* client = MakeManager("climbers' client");
        client->RegisterSpawnable(*climberTemplateObject);
        client->RegisterSpawnable(*walkerTemplateObject);
        // The handler captures the client pointer by value, so each joined client reads entity
        // states into its own copies even after this method has returned.
        client->RegisterClientMessage(Korvane::EntityStateMessages::MessageId,
                                      [client](Engine::MessageContext& context) {
                                          Korvane::EntityStateMessages::ReadAtClient(*client, context);
                                      });
        EXPECT_TRUE(client->StartClient("local", TestPort));
        // Counting from the present number lets the method serve later joins too: with one client
        // ready, it waits for two.
        const std::size_t before = ReadyCount();
        EXPECT_TRUE(StepUntil([&] { return ReadyCount() == before + 1; }));
        return client;
    }

    // Makes a child marker at a place in the world. The position is set after the parent, so the
    // point ends at the given coordinates whatever the parenting did to it before.
    static Engine::Ref<Engine::Transform> Point(Engine::SceneObject& parent, const std::string& name, Engine::Vec3 at)
    {
        Engine::SceneObject& point = Engine::CreateObject(name);
        point.GetTransform().SetParent(parent.GetTransform());
        point.GetTransform().SetPosition(at);
        return Engine::Ref<Engine::Transform>(point.GetTransform());
    }

    Engine::Ref<LadderEntrance> Entrance(Engine::SceneObject& parent, const std::string& name, Engine::Vec3 at,
                                         LadderEntranceType type)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetParent(parent.GetTransform());
        object.GetTransform().SetPosition(at);
        auto& trigger = object.AddComponent<Engine::BoxCollider>();
        trigger.SetSize({1.0f, 1.0f, 1.0f});
        // A trigger reports an overlap without blocking, so a character can walk into the entrance
        // and on towards the ladder.
        trigger.SetIsTrigger(true);
        auto& entrance = object.AddComponent<LadderEntrance>();
        entrance.type = type;
        return Engine::Ref<LadderEntrance>(entrance);
    }

    // Spawns a character and returns its ladder component. Nothing in this fixture assigns
    // LadderComponent, so the second check also shows that the character found the component added
    // beside it.
    Engine::Ref<CharacterLadderComponent> SpawnClimber(Engine::Vec3 at, int32_t asset = ClimberAsset)
    {
        Engine::Ref<Climber> climber = Spawn<Climber>(asset, at);
        EXPECT_TRUE(climber);
        EXPECT_TRUE(climber->LadderComponent);
        return climber ? climber->LadderComponent : Engine::Ref<CharacterLadderComponent>();
    }

    // Steps the scene by 1/30 second a frame. The character's own update and late update run only
    // when it is passed in, and they run after the scene's frame. Without it only what StepFrame
    // drives advances, which is enough for the ladder component's transitions but not for walking.
    void Frames(int count, Engine::Ref<Climber> climber = {})
    {
        for (int i = 0; i < count; ++i) {
            StepFrame(1.0 / 30);
            if (climber) {
                climber->DoUpdate();
                climber->DoLateUpdate();
            }
        }
    }

    Engine::SceneObject* climberTemplateObject = nullptr;
    Engine::SceneObject* walkerTemplateObject = nullptr;
    Engine::Ref<Korvane::Ladder> ladder;
    Engine::Ref<LadderEntrance> bottomEntrance;
    Engine::Ref<LadderEntrance> topEntrance;
};

TEST_F(LadderClimbingTest, TheServerConfirmsEnteringAndExitingWithTwoFrameTransitionsWithoutAnimations)
{
    Engine::Ref<CharacterLadderComponent> component = SpawnClimber({0.0f, 0.0f, 1.2f});
    ASSERT_TRUE(component);
    component->EnterLadder();
    EXPECT_EQ(component->ClimbingLadder, ladder);
    EXPECT_EQ(component->EnterExitState, EnterExitState::Enter);
    // The transition starts where the character stands and ends at the nearest point of the
    // ladder's line. From z 1.2 at ground height that is the bottom point.
    EXPECT_EQ(component->EnterOrExitFromPosition, Engine::Vec3(0.0f, 0.0f, 1.2f));
    EXPECT_EQ(component->EnterOrExitToPosition, Engine::Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(component->EnterOrExitDuration, 0.0f);
    // A duration of 0 does not end the transition at once. The Enter state is still there after
    // the first frame and must be gone by the third.
    Frames(1);
    EXPECT_EQ(component->EnterExitState, EnterExitState::Enter);
    Frames(2);
    EXPECT_EQ(component->EnterExitState, EnterExitState::None);

    // Entering again must not restart the transition. The unchanged time proves this, since the
    // state alone could not tell a refusal from a transition that began and ended.
    const float enteredAt = component->EnterOrExitTime;
    component->EnterLadder();  // the ladder already climbed
    EXPECT_EQ(component->EnterExitState, EnterExitState::None);
    EXPECT_EQ(component->EnterOrExitTime, enteredAt);

    // The type chooses the exit point, not the character's height: it has not climbed, yet the
    // target is the top exit at y 3 and z -1.
    component->ExitLadder(LadderEntranceType::Top);
    EXPECT_EQ(component->EnterExitState, EnterExitState::Exit);
    EXPECT_EQ(component->EnterOrExitToPosition, Engine::Vec3(0.0f, 3.0f, -1.0f));
    // The ladder is let go by the end of the exit transition, which takes as few frames as the
    // entering did.
    Frames(3);
    EXPECT_EQ(component->EnterExitState, EnterExitState::None);
    EXPECT_FALSE(component->ClimbingLadder);

    component->ExitLadder(LadderEntranceType::Top);  // not on a ladder
    EXPECT_EQ(component->EnterExitState, EnterExitState::None);
}

// Brackets the entry distance between 4.9 and 5.3 units, measured to the nearest point of the
// ladder and not to an entrance.
TEST_F(LadderClimbingTest, RefusesFarEntriesUndefinedTypesAndKeepsTheTargetForAMiddleExit)
{
    Engine::Ref<CharacterLadderComponent> far = SpawnClimber({0.0f, 0.0f, 5.3f});
    far->EnterLadder();
    EXPECT_FALSE(far->ClimbingLadder) << "5.3 units from the ladder's segment";
    EXPECT_EQ(far->EnterExitState, EnterExitState::None);

    // Standing at y 1, the character has its nearest ladder point at the same height, so the
    // distance is exactly the 4.9 of its z.
    Engine::Ref<CharacterLadderComponent> near = SpawnClimber({0.0f, 1.0f, 4.9f});
    near->EnterLadder();
    ASSERT_EQ(near->ClimbingLadder, ladder) << "4.9 units away";
    Frames(3);
    // A middle exit has no exit point of its own, so the target left from the entering has to
    // survive. It is saved here for the comparison at the end.
    const Engine::Vec3 target = near->EnterOrExitToPosition;
    // The cast makes a value outside the named types. It must leave both the state and the ladder
    // as they were, so that the valid exit below still starts from a climbing character.
    near->ExitLadder(static_cast<LadderEntranceType>(7));
    EXPECT_EQ(near->EnterExitState, EnterExitState::None);
    EXPECT_EQ(near->ClimbingLadder, ladder);

    near->ExitLadder(LadderEntranceType::Middle);
    EXPECT_EQ(near->EnterExitState, EnterExitState::Exit);
    EXPECT_EQ(near->EnterOrExitToPosition, target);
}

TEST_F(LadderClimbingTest, ATouchedEntranceIsForgottenInTheNextFrame)
{
    // At z 8 the character is far outside both triggers, so the physics cannot report the entrance
    // again and hide that it was forgotten.
    Engine::Ref<CharacterLadderComponent> component = SpawnClimber({0.0f, 0.0f, 8.0f});
    component->SetTriggeredLadderEntry(bottomEntrance);
    EXPECT_EQ(component->TriggeredLadderEntry(), bottomEntrance);
    Frames(1);
    EXPECT_FALSE(component->TriggeredLadderEntry());
}

TEST_F(LadderClimbingTest, AWaitForAConfirmationEndsAfterTwoSeconds)
{
    Engine::Ref<CharacterLadderComponent> component = SpawnClimber({0.0f, 0.0f, 8.0f});
    Engine::Ref<Climber> climber = component->GetComponent<Climber>();
    // The waiting state is written by hand and no request goes out, so no answer can end it; only
    // the time limit can.
    component->EnterExitState = EnterExitState::ConfirmAwaiting;
    Frames(57, climber);  // 1.9 s
    EXPECT_EQ(component->EnterExitState, EnterExitState::ConfirmAwaiting);
    // Brings the total to 63 frames or 2.1 seconds, just past the limit that the 1.9 seconds above
    // stayed within.
    Frames(6, climber);
    EXPECT_EQ(component->EnterExitState, EnterExitState::None);
}

// The entering is over before the second client joins, so that client has a copy of the character
// without knowing its ladder. The test then sends it an exit for a climb it never saw.
TEST_F(LadderClimbingTest, AnObserverThatMissedTheEnteringExitsWhereTheCharacterIs)
{
    Engine::Ref<CharacterLadderComponent> atServer = SpawnClimber({0.0f, 1.0f, 1.0f});
    atServer->EnterLadder();
    Frames(3);
    LocalManager* client = JoinClimbers();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror<Climber>(*client, atServer->GetObjectId())); }));
    Engine::Ref<Climber> mirror = Mirror<Climber>(*client, atServer->GetObjectId());
    Engine::Ref<CharacterLadderComponent> atClient = mirror->LadderComponent;
    ASSERT_TRUE(atClient);
    // The join does not carry the ladder over to the new client. The rest of the test depends on
    // this being empty.
    EXPECT_FALSE(atClient->ClimbingLadder);

    atClient->EnterLadder();  // only the server decides
    EXPECT_FALSE(atClient->ClimbingLadder);

    atServer->ExitLadder(LadderEntranceType::Bottom);
    ASSERT_TRUE(StepUntil([&] { return atClient->EnterExitState == EnterExitState::Exit; }, 30));
    // Without a ladder there is no bottom exit at z 1.5 to aim for, so the copy's own position is
    // the target and the exit moves it nowhere.
    EXPECT_EQ(atClient->EnterOrExitToPosition, mirror->GetTransform().Position());
    EXPECT_TRUE(StepUntil([&] { return atClient->EnterExitState == EnterExitState::None; }, 5));
}

class LadderMovementTest : public LadderClimbingTest {
protected:
    void SetUp() override
    {
        LadderClimbingTest::SetUp();
        // Characters on this layer pass through one another, so one left over from an earlier step
        // cannot stand in another's way.
        Engine::Physics::IgnoreLayerCollision(ClimberLayer, ClimberLayer);
    }
};

// Plays a whole climb by keys alone: walking into the trigger, holding still, climbing and
// stepping off. No ladder method is called by the test.
TEST_F(LadderMovementTest, ACharacterWalksIntoTheEntranceClimbsToTheTopAndStepsOff)
{
    Engine::Ref<CharacterLadderComponent> component = SpawnClimber({0.0f, 0.0f, 2.5f}, WalkingClimberAsset);
    Engine::Ref<Climber> climber = component->GetComponent<Climber>();
    // From z 2.5 the trigger's near face at z 1.5 is one unit away, and less for the body. The 60
    // frames are a bound that ends the loop if the ladder is never entered.
    for (int frame = 0; frame < 60 && !component->ClimbingLadder; ++frame) {
        climber->KeyMovement({0.0f, 0.0f, -1.0f}, MovementState::Forward);
        Frames(1, climber);
    }
    ASSERT_EQ(component->ClimbingLadder, ladder) << "walking into the bottom entrance asks to enter";
    // Lets the entering transition finish, so that the position below is the climbing one and not
    // a point on the way.
    Frames(4, climber);
    EXPECT_EQ(component->EnterExitState, EnterExitState::None);
    // The 0.4 matches the radius given to the controller in SetUp; changing one means changing the
    // other.
    EXPECT_NEAR(climber->GetTransform().Position().z, 0.4f, 0.05f) << "in front of the ladder by the body's depth";

    const float before = climber->GetTransform().Position().y;
    Frames(5, climber);  // no key: still
    EXPECT_FLOAT_EQ(climber->GetTransform().Position().y, before);

    float highest = before;
    bool climbing = false;
    for (int frame = 0; frame < 120 && component->ClimbingLadder; ++frame) {
        climber->KeyMovement({0.0f, 0.0f, 0.0f}, MovementState::Up);
        Frames(1, climber);
        // The greatest height is kept during the climb, because afterwards the body has moved to
        // the exit and its height no longer shows how far it climbed.
        highest = std::max(highest, climber->GetTransform().Position().y);
        // Remembers that the climbing flag was seen at least once. It cannot be read after the
        // loop, when the character is off the ladder.
        climbing =
            climbing || Korvane::MovementStateExtensions::Has(climber->MovementState(), MovementState::IsClimbing);
        // Checked only between the transitions, since the exit carries the body away from the
        // ladder's line towards z -1.
        if (component->EnterExitState == EnterExitState::None && component->ClimbingLadder)
            EXPECT_NEAR(climber->GetTransform().Position().z, 0.4f, 0.05f) << "held on the ladder's line";
    }
    EXPECT_TRUE(climbing);
    EXPECT_FALSE(component->ClimbingLadder) << "climbing past the top leaves the ladder";
    EXPECT_GT(highest, 3.0f);
    Frames(3, climber);
    EXPECT_NEAR(climber->GetTransform().Position().z, -1.0f, 0.1f) << "stepped off onto the top exit";
}

TEST_F(LadderMovementTest, WalkingEntersOnlyWithinFifteenDegreesOfAnEntranceWithATip)
{
    struct Case {
        float degrees;
        LadderEntranceType type;
        bool enters;
    };
    for (const Case& c : {Case{14.0f, LadderEntranceType::Bottom, true}, Case{15.1f, LadderEntranceType::Bottom, false},
                          Case{0.0f, LadderEntranceType::Middle, false}}) {
        // All cases share the one entrance and rewrite its type. The middle type is tried at 0
        // degrees, so only the type can be the reason for the refusal.
        bottomEntrance->type = c.type;
        Engine::Ref<CharacterLadderComponent> component = SpawnClimber({0.0f, 0.0f, 3.0f}, WalkingClimberAsset);
        Engine::Ref<Climber> climber = component->GetComponent<Climber>();
        const float radians = glm::radians(c.degrees);
        // Zero degrees points along -z, straight at the ladder, and the angle turns the direction
        // sideways. At 14 degrees it is about (0.24, 0, -0.97).
        const Engine::Vec3 direction{std::sin(radians), 0.0f, -std::cos(radians)};
        climber->KeyMovement(direction, MovementState::Forward);
        // The order matters: a scene frame forgets a touched entrance, so the entrance is set
        // after the frame and right before the update that decides on entering. The character
        // stands at z 3, outside the trigger, and would not touch it by itself.
        StepFrame(1.0 / 30);
        component->SetTriggeredLadderEntry(bottomEntrance);
        climber->DoUpdate();
        EXPECT_EQ(static_cast<bool>(component->ClimbingLadder), c.enters) << c.degrees << " degrees";
        // Removes the character and steps a frame, so that the next case starts with a fresh one
        // at the same place.
        server->NetworkDestroy(*climber->Identity());
        StepFrame(1.0 / 30);
    }
}

}  // namespace ladder_climbing_test

DESCRIBE(ladder_climbing_test::Climber, Korvane::BaseCharacterEntity);
