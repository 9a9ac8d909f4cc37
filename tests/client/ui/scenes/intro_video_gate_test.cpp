/*
 * Checks the gate that keeps the home scene from loading while an intro video plays. Two tests
 * raise the data-loaded event by hand, step frames and watch the gate's key in the shared map of
 * preventions, along with the skip button. That map is static, so they clear it before building a
 * gate. The last test runs the whole program start with a gate written into the first scene.
 */
#include "client/ui/character/ui_video_player.h"
#include "client/ui/scenes/wait_or_skip_video_before_enter_home.h"
#include "engine/ui/button.h"
#include "scenes_fixture.h"

#include <fstream>
#include <sstream>

namespace ScenesTest {

namespace intro_video_gate_test {

/// A player that decodes: its clip is as long as the test says.
class LongVideo : public Korvane::UIVideoPlayer {
public:
    double seconds = 0;
    double Length() const override { return seconds; }
};

// Only the key's presence counts, not the value stored under it: a gate lifts its hold by removing
// the key.
bool Holds()
{
    return Korvane::GameInstance::LoadHomeScenePreventions().contains(
        std::string(Korvane::WaitOrSkipVideoBeforeEnterHome::PreventionKey));
}

}  // namespace intro_video_gate_test

using intro_video_gate_test::Holds;
using intro_video_gate_test::LongVideo;

class IntroVideoGate : public ScenesFixture {
protected:
    /// A gate with a skip button; no game instance, so only the hold and the button are seen.
    Engine::Ref<Korvane::WaitOrSkipVideoBeforeEnterHome> MakeGate(double videoSeconds, bool withVideo = true)
    {
        Engine::SceneObject& object = Engine::CreateObject("Intro");
        if (withVideo)
            video = Engine::RefTo(object.AddComponent<LongVideo>());
        // Without a new player the member keeps the one from an earlier call, so a test that wants
        // a bare gate empties it first.
        if (video)
            video->seconds = videoSeconds;
        skip = Engine::RefTo(Engine::CreateObject("Skip").AddComponent<Engine::Button>());
        auto& gate = object.AddComponent<Korvane::WaitOrSkipVideoBeforeEnterHome>();
        gate.videoPlayer = video;
        gate.buttonSkip = skip;
        StepFrame();
        return Engine::RefTo(gate);
    }

    Engine::Ref<LongVideo> video;
    Engine::Ref<Engine::Button> skip;
};

TEST_F(IntroVideoGate, HoldsTheHomeSceneUntilTheDataAreLoadedAndTheVideoEndedOrWasSkipped)
{
    Korvane::GameInstance::LoadHomeScenePreventions().clear();
    const auto gate = MakeGate(10);
    EXPECT_FALSE(skip->Owner().ActiveSelf()) << "no skip before the data are loaded";
    // A skip this early must not place a hold.
    gate->OnClickSkip();
    EXPECT_FALSE(Holds());

    Korvane::GameInstance::OnGameDataLoadedEvent().Invoke();
    EXPECT_TRUE(skip->Owner().ActiveSelf());
    EXPECT_TRUE(Holds());
    StepFrames(30, 0.1);
    EXPECT_TRUE(Holds()) << "three of the video's ten seconds have passed";
    // 30 + 80 steps of 0.1 s make 11 s, one second past the end of the clip.
    StepFrames(80, 0.1);
    EXPECT_FALSE(Holds()) << "the video has ended";
    EXPECT_FALSE(Korvane::GameInstance::DoNotLoadHomeScene());
}

TEST_F(IntroVideoGate, SkippingLiftsOnlyItsOwnHoldAndAGateWithoutVideoHoldsNothing)
{
    Korvane::GameInstance::LoadHomeScenePreventions().clear();
    const auto gate = MakeGate(60);
    Korvane::GameInstance::OnGameDataLoadedEvent().Invoke();
    // A second key beside the gate's own shows whether skipping removes one entry or clears the
    // whole map.
    Korvane::GameInstance::LoadHomeScenePreventions()["Other"] = true;
    skip->Press();
    EXPECT_FALSE(Holds());
    EXPECT_TRUE(Korvane::GameInstance::DoNotLoadHomeScene()) << "another owner's hold stays";
    // The first gate must be gone before the event is raised again, or its hold could be taken for
    // the bare gate's.
    Engine::Destroy(gate->Owner());
    StepFrame();

    Korvane::GameInstance::LoadHomeScenePreventions().clear();
    video = nullptr;
    const auto bare = MakeGate(0, false);
    EXPECT_FALSE(bare->Enabled());
    Korvane::GameInstance::OnGameDataLoadedEvent().Invoke();
    EXPECT_FALSE(Holds());
}

/// The stock player decodes nothing and so reports no length: the program's start goes straight on to the home
/// scene, as it does without a gate.
TEST_F(IntroVideoGate, AStartWithTheStockPlayerOpensTheHomeScene)
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    std::ifstream in(std::filesystem::path(source != nullptr ? source : ".") / "content" / "scenes" / "init.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string init = text.str();
    // The last bracket closes the scene's outer array, so text inserted before it becomes one more
    // object. Its leading comma relies on the array already having an entry.
    const std::size_t last = init.rfind(']');
    ASSERT_NE(last, std::string::npos);
    init.insert(last, R"(, {"name": "Intro", "components": [{"$type": "Korvane.UIVideoPlayer", "clip": "intro.webm"},
        {"$type": "Korvane.WaitOrSkipVideoBeforeEnterHome", "videoPlayer": "#intro:Korvane.UIVideoPlayer"}],
        "id": "intro"})");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // game starts and reads it.
    std::ofstream(folder / "content" / "scenes" / "init.json") << init;
    StartGame();
    EXPECT_FALSE(Holds());
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "home");
}

}  // namespace ScenesTest
