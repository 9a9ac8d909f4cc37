/*
 * Follows pooled copies of a template through taking, returning and destruction. The first Take
 * fills the template's pool through PoolSystem, later ones draw from what is idle or get a new
 * copy, and Return sends a copy back to the pool of the template it came from. The counters in
 * PooledSpark show which hooks ran, and the fixture collects warnings so that refused returns can
 * be told from silent ones.
 */
#include "game/core/pool_system.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/object_lifetime.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Korvane::CoreTests {

/// A poolable kind as the game's effects are: it extends the hooks and returns itself.
class PooledSpark : public PoolDescriptor {
public:
    // The tests read initCount on the template, where filling the pool runs the hook, and the
    // other two counters on the copies.
    int initCount = 0;
    int getCount = 0;
    int pushBackCount = 0;

    void InitPrefab() override
    {
        ++initCount;
        PoolDescriptor::InitPrefab();
    }
    void OnGetInstance() override
    {
        ++getCount;
        PoolDescriptor::OnGetInstance();
    }
    void Return() { PushBack(); }
    void ReturnAfter(float delay) { PushBack(delay); }

protected:
    void OnPushBack() override
    {
        ++pushBackCount;
        PoolDescriptor::OnPushBack();
    }
};

DESCRIBE(PooledSpark, PoolDescriptor, FIELDS(initCount, getCount, pushBackCount));

namespace {

using Engine::Testing::SceneTest;

class PoolSystemTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // The listener captures this, so TearDown has to remove it before the fixture dies; a
        // later log line would otherwise write into a dead object.
        _listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view, std::string_view text) {
            if (level == Engine::LogLevel::Warning)
                warnings.emplace_back(text);
        });
    }
    void TearDown() override
    {
        Engine::Log::RemoveListener(_listener);
        SceneTest::TearDown();
    }

    static PooledSpark& Template(int poolSize)
    {
        PooledSpark& spark = Engine::CreateTemplate("spark").AddComponent<PooledSpark>();
        spark.SetPoolSize(poolSize);
        return spark;
    }
    static Engine::Ref<PooledSpark> Take(PooledSpark& prefab)
    {
        return PoolSystem::GetInstance(prefab, Engine::Vec3(1.0f, 2.0f, 3.0f));
    }
    static int Idle(PooledSpark& prefab) { return PoolSystem::IdleCount(Engine::Ref<IPoolDescriptor>(prefab)); }

    std::vector<std::string> warnings;

private:
    Engine::Log::ListenerId _listener = 0;
};

TEST_F(PoolSystemTest, TheFirstRequestFillsThePoolAndHandsOutItsFirstCopy)
{
    PooledSpark& prefab = Template(30);
    Engine::Ref<PooledSpark> copy = Take(prefab);
    ASSERT_TRUE(copy);
    EXPECT_EQ(prefab.initCount, 1);
    EXPECT_EQ(Idle(prefab), 29);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
    EXPECT_EQ(copy->GetTransform().Position(), Engine::Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(copy->getCount, 1);
    EXPECT_EQ(copy->ObjectPrefab(), Engine::Ref<IPoolDescriptor>(prefab));
    EXPECT_FALSE(prefab.ObjectPrefab()) << "a template has no template";
}

TEST_F(PoolSystemTest, APoolKeepsAtMostItsSizeAndGrowsOnDemand)
{
    PooledSpark& prefab = Template(2);
    // The first two empty the pool and the third is made on demand. Returned in the same order,
    // the first two fill it again and copies[2] finds no room.
    std::vector<Engine::Ref<PooledSpark>> copies{Take(prefab), Take(prefab), Take(prefab)};
    EXPECT_EQ(Idle(prefab), 0);
    for (auto& copy : copies)
        copy->Return();
    EXPECT_EQ(Idle(prefab), 2);
    StepFrame();
    EXPECT_FALSE(copies[2]) << "returned to a full pool, it is destroyed";
    EXPECT_FALSE(copies[0]->Owner().ActiveSelf());

    PooledSpark& none = Template(0);
    Engine::Ref<PooledSpark> made = Take(none);
    made->Return();
    StepFrame();
    EXPECT_FALSE(made) << "with size 0 every copy is made and destroyed";
}

TEST_F(PoolSystemTest, AnIdleCopyReturnedAgainIsNotQueuedTwice)
{
    PooledSpark& prefab = Template(3);
    Engine::Ref<PooledSpark> copy = Take(prefab);
    copy->Return();
    copy->Return();
    PoolSystem::PushBack(Engine::Ref<IPoolDescriptor>(*copy));
    EXPECT_EQ(Idle(prefab), 3);
    EXPECT_EQ(copy->pushBackCount, 1);
    // Taking all three would hand the same copy to two users if it had been queued twice.
    std::vector<Engine::Ref<PooledSpark>> users{Take(prefab), Take(prefab), Take(prefab)};
    EXPECT_NE(users[0], users[1]);
    EXPECT_NE(users[1], users[2]);
    EXPECT_NE(users[0], users[2]);
}

TEST_F(PoolSystemTest, DelayedReturnsThatArriveTooLateDoNothing)
{
    PooledSpark& prefab = Template(3);
    Engine::Ref<PooledSpark> copy = Take(prefab);
    copy->ReturnAfter(0.1f);
    // Three frames are shorter than the delay of 0.1 and eight are longer, so the ten stepped
    // further down are enough for a leftover wait to run out.
    StepFrames(3);
    EXPECT_TRUE(copy->Owner().ActiveSelf());
    StepFrames(5);
    EXPECT_FALSE(copy->Owner().ActiveSelf()) << "back after its delay";
    EXPECT_EQ(Idle(prefab), 3);

    // Returned early and handed to someone else: the old wait must not take it from its new user.
    Engine::Ref<PooledSpark> reused = Take(prefab);
    reused->ReturnAfter(0.1f);
    reused->Return();
    // The loop ends after three takes at the latest, since reused is one of three idle copies.
    // Starting from an empty reference makes the first take happen.
    Engine::Ref<PooledSpark> again;
    while (again != reused)
        again = Take(prefab);
    StepFrames(10);
    EXPECT_TRUE(reused->Owner().ActiveSelf());

    // This copy dies while its wait is pending, which must pass without a warning.
    Engine::Ref<PooledSpark> doomed = Take(prefab);
    doomed->ReturnAfter(0.05f);
    Engine::DestroyImmediate(doomed->Owner());
    StepFrames(10);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PoolSystemTest, ReturnsWithoutAPoolWarnAndLeaveTheCopyActive)
{
    PooledSpark& prefab = Template(2);
    Engine::Ref<PooledSpark> copy = Take(prefab);
    // Clear drops the pools but not the copies in use, so this copy's return finds no pool for its
    // template.
    PoolSystem::Clear();
    EXPECT_EQ(Idle(prefab), 0);
    copy->Return();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("does not initailized yet"), std::string::npos);
    EXPECT_TRUE(copy->Owner().ActiveSelf());

    PoolSystem::PushBack(Engine::Ref<IPoolDescriptor>());
    EXPECT_NE(warnings.back().find("The instance's is empty"), std::string::npos);
    PoolSystem::InitPool(Engine::Ref<IPoolDescriptor>());
    EXPECT_NE(warnings.back().find("Cannot init prefab"), std::string::npos);
    // Made directly rather than taken from a pool, so it has no template to return to.
    PooledSpark& loose = Engine::CreateObject("loose").AddComponent<PooledSpark>();
    loose.Return();
    EXPECT_NE(warnings.back().find("(loose). The instance's prefab is empty"), std::string::npos);
}

TEST_F(PoolSystemTest, TheCallbackSeesTheCopyBeforeItIsPlaced)
{
    PooledSpark& prefab = Template(0);
    bool sawUnplaced = false;
    Engine::Ref<PooledSpark> copy = PoolSystem::GetInstance<PooledSpark>(
        prefab, Engine::Vec3(5.0f), Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), [&](PooledSpark& seen) {
            // The callback runs before the template link, the position and OnGetInstance, so it
            // must not rely on any of them.
            sawUnplaced =
                !seen.ObjectPrefab() && seen.GetTransform().Position() == Engine::Vec3(0.0f) && seen.getCount == 0;
        });
    EXPECT_TRUE(sawUnplaced);
    EXPECT_EQ(copy->GetTransform().Position(), Engine::Vec3(5.0f));
}

TEST_F(PoolSystemTest, InitPoolRunsOnce)
{
    PooledSpark& prefab = Template(2);
    PoolSystem::InitPool(Engine::Ref<IPoolDescriptor>(prefab));
    // The new size comes too late: the pool is already filled, so 2 stay idle instead of 5.
    prefab.SetPoolSize(5);
    PoolSystem::InitPool(Engine::Ref<IPoolDescriptor>(prefab));
    EXPECT_EQ(Idle(prefab), 2);
    EXPECT_EQ(prefab.initCount, 1);
}

}  // namespace
}  // namespace Korvane::CoreTests
