/*
 * Drives a sprite model through facings, actions, casts and weapon sets, and reads back the clip,
 * the frame and the timing it chose. Each model is configured while its object is inactive, then
 * moved on by two separate means: SetMovementState passes the stance and facing, and frame steps
 * or UpdateAnimation let time run. Many expectations rest on that split, because a stance clip
 * waits for a running action and for the transition after it. Step counts are chosen to land just
 * before or just after such a limit.
 */
#include "model_fixture.h"

#include "game/core/movement_state.h"
#include "game/data/items/equipment_types.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/models/animator/cache_animations.h"
#include "game/models/sprite/character_model_2d.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

// Writes the frame's index into the x of its rectangle, so a test can read from the renderer which
// frame is shown: frame 2 gives rect.x 2. The length of a clip is frames divided by framesPerSec,
// so 6 frames at 12 last 0.5 s.
Engine::Ref<AnimationClip2D> Clip2D(const std::string& name, int frames, float framesPerSec = 10, bool loop = true)
{
    auto clip = Engine::DataAsset::Create<AnimationClip2D>(name);
    for (int i = 0; i < frames; ++i)
        clip->frames.push_back(SpriteFrame{{}, glm::vec4(static_cast<float>(i), 0, 1, 1)});
    clip->framesPerSec = framesPerSec;
    clip->loop = loop;
    return clip;
}

class CharacterModel2DTest : public ModelTest {
protected:
    // The object stays inactive while the components are added and configure fills in the fields,
    // so the model is only activated with its animations and renderer in place. The one frame
    // stepped at the end lets it start before the test looks at it.
    void Make(const std::function<void(CharacterModel2D&)>& configure)
    {
        Engine::SceneObject& body = Engine::CreateObject("slime");
        body.SetActive(false);
        renderer = body.AddComponent<Engine::SpriteRenderer>();
        model = body.AddComponent<CharacterModel2D>();
        model->spriteRenderer = renderer;
        configure(*model);
        body.SetActive(true);
        StepFrame();
    }
    // Passes one stance update to the model without letting any time pass. Tests that need a held
    // move to come through must call it again after stepping, since the clip is chosen from the
    // update.
    void Face(Engine::Vec2 direction, MovementState movement = MovementState::IsGrounded,
              ExtraMovementState extra = ExtraMovementState::None)
    {
        model->SetMovementState(movement, extra, direction, false);
    }

    Engine::Ref<Engine::SpriteRenderer> renderer;
    Engine::Ref<CharacterModel2D> model;
};

TEST_F(CharacterModel2DTest, ClipsFollowTheFacingAndDiagonalsFallBackToDownOrUp)
{
    CharacterAnimation2D animation;
    animation.down = Clip2D("down", 1);
    animation.up = Clip2D("up", 1);
    animation.left = Clip2D("left", 1);
    animation.right = Clip2D("right", 1);
    animation.upRight = Clip2D("upRight", 1);
    // Of the four diagonals only upRight has a clip of its own. The other three use the vertical
    // part of their direction, so DownLeft gives down and never left.
    const struct {
        DirectionType2D direction;
        const char* expected;
    } rows[] = {
        {DirectionType2D::Down, "down"},   {DirectionType2D::Up, "up"},           {DirectionType2D::Left, "left"},
        {DirectionType2D::Right, "right"}, {DirectionType2D::DownLeft, "down"},   {DirectionType2D::DownRight, "down"},
        {DirectionType2D::UpLeft, "up"},   {DirectionType2D::UpRight, "upRight"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(animation.GetClipByDirection(row.direction)->Name(), row.expected) << row.expected;
}

TEST_F(CharacterModel2DTest, StanceAnimationsPlayForTheFacingAndSprintBorrowsTheMoveClips)
{
    Make([](CharacterModel2D& m) {
        m.idleAnimation2D = CharacterAnimation2D{};
        m.idleAnimation2D->down = Clip2D("idle_down", 2);
        m.idleAnimation2D->left = Clip2D("idle_left", 2);
        m.moveAnimation2D = CharacterAnimation2D{};
        m.moveAnimation2D->left = Clip2D("move_left", 4);
        // The sprint set has a down clip only and the walk set is not given at all, which covers
        // both ways of borrowing: a single missing direction and a whole missing animation.
        m.sprintAnimation2D = CharacterAnimation2D{};
        m.sprintAnimation2D->down = Clip2D("sprint_down", 4);
    });
    EXPECT_FALSE(model->playingAnim) << "the first updates only run the transition time out";
    // The facing is passed twice because an update may still be used up by the transition time
    // before a clip starts.
    Face({0, -1});
    Face({0, -1});
    ASSERT_TRUE(model->playingAnim);
    EXPECT_EQ(model->playingAnim->Name(), "idle_down");
    Face({-1, 0});
    EXPECT_EQ(model->playingAnim->Name(), "idle_left");
    Face({-1, 0}, MovementState::IsGrounded | MovementState::Left, ExtraMovementState::IsSprinting);
    EXPECT_EQ(model->playingAnim->Name(), "move_left") << "sprint lacks its left clip: the move clip's";
    EXPECT_EQ(model->walkAnimation2D->left->Name(), "move_left") << "no walk animation: the move animation";
}

/// A preview that only has its animation stepped starts its idle clip once the transition has run out; a clip set by
/// the movement afterwards is kept.
TEST_F(CharacterModel2DTest, APreviewSteppedOnlyByItsAnimationShowsItsIdleSprite)
{
    Make([](CharacterModel2D& m) {
        m.idleAnimation2D = CharacterAnimation2D{};
        m.idleAnimation2D->down = Clip2D("idle_down", 2);
        m.moveAnimation2D = CharacterAnimation2D{};
        m.moveAnimation2D->down = Clip2D("move_down", 4);
    });
    // No movement state is passed here, so the idle clip has to come from UpdateAnimation itself.
    // The limit of 30 steps, one second in all, makes a model that never starts fail at the
    // assertion below instead of looping forever.
    for (int i = 0; i < 30 && !model->playingAnim; ++i) {
        model->UpdateAnimation(1.0f / 30);
        StepFrame();
    }
    ASSERT_TRUE(model->playingAnim);
    EXPECT_EQ(model->playingAnim->Name(), "idle_down");
    Face({0, -1}, MovementState::IsGrounded | MovementState::Forward);
    // One more animation step after the move shows that the preview's idle start does not take
    // over again once a clip is playing.
    model->UpdateAnimation(1.0f / 30);
    EXPECT_EQ(model->playingAnim->Name(), "move_down");
}

TEST_F(CharacterModel2DTest, AnActionHoldsTheSpriteThenIdlesAndHoldsMovesBackForTheTransition)
{
    Make([](CharacterModel2D& m) {
        m.idleAnimation2D = CharacterAnimation2D{};
        m.idleAnimation2D->down = Clip2D("idle_down", 2);
        m.moveAnimation2D = CharacterAnimation2D{};
        m.moveAnimation2D->down = Clip2D("move_down", 2);
        m.defaultAttackAnimation2D = ActionAnimation2D{};
        // 6 frames at 12 per second last 0.5 s. The trigger rates are shares of that clip length
        // alone, giving 0.125 s and 0.375 s, while the extra 0.2 s only adds to the total of 0.7
        // s.
        m.defaultAttackAnimation2D->down = Clip2D("attack_down", 6, 12, false);
        m.defaultAttackAnimation2D->extraDuration = 0.2f;
        m.defaultAttackAnimation2D->multiHitTriggerDurationRates = {0.25f, 0.75f};
    });
    float speed = 0, total = 0;
    std::vector<float> triggers;
    // No weapon set exists for data id 99, so the default attack answers.
    ASSERT_TRUE(model->GetRightHandAttackAnimation(99, 0, speed, triggers, total));
    EXPECT_EQ(triggers, (std::vector<float>{0.125f, 0.375f}));
    EXPECT_FLOAT_EQ(total, 0.7f);

    // Both flags start as true so that the false values below prove the call wrote them.
    bool skip = true, rootMove = true;
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 99, 0, skip, rootMove, 2.0f);
    EXPECT_FALSE(skip);
    EXPECT_FALSE(rootMove);
    EXPECT_TRUE(model->playingAction);
    EXPECT_EQ(model->playingAnim->Name(), "attack_down");
    Face({0, -1}, MovementState::IsGrounded | MovementState::Forward);
    EXPECT_EQ(model->playingAnim->Name(), "attack_down") << "moves wait for the action";

    StepFrames(13, 0.02);  // 6 frames at 12 per second, twice as fast: 0.25 s
    EXPECT_EQ(model->playingAnim->Name(), "idle_down");
    // The sprite is back to idle, but the action still counts as playing until its extra duration
    // is over as well. Double speed halves that too, from 0.2 s to 0.1 s.
    EXPECT_TRUE(model->playingAction);
    // Together with the 13 steps before, this makes 0.38 s, just past the 0.35 s the whole action
    // takes at double speed.
    StepFrames(6, 0.02);  // the extra 0.1 s
    EXPECT_FALSE(model->playingAction);
    EXPECT_FLOAT_EQ(model->transitionToMoveAnim, 0.25f);
    // 12 steps of 0.02 s use 0.24 s of the 0.25 s transition, so the move must still be held back.
    // The three steps of the next loop bring it to 0.30 s and let the move clip in. The movement
    // is passed again after every step because the clip changes on such an update.
    for (int i = 0; i < 12; ++i) {
        StepFrame(0.02);
        Face({0, -1}, MovementState::IsGrounded | MovementState::Forward);
    }
    EXPECT_EQ(model->playingAnim->Name(), "idle_down") << "still within the transition";
    for (int i = 0; i < 3; ++i) {
        StepFrame(0.02);
        Face({0, -1}, MovementState::IsGrounded | MovementState::Forward);
    }
    EXPECT_EQ(model->playingAnim->Name(), "move_down");
}

TEST_F(CharacterModel2DTest, ANonLoopingClipStopsOnItsLastFrameAndSkillsWithoutASetUseTheDefaultCast)
{
    Make([](CharacterModel2D& m) {
        m.defaultSkillCastAnimation2D = CharacterAnimation2D{};
        // Three frames at 10 per second last 0.3 s, and the 0.6 s stepped below would wrap a
        // looping clip around. Here the index must stop at 2, the last valid one, and not run on
        // to 3.
        m.defaultSkillCastAnimation2D->down = Clip2D("cast_down", 3, 10, false);
    });
    bool skip = false, rootMove = false;
    model->PlaySkillCastClip(7, 1.0f, skip, rootMove);
    EXPECT_EQ(model->playingAnim->Name(), "cast_down");
    StepFrames(30, 0.02);
    EXPECT_FALSE(model->playing);
    EXPECT_EQ(model->currentFrame, 2);
    EXPECT_FLOAT_EQ(renderer->rect.x, 2.0f) << "the last frame stays shown";
    // Skill 7 has no animation set to read a type from, so the model reports this default.
    EXPECT_EQ(model->GetSkillActivateAnimationType(7), SkillActivateAnimationType::UseActivateAnimation);
}

TEST_F(CharacterModel2DTest, WeaponSetsAreReadThroughTheSharedTablesOfTheModelsId)
{
    const auto blade = Engine::DataAsset::Create<WeaponType>("blade_2d");
    Make([&](CharacterModel2D& m) {
        WeaponAnimations2D early;
        early.weaponType = blade;
        early.rightHandAttackAnimation.down = Clip2D("early_slash", 2);
        WeaponAnimations2D late;
        late.weaponType = blade;
        late.rightHandAttackAnimation.down = Clip2D("slash", 4, 8);
        late.rightHandAttackAnimation.triggerDurationRate = 0.5f;
        // The list holds the same weapon type twice and one entry without a type, so the table
        // must end up with a single key that holds the late set.
        m.weaponAnimations2D = {early, late, WeaponAnimations2D{}};
        m.defaultAttackAnimation2D = ActionAnimation2D{};
        m.defaultAttackAnimation2D->down = Clip2D("punch", 2, 4);
    });
    const WeaponAnimations2D* set = model->TryGetWeaponAnimations(blade->DataId());
    const auto tables = CacheAnimationsManager::GetCacheAnimations<WeaponAnimations2D, SkillAnimations2D>(model->Id());
    ASSERT_TRUE(tables);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set, &tables->CacheWeaponAnimations.at(blade->DataId())) << "an entry of the shared table";
    EXPECT_EQ(set->rightHandAttackAnimation.down->Name(), "slash") << "the later entry for a type wins";
    EXPECT_EQ(tables->CacheWeaponAnimations.size(), 1u) << "an entry without a weapon type is skipped";
    // The list is emptied after the first lookup built the tables. Getting the same pointer again
    // shows that lookups no longer read the list, so later edits to it have no effect on this id.
    model->weaponAnimations2D.clear();
    EXPECT_EQ(model->TryGetWeaponAnimations(blade->DataId()), set) << "the tables are fixed once built";

    float speed = 0, total = 0;
    std::vector<float> triggers;
    ASSERT_TRUE(model->GetRightHandAttackAnimation(blade->DataId(), 0, speed, triggers, total));
    // The slash has 4 frames at 8 per second, 0.5 s, and its trigger rate of 0.5 puts the hit at
    // 0.25 s.
    EXPECT_EQ(triggers, std::vector<float>{0.25f});
    EXPECT_FLOAT_EQ(total, 0.5f);
    // A set that lacks the wanted hand gives no animation and zero timing; an unknown type takes the default.
    EXPECT_FALSE(model->GetLeftHandAttackAnimation(blade->DataId(), 0, speed, triggers, total));
    // The failed call still writes its outputs: one trigger at zero and a total of zero replace
    // the 0.25 s and 0.5 s left by the call before. The default attack is not used, although one
    // is set, because the weapon type itself was found.
    EXPECT_EQ(triggers, std::vector<float>{0.0f});
    EXPECT_FLOAT_EQ(total, 0.0f);
    ASSERT_TRUE(model->GetRightHandAttackAnimation(12345, 0, speed, triggers, total));
    // The total was zero after the failed call, so this 0.5 s is newly worked out from the default
    // punch, 2 frames at 4 per second.
    EXPECT_FLOAT_EQ(total, 0.5f);
}

TEST_F(CharacterModel2DTest, AClipWithoutFramesShowsNoFrameAndAnActionWithoutSoundsPlaysNone)
{
    // A texture without content is enough, as the test only compares which texture the renderer
    // holds.
    const Engine::Ref<Engine::TextureAsset> picture = Engine::TextureAsset::Make(nullptr);
    Make([&](CharacterModel2D& m) {
        m.idleAnimation2D = CharacterAnimation2D{};
        m.idleAnimation2D->down = Clip2D("idle_down", 2);
        m.idleAnimation2D->down->frames[0].texture = picture;
        m.idleAnimation2D->down->frames[1].texture = picture;
        m.defaultAttackAnimation2D = ActionAnimation2D{};
        m.defaultAttackAnimation2D->down = Clip2D("empty_attack", 0);
    });
    for (const bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        // The idle clip goes first in each round so that the renderer holds a picture which the
        // empty clip then has to take away.
        model->Play(model->idleAnimation2D->down);
        StepFrames(3, 0.02);
        ASSERT_EQ(renderer->texture, picture);
        model->Play(Clip2D("empty", 0, 10, loop));
        StepFrames(5, 0.02);
        EXPECT_FALSE(renderer->texture) << "the last clip's frame is not left up";
        // With no frames there is no valid index to move on to, so the counter must not climb,
        // whether the clip loops or not.
        EXPECT_LT(model->currentFrame, 1);
    }

    // An empty sound list gives null rather than an index into nothing.
    EXPECT_EQ(model->defaultAttackAnimation2D->GetRandomAudioClip(), nullptr);
    bool skip = false, rootMove = false;
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 1, 0, skip, rootMove);
    // The action counts as playing right after the call, even with a clip of zero length. It is
    // the following steps that end it.
    EXPECT_TRUE(model->playingAction);
    StepFrames(10, 0.02);
    EXPECT_FALSE(model->playingAction) << "a clip of no length ends its action at once, with no sound to play";
    EXPECT_EQ(model->playingAnim->Name(), "idle_down");
}

TEST_F(CharacterModel2DTest, AnActionSoundGoesThroughTheAudioManagerSoAPauseSilencesIt)
{
    catalog->RegisterLoader(".wav", std::make_shared<Engine::WavLoader>());
    Write("sounds/swing.wav", Wav(8000));
    Make([&](CharacterModel2D& m) {
        m.idleAnimation2D = CharacterAnimation2D{};
        m.idleAnimation2D->down = Clip2D("idle_down", 1);
        m.defaultAttackAnimation2D = ActionAnimation2D{};
        m.defaultAttackAnimation2D->down = Clip2D("swing", 2, 10);
        m.defaultAttackAnimation2D->audioClips = {AssetReferenceAudioClip("sounds/swing.wav")};
    });
    // Held across both attacks, so that the silent one and the audible one are judged on the same
    // source.
    const Engine::Ref<Engine::AudioSource> source = model->GenericAudioSource();
    ASSERT_TRUE(source);
    bool skip = false, rootMove = false;

    Engine::AudioListener::SetPause(true);
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 1, 0, skip, rootMove);
    StepFrames(30, 0.02);
    EXPECT_FALSE(source->IsPlaying()) << "sound effects stay silent while sound is paused";
    // The clip lasts 0.2 s and 0.6 s were stepped, so the pause silences the sound but does not
    // hold up the action.
    EXPECT_FALSE(model->playingAction);

    // The pause is global to the listener, so it is lifted before the second attack and is also
    // off when the test ends.
    Engine::AudioListener::SetPause(false);
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 1, 0, skip, rootMove);
    EXPECT_TRUE(StepUntil([&] { return source->IsPlaying(); }, 20)) << "the swing is heard";
}

}  // namespace
}  // namespace Korvane::ModelsTests
