/*
 * Checks that a SceneServices set keeps one service per scene, runs its pass in a stepped frame
 * and drops the service with its scene. Two sets are built on the same phase: one whose pass logs
 * scene names, and one whose pass loads another scene while it is running. Passes report through
 * function-local statics, because the service itself may be gone when the test reads the result.
 * Each test therefore clears those statics before the frames it judges.
 */
#include "engine/scene/scene_services.h"
#include "engine/base/process_reset.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/scene_test.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace Engine::Testing {
namespace {

std::vector<std::string>& ServiceRuns()
{
    static std::vector<std::string> runs;
    return runs;
}

class CountingService final : public Object {
public:
    explicit CountingService(Scene& scene) : name(scene.Name()) {}
    std::string name;
};

void RunCountingService(CountingService& counter)
{
    ServiceRuns().push_back(counter.name);
}

SceneServices<CountingService>& CountingServices()
{
    // The set is allocated on first use and never deleted, so no destructor of it runs at process
    // exit.
    static SceneServices<CountingService>& services =
        *new SceneServices<CountingService>(Phase::Animation, &RunCountingService);
    return services;
}

void ResetCountingServices()
{
    CountingServices().Reset();
}

const ProcessReset::Registration countingServicesRegistration{"test counters", &ResetCountingServices};

TEST_F(SceneTest, SceneServicesAreMadeOncePerSceneRunEachFrameAndGoWithTheirScene)
{
    ServiceRuns().clear();
    Scene& first = SceneManager::ActiveScene();
    Scene& second = SceneManager::CreateScene("second");
    // Find only looks, so it gives null until Of has made the service; a null scene is accepted
    // too.
    EXPECT_EQ(CountingServices().Find(&second), nullptr);
    EXPECT_EQ(CountingServices().Find(nullptr), nullptr);

    CountingService& a = CountingServices().Of(first);
    CountingService& b = CountingServices().Of(second);
    EXPECT_EQ(&CountingServices().Of(first), &a);
    EXPECT_EQ(CountingServices().Find(&second), &b);
    // After the unload the plain reference b may no longer be used, while a Ref can still be asked
    // and reads null.
    Ref<CountingService> secondService(b);

    StepFrame();
    EXPECT_EQ(ServiceRuns(), (std::vector<std::string>{first.Name(), "second"}));

    Ref<SceneOperation> unload = SceneManager::UnloadSceneAsync(second);
    StepFrame();
    ASSERT_TRUE(unload->IsDone());
    EXPECT_FALSE(secondService);

    // The frame that carried out the unload may have logged runs too, so counting starts afresh.
    ServiceRuns().clear();
    StepFrame();
    EXPECT_EQ(ServiceRuns(), (std::vector<std::string>{first.Name()}));

    Ref<CountingService> firstService(a);
    CountingServices().Reset();
    EXPECT_FALSE(firstService);
    EXPECT_EQ(CountingServices().Find(&first), nullptr);
    ServiceRuns().clear();
    StepFrame();
    EXPECT_TRUE(ServiceRuns().empty());
}

/// A service whose pass takes the game to another scene, as a trigger that leads to another map does inside the physics
/// step: its own scene goes, and the service with it, while the pass still runs on it.
class LeavingService final : public Object {
public:
    // The count follows construction and destruction, which tells freed memory apart from a
    // disposed object that IsAlive already reports as dead.
    explicit LeavingService(Scene&) { ++Living(); }
    ~LeavingService() override { --Living(); }
    static int& Living()
    {
        static int living = 0;
        return living;
    }
    std::string next;
    int steps = 0;
};

/// What the pass saw after it left; kept outside the service, which is gone by the time the test reads it.
struct LeavingRecord {
    // The defaults are values the test rejects, so a pass that never gets as far as recording
    // fails it.
    bool alive = true;
    int living = -1;
    int steps = 0;
};

LeavingRecord& Left()
{
    static LeavingRecord record;
    return record;
}

void RunLeavingService(LeavingService& service)
{
    if (service.next.empty())
        return;
    // The exchange empties next before the load starts, so the name passed on does not live in the
    // service, and a further pass would return at the check above.
    SceneManager::LoadScene(std::exchange(service.next, std::string()));
    // The service was disposed inside that call; the rest of the pass still works on its members.
    for (int i = 0; i < 3; ++i)
        service.steps += 1;
    // For the load of "outskirts" this records false, 1 and 3: disposed, still allocated, and all
    // three additions kept.
    Left() = {service.IsAlive(), LeavingService::Living(), service.steps};
}

SceneServices<LeavingService>& LeavingServices()
{
    static SceneServices<LeavingService>& services =
        *new SceneServices<LeavingService>(Phase::Animation, &RunLeavingService);
    return services;
}

void ResetLeavingServices()
{
    LeavingServices().Reset();
}

const ProcessReset::Registration leavingServicesRegistration{"test leaving services", &ResetLeavingServices};

TEST_F(SceneTest, AServiceWhosePassUnloadsItsOwnSceneIsFreedOnlyWhenThePassReturns)
{
    const std::filesystem::path folder = Engine::Testing::ScratchFolder("dravel-services");
    std::filesystem::create_directories(folder / "scenes");
    std::ofstream(folder / "scenes/outskirts.json") << R"({"objects": [{"name": "Road"}]})";
    SceneManager::SetContentDirectory(folder.string());
    Left() = {};

    LeavingService& service = LeavingServices().Of(SceneManager::ActiveScene());
    service.next = "outskirts";
    Ref<LeavingService> held(service);
    ASSERT_EQ(LeavingService::Living(), 1);
    StepFrame();
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "outskirts");
    EXPECT_FALSE(Left().alive) << "disposed with its scene: every Ref reads null at once";
    EXPECT_FALSE(held);
    EXPECT_EQ(Left().living, 1) << "but not freed while its pass still ran on it";
    EXPECT_EQ(Left().steps, 3);
    EXPECT_EQ(LeavingService::Living(), 0) << "freed once its pass returned";
    // Loading a scene makes no service for it; only Of does.
    EXPECT_EQ(LeavingServices().Find(&SceneManager::ActiveScene()), nullptr);

    // With an error code, remove_all reports a failed cleanup there instead of throwing a
    // filesystem error.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

}  // namespace
}  // namespace Engine::Testing
