/*
 * Follows pooled effects from PoolSystem::GetInstance to their return, stepping fixed frames of
 * 0.02 s to land just before and just after each deadline. An effect goes back when its life time
 * is over, or earlier through PushBack, and its inactive owner and the pool's idle count show that
 * it did. Looping, a followed target, a custom sound and the server platform each shift that
 * moment.
 */
#include "game/models/effects/game_effect.h"
#include "game/core/pool_system.h"
#include "game/models/game_entity_model.h"

#include "engine/audio/audio_clip.h"
#include "engine/device/platform.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

class GameEffectTest : public Engine::Testing::SceneTest {
protected:
    // Builds the template that copies are made from, with a pool size of 4. A test that needs
    // another size, or a child object in the copies, must change the template before the first
    // GetInstance.
    static GameEffect& Template(float lifeTime, bool loop = false)
    {
        Engine::SceneObject& object = Engine::CreateTemplate("spark");
        GameEffect& effect = object.AddComponent<GameEffect>();
        effect.lifeTime = lifeTime;
        effect.isLoop = loop;
        effect.effectSocket = "Hand";
        effect.SetPoolSize(4);
        return effect;
    }
};

TEST_F(GameEffectTest, EffectsPlayFromTheirPoolAndReturnAtTheirDeadline)
{
    GameEffect& prefab = Template(2);
    // The first request fills the pool with 4 copies and hands out one, which leaves 3 idle.
    Engine::Ref<GameEffect> copy = PoolSystem::GetInstance(prefab);
    ASSERT_TRUE(copy);
    EXPECT_EQ(PoolSystem::IdleCount(Engine::Ref<IPoolDescriptor>(prefab)), 3);
    // 90 frames make 1.8 s, and the 15 after them 2.1 s, just past the life time of 2 s.
    StepFrames(90, 0.02);
    EXPECT_TRUE(copy->Owner().ActiveSelf()) << "still alive before 2 s";
    StepFrames(15, 0.02);
    EXPECT_FALSE(copy->Owner().ActiveSelf());
    EXPECT_EQ(PoolSystem::IdleCount(Engine::Ref<IPoolDescriptor>(prefab)), 4) << "a warm pool creates nothing";
}

TEST_F(GameEffectTest, ASoundsDelayedHideIsDroppedOnceTheCopyIsBackInItsPool)
{
    GameEffect& prefab = Template(1);
    // With a single copy in the pool, the second request has to get the one just returned.
    prefab.SetPoolSize(1);
    Engine::CreateObject("particles", prefab.GetTransform());
    Engine::Ref<GameEffect> copy = PoolSystem::GetInstance(prefab);
    ASSERT_TRUE(copy);
    // A sound no longer than the life time: its hide falls due with the return to the pool, and may come after it.
    copy->ForcePlaySpecificAudioClip(Engine::AudioClip::Create("bang", 1, 8000, std::vector<std::int16_t>(4000)));
    // The clip has 4000 samples at 8000 a second, so 0.5 s. The copy goes back after 0.2 s and is
    // used again for 0.9 s: a hide left over from the first use, due at 1 s, would fall into this
    // time, while the second use still has 0.1 s to live.
    StepFrames(10, 0.02);
    copy->PushBack();
    const Engine::Ref<GameEffect> next = PoolSystem::GetInstance(prefab);
    ASSERT_EQ(next, copy) << "the same copy serves the next use";
    StepFrames(45, 0.02);
    ASSERT_TRUE(next->Owner().ActiveSelf());
    EXPECT_TRUE(next->GetTransform().GetChild(0).Owner().ActiveSelf()) << "the next use of the copy shows";
}

TEST_F(GameEffectTest, ALoopingEffectLivesUntilEndedThenFadesForItsLifeTime)
{
    GameEffect& prefab = Template(1, true);
    Engine::Ref<GameEffect> copy = PoolSystem::GetInstance(prefab);
    // Four seconds pass with a life time of 1 s, so looping suspends the deadline.
    StepFrames(200, 0.02);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
    copy->DestroyEffect();
    // The life time counts from DestroyEffect: the effect is still there after 0.8 s and gone
    // after 1.1 s.
    StepFrames(40, 0.02);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
    StepFrames(15, 0.02);
    EXPECT_FALSE(copy->Owner().ActiveSelf());
}

TEST_F(GameEffectTest, AnEffectWhoseTargetIsDestroyedEndsItself)
{
    Engine::SceneObject& target = Engine::CreateObject("target");
    GameEffect& prefab = Template(0.5f);
    // A looping effect has no deadline of its own, so only the loss of the target can end it.
    prefab.isLoop = true;
    Engine::Ref<GameEffect> copy = PoolSystem::GetInstance(prefab);
    copy->SetFollowingTarget(target.GetTransform());
    target.GetTransform().SetPosition(glm::vec3(3, 0, 0));
    StepFrame();
    EXPECT_EQ(copy->GetTransform().Position(), glm::vec3(3, 0, 0));
    Engine::Destroy(target);
    // After 0.2 s the effect is still fading; after 0.6 s its life time of 0.5 s is over.
    StepFrames(10, 0.02);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
    StepFrames(20, 0.02);
    EXPECT_FALSE(copy->Owner().ActiveSelf());
}

TEST_F(GameEffectTest, ALongerCustomSoundKeepsTheEffectButHidesItsVisualsAfterTheLifeTime)
{
    GameEffect& prefab = Template(1);
    Engine::CreateObject("particles", prefab.GetTransform());
    Engine::Ref<GameEffect> copy = PoolSystem::GetInstance(prefab);
    ASSERT_TRUE(copy);
    // 24000 samples at 8000 a second last 3 s, which is added to the life time of 1 s. The visuals
    // go between 0.9 s and 1.1 s, the whole effect between 3.9 s and 4.1 s.
    copy->ForcePlaySpecificAudioClip(Engine::AudioClip::Create("roar", 1, 8000, std::vector<std::int16_t>(24000)));
    const Engine::SceneObject& particles = copy->GetTransform().GetChild(0).Owner();
    StepFrames(45, 0.02);
    EXPECT_TRUE(particles.ActiveSelf());
    StepFrames(10, 0.02);
    EXPECT_FALSE(particles.ActiveSelf()) << "the visuals go after the life time";
    StepFrames(140, 0.02);
    EXPECT_TRUE(copy->Owner().ActiveSelf()) << "the sound of 3 s keeps it for 4 s";
    StepFrames(10, 0.02);
    EXPECT_FALSE(copy->Owner().ActiveSelf());
    EXPECT_TRUE(particles.ActiveSelf()) << "it goes back to its pool showing, ready for the next use";
}

TEST_F(GameEffectTest, AnEmptyQueueMakesACopyAndAFullOneDestroysTheReturnedCopy)
{
    GameEffect& prefab = Template(5);
    prefab.SetPoolSize(1);
    const Engine::Ref<IPoolDescriptor> pool(prefab);
    Engine::Ref<GameEffect> first = PoolSystem::GetInstance(prefab);
    Engine::Ref<GameEffect> second = PoolSystem::GetInstance(prefab);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second) << "the queue was empty: a new copy";
    EXPECT_EQ(PoolSystem::IdleCount(pool), 0);
    first->PushBack();
    EXPECT_EQ(PoolSystem::IdleCount(pool), 1);
    second->PushBack();
    // Destruction takes effect with the frame, after which the reference to the second copy tests
    // as empty.
    StepFrame();
    EXPECT_FALSE(second) << "the queue was full";
    EXPECT_EQ(PoolSystem::IdleCount(pool), 1);
}

TEST_F(GameEffectTest, OnAServerAnEffectPlaysNothingAndReturnsOnItsNextFrame)
{
    Engine::Platform::SetKind(Engine::PlatformKind::Server);
    GameEffect& prefab = Template(5, true);
    Engine::Ref<GameEffect> copy = PoolSystem::GetInstance(prefab);
    StepFrame();
    const bool returned = copy && !copy->Owner().ActiveSelf();
    // The platform is a global setting, so it is put back before the result is checked and later
    // tests do not run as a server.
    Engine::Platform::SetKind(Engine::PlatformKind::Desktop);
    EXPECT_TRUE(returned) << "even a looping effect";
}

}  // namespace
}  // namespace Korvane::ModelsTests
