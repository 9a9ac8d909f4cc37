#include "title/ui/device_components.h"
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
    root.AddComponent<Dravel::LayerMaskChanger>().layer = Korvane::LayerField(9);
    root.SetActive(true);
    StepFrame();
    EXPECT_EQ((std::vector<int>{root.Layer(), child.Layer(), grandchild.Layer()}), (std::vector<int>{9, 9, 9}));
}

}  // namespace device_components_test
