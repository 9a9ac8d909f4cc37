/*
 * Checks the timing and lookup rules of the animation records, then how the distance to a watcher
 * sets the evaluation rate of a playable graph. The first two tests work on records filled in
 * place, with clips from the fixture's library, and wake no model. The last one drives a hand-made
 * graph through the updater in fixed time steps and reads the clip's time back to see how much was
 * really played.
 */
#include "playable_fixture.h"

#include "game/data/items/equipment_types.h"

#include "engine/animation/animation_graph.h"
#include "engine/animation/animator.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

class PlayableAnimationData : public PlayableTest {};

TEST_F(PlayableAnimationData, TriggerDurationsAreDelaysFromOneTriggerToTheNext)
{
    struct Row {
        const char* name;
        float clipLength;  ///< 0: no clip
        AnimationDurationType type;
        float fixed;
        std::vector<float> rates;
        std::vector<float> expected;
    };
    // A rate is a share of the duration, counted from its start, while a result is the gap since
    // the trigger before. With 2 s and rates 0.25 and 0.75 the triggers fall at 0.5 s and 1.5 s,
    // so the delays are 0.5 and 1.0. The fixed row takes 1.2 s instead of the clip's 2 s: 1.2 *
    // 0.5 = 0.6.
    const Row rows[] = {
        {"two rates", 2.0f, AnimationDurationType::ByClipLength, 0, {0.25f, 0.75f}, {0.5f, 1.0f}},
        {"fixed duration", 2.0f, AnimationDurationType::ByFixedDuration, 1.2f, {0.5f}, {0.6f}},
        {"no rates: half way", 2.0f, AnimationDurationType::ByClipLength, 0, {}, {1.0f}},
        {"no clip", 0, AnimationDurationType::ByClipLength, 0, {0.3f, 0.6f}, {0, 0}},
    };
    for (const Row& row : rows) {
        ActionAnimation animation;
        if (row.clipLength > 0)
            animation.state = Action(std::string("clip ") + row.name, row.clipLength);
        animation.durationType = row.type;
        animation.fixedDuration = row.fixed;
        animation.triggerDurationRates = row.rates;
        // The extension counts towards the total duration only; the expected trigger delays above
        // hold without it.
        animation.extendDuration = 0.5f;
        const std::vector<float> got = animation.GetTriggerDurations();
        // Has to stop the test on a mismatch, since the loop below indexes the expected values by
        // the size of the result.
        ASSERT_EQ(got.size(), row.expected.size()) << row.name;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], row.expected[i], 1e-6f) << row.name;
        EXPECT_FLOAT_EQ(animation.GetTotalDuration(), animation.GetClipLength() + 0.5f) << row.name;
    }

    AnimState state;
    EXPECT_FLOAT_EQ(state.GetSpeed(2), 2) << "a rate of 0 counts as 1";
    state.animSpeedRate = 1.5f;
    EXPECT_FLOAT_EQ(state.GetSpeed(2), 3);
}

TEST_F(PlayableAnimationData, SkillLookupsByWeaponTypeTakeTheLaterEntryAndAreBuiltOnce)
{
    auto rifle = Engine::DataAsset::Create<WeaponType>("rifle");
    auto bow = Engine::DataAsset::Create<WeaponType>("bow");
    SkillAnimations skill;
    skill.castState = Action("cast");
    WeaponActionState early = WeaponActionState{};
    early.clip = Action("cast_rifle_a").clip;
    early.weaponType = rifle;
    // Copied from the first entry, so it carries the rifle's type too and the two compete for one
    // key.
    WeaponActionState late = early;
    late.clip = Action("cast_rifle_b").clip;
    WeaponActionState clipless;
    clipless.weaponType = bow;
    skill.castStatesByWeaponTypes = {early, late, clipless};
    EXPECT_EQ(skill.GetCastState(rifle->DataId()).clip, "cast_rifle_b");
    EXPECT_EQ(skill.GetCastState(bow->DataId()).clip, "cast") << "an entry without clip is skipped";

    WeaponActionAnimation blank;
    blank.weaponType = bow;
    skill.activateAnimation.state = Action("activate");
    skill.activateAnimationsByWeaponTypes = {blank};
    EXPECT_FALSE(skill.GetActivateAnimation(bow->DataId()).state.HasClip())
        << "an activate entry without clip still replaces the general one";
    EXPECT_TRUE(skill.GetActivateAnimation(rifle->DataId()).state.HasClip());

    // The list now holds a bow entry with a clip, but the lookups above have already built the
    // table, in which the bow has none. Those lookups must therefore run before this change.
    skill.castStatesByWeaponTypes = {early, late, clipless, WeaponActionState{}};
    skill.castStatesByWeaponTypes.back().weaponType = bow;
    skill.castStatesByWeaponTypes.back().clip = Action("cast_bow").clip;
    EXPECT_EQ(skill.GetCastState(bow->DataId()).clip, "cast") << "the table is not rebuilt";
}

TEST_F(PlayableAnimationData, FarCharactersAreEvaluatedLessOftenAndOnlyForTheTimeNotYetPlayed)
{
    Engine::Ref<Engine::AnimationGraph> graph = Engine::AnimationGraph::Create("lod");
    graph->Play();
    Engine::GraphNode clip = graph->CreateClip(Clip("walk", 10.0f, true));
    clip.Play();
    Engine::SceneObject& rig = Engine::CreateObject("rig");
    graph->CreateOutput("Output", Engine::Ref<Engine::Animator>(rig.AddComponent<Engine::Animator>()), clip);
    Engine::SceneObject& character = Engine::CreateObject("character");
    Engine::SceneObject& watcher = Engine::CreateObject("watcher");
    PlayableGraphLODUpdater updater;
    updater.settings = {{25, 30}, {50, 15}, {75, 5}};
    updater.Graph = graph;
    updater.Transform = character.GetTransform();
    updater.WatcherTransform = watcher.GetTransform();
    const float frame = 0.02f;

    // Near: every frame, for a minute.
    for (int i = 0; i < 3000; ++i)
        updater.Update(frame);
    // The time of a looping clip runs on past its 10 s length, so 3000 frames of 0.02 s read as 60
    // s and later differences need no unwrapping.
    const double nearTime = clip.Time();
    EXPECT_NEAR(nearTime, 60.0, 1e-2);

    // At 30 m: every second frame, by the two frames gathered, not by the minute before.
    character.GetTransform().SetPosition({30, 0, 0});
    std::vector<bool> played;
    for (int i = 0; i < 4; ++i) {
        updater.Update(frame);
        played.push_back(updater.NewFramePlayed);
    }
    // The 30 a second set for 25 m asks for a step of about 0.033 s: one frame gathers 0.02 s and
    // is skipped, the second reaches 0.04 s and is played.
    EXPECT_EQ(played, (std::vector<bool>{false, true, false, true}));
    EXPECT_NEAR(clip.Time() - nearTime, 4 * frame, 1e-4);

    // At 100 m: five evaluations a second.
    character.GetTransform().SetPosition({100, 0, 0});
    int evaluations = 0;
    for (int i = 0; i < 60; ++i) {
        updater.Update(frame);
        evaluations += updater.NewFramePlayed ? 1 : 0;
    }
    // Sixty frames are 1.2 s, which at one evaluation per 0.2 s makes 6. Five is accepted too, as
    // summed float steps can fall just short of a boundary.
    EXPECT_GE(evaluations, 5);
    EXPECT_LE(evaluations, 6);

    // No watcher: the full rate.
    updater.WatcherTransform = {};
    updater.Update(frame);
    EXPECT_TRUE(updater.NewFramePlayed);
    graph->Destroy();
}

}  // namespace
}  // namespace Korvane::ModelsTests
