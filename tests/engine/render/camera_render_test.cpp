/*
 * Draws small scenes and checks single pixels and the renderer's counters. The tests place cameras
 * and mostly unlit meshes, call Draw once, then sample the returned 320 by 240 image, often at a
 * point that WorldToScreenPoint gives for the same camera, so projection and drawing have to
 * agree. Unlit colours keep lighting out of the comparison. Where no mesh covers a pixel, the
 * expected colour is the (0.2, 0.3, 0.5) background unless the camera sets its own. Image rows
 * count upwards, as screen points do.
 */
#include "render_fixture.h"

#include "engine/render/texture.h"

namespace RenderTest {

using CameraRender = RenderFixture;

namespace camera_render_test {
const glm::vec4 Red{1, 0, 0, 1};
const glm::vec4 Green{0, 1, 0, 1};
const glm::vec4 Blue{0, 0, 1, 1};
}  // namespace camera_render_test

TEST_F(CameraRender, ObjectAtPlusXAppearsOnTheRight)
{
    auto camera = AddCamera({0, 0, -10}, {0, 0, 0});
    AddMesh(Engine::MeshShapes::Cube(), {3, 0, 0}, camera_render_test::Red)
        ->SetSharedMaterial(Unlit(camera_render_test::Red));
    AddMesh(Engine::MeshShapes::Cube(), {0, 2.5f, 0}, camera_render_test::Green)
        ->SetSharedMaterial(Unlit(camera_render_test::Green));
    const Engine::Image image = Draw("handedness");
    const glm::vec3 red = camera->WorldToScreenPoint({3, 0, 0});
    EXPECT_GT(red.x, 200.0f);
    EXPECT_TRUE(Near(image.At(int(red.x), int(red.y)), camera_render_test::Red, 0.02f));
    // Mirrors the red pixel about the centre column 160, so a red.x of 220 samples x = 100. A
    // picture flipped left to right would show red here.
    EXPECT_TRUE(Near(image.At(320 - int(red.x), int(red.y)), glm::vec4(0.2f, 0.3f, 0.5f, 1), 0.02f))
        << "nothing on the left";
    const glm::vec3 green = camera->WorldToScreenPoint({0, 2.5f, 0});
    EXPECT_GT(green.y, 170.0f) << "up is up";
    EXPECT_TRUE(Near(image.At(int(green.x), int(green.y)), camera_render_test::Green, 0.02f));
}

TEST_F(CameraRender, FrustumCullingDropsOnlyWhatIsOutside)
{
    AddCamera({0, 0, -10}, {0, 0, 0});
    AddMesh(Engine::MeshShapes::Cube(), {0, 0, 0}, camera_render_test::Red);
    AddMesh(Engine::MeshShapes::Cube(), {0, 0, -20}, camera_render_test::Red);    // behind the camera
    AddMesh(Engine::MeshShapes::Cube(), {40, 0, 0}, camera_render_test::Red);     // far off to the side
    // An edge of 4 centred on 7.2 spans x from 5.2 to 9.2, so it must be kept although part of it
    // is off the screen.
    AddMesh(Engine::MeshShapes::Cube(4), {7.2f, 0, 0}, camera_render_test::Red);  // straddles the right edge
    Draw("culling");
    // The cube at the origin and the straddling one are drawn; the one behind and the one at x =
    // 40 are culled.
    EXPECT_EQ(renderer->Stats().meshesDrawn, 2);
    EXPECT_EQ(renderer->Stats().meshesCulled, 2);
}

TEST_F(CameraRender, LayerMasksAndViewportsSplitTheScreen)
{
    auto left = AddCamera({0, 0, -10}, {0, 0, 0});
    left->viewport = {0, 0, 0.5f, 1};
    left->cullingMask = 1u << 0;
    auto right = AddCamera({0, 0, -10}, {0, 0, 0});
    right->viewport = {0.5f, 0, 0.5f, 1};
    right->cullingMask = 1u << 8;
    // The higher depth draws later, so this camera clears after the left half is finished. A clear
    // that ignored the viewport would wipe the left half, which the sample at x = 155 would show.
    right->depth = 1;
    right->clearFlags = Engine::CameraClear::SolidColor;
    right->backgroundColor = glm::vec4(0, 0, 0, 1);
    auto red = AddMesh(Engine::MeshShapes::Cube(3), {0, 0, 0}, camera_render_test::Red);
    red->SetSharedMaterial(Unlit(camera_render_test::Red));
    auto blue = AddMesh(Engine::MeshShapes::Cube(3), {0, 0, 0}, camera_render_test::Blue);
    blue->SetSharedMaterial(Unlit(camera_render_test::Blue));
    blue->layer = 8;
    const Engine::Image image = Draw("layers");
    // The halves meet at x = 160: 80 and 240 are their middles, while 165 and 155 lie 5 pixels
    // either side of the seam, beyond the edges of the cubes.
    EXPECT_TRUE(Near(image.At(80, 120), camera_render_test::Red, 0.02f)) << "left sees layer 0 only";
    EXPECT_TRUE(Near(image.At(240, 120), camera_render_test::Blue, 0.02f)) << "right sees layer 8 only";
    EXPECT_TRUE(Near(image.At(165, 120), glm::vec4(0, 0, 0, 1), 0.02f)) << "right clears only its own rectangle";
    EXPECT_TRUE(Near(image.At(155, 120), glm::vec4(0.2f, 0.3f, 0.5f, 1), 0.02f));
}

/// A camera that clears only the depth draws its layer over what an earlier camera drew nearer: a held weapon shows
/// whole though a wall stands closer than its muzzle, and the wall still fills the rest of the screen.
TEST_F(CameraRender, ADepthOnlyCameraDrawsItsLayerOverANearerWall)
{
    auto world = AddCamera({0, 0, -10}, {0, 0, 0});
    world->cullingMask = ~(1u << 20);
    auto held = AddCamera({0, 0, -10}, {0, 0, 0});
    held->cullingMask = 1u << 20;
    held->clearFlags = Engine::CameraClear::DepthOnly;
    held->depth = 1;
    for (const auto& camera : {world, held})
        camera->nearClipPlane = 0.01f;
    // The wall's centre is 0.2 in front of the cameras and the weapon's 0.5, so with one shared
    // depth buffer the wall would hide the weapon. The near plane has to stay below 0.2 or the
    // wall itself would be cut away.
    AddMesh(Engine::MeshShapes::Cube(), {0, 0, -9.8f}, camera_render_test::Red, {4, 4, 0.01f})
        ->SetSharedMaterial(Unlit(camera_render_test::Red));
    auto weapon = AddMesh(Engine::MeshShapes::Cube(), {0, 0, -9.5f}, camera_render_test::Blue, {0.05f, 0.05f, 0.4f});
    weapon->SetSharedMaterial(Unlit(camera_render_test::Blue));
    weapon->layer = 20;
    const Engine::Image image = Draw("held_over_wall");
    EXPECT_TRUE(Near(image.At(160, 120), camera_render_test::Blue, 0.02f)) << "the weapon, though behind the wall";
    EXPECT_TRUE(Near(image.At(40, 120), camera_render_test::Red, 0.02f)) << "the wall around it";
}

TEST_F(CameraRender, RenderTextureHoldsWhatItsCameraSawAndCanBeShown)
{
    auto target = std::make_shared<Engine::RenderTexture>(64, 64);
    auto minimap = AddCamera({0, 10, 0}, {0, 0, 0});
    minimap->orthographic = true;
    // Half the view height in world units: 2 shows 4 units over 64 pixels, 16 to a unit, so the
    // marker at x = 1 lands 16 pixels from the centre column 32.
    minimap->orthographicSize = 2;
    minimap->targetTexture = target;
    minimap->cullingMask = 1u << 3;
    minimap->backgroundColor = glm::vec4(0, 0, 0, 1);
    auto marker = AddMesh(Engine::MeshShapes::Cube(1), {1, 0, 0}, camera_render_test::Green);
    marker->SetSharedMaterial(Unlit(camera_render_test::Green));
    marker->layer = 3;

    // The main camera shows the minimap on a quad.
    auto main = AddCamera({0, 0, -5}, {0, 0, 0});
    // Keeps the marker on layer 3 out of the main camera's direct view, so green on the screen has
    // to come through the texture.
    main->cullingMask = 1u << 0;
    auto screenMaterial = Unlit(glm::vec4(1));
    screenMaterial->SetMainTexture(target);
    AddMesh(Engine::MeshShapes::Quad(4), {0, 0, 0}, glm::vec4(1))->SetSharedMaterial(screenMaterial);
    const Engine::Image screen = Draw("render_texture_screen");

    const Engine::Image map = renderer->ReadPixels(*target);
    map.SavePng(OutputPath("render_texture"));
    const glm::vec3 at = minimap->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(Near(map.At(int(at.x), int(at.y)), camera_render_test::Green, 0.02f));
    EXPECT_TRUE(Near(map.At(int(64 - at.x), int(at.y)), glm::vec4(0, 0, 0, 1), 0.02f));
    // Carries a texture pixel over to the quad, which spans -2 to 2: pixel 48 gives 48 / 64 * 2 -
    // 1 = 0.5, times 2 is x = 1.
    const glm::vec3 shown = main->WorldToScreenPoint({2 * (at.x / 64.0f * 2 - 1), 2 * (at.y / 64.0f * 2 - 1), 0});
    EXPECT_TRUE(Near(screen.At(int(shown.x), int(shown.y)), camera_render_test::Green, 0.05f)) << "same frame";
    EXPECT_EQ(renderer->Stats().cameras, 2);
}

}  // namespace RenderTest
