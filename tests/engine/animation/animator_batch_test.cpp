/*
 * Checks that animators stepped together by the frame loop pose exactly like animators stepped one
 * at a time, and that changes made in the middle of such a batch take effect at once. One test
 * runs two equal crowds, one through the frame loop and one through Update, and compares their
 * poses bit by bit. The other disables, destroys, steps, swaps and rebinds animators from inside a
 * callback, and predicts each arm's position from a walk that moves x by 0.1 in a 0.1 s frame.
 */
#include "animation_fixture.h"

#include "engine/base/time.h"
#include "engine/base/worker_pool.h"
#include "engine/scene/object_lifetime.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Engine::Testing {
namespace {

/// Enough animators stepped by the frame loop that it works their poses out together.
constexpr int crowdSize = 48;

struct Character {
    Transform* arm = nullptr;
    Transform* leg = nullptr;
    Animator* animator = nullptr;
};

class AnimatorBatch : public SceneTest {
protected:
    std::vector<Character> MakeCrowd(const std::string& name, int count, const Ref<AnimationController>& played)
    {
        std::vector<Character> crowd;
        for (int i = 0; i < count; ++i) {
            SceneObject& rig = CreateObject(name + std::to_string(i));
            // The reference holds for this round of the loop, as the next emplace_back may move
            // the vector's elements.
            Character& character = crowd.emplace_back();
            character.arm = &CreateObject("Arm", rig.GetTransform()).GetTransform();
            character.leg = &CreateObject("Leg", rig.GetTransform()).GetTransform();
            character.animator = &rig.AddComponent<Animator>();
            character.animator->SetController(played);
        }
        return crowd;
    }

    /// A walk on the base layer (with a float curve), a wave over the arm at half weight, and an additive lean of
    /// the leg at no weight until its own event raises it.
    Ref<AnimationController> LayeredController()
    {
        Ref<AnimationController> made = DataAsset::Create<AnimationController>("layered");
        Ref<AnimationClip> walk = MoveClip("walk", "Arm", {0, 0, 0}, {1, 2, 0}, 1.0f, true);
        // Four numbers per key: (0, 0, 0, 1) is no rotation and (0, 0.6, 0, 0.8) a turn about y,
        // of unit length since 0.36 + 0.64 = 1.
        walk->AddCurve("Arm", CurveTarget::Rotation, {0.0f, 1.0f}, {0, 0, 0, 1, 0, 0.6f, 0, 0.8f});
        walk->AddCurve("Leg", CurveTarget::Position, {0.0f, 0.5f, 1.0f}, {0, 0, 0, 0, 1, 0, 0, 0, 0});
        walk->AddFloatCurve("Sweat", {0.0f, 1.0f}, {0.0f, 1.0f});
        Ref<AnimationClip> wave = MoveClip("wave", "Arm", {3, 0, 0}, {4, 0, 1}, 0.7f, true);
        Ref<AnimationClip> lean = MoveClip("lean", "Leg", {0, 0, 0}, {0, 0, 2}, 0.9f, true);
        lean->events.push_back({0.3f, "Raise"});
        // The order here gives the layer indices 0, 1 and 2 that the weights and masks below, Play
        // and SetLayerWeight rely on.
        const std::pair<const char*, Ref<AnimationClip>> layers[] = {{"Base", walk}, {"Upper", wave}, {"Lean", lean}};
        for (const auto& [layerName, clip] : layers) {
            ControllerLayer& layer = made->AddLayer(layerName);
            ControllerState& state = layer.states.emplace_back();
            state.name = clip->name;
            state.clip = clip->name;
            made->SetClip(clip->name, clip);
        }
        made->layers[1].weight = 0.5f;
        made->layers[1].mask.transformPaths = {"Arm"};
        made->layers[2].weight = 0.0f;
        made->layers[2].blending = LayerBlending::Additive;
        made->layers[2].mask.transformPaths = {"Leg"};
        return made;
    }

    static void RaiseLeanOnItsEvent(Animator& animator, const Object& owner)
    {
        // The weight changes from inside the step, by the event itself, so both ways of stepping
        // have to take it up at the same point.
        animator.onClipEvent.AddListener(owner, [&animator](const ClipEvent& event) {
            if (event.function == "Raise")
                animator.SetLayerWeight(2, 1.0f);
        });
    }

    // Gives fifteen words: three for the position and four for the rotation of each bone, then the
    // float. Compared as bits, 0.0 and -0.0 differ, which float equality would let pass.
    static std::vector<std::uint32_t> Bits(const Character& character)
    {
        std::vector<std::uint32_t> bits;
        for (const Transform* bone : {character.arm, character.leg}) {
            const glm::vec3 p = bone->LocalPosition();
            const glm::quat r = bone->LocalRotation();
            for (const float v : {p.x, p.y, p.z, r.x, r.y, r.z, r.w})
                bits.push_back(std::bit_cast<std::uint32_t>(v));
        }
        bits.push_back(std::bit_cast<std::uint32_t>(character.animator->GetAnimatedFloat("Sweat")));
        return bits;
    }
};

TEST_F(AnimatorBatch, AnimatorsSteppedTogetherPoseToTheBitAsEachSteppedAtOnce)
{
    const Ref<AnimationController> layered = LayeredController();
    std::vector<Character> crowd = MakeCrowd("Rig", crowdSize, layered);
    std::vector<Character> alone = MakeCrowd("Alone", crowdSize, layered);
    for (int i = 0; i < crowdSize; ++i) {
        // Stepped by hand only, each evaluating at once.
        alone[static_cast<std::size_t>(i)].animator->SetEnabled(false);
        for (const std::vector<Character>* group : {&crowd, &alone}) {
            Animator& animator = *(*group)[static_cast<std::size_t>(i)].animator;
            RaiseLeanOnItsEvent(animator, animator.Owner());
            // The offsets spread the crowd out: character 47 starts the walk at 0.611 and the lean
            // at 1.363, and its twin in the other group starts at the same values.
            animator.Play("walk", 0, 0.013f * static_cast<float>(i));
            animator.Play("lean", 2, 0.029f * static_cast<float>(i));
        }
    }
    for (int frame = 0; frame < 24; ++frame) {
        // Uneven frames, five of 0.08 s and nineteen of 0.03 s, add up to 0.97 s, a little more
        // than the lean's 0.9 s loop with its one event. This call steps the crowd; the disabled
        // twins follow with the same delta.
        StepFrame(frame % 5 == 0 ? 0.08 : 0.03);
        for (const Character& character : alone)
            character.animator->Update(Time::DeltaTime());
        for (std::size_t i = 0; i < crowd.size(); ++i)
            ASSERT_EQ(Bits(crowd[i]), Bits(alone[i])) << "character " << i << " frame " << frame;
    }
    // The lean was raised by its event on the way, and the poses moved.
    EXPECT_FLOAT_EQ(crowd[5].animator->GetLayerWeight(2), 1.0f);
    EXPECT_NE(crowd[5].leg->LocalPosition().z, 0.0f);
    EXPECT_NE(crowd[5].animator->GetAnimatedFloat("Sweat"), 0.0f);
    // With a concurrency of 1 there may be no worker thread to count.
    if (WorkerPool::Concurrency() > 1)
        EXPECT_GT(WorkerPool::RunningThreads(), 0u);  // the poses were shared out
}

TEST_F(AnimatorBatch, ABatchedAnimatorDisabledDestroyedSteppedOrSwappedBeforeItsWriteIsHandledThen)
{
    Ref<AnimationController> simple = DataAsset::Create<AnimationController>("simple");
    // x goes from 0 to 1 in 1 s, so it reads as the seconds played: 0.2 after two frames of 0.1 s,
    // and the event at 0.25 falls in the third.
    Ref<AnimationClip> walk = MoveClip("walk", "Arm", {0, 0, 0}, {1, 0, 0}, 1.0f, true);
    walk->events.push_back({0.25f, "Step"});
    simple->SetClip("walk", walk);
    ControllerState& state = simple->AddLayer("Base").states.emplace_back();
    state.name = state.clip = "walk";
    Ref<AnimationController> still = DataAsset::Create<AnimationController>("still");
    still->SetClip("hold", MoveClip("hold", "Arm", {9, 0, 0}, {9, 0, 0}, 1.0f, true));
    ControllerState& hold = still->AddLayer("Base").states.emplace_back();
    hold.name = hold.clip = "hold";

    // From the last animator's clip event, when every other one has stepped and waits for its compose and write;
    // and from the first one's onAnimatorMove, while the others' composes are under way.
    for (const bool fromMove : {false, true}) {
        SCOPED_TRACE(fromMove ? "from onAnimatorMove" : "from a clip event");
        std::vector<Character> crowd = MakeCrowd(fromMove ? "Moved" : "Evented", crowdSize, simple);
        // In the second round animator 0 raises the callback, so the five targets start at 10 and
        // leave it out.
        const std::size_t first = fromMove ? 10 : 0;
        const auto disturb = [&crowd, &still, first] {
            crowd[first].animator->SetEnabled(false);
            // The animator pointer of this Character dangles from here on, so the clean-up at the
            // end reaches each rig through its arm. A second run would use the pointer again,
            // which the guard in `once` prevents.
            DestroyImmediate(*crowd[first + 1].animator);
            crowd[first + 2].animator->Update(0.1f);
            crowd[first + 3].animator->SetController(still);
            crowd[first + 4].animator->Rebind();
        };
        bool disturbed = false;
        const auto once = [&disturbed, &disturb] {
            if (!std::exchange(disturbed, true))
                disturb();
        };
        Animator& last = *crowd.back().animator;
        if (fromMove)
            crowd[0].animator->onAnimatorMove.AddListener(crowd[0].animator->Owner(), [&] {
                if (crowd[0].arm->LocalPosition().x > 0.25f)  // its write of the third frame
                    once();
            });
        else
            last.onClipEvent.AddListener(last.Owner(), [&](const ClipEvent&) { once(); });
        StepFrames(2, 0.1);
        for (const Character& character : crowd)
            ASSERT_NEAR(character.arm->LocalPosition().x, 0.2f, 1e-5f);
        StepFrame(0.1);
        ASSERT_TRUE(disturbed);
        EXPECT_NEAR(crowd[first].arm->LocalPosition().x, 0.2f, 1e-5f);      // disabled: not written
        EXPECT_NEAR(crowd[first + 1].arm->LocalPosition().x, 0.2f, 1e-5f);  // destroyed: not written
        EXPECT_NEAR(crowd[first + 2].arm->LocalPosition().x, 0.4f, 1e-5f);  // its pose, then one more by hand
        EXPECT_NEAR(crowd[first + 3].arm->LocalPosition().x, 0.3f, 1e-5f);  // the old controller's, at the swap
        // The rebound animator, first + 4, is among these: Rebind leaves this frame's 0.3 in
        // place, and the next frame goes on to 0.4 instead of starting over.
        for (std::size_t i = 0; i < crowd.size(); ++i)
            if (i < first || i >= first + 4)
                EXPECT_NEAR(crowd[i].arm->LocalPosition().x, 0.3f, 1e-5f) << "character " << i;
        // One more frame shows what lasts: the disabled arm stays at 0.2, the one stepped by hand
        // keeps its lead of 0.1, and the swapped one now plays the hold at 9.
        StepFrame(0.1);
        EXPECT_NEAR(crowd[first].arm->LocalPosition().x, 0.2f, 1e-5f);
        EXPECT_NEAR(crowd[first + 2].arm->LocalPosition().x, 0.5f, 1e-5f);
        EXPECT_NEAR(crowd[first + 3].arm->LocalPosition().x, 9.0f, 1e-5f);
        EXPECT_NEAR(crowd[first + 4].arm->LocalPosition().x, 0.4f, 1e-5f);
        // The next round starts with a scene of its own animators only.
        for (const Character& character : crowd)
            DestroyImmediate(character.arm->Parent()->Owner());
        StepFrame(0.1);
    }
}

}  // namespace
}  // namespace Engine::Testing
