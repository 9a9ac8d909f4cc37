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

std::vector<std::string>& Runs()
{
    static std::vector<std::string> runs;
    return runs;
}

class Counter final : public Object {
public:
    explicit Counter(Scene& scene) : name(scene.Name()) {}
    std::string name;
};

void RunCounter(Counter& counter)
{
    Runs().push_back(counter.name);
}

SceneServices<Counter>& Counters()
{
    static SceneServices<Counter>& services = *new SceneServices<Counter>(Phase::Animation, &RunCounter);
    return services;
}

void ResetCounters()
{
    Counters().Reset();
}

const ProcessReset::Registration registration{"test counters", &ResetCounters};

TEST_F(SceneTest, SceneServicesAreMadeOncePerSceneRunEachFrameAndGoWithTheirScene)
{
    Runs().clear();
    Scene& first = SceneManager::ActiveScene();
    Scene& second = SceneManager::CreateScene("second");
    EXPECT_EQ(Counters().Find(&second), nullptr);
    EXPECT_EQ(Counters().Find(nullptr), nullptr);

    Counter& a = Counters().Of(first);
    Counter& b = Counters().Of(second);
    EXPECT_EQ(&Counters().Of(first), &a);
    EXPECT_EQ(Counters().Find(&second), &b);
    Ref<Counter> secondService(b);

    StepFrame();
    EXPECT_EQ(Runs(), (std::vector<std::string>{first.Name(), "second"}));

    Ref<SceneOperation> unload = SceneManager::UnloadSceneAsync(second);
    StepFrame();
    ASSERT_TRUE(unload->IsDone());
    EXPECT_FALSE(secondService);

    Runs().clear();
    StepFrame();
    EXPECT_EQ(Runs(), (std::vector<std::string>{first.Name()}));

    Ref<Counter> firstService(a);
    Counters().Reset();
    EXPECT_FALSE(firstService);
    EXPECT_EQ(Counters().Find(&first), nullptr);
    Runs().clear();
    StepFrame();
    EXPECT_TRUE(Runs().empty());
}

}  // namespace
}  // namespace Engine::Testing
