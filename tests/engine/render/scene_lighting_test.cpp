/*
 * Draws small scenes with shadows, fog and ranged lights and checks that chosen ground or cube
 * points have the right brightness or colour. Each test projects world points with
 * WorldToScreenPoint and reads the image at those pixels, so the points must be in view of the
 * camera. Lighting checks mostly compare against loose limits or against a second point in the
 * same frame, which leaves room for shading differences.
 */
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
    // The light direction falls 1 per unit, so 1.5 units along it take the cube's centre to the
    // ground at (0.45, 0, 0.3). The second point, (-4, 0, -2), is well clear of that shadow.
    const glm::vec3 s = camera->WorldToScreenPoint(shadowSpot);
    const glm::vec3 lit = camera->WorldToScreenPoint({-4, 0, -2});
    const float shaded = image.Luminance(int(s.x), int(s.y));
    const float bright = image.Luminance(int(lit.x), int(lit.y));
    EXPECT_LT(shaded, bright * 0.6f) << "shadow " << shaded << " lit " << bright;
    // A lower limit is needed too, as a fully black ground would pass the check above.
    EXPECT_GT(shaded, 0.05f) << "ambient light still reaches the shadow";
}

}  // namespace RenderTest

namespace RenderTest {

TEST_F(SceneLighting, FogTurnsDistantThingsToTheFogColour)
{
    struct Case {
        const char* name;
        Engine::FogMode mode;
    };
    for (const Case k : {Case{"linear", Engine::FogMode::Linear}, Case{"exp", Engine::FogMode::Exponential},
                         Case{"exp2", Engine::FogMode::ExponentialSquared}}) {
        // Each fog mode starts with an empty world, so the camera and cubes of the previous pass
        // are not drawn again.
        world = std::make_unique<Engine::RenderWorld>();
        keep.clear();
        auto camera = AddCamera({0, 1, -5}, {0, 1, 0});
        Engine::Environment& env = world->GetEnvironment();
        env.fog = true;
        env.fogMode = k.mode;
        env.fogColor = glm::vec4(0.9f, 0.1f, 0.9f, 1);
        // One set of numbers serves all three modes. The near face is 4.5 deep, and by the usual
        // formulas it keeps about 0.96 of its colour in linear fog, 0.70 in exponential and 0.88
        // in squared. The far face is 145 deep, past the linear end of 60, and exp(-0.08 * 145) is
        // about 0.00001, so fog covers it in every mode.
        env.fogDensity = 0.08f;
        env.fogStartDistance = 2.0f;
        env.fogEndDistance = 60.0f;
        // AddMesh gives a lit material; the unlit one replaces it so that only fog can change the
        // green.
        AddMesh(Engine::MeshShapes::Cube(1), {-1.2f, 1, 0}, glm::vec4(0, 1, 0, 1))
            ->SetSharedMaterial(Unlit({0, 1, 0, 1}));
        AddMesh(Engine::MeshShapes::Cube(20), {14, 1, 150}, glm::vec4(0, 1, 0, 1))
            ->SetSharedMaterial(Unlit({0, 1, 0, 1}));
        const Engine::Image image = Draw(std::string("fog_") + k.name);
        // Both points lie on the faces towards the camera: 0 - 0.5 for the unit cube and 150 - 10
        // for the cube of size 20.
        const glm::vec3 nearPoint = camera->WorldToScreenPoint({-1.2f, 1, -0.5f});
        const glm::vec3 farPoint = camera->WorldToScreenPoint({14, 1, 140});
        const glm::vec4 nearColour = image.At(int(nearPoint.x), int(nearPoint.y));
        EXPECT_GT(nearColour.y, 0.5f) << k.name << ": the near cube keeps most of its green";
        EXPECT_TRUE(Near(image.At(int(farPoint.x), int(farPoint.y)), env.fogColor, 0.04f)) << k.name;
    }
}

TEST_F(SceneLighting, PointAndSpotLightsReachOnlyTheirRange)
{
    // Looks almost straight down. The small step back in z keeps the view direction from being
    // parallel to the Y axis, which would leave the camera's roll undefined.
    auto camera = AddCamera({0, 8, -0.01f}, {0, 0, 0});
    world->GetEnvironment().ambientLight = glm::vec4(0.05f, 0.05f, 0.05f, 1);
    AddMesh(Engine::MeshShapes::Plane(20), {0, 0, 0}, glm::vec4(1));
    auto point = world->CreateLight();
    keep.push_back(point);
    point->type = Engine::LightType::Point;
    point->position = {-2, 1, 0};
    // The ground right below is 1 away and lit. The point (-2, 0, 3) is sqrt(1 + 9), about 3.16,
    // away and gets ambient light only.
    point->range = 2.5f;
    point->color = glm::vec4(1, 0.2f, 0.2f, 1);
    point->intensity = 2;
    auto spot = world->CreateLight();
    keep.push_back(spot);
    spot->type = Engine::LightType::Spot;
    spot->position = {2.5f, 3, 0};
    // The light points down, so Y can't serve as the up vector and Z is used.
    spot->rotation = glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
    // From a height of 3 the lit circle is small: even with 30 degrees measured from the axis its
    // radius would be 3 * tan(30), about 1.73, so a point 2.5 from the centre is outside.
    spot->spotAngle = 30;
    spot->innerSpotAngle = 20;
    spot->range = 10;
    spot->intensity = 2;
    const Engine::Image image = Draw("point_spot");
    const auto at = [&](const glm::vec3& p) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        return image.At(int(s.x), int(s.y));
    };
    EXPECT_GT(at({-2, 0, 0}).x, 0.5f) << "under the point light";
    EXPECT_LT(at({-2, 0, 0}).z, at({-2, 0, 0}).x) << "in its colour";
    EXPECT_LT(at({-2, 0, 3}).x, 0.1f) << "beyond its range";
    EXPECT_GT(at({2.5f, 0, 0}).y, 0.5f) << "inside the cone";
    EXPECT_LT(at({2.5f, 0, 2.5f}).y, 0.1f) << "outside the cone";
}

}  // namespace RenderTest

namespace RenderTest {

TEST_F(SceneLighting, SpotLightsCastShadowsWhenTheSettingsAllow)
{
    auto camera = AddCamera({0, 8, -0.01f}, {0, 0, 0});
    world->GetEnvironment().ambientLight = glm::vec4(0.05f, 0.05f, 0.05f, 1);
    AddMesh(Engine::MeshShapes::Plane(20), {0, 0, 0}, glm::vec4(1));
    AddMesh(Engine::MeshShapes::Cube(0.6f), {0, 1.5f, 0}, glm::vec4(1));
    auto torch = world->CreateLight();
    keep.push_back(torch);
    torch->type = Engine::LightType::Spot;
    torch->position = {0, 3, 0};
    torch->rotation = glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
    torch->spotAngle = 80;
    torch->innerSpotAngle = 70;
    torch->range = 10;
    torch->intensity = 2;
    torch->shadows = Engine::LightShadows::Hard;
    // Draws a new frame on each call, so it picks up settings changed since the last one. The
    // result is shaded over open ground brightness: near 0 with a shadow, nearer 1 without.
    const auto ratio = [&](const char* name) {
        const Engine::Image image = Draw(name);
        // The ray from the torch at height 3 to this point is 0.27 off centre on both axes at the
        // cube's bottom, height 1.2, so it hits the cube, whose half width is 0.3. The camera's
        // ray is about 0.38 off there and passes by, so the shaded ground is visible.
        const glm::vec3 under = camera->WorldToScreenPoint({0.45f, 0, 0.45f});
        const glm::vec3 beside = camera->WorldToScreenPoint({1.3f, 0, 1.3f});
        return image.Luminance(int(under.x), int(under.y)) /
               std::max(image.Luminance(int(beside.x), int(beside.y)), 1e-3f);
    };
    EXPECT_LT(ratio("spot_shadow"), 0.4f) << "the cube shades the ground under it";
    renderer->Settings().Pipeline().additionalLightShadowsEnabled = false;
    EXPECT_GT(ratio("spot_shadow_off"), 0.7f);
    // Shadows are allowed again in the settings, so the last case depends on the light's own
    // shadow mode alone.
    renderer->Settings().Pipeline().additionalLightShadowsEnabled = true;
    torch->shadows = Engine::LightShadows::None;
    EXPECT_GT(ratio("spot_no_shadow"), 0.7f);
}

}  // namespace RenderTest
