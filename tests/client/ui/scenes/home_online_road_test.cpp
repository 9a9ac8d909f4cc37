#include "client/ui/scenes/home_online_road.h"
#include "client/ui/scenes/home_scene.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "scenes_fixture.h"
#include "services/mmo/config/config_manager.h"

#include <fstream>
#include <memory>

namespace ScenesTest {

namespace home_online_road_test {

struct CountingRoad : Korvane::IHomeOnlineRoad {
    int started = 0;
    void Start() override { ++started; }
};

struct RoadInstalled {
    explicit RoadInstalled(std::shared_ptr<Korvane::IHomeOnlineRoad> road)
    {
        Korvane::IHomeOnlineRoad::Install(std::move(road));
    }
    ~RoadInstalled() { Korvane::IHomeOnlineRoad::Install(nullptr); }
};

bool Visible(const char* text)
{
    return static_cast<bool>(Engine::Testing::UIDriver::FindByText(text));
}

}  // namespace home_online_road_test

using home_online_road_test::Visible;

/// The home screen offers the online road only where a client configuration names the user web service and the
/// program can start the road; a click starts it once. A blank address, or no configuration, keeps it hidden.
TEST_F(ScenesFixture, HomeOffersTheOnlineRoadOnlyWhenTheConfigurationNamesTheServices)
{
    namespace ConfigManager = Korvane::MMO::ConfigManager;
    const auto road = std::make_shared<home_online_road_test::CountingRoad>();
    const home_online_road_test::RoadInstalled installed(road);
    const std::filesystem::path config = folder / "config";
    std::filesystem::create_directories(config);
    ConfigManager::SetReadOnlyDataFolder(config);

    struct Case {
        const char* file;  // the configuration's text; null: no file
        bool offered;
    };
    for (const Case& c : {Case{nullptr, false}, Case{R"({"userApiUrl": "  "})", false},
                          Case{R"({"userApiUrl": "http://127.0.0.1:9"})", true}}) {
        SCOPED_TRACE(c.file ? c.file : "no file");
        ConfigManager::Initialize();
        ConfigManager::SetReadOnlyDataFolder(config);
        std::filesystem::remove(config / "clientConfig.json");
        if (c.file)
            std::ofstream(config / "clientConfig.json") << c.file;
        if (Engine::SceneManager::ActiveScene().Name() != "home")
            StartGame();
        else
            Engine::SceneManager::LoadScene("home");
        StepFrames(5);
        ASSERT_TRUE(Visible("Single player"));
        EXPECT_EQ(Visible("Play online"), c.offered);
        EXPECT_EQ(road->started, 0);
    }
    ui.Click("Play online");
    StepFrames(2);
    EXPECT_EQ(road->started, 1);
    ui.Click("Play online");
    StepFrames(2);
    EXPECT_EQ(road->started, 2) << "each click asks; the program's road starts once";
}

/// Without a way onto the road installed (a test, a program without the online client) nothing is offered, even
/// with the services named.
TEST_F(ScenesFixture, HomeOffersNoOnlineRoadThatCannotStart)
{
    const std::filesystem::path config = folder / "config";
    std::filesystem::create_directories(config);
    std::ofstream(config / "clientConfig.json") << R"({"userApiUrl": "http://127.0.0.1:9"})";
    Korvane::MMO::ConfigManager::SetReadOnlyDataFolder(config);
    StartGame();
    StepFrames(5);
    ASSERT_TRUE(Visible("Single player"));
    EXPECT_FALSE(Visible("Play online"));
    const auto home = Engine::FindObjectOfType<Korvane::UISceneHome>();
    ASSERT_TRUE(home);
    home->OnClickPlayOnline();  // a hidden button does nothing
}

}  // namespace ScenesTest
