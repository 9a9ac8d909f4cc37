#include "engine/scene/scene_services.h"
#include "engine/base/process_reset.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(CountingServices().Find(&second), nullptr);
    EXPECT_EQ(CountingServices().Find(nullptr), nullptr);

    CountingService& a = CountingServices().Of(first);
    CountingService& b = CountingServices().Of(second);
    EXPECT_EQ(&CountingServices().Of(first), &a);
    EXPECT_EQ(CountingServices().Find(&second), &b);
    Ref<CountingService> secondService(b);

    StepFrame();
    EXPECT_EQ(ServiceRuns(), (std::vector<std::string>{first.Name(), "second"}));

    Ref<SceneOperation> unload = SceneManager::UnloadSceneAsync(second);
    StepFrame();
    ASSERT_TRUE(unload->IsDone());
    EXPECT_FALSE(secondService);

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

}  // namespace
}  // namespace Engine::Testing
