/*
 * Drives a whole pet, with its animation, following and entity components, frame by frame through
 * a small baked scene and checks what it ends up doing. The fixture builds the floor, the game
 * instance and the owner first, and each test then makes its own pet from them. Animation tests
 * leave out the owner so that following does not interfere, while movement tests place the pet
 * relative to the owner and step until it settles. The last tests set distances, skins, buffs and
 * panels directly and read the result back without stepping.
 */
#include "title/gameplay/pet_activity_component.h"
#include "title/gameplay/pet_entity.h"
#include "title/gameplay/pet_model_controller.h"

#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/calculated_buff.h"

#include "support/logged_errors.h"
#include "support/scene_test.h"

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/base/vector_maths.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include "engine/base/describe.h"

#include <cmath>

namespace pet_test {

using namespace Dravel;

// Builds an animation entry around a freshly created clip, so two calls with the same name and
// length still make separate entries. The transition defaults to 0, which leaves an entry without
// a fade of its own.
Korvane::ActionState Clip(const char* name, float length, float transition = 0)
{
    Korvane::ActionState state;
    state.SetClip(Engine::AnimationClip::Create(name, length));
    state.transitionDuration = transition;
    return state;
}

CustomAnimState List(std::vector<Korvane::ActionState> entries)
{
    CustomAnimState list;
    list.actionState = std::move(entries);
    return list;
}

/// An emote panel that counts how often activation opened or closed it.
class CountingPanel : public Engine::Component, public Korvane::IPetEmotePanel {
public:
    int toggles = 0;
    // Overwritten by each set-up call, so it holds the size of the last list and not a sum.
    std::size_t stages = 0;
    void TogglePanel() override { ++toggles; }
    void SetUpAllEmoteButton(const std::vector<PetAffinity>& allAffinities) override { stages = allAffinities.size(); }
};

/// A pet on an 80 by 80 floor with its navigation mesh, beside an owner at the origin facing +z. The pet's clips
/// last 1 s (idle), 0.5 s (moving) and 2 s (the two turns, left being entry 1).
class PetTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        auto& floor = Engine::CreateObject("floor");
        // A box 1 high centred at -0.5 has its top face at y = 0, the height at which owner and
        // pets are placed.
        floor.GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<Engine::BoxCollider>().SetSize({80.0f, 1.0f, 80.0f});
        // Baking comes after the collider has its size, as the mesh is built from the floor that
        // exists at this moment.
        Engine::NavigationScene::Of(floor.GetScene()).Bake();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        // The last test expects this value back as the pet's activation distance while the pet has
        // none of its own.
        instance->conversationDistance = 2.5f;
        Korvane::GameInstance::SetSingleton(instance);
        owner = Engine::Ref<Korvane::PlayerCharacterEntity>(
            Engine::CreateObject("owner").AddComponent<Korvane::PlayerCharacterEntity>());
        idle = Clip("idle", 1.0f);
        moving = Clip("walk", 0.5f);
        turnRight = Clip("turn_right", 2.0f);
        turnLeft = Clip("turn_left", 2.0f);
    }

    void TearDown() override
    {
        // The singleton outlives a single test, so it is cleared here; otherwise the next test
        // would start with this one's instance.
        Korvane::GameInstance::SetSingleton({});
        SceneTest::TearDown();
    }

    /// A pet at `at`; `withOwner` false leaves it alone.
    /// `asAuthored` leaves out the agent's mesh walker, as a content template that does not list it does.
    Engine::Ref<Korvane::PetEntity> MakePet(glm::vec3 at, bool withOwner = true, bool asAuthored = false)
    {
        Engine::SceneObject& object = Engine::CreateObject("pet");
        // The object stays inactive while components are added and configured, so that activation
        // at the end finds the clips, distances and agent settings already in place.
        object.SetActive(false);
        object.GetTransform().SetPosition(at);
        object.AddComponent<Engine::Animator>();
        object.AddComponent<Engine::CrowdAgentCylinder>().SetRadius(0.2f);
        object.AddComponent<Engine::CrowdAgentNavMesh>();
        auto& agent = object.AddComponent<Engine::CrowdAgent>();
        Engine::AgentLocomotion locomotion;
        locomotion.speed = 4.7f;
        locomotion.angularSpeed = 720;
        agent.SetLocomotion(locomotion);
        // No line here adds a NavMeshAgent, yet one is present: it comes along with the agent
        // components added above. It is destroyed at once rather than at the end of the frame, so
        // it is gone before the object is activated.
        if (asAuthored)
            Engine::DestroyImmediate(*object.GetComponent<Engine::NavMeshAgent>());
        auto& model = object.AddComponent<PetModelController>();
        model.defaultAnim = idle;
        model.idleAnim = List({idle});
        model.movingAnim = List({moving});
        // The order matters: entry 0 is the right turn and entry 1 the left, and tests pick turns
        // by these indices.
        model.turningAnim = List({turnRight, turnLeft});
        auto& follow = object.AddComponent<PetActivityComponent>();
        // Stopping at 1 and setting off at 1.5 leaves a gap between the two, so a pet that has
        // just arrived does not set off again at once.
        follow.stopDistanceFromPlayer = 1;
        follow.startFollowDistance = 1.5f;
        follow.sideAreaOffset = 1;
        follow.frontAreaOffset = 1.5f;
        auto& pet = object.AddComponent<Korvane::PetEntity>();
        object.SetActive(true);
        if (withOwner)
            pet.SetOwner(owner.As<Korvane::BaseGameEntity>());
        return Engine::Ref<Korvane::PetEntity>(pet);
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::PlayerCharacterEntity> owner;
    Korvane::ActionState idle, moving, turnRight, turnLeft;
};

// Follows one timed loop from start to end. The speed comes from clip length over time per play: 3
// s for 3 plays is 1 s each, so the 2 s clip runs at speed 2.
TEST_F(PetTest, TimedPlayFillsItsDurationThenEntersTheNextState)
{
    const Engine::Ref<Korvane::PetEntity> pet = MakePet({3, 0, 0}, false);
    const Engine::Ref<PetModelController> model = pet->ModelController();
    StepFrame();
    ASSERT_EQ(model->CurrentAnimState(), BaseAnimState::Idle);
    EXPECT_FALSE(model->IsSwapedLayer()) << "a list of one clip that already plays is not placed again";

    // Three plays of the 2 s clip in 3 s: each at speed 2; the second and third cannot be interrupted.
    model->RandomPlaySpecificStateTime(3, BaseAnimState::Turning, BaseAnimState::Idle, 1, 3, false, false);
    EXPECT_EQ(model->CurrentAnimState(), BaseAnimState::Turning);
    EXPECT_EQ(model->CurrentClip().Clip(), turnLeft.Clip());
    EXPECT_FLOAT_EQ(model->CurrentClip().Speed(), 2.0f);
    // The count excludes the play now running: 3 requested, 1 started, 2 left.
    EXPECT_EQ(model->LoopRoundLeft(), 2);
    EXPECT_FALSE(model->CantInterruptLoop());
    // By now the first play is over and the second is running, which is when the loop becomes
    // closed to interruption.
    StepFrames(55);
    EXPECT_TRUE(model->CantInterruptLoop());
    EXPECT_EQ(model->LoopRoundLeft(), 1);
    // The graph node is kept, not just the clip, because a replay of the same clip could otherwise
    // pass for the same play.
    const Engine::GraphNode second = model->CurrentClip();
    model->RandomPlay(false);
    EXPECT_EQ(model->CurrentClip(), second) << "random play waits for the loop";
    EXPECT_FLOAT_EQ(second.Speed(), 2.0f);
    StepFrames(110);
    EXPECT_EQ(model->CurrentAnimState(), BaseAnimState::Idle);
    EXPECT_EQ(model->CurrentClip().Clip(), idle.Clip());
    EXPECT_FALSE(model->CantInterruptLoop());

    // The only idle clip restarts from 0 when it is asked for again.
    StepFrames(10);
    // Guards the check below: the clip must have moved on, or a time of 0 would prove nothing
    // about the restart.
    ASSERT_GT(model->CurrentClip().Time(), 0.1);
    // An unchanged flag shows that the clip was rewound on its own layer and not faded in on the
    // other one.
    const bool swapped = model->IsSwapedLayer();
    model->SetAnimState(BaseAnimState::Idle, true);
    EXPECT_EQ(model->CurrentClip().Time(), 0.0);
    EXPECT_EQ(model->IsSwapedLayer(), swapped);
}

// Covers two cases with nothing usable to play: a state with an empty list, and a timed loop over
// a clip of length 0.
TEST_F(PetTest, AnEmptyListPlaysTheDefaultClipWithoutSwapping)
{
    const Engine::Ref<Korvane::PetEntity> pet = MakePet({3, 0, 0}, false);
    const Engine::Ref<PetModelController> model = pet->ModelController();
    model->movingAnim = {};
    model->SetCurrentAnimState(BaseAnimState::Moving);
    StepFrames(80);
    // The fixture uses the idle entry as the default as well, so finding it while the moving list
    // is empty means the fallback was taken.
    EXPECT_EQ(model->CurrentClip().Clip(), idle.Clip());
    EXPECT_FALSE(model->IsSwapedLayer());
    // A clip whose length is no positive number is given up for another.
    Korvane::ActionState broken = Clip("broken", 0.0f);
    // Stretching a clip over a time divides its length by that time; a length of 0 would give
    // speed 0 and a play that never ends.
    model->specialPoseAnim = List({broken});
    model->RandomPlaySpecificStateTime(1, BaseAnimState::CustomPose, BaseAnimState::Idle, 0, 1, true, false);
    StepFrame();
    EXPECT_FALSE(model->CantInterruptLoop()) << "the loop is given up";
    EXPECT_EQ(model->LoopRoundLeft(), 0);
}

// A one-clip list has no other clip to fade to, so replaying it in the middle of a fade must
// rewind it and end the fade. Otherwise the pet would stay partly blended with the earlier state.
TEST_F(PetTest, TheOnlyClipPlayedAgainWhileFadingInRestartsAtFullWeight)
{
    const Engine::Ref<Korvane::PetEntity> pet = MakePet({3, 0, 0}, false);
    const Engine::Ref<PetModelController> model = pet->ModelController();
    pet->SetPetIsInLobby(true);  // standing still, nothing else sets its state
    model->movingAnim.stateChangeInDuration = 0.5f;
    StepFrame();
    // Two calls lead to a replay, SetAnimState with its flag set and PlaySpecificClip, and both
    // must behave alike. Each pass goes through Idle first, since the pass before leaves the pet
    // in Moving and asking for Moving again would be no change of state.
    for (const bool specific : {false, true}) {
        // A change of state to the one-clip list, which fades in over 0.5 s.
        model->SetCurrentAnimState(BaseAnimState::Idle);
        model->SetCurrentAnimState(BaseAnimState::Moving);
        StepFrames(5);
        // The swap flag tells which of the two mixer inputs is the current one: 1 when swapped, 0
        // when not.
        const int current = model->IsSwapedLayer() ? 1 : 0;
        ASSERT_LT(model->InputWeight(current), 1.0f) << "fading in, " << specific;
        if (specific)
            model->PlaySpecificClip(model->movingAnim);
        else
            model->SetAnimState(BaseAnimState::Moving, true);
        EXPECT_LT(model->CurrentClip().Time(), 0.05) << specific;
        // The weight is read after one more frame, far less than the 0.5 s a new fade would take
        // to reach 1.
        StepFrame();
        EXPECT_EQ(model->InputWeight(current), 1.0f) << "restarted without fading in again, " << specific;
    }
}

TEST_F(PetTest, WithoutAnOwnerThePetStaysWhereItIs)
{
    const Engine::Ref<Korvane::PetEntity> pet = MakePet({3, 0, 2}, false);
    StepFrames(200);
    EXPECT_TRUE(pet->ActivityController()->IsReachDestination());
    const glm::vec3 at = pet->GetTransform().Position();
    // Height is left out of the comparison, so settling onto the mesh vertically does not count as
    // moving.
    EXPECT_LT(glm::distance(glm::vec2(at.x, at.z), glm::vec2(3, 2)), 0.01f);
}

TEST_F(PetTest, AFarPetTeleportsToTheFollowPointAndHeadsThere)
{
    const Engine::Ref<Korvane::PetEntity> pet = MakePet({30, 0, 0});
    // Destinations are set at most every 0.2 s, counted from the start.
    StepFrames(5);
    // Five frames are still within the first 0.2 s, so the pet has not been moved yet.
    EXPECT_GT(pet->GetTransform().Position().x, 25.0f);
    // The loop stops on the very frame of the jump, so the checks below see the state that this
    // update left behind. Walking cannot explain the change: 5 m at a speed of 4.7 takes more than
    // a second.
    for (int i = 0; i < 20 && pet->GetTransform().Position().x > 25.0f; ++i)
        StepFrame();
    EXPECT_LT(glm::distance(pet->GetTransform().Position(), owner->GetTransform().Position()), 3.0f);
    EXPECT_EQ(pet->ModelController()->CurrentAnimState(), BaseAnimState::Moving);
    const glm::vec3 heading = pet->GetComponent<Engine::CrowdAgent>()->Destination();
    const glm::vec3 at = pet->GetTransform().Position();
    EXPECT_LT(glm::distance(glm::vec2(heading.x, heading.z), glm::vec2(at.x, at.z)), 0.01f)
        << "the same update gives the agent the point it was placed at";
}

// Runs the same walk once from each side of the owner. The side the pet starts on decides both
// where it settles and which turn clip it plays.
TEST_F(PetTest, ThePetFollowsItsOwnerAndStaysOnItsSide)
{
    struct Case {
        float side;  // the pet's start, along the owner's right
        int turnEntry;
    };
    for (const Case test : {Case{-3.0f, 1}, Case{3.0f, 0}}) {
        // Taken once per case, which is enough because the owner moves but never rotates.
        const glm::vec3 right = owner->GetTransform().Right();
        const Engine::Ref<Korvane::PetEntity> pet = MakePet(right * test.side + glm::vec3(0, 0, -1));
        const Engine::Ref<PetActivityComponent> follow = pet->ActivityController();
        StepFrames(100);
        EXPECT_EQ(follow->IsOnTheLeftFromPlayer(), test.side < 0) << test.side;
        // The owner walks 12 m ahead; after at most the follow delay the pet comes after and settles near.
        for (int i = 0; i < 120; ++i) {
            owner->GetTransform().SetPosition(owner->GetTransform().Position() + glm::vec3(0, 0, 0.1f));
            StepFrame();
        }
        // Settled and idle, the pet turns to its owner once, with the turn of its side.
        bool turned = false;
        // All 400 frames are stepped even after the turn is seen, so the distance checks below
        // look at a settled pet. The flag makes the clip check apply to the first turn alone.
        for (int i = 0; i < 400; ++i) {
            StepFrame();
            const Engine::Ref<PetModelController> model = pet->ModelController();
            if (!turned && model->CurrentAnimState() == BaseAnimState::Turning) {
                turned = true;
                const Korvane::ActionState& expected = test.turnEntry == 1 ? turnLeft : turnRight;
                EXPECT_EQ(model->CurrentClip().Clip(), expected.Clip()) << test.side;
            }
        }
        const glm::vec3 ownerAt = owner->GetTransform().Position();
        const glm::vec3 petAt = pet->GetTransform().Position();
        EXPECT_LT(glm::distance(petAt, ownerAt), 3.5f) << test.side;
        // Multiplying by the starting side makes one check serve both cases: a pet 1 m to the left
        // gives -1 times -3, which is 3 and positive.
        EXPECT_GT(glm::dot(petAt - ownerAt, right) * test.side, 0.0f) << "keeps its side " << test.side;
        EXPECT_TRUE(follow->IsReachDestination()) << test.side;
        EXPECT_TRUE(turned) << test.side;
        // What goes away here is the pet's scene object, not the player, which is moved back to
        // the origin right after and used again by the next case.
        Engine::Destroy(pet->Owner());
        owner->GetTransform().SetPosition({0, 0, 0});
        StepFrame();
    }
}

TEST_F(PetTest, AQuarterTurnToTheOwnerTakesOnePlayOfTheTurnInJustUnderASecond)
{
    const Engine::Ref<Korvane::PetEntity> pet = MakePet({0, 0, -2});
    const Engine::Ref<PetActivityComponent> follow = pet->ActivityController();
    follow->startFollowDistance = 10;  // it never sets off again
    const Engine::Ref<PetModelController> model = pet->ModelController();
    StepFrames(300);
    // A pet still on its way would not turn, so the set-up must have come to rest before the owner
    // is moved.
    ASSERT_TRUE(follow->IsReachDestination());
    // The owner steps a metre on, which lets the settled pet turn again; the pet stands at its right, facing its way,
    // so the owner is 90 degrees to its left.
    owner->GetTransform().SetPosition({0, 0, 1});
    const glm::vec3 right = owner->GetTransform().Right();
    pet->GetTransform().SetPosition(glm::vec3(0, 0, 1) + right * 2.0f);
    pet->GetTransform().SetRotation(owner->GetTransform().Rotation());
    int frames = 0;
    // The wait is capped at 200 frames, so a turn that never starts fails the assertion below
    // instead of hanging the test.
    while (model->CurrentAnimState() != BaseAnimState::Turning && frames++ < 200)
        StepFrame();
    ASSERT_EQ(model->CurrentAnimState(), BaseAnimState::Turning);
    // The clip follows the side the pet stands on, not the direction it rotates: here it rotates
    // to its left and still plays the right turn.
    EXPECT_EQ(model->CurrentClip().Clip(), turnRight.Clip()) << "the turn of the owner's right side";
    // One play of the 2 s clip in 0.999 s needs a speed of 2 / 0.999, about 2.002.
    EXPECT_NEAR(model->CurrentClip().Speed(), 2.0f / 0.999f, 1e-3f) << "one play of the 2 s turn in 0.999 s";
    EXPECT_EQ(model->LoopRoundLeft(), 0);
    StepFrames(80);
    EXPECT_EQ(model->CurrentAnimState(), BaseAnimState::Idle) << "the turn ends with the rotation";
    // From the pet, the owner lies along -right. A dot product above 0.99 allows an error of about
    // 8 degrees.
    EXPECT_GT(glm::dot(pet->GetTransform().Forward(), -right), 0.99f) << "facing the owner";
}

TEST_F(PetTest, APetAuthoredWithoutItsMeshWalkerWalksUpToItsOwner)
{
    // Within disableNavMeshDistance the agent walks the mesh, which it does through a walker that it needs beside it.
    const Engine::Ref<Korvane::PetEntity> pet = MakePet({0, 0, -4}, true, true);
    const Engine::Ref<PetActivityComponent> follow = pet->ActivityController();
    StepFrames(400);
    const glm::vec3 ownerAt = owner->GetTransform().Position();
    const glm::vec3 petAt = pet->GetTransform().Position();
    EXPECT_TRUE(follow->IsReachDestination());
    // The distance is measured to the follow point, which is the owner's position plus an offset,
    // since that is where the pet heads.
    EXPECT_LE(glm::distance(petAt, ownerAt + follow->PlayerForwardPosition()), follow->StartFollowDistance());
    EXPECT_LT(glm::distance(petAt, ownerAt), 3.1f);
}

// Each setter may move the other distances to keep stopping nearer than setting off, and the side
// offset at 0.6667 of the front one. The steps build on each other, so their order matters.
TEST_F(PetTest, DistancesKeepEachOtherConsistent)
{
    const Engine::Ref<Korvane::PetEntity> pet = MakePet({3, 0, 0});
    const Engine::Ref<PetActivityComponent> follow = pet->ActivityController();
    // The fixture's start distance of 1.5 would now lie inside the stop distance of 2, so it is
    // pushed out to 2.6.
    follow->SetStopDistanceFromPlayer(2);
    EXPECT_FLOAT_EQ(follow->StartFollowDistance(), 2.6f) << "start follow moved beyond the stop distance";
    EXPECT_FLOAT_EQ(follow->FrontAreaOffset(), 4.0f);
    EXPECT_NEAR(follow->SideAreaOffset(), 2.6668f, 1e-4f);
    // This time the start distance drops below the stop distance of 2, and the stop distance gives
    // way.
    follow->SetStartFollowDistance(1);
    EXPECT_FLOAT_EQ(follow->StopDistanceFromPlayer(), 0.7f);
    follow->SetFrontAreaOffset(3);
    // 3 times 0.6667 is 2.0001; the 4.0 above gives 2.6668 in the same way.
    EXPECT_NEAR(follow->SideAreaOffset(), 2.0001f, 1e-4f);
    // With the normalizer off a setter leaves the other offsets alone, so a side offset of 9 does
    // not touch the front offset of 3.
    follow->turnOnValueNormalizer = false;
    follow->SetSideAreaOffset(9);
    EXPECT_FLOAT_EQ(follow->FrontAreaOffset(), 3.0f);
    EXPECT_FLOAT_EQ(PetTimestampFraction(1767225600123), 0.0f) << "millisecond stamps leave no fraction";
    // The last two digits of 1234 come back as 0.34, with a tolerance for rounding.
    EXPECT_NEAR(PetTimestampFraction(1234), 0.34f, 1e-3f);
}

TEST_F(PetTest, SkinsBuffsPanelsAndActivation)
{
    const Engine::Ref<Korvane::PetEntity> pet = MakePet({3, 0, 0});
    const Engine::Ref<PetCharacter> dog = Engine::DataAsset::Create<PetCharacter>("dog");
    dog->defaultSkin.skinName = "default";
    // The ids are chosen for the edge cases: 0 is also asked for as the default, and 3 appears
    // twice so that the first match can be told from the second.
    dog->skins = {PetSkin{"zero", false, 0, {}, {}}, PetSkin{"spotted", false, 3, {}, {}},
                  PetSkin{"second", false, 3, {}, {}}};
    pet->SetPetDatabase(dog);
    // Announced before the calls, as the error is expected while they run. Of the ids asked for, 7
    // is the one with no entry, and it leaves the current skin in place.
    Engine::Testing::ExpectLoggedError("CANNOT GET SKIN!!!");
    pet->SetPetSkin(0);
    EXPECT_EQ(pet->ModelController()->CurrentSkin().skinName, "default");
    pet->SetPetSkin(3);
    EXPECT_EQ(pet->ModelController()->CurrentSkin().skinName, "spotted");
    pet->SetPetSkin(7);
    EXPECT_EQ(pet->ModelController()->CurrentSkin().skinName, "spotted");

    // Held by reference so that its address can be compared later; equal addresses show that no
    // new buff was made, which equal levels alone would not.
    const Korvane::CalculatedBuff& empty = pet->GetBuff();
    EXPECT_EQ(empty.GetLevel(), 0);
    pet->SetBuff({PetEXPData{}, PetEXPData{}});
    EXPECT_EQ(&pet->GetBuff(), &empty) << "levels all 0 keep the buff";

    pet->OnActivate();  // no panel bound: nothing
    auto& first = Engine::CreateObject("first").AddComponent<CountingPanel>();
    auto& second = Engine::CreateObject("second").AddComponent<CountingPanel>();
    // Binding is first come, first kept: the second call does not replace the panel, so activation
    // toggles the first one once.
    pet->SetEmoteController(Engine::Ref<Korvane::IPetEmotePanel>(first));
    pet->SetEmoteController(Engine::Ref<Korvane::IPetEmotePanel>(second));
    pet->OnActivate();
    EXPECT_EQ(first.toggles, 1);
    EXPECT_EQ(second.toggles, 0) << "the first panel bound stays";

    // The pet has no distance of its own yet, so the game instance's conversation distance of 2.5
    // applies; setting 4 overrides it.
    EXPECT_FLOAT_EQ(pet->GetActivatableDistance(), 2.5f);
    pet->activatableDistance = 4;
    EXPECT_FLOAT_EQ(pet->GetActivatableDistance(), 4.0f);
}

}  // namespace pet_test
DESCRIBE(pet_test::CountingPanel, Engine::Component);
