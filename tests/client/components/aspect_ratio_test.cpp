/*
 * Checks how a setup chooses the setting whose shape is nearest to the screen's, and when it
 * applies it. Shapes are compared by a whole-number key, width divided by height times 100. The
 * tests set the screen size through the static input state, build a setup with one marker object
 * per shape, step a frame and read which marker became active.
 */
#include "client/components/setup_by_aspect_ratio.h"
#include "engine/input/input.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace HelpersTest {
namespace {

class AspectRatioTest : public Engine::Testing::SceneTest {
protected:
    /// An activating setup with one marker object per shape (width:height pairs); returns the markers in that order.
    std::vector<Engine::Ref<Engine::SceneObject>> MakeSetup(std::vector<glm::ivec2> shapes)
    {
        Engine::SceneObject& object = Engine::CreateObject("Setup");
        // Kept inactive until its settings are complete, so that the setup is not enabled with a
        // partly filled list.
        object.SetActive(false);
        auto& setup = object.AddComponent<Korvane::ActivatingSetupByAspectRatio>();
        std::vector<Engine::Ref<Engine::SceneObject>> markers;
        for (const glm::ivec2 shape : shapes) {
            Engine::SceneObject& marker = Engine::CreateObject(std::to_string(shape.x) + ":" + std::to_string(shape.y));
            // Markers start hidden, so a marker that is active later was shown by the setup. The
            // name is its shape, which lets the tests compare readable text.
            marker.SetActive(false);
            Korvane::SetupByAspectRatioActivatingSetting setting;
            setting.width = shape.x;
            setting.height = shape.y;
            setting.gameObject = Engine::Ref<Engine::SceneObject>(marker);
            setting.isActivate = true;
            setup.settings.push_back(setting);
            markers.emplace_back(marker);
        }
        object.SetActive(true);
        return markers;
    }
    // Joins the names of all active markers, so a comparison with one name also proves that no
    // other marker is shown.
    static std::string Shown(const std::vector<Engine::Ref<Engine::SceneObject>>& markers)
    {
        std::string shown;
        for (const auto& marker : markers)
            if (marker->ActiveSelf())
                shown += (shown.empty() ? "" : " ") + marker->Name();
        return shown;
    }
};

TEST_F(AspectRatioTest, KeysRoundHalfToEven)
{
    // The two exact halves settle the rounding: 1:8 is 12.5 and goes down to 12, 3:8 is 37.5 and
    // goes up to 38. Rounding halves up would give 13 for the first.
    const struct {
        int width, height, key;
    } cases[] = {{16, 9, 178}, {4, 3, 133}, {21, 9, 233}, {2400, 1080, 222}, {1, 8, 12}, {3, 8, 38}, {9, 16, 56}};
    for (const auto& shape : cases)
        EXPECT_EQ(Korvane::SetupByAspectRatioSetting::AspectAsInt(shape.width, shape.height), shape.key)
            << shape.width << ":" << shape.height;
    Korvane::SetupByAspectRatioSetting wide, square;
    wide.width = 21;
    square.width = 4;
    square.height = 3;
    EXPECT_EQ(wide.CompareTo(square), 1);
    EXPECT_EQ(square.CompareTo(square), 0);
}

TEST_F(AspectRatioTest, ThenearestShapeIsAppliedOnTheFirstFrameAndAfterEachChange)
{
    // A 2400 by 1080 screen has the key 222. It is 89 away from 4:3 (133), 44 from 16:9 (178) and
    // 11 from 21:9 (233), so the last one wins without an exact match.
    const struct {
        glm::ivec2 screen;
        const char* shown;
    } cases[] = {{{2400, 1080}, "21:9"}, {{1024, 768}, "4:3"}, {{1920, 1080}, "16:9"}};
    for (const auto& screen : cases) {
        Engine::Input::SetScreenSize(screen.screen);
        const auto markers = MakeSetup({{4, 3}, {16, 9}, {21, 9}});
        StepFrame();
        EXPECT_EQ(Shown(markers), screen.shown) << screen.screen.x << "x" << screen.screen.y;
        for (const auto& marker : markers)
            Engine::DestroyImmediate(*marker);
        // Looked up by name, so the old setup must be gone before the next turn creates another
        // with the same name.
        Engine::DestroyImmediate(*Engine::FindObject("Setup"));
    }
}

TEST_F(AspectRatioTest, TiesTakeTheSmallerKeyOneSettingAlwaysAppliesAndRotationAppliesAgain)
{
    Engine::Input::SetScreenSize({1500, 1000});  // 150: halfway between 133 and 167
    // The larger shape is listed first, so the result cannot come from list order: both are 17
    // away, and the smaller key is taken.
    const auto tie = MakeSetup({{5, 3}, {4, 3}});
    StepFrame();
    EXPECT_EQ(Shown(tie), "4:3");

    Engine::Input::SetScreenSize({1920, 1080});
    // The only setting is 45 away from the screen's 178 and is still applied; there is no limit on
    // the distance.
    const auto single = MakeSetup({{4, 3}});
    StepFrame();
    EXPECT_TRUE(single[0]->ActiveSelf());

    const auto rotating = MakeSetup({{9, 16}, {16, 9}});
    StepFrame();
    EXPECT_EQ(Shown(rotating), "16:9");
    // Hidden by hand as a probe: if the setup applied its setting again on the next frame, the
    // marker would come back.
    rotating[1]->SetActive(false);
    StepFrame();
    EXPECT_FALSE(rotating[1]->ActiveSelf()) << "an unchanged screen applies nothing";
    Engine::Input::SetScreenSize({1080, 1920});
    StepFrame();
    EXPECT_TRUE(rotating[0]->ActiveSelf()) << "portrait (56) applies again";

    Engine::SceneObject& empty = Engine::CreateObject("Empty");
    auto& placement = empty.AddComponent<Korvane::TransformSetupByAspectRatio>();
    empty.GetTransform().SetLocalPosition({1, 2, 3});
    // An empty list is tried both through a frame and by a direct call; neither may touch the
    // position.
    StepFrame();
    placement.Apply();
    EXPECT_EQ(empty.GetTransform().LocalPosition(), glm::vec3(1, 2, 3)) << "no settings change nothing";
}

}  // namespace
}  // namespace HelpersTest
