#include "render_fixture.h"

#include "engine/render/environment.h"

#include <glm/gtc/matrix_transform.hpp>

namespace RenderTest {

using SceneLighting = RenderFixture;

TEST_F(SceneLighting, ShadowIsDarkerThanLitGround)
{
    auto camera = AddCamera({0, 6, -8}, {0, 0, 0});
    AddSun({0.3f, -1.0f, 0.2f});
    world->GetEnvironment().ambientLight = glm::vec4(0.2f, 0.2f, 0.2f, 1);
    AddMesh(Engine::MeshShapes::Plane(20.0f), {0, 0, 0}, glm::vec4(0.8f, 0.8f, 0.8f, 1));
    AddMesh(Engine::MeshShapes::Cube(1.0f), {0, 1.5f, 0}, glm::vec4(0.9f, 0.3f, 0.2f, 1));

    const Engine::Image image = Draw("shadow");
    // The cube hangs above the ground; its shadow falls along the light, away from the camera.
    const glm::vec3 shadowSpot = glm::vec3(0, 1.5f, 0) + glm::vec3(0.3f, -1.0f, 0.2f) * 1.5f;
    const glm::vec3 s = camera->WorldToScreenPoint(shadowSpot);
    const glm::vec3 lit = camera->WorldToScreenPoint({-4, 0, -2});
    const float shaded = image.Luminance(int(s.x), int(s.y));
    const float bright = image.Luminance(int(lit.x), int(lit.y));
    EXPECT_LT(shaded, bright * 0.6f) << "shadow " << shaded << " lit " << bright;
    EXPECT_GT(shaded, 0.05f) << "ambient light still reaches the shadow";
}

} // namespace RenderTest
