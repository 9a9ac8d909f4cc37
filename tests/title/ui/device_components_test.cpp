/*
 * Runs the components that depend on the device or on their place in the scene, and checks what
 * they do once frames are stepped. Laser and layer tests build a small tree, activate it and look
 * at the result. The gyroscope tests install a scripted device before they add a component, since
 * the component looks for one when it starts. The installed gyroscope is shared by the whole
 * program, so each of those tests ends by installing null.
 */
#include "title/ui/device_components.h"
#include "engine/base/log.h"
#include "engine/base/rotation.h"
#include "engine/device/gyroscope.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace device_components_test {

using DeviceComponentsTest = Engine::Testing::SceneTest;

TEST_F(DeviceComponentsTest, ALaserShowsOnlyOnAHeldWeapon)
{
    struct Row {
        std::string position;
        bool shown;
    };
    for (const Row& row : std::vector<Row>{{"<RIGHT_HAND>", true}, {"<LEFT_HAND>", true}, {"BACK", false}}) {
        Engine::SceneObject& weapon = Engine::CreateObject("Weapon");
        // The weapon is inactive while it is put together, so the laser first wakes when the equip
        // position and the distance are already set.
        weapon.SetActive(false);
        auto& equipment = weapon.AddComponent<Korvane::EquipmentEntity>();
        equipment.EquipPosition = row.position;
        Engine::SceneObject& laser = Engine::CreateObject("Laser", weapon.GetTransform());
        auto& line = laser.AddComponent<Engine::LineRenderer>();
        auto& track = laser.AddComponent<Dravel::LaserRaycastTrack>();
        track.Distance = 12.0f;
        weapon.SetActive(true);
        StepFrame();
        EXPECT_EQ(line.Enabled(), row.shown) << row.position;
        if (row.shown) {
            ASSERT_EQ(line.PositionCount(), 2);
            // Two points make the line, and the second lies straight ahead on z. With nothing in
            // the way it sits at the full distance of 12.
            EXPECT_EQ(line.positions[1], glm::vec3(0, 0, 12)) << "nothing hit: the line is its distance long";
        }
    }
    // Without an equipment entity the line stays hidden.
    Engine::SceneObject& loose = Engine::CreateObject("Loose");
    auto& line = loose.AddComponent<Engine::LineRenderer>();
    loose.AddComponent<Dravel::LaserRaycastTrack>();
    StepFrame();
    EXPECT_FALSE(line.Enabled());
}

TEST_F(DeviceComponentsTest, ALayerIsGivenToTheWholeTree)
{
    Engine::SceneObject& root = Engine::CreateObject("Root");
    root.SetActive(false);
    Engine::SceneObject& child = Engine::CreateObject("Child", root.GetTransform());
    Engine::SceneObject& grandchild = Engine::CreateObject("Grandchild", child.GetTransform());
    // The layer is set before the root is activated, because it is handed out once the component
    // runs. The grandchild is there to show that the change goes down through the whole depth and
    // not just to direct children.
    root.AddComponent<Dravel::LayerMaskChanger>().layer = Korvane::LayerField(9);
    root.SetActive(true);
    StepFrame();
    EXPECT_EQ((std::vector<int>{root.Layer(), child.Layer(), grandchild.Layer()}), (std::vector<int>{9, 9, 9}));
}

/// A phone's gyroscope as a test scripts it.
class ScriptedGyroscope final : public Engine::IGyroscope {
public:
    // Written through SetEnabled, so a test can read here whether a component switched the device
    // on.
    bool enabled = false;
    // The constructor takes w first, so this is the identity, a phone that isn't turned.
    glm::quat attitude{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 gravity{0.0f};
    bool IsSupported() const override { return true; }
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool on) override { enabled = on; }
    glm::quat Attitude() const override { return attitude; }
    glm::vec3 Gravity() const override { return gravity; }
};

TEST_F(DeviceComponentsTest, TheGyroscopeControllerStaysOffOnADesktopAndReportsTiltOnAPhone)
{
    Engine::SceneObject& desktop = Engine::CreateObject("Desktop");
    auto& off = desktop.AddComponent<Dravel::GyroscopeController>();
    StepFrames(2);
    EXPECT_FALSE(off.Enable) << "a desktop has no gyroscope";
    // Asking for the installed gyroscope works even when the test has installed none. What comes
    // back then reports itself as disabled.
    EXPECT_FALSE(Engine::Gyroscope::Installed().Enabled());

    auto gyroscope = std::make_shared<ScriptedGyroscope>();
    gyroscope->gravity = {0.25f, -0.5f, -1.0f};
    Engine::Gyroscope::Install(gyroscope);
    Engine::SceneObject& phone = Engine::CreateObject("Phone");
    // The rotation has to be set before the component is added, because the controller records it
    // as its initial rotation when it starts.
    phone.GetTransform().SetLocalRotation(Engine::Rotation::Euler(0, 45, 0));
    std::vector<std::string> lines;
    // The listener writes into a local vector by reference, so it must be removed before that
    // vector goes out of scope. Removing it ahead of the ASSERT matters too, since a failed ASSERT
    // leaves the function at once.
    const Engine::Log::ListenerId listener = Engine::Log::AddListener(
        [&lines](Engine::LogLevel, std::string_view, std::string_view text) { lines.emplace_back(text); });
    auto& on = phone.AddComponent<Dravel::GyroscopeController>();
    StepFrames(2);
    EXPECT_TRUE(on.Enable);
    EXPECT_TRUE(gyroscope->enabled);
    // With w first, this has y = 1 and the rest 0, which is a half turn about the y axis.
    EXPECT_EQ(on.rot, glm::quat(0.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(on.initialRotation, Engine::Rotation::Euler(0, 45, 0));
    Engine::Log::RemoveListener(listener);
    // Guards the two indexed reads that follow. More lines are allowed, as the tilt may be logged
    // again on later frames.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "SUPPORT!");
    EXPECT_EQ(lines[1], "tiltUP = 0.25 tiltDOWN = -0.25 tiltLeft = 0.5 tiltRight = -0.5") << "gravity x, -x, -y and y";
    Engine::Gyroscope::Install(nullptr);
}

TEST_F(DeviceComponentsTest, GyroscopeAttitudesBecomeEngineRotationsWithoutRoll)
{
    const glm::quat q(0.5f, 0.1f, 0.2f, 0.3f);  // w, x, y, z
    const glm::quat engine = Dravel::GyroscopeController::GyroToEngine(q);
    // The conversion keeps x and y and negates z and w, which changes the handedness of the
    // rotation. So (0.1, 0.2, 0.3, 0.5) becomes (0.1, 0.2, -0.3, -0.5), written here as x, y, z,
    // w.
    EXPECT_EQ((glm::vec4(engine.x, engine.y, engine.z, engine.w)), glm::vec4(0.1f, 0.2f, -0.3f, -0.5f));

    auto gyroscope = std::make_shared<ScriptedGyroscope>();
    // The attitude turns about all three axes, so a roll of zero further down has to come from the
    // component and not from the input.
    gyroscope->attitude = Engine::Rotation::Euler(10, 20, 30);
    Engine::Gyroscope::Install(gyroscope);
    Engine::SceneObject& viewer = Engine::CreateObject("Viewer");
    auto& test = viewer.AddComponent<Dravel::GyroTest>();
    // This is the share of the way turned in one step. A smaller value would leave the viewer
    // between its old rotation and the target, and the angle check would need many more frames.
    test.slerpValue = 1.0f;
    StepFrames(2);
    EXPECT_TRUE(gyroscope->enabled);
    EXPECT_NEAR(Engine::Rotation::EulerAngles(test.InGameOrientation()).z, 0.0f, 1e-3f) << "no roll";
    EXPECT_LT(Engine::Rotation::Angle(viewer.GetTransform().Rotation(), test.InGameOrientation()), 0.01f)
        << "a slerp value of 1 turns all the way at once";
    Engine::Gyroscope::Install(nullptr);
}

}  // namespace device_components_test
