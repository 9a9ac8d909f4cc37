/*
 * Checks that debug shapes are drawn over the scene for one frame and that nothing is queued while
 * they are off or no renderer is set. Shapes are queued through static calls, counted with
 * PendingCount and then drawn by Frame. Each test sets the enabled state it needs, since that
 * state is not part of the fixture. Pixel positions are worked out by hand from the fixture's
 * camera at z = -10.
 */
#include "engine/render/gizmos.h"
#include "drawn_scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

#include <cmath>

namespace RenderTest {

class GizmosTest : public DrawnScene {};

TEST_F(GizmosTest, DrawOverTheSceneForOneFrame)
{
    // A grey block in front of where the shapes are drawn: gizmos show through it.
    Engine::SceneObject& block = Engine::CreateObject("Block");
    auto& mesh = block.AddComponent<Engine::MeshRenderer>();
    mesh.mesh = Engine::MeshAsset::Make(Engine::MeshShapes::Cube(4));
    auto grey = std::make_shared<Engine::Material>(Engine::Shaders::Unlit);
    grey->SetColor({0.5f, 0.5f, 0.5f, 1});
    mesh.materials = {Engine::MaterialAsset::Wrap(grey)};

    const glm::vec4 green{0, 1, 0, 1};
    const glm::vec4 yellow{1, 1, 0, 1};
    Engine::Gizmos::SetEnabled(true);
    Engine::Gizmos::SetColor(green);
    // At z = 4 this line is 14 units from the camera and beyond the block, so an ordinary depth
    // test would hide the part checked at column 130.
    Engine::Gizmos::DrawLine({-3, -1.5f, 4}, {3, -1.5f, 4});
    Engine::Gizmos::SetColor(yellow);
    Engine::Gizmos::DrawWireSphere({0, 0, 0}, 3.0f);
    Engine::Gizmos::SetColor({0, 1, 1, 1});
    Engine::Gizmos::DrawWireCube({0, 0, 0}, {1, 1, 1});
    // The second argument is a direction, not an end point: the ray runs from y = -1 down to y =
    // -3.
    Engine::Gizmos::DrawRay({1.5f, -1, 0}, {0, -2, 0});
    EXPECT_EQ(Engine::Gizmos::PendingCount(), 1 + 3 + 6 + 1) << "a sphere is three circles, a cube six lines";

    const Engine::Image drawn = Frame("gizmos");
    // Pixels per world unit at a depth in front of the camera (fov 60, 240 rows); the screen centre is (160, 120).
    const auto scale = [](float depth) { return 120.0f / (depth * std::tan(glm::radians(30.0f))); };
    const auto px = [](float v) { return static_cast<int>(std::lround(v)); };
    EXPECT_TRUE(Shows(drawn, 130, px(120 - 1.5f * scale(14)), green)) << "the line behind the block is drawn over it";
    EXPECT_TRUE(Shows(drawn, px(160 + 2.5f * scale(14)), px(120 - 1.5f * scale(14)), green));
    // Rows count upwards, so the sphere's top is at 120 + 62, row 182.
    EXPECT_TRUE(Shows(drawn, 160, px(120 + 3 * scale(10)), yellow)) << "the top of the sphere's front circle";
    EXPECT_TRUE(Shows(drawn, px(160 - 3 * scale(10)), 120, yellow));
    EXPECT_TRUE(Shows(drawn, px(160 + 1.5f * scale(10)), px(120 - 2.5f * scale(10)), {0, 1, 1, 1})) << "the ray";
    // The ray's end at y = -3 falls on row 58 and this sample at y = -3.5 on row 47, which is
    // beyond the reach of a radius of 1.
    EXPECT_FALSE(Shows(drawn, px(160 + 1.5f * scale(10)), px(120 - 3.5f * scale(10)), {0, 1, 1, 1}, 1))
        << "which ends where its direction does";
    EXPECT_TRUE(Shows(drawn, px(160 + 0.5f * scale(10)), 120 + 3, {0, 1, 1, 1}, 1)) << "the cube's right edge";
    EXPECT_TRUE(Shows(drawn, 140, 150, {0.5f, 0.5f, 0.5f, 1}, 0)) << "the block itself";
    EXPECT_TRUE(Shows(drawn, 10, 10, {0, 0, 0, 1}, 0)) << "nothing drawn where no shape is";
    EXPECT_EQ(Engine::Gizmos::PendingCount(), 0);

    const Engine::Image next = Frame("gizmos_next_frame");
    // The radius is wider than in the first frame, so a leftover line shifted by a pixel or so
    // would still be found.
    EXPECT_FALSE(Shows(next, 130, px(120 - 1.5f * scale(14)), green, 3)) << "shapes last one frame";
    EXPECT_TRUE(Shows(next, 160, 120, {0.5f, 0.5f, 0.5f, 1}, 0));
}

TEST_F(GizmosTest, KeepNothingWhenOffOrWithoutARenderer)
{
    Engine::Gizmos::SetEnabled(false);
    Engine::Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});
    Engine::Gizmos::DrawWireSphere({0, 0, 0}, 1.0f);
    EXPECT_EQ(Engine::Gizmos::PendingCount(), 0);
    const Engine::Image off = Frame("gizmos_off");
    EXPECT_FALSE(Shows(off, 160, 120, {1, 1, 1, 1}, 4, 0.3f)) << "nothing drawn while off";

    Engine::Gizmos::SetEnabled(true);
    Engine::Gizmos::DrawLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(Engine::Gizmos::PendingCount(), 1);
    Engine::Gizmos::SetEnabled(false);
    EXPECT_EQ(Engine::Gizmos::PendingCount(), 0) << "switching off drops the frame's shapes";

    // A server: no renderer, so nothing is kept however often it is called.
    Engine::RenderSystem::SetRenderer(nullptr);
    Engine::Gizmos::SetEnabled(true);
    for (int i = 0; i < 100; ++i)
        Engine::Gizmos::DrawWireCube({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(Engine::Gizmos::PendingCount(), 0);
    StepFrame();
}

}  // namespace RenderTest
