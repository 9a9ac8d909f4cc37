/*
 * Places two rectangles under a canvas scaled by 2 and checks how local layout becomes a world
 * rectangle, then how one rectangle is fitted into another. The second half reuses the slot from
 * the first as the new parent.
 */
#include "engine/render/render_camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/core/generic_utils_scene.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

namespace Korvane {

class GenericUtilsRectTest : public Engine::Testing::SceneTest {};

TEST_F(GenericUtilsRectTest, WorldRectAndStretchingIntoAParent)
{
    Engine::SceneObject& root = Engine::CreateObject("Canvas");
    root.AddComponent<Engine::Canvas>().SetScaleFactor(2.0f);
    StepFrame();
    Engine::SceneObject& slot = Engine::CreateObject("Slot", root.GetTransform());
    auto& slotRect = slot.AddComponent<Engine::RectTransform>();
    slotRect.Set({0, 0}, {0, 0}, {50, 40}, {60, 30}, {0.5f, 0.5f});
    const Engine::ViewRect world = GenericUtils::GetWorldRect(slotRect);
    // The pivot sits in the middle, so half the size comes off the position before scaling: x is
    // (50 - 60 * 0.5) * 2 = 40 and y is (40 - 30 * 0.5) * 2 = 50.
    EXPECT_NEAR(world.x, 40.0f, 1e-3f) << "(50 - 30) canvas units at scale 2";
    EXPECT_NEAR(world.y, 50.0f, 1e-3f);
    EXPECT_NEAR(world.width, 120.0f, 1e-3f);
    EXPECT_NEAR(world.height, 60.0f, 1e-3f);

    Engine::SceneObject& view = Engine::CreateObject("View", root.GetTransform());
    auto& viewRect = view.AddComponent<Engine::RectTransform>();
    // Anchors, offset, size and pivot all differ from a stretched layout, so a value left over
    // from here would show in the checks below.
    viewRect.Set({1, 1}, {1, 1}, {-10, -10}, {5, 5}, {0, 0});
    GenericUtils::SetAndStretchToParentSize(viewRect, slotRect);
    EXPECT_EQ(view.GetTransform().Parent(), &slot.GetTransform());
    EXPECT_EQ(view.GetTransform().LocalScale(), glm::vec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(viewRect.GetRect().Size(), slotRect.GetRect().Size());
    EXPECT_NEAR(view.GetTransform().LocalPosition().x, 0.0f, 1e-4f);
}

}  // namespace Korvane
