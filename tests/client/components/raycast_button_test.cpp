/*
 * Places box buttons on the line of sight of a main camera at z -10, drives the mouse over
 * simulated frames and checks which buttons were clicked. The fixture's button helper gives every
 * button a listener that appends its name to one shared list, so the tests can check both the
 * number and the order of clicks. Mouse input goes through a driver that steps frames itself, or
 * through an injector after which the test has to step a frame before it looks at the list.
 */
#include "client/components/raycast_button_3d.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace HelpersTest {
namespace {

class RaycastButtonTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::Input::SetScreenSize({1280, 720});
        Engine::SceneObject& cameraObject = Engine::CreateObject("Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = Engine::Ref<Engine::Camera>(cameraObject.AddComponent<Engine::Camera>());
    }

    /// A box button at `z` on the camera's line of sight that records its clicks by name.
    Engine::SceneObject& Button(const std::string& name, float z)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.GetTransform().SetPosition({0, 0, z});
        object.AddComponent<Engine::BoxCollider>();
        auto& button = object.AddComponent<Korvane::RaycastButton3D>();
        // The name is captured by value because the listener runs long after the caller's string
        // argument has gone.
        button.onClick.AddListener(object, [this, name] { clicks.push_back(name); });
        return object;
    }

    Engine::Ref<Engine::Camera> camera;
    std::vector<std::string> clicks;
    Engine::Testing::UIDriver ui{[this] { StepFrame(); }};
    // Half of the 1280 x 720 screen set above, the pixel behind which every button at x = y = 0
    // lies.
    const glm::vec2 centre{640, 360};
};

TEST_F(RaycastButtonTest, EveryButtonAlongTheRayFiresNearestFirstAndBecomesATrigger)
{
    // The far button is created first, so the expected order can come only from the distance along
    // the ray (10 against 16 units), not from creation order.
    Button("Far", 6);
    Engine::SceneObject& near = Button("Near", 0);
    StepFrames(2);
    EXPECT_TRUE(near.GetComponent<Engine::BoxCollider>()->IsTrigger());
    ui.Click(centre);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Near", "Far"}));
}

TEST_F(RaycastButtonTest, LateOrDistantReleasesAndAMissingCameraClickNothing)
{
    Engine::InputInjector input;
    Button("Box", 0);
    StepFrames(2);

    ui.MoveTo(centre);
    input.MouseDown(0);
    StepFrame();
    // Eleven frames of 0.1 s put about 1.1 s between press and release, just past the limit.
    StepFrames(11, 0.1);
    input.MouseUp(0);
    StepFrame();
    EXPECT_TRUE(clicks.empty()) << "released more than a second after the press";

    input.MouseDown(0);
    StepFrame();
    // Together with the 9 pixel case below this pins the limit: 10 pixels is refused, 9 still
    // clicks.
    input.MouseMove(centre + glm::vec2(10, 0));
    input.MouseUp(0);
    StepFrame();
    EXPECT_TRUE(clicks.empty()) << "released 10 pixels away";

    StepFrame(1.1);  // the refused click's countdown runs out
    ui.MoveTo(centre);
    input.MouseDown(0);
    StepFrame();
    input.MouseMove(centre + glm::vec2(9, 0));
    input.MouseUp(0);
    StepFrame();
    EXPECT_EQ(clicks.size(), 1u) << "a release 9 pixels away from its press still clicks";

    Engine::DestroyImmediate(camera->Owner());
    // The list still holds the click from the 9 pixel case, so it is emptied before the check
    // without a camera.
    clicks.clear();
    ui.Click(centre);
    EXPECT_TRUE(clicks.empty()) << "no camera, no clicks";
}

}  // namespace
}  // namespace HelpersTest
