/*
 * Draws skies and a rim-lit ball, then compares single pixels with colours worked out by hand. The
 * sky tests put a material into the world's environment and change its properties between draws,
 * so each picture depends on the settings left by the one before. The pixel (160, 120) is what
 * lies straight ahead of the camera.
 */
#include "render_fixture.h"

#include "engine/render/texture.h"

namespace RenderTest {

using Sky = RenderFixture;

TEST_F(Sky, CubemapsBlendWithTintAndExposure)
{
    auto camera = AddCamera({0, 0, 0}, {0, 0, 1});
    camera->clearFlags = Engine::CameraClear::Skybox;
    auto day = std::make_shared<Engine::Cubemap>(8, glm::vec4(0.2f, 0.4f, 0.8f, 1));
    auto night = std::make_shared<Engine::Cubemap>(8, glm::vec4(0.6f, 0.2f, 0.0f, 1));
    auto sky = std::make_shared<Engine::Material>(Engine::Shaders::Sky);
    sky->SetTexture("_Skybox1", day);
    sky->SetTexture("_Skybox2", night);
    sky->SetFloat("_Transition", 0.0f);
    sky->SetColor("_Tint", glm::vec4(1, 1, 1, 1));
    sky->SetFloat("_Exposure", 1.0f);
    world->GetEnvironment().skybox = sky;
    EXPECT_TRUE(Near(Draw("sky_day").At(160, 120), glm::vec4(0.2f, 0.4f, 0.8f, 1), 0.02f));
    sky->SetFloat("_Transition", 0.5f);
    // Halfway between day and night is the plain mean: (0.2 + 0.6) / 2 = 0.4, (0.4 + 0.2) / 2 =
    // 0.3, (0.8 + 0) / 2 = 0.4.
    EXPECT_TRUE(Near(Draw("sky_dusk").At(160, 120), glm::vec4(0.4f, 0.3f, 0.4f, 1), 0.02f));
    sky->SetColor("_Tint", glm::vec4(1, 0.5f, 1, 1));
    sky->SetFloat("_Exposure", 2.0f);
    // Tint and exposure multiply the blend: green becomes 0.3 * 0.5 * 2 = 0.3, while red and blue
    // double to 0.8.
    EXPECT_TRUE(Near(Draw("sky_tinted").At(160, 120), glm::vec4(0.8f, 0.3f, 0.8f, 1), 0.02f));
}

TEST_F(Sky, CubeFacesAndGradientSkyPointTheRightWay)
{
    auto camera = AddCamera({0, 0, 0}, {0, 0, 1});
    camera->clearFlags = Engine::CameraClear::Skybox;
    auto cube = std::make_shared<Engine::Cubemap>(4);
    // Six different colours in the order +x, -x, +y, -y, +z, -z, so that any two swapped faces
    // show. Each face is one flat colour, so the camera's roll when looking straight up or down
    // does not matter.
    const glm::vec4 faces[6] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};
    for (int f = 0; f < 6; ++f)
        cube->SetFace(f, Engine::Image(4, 4, faces[f]));
    auto sky = std::make_shared<Engine::Material>(Engine::Shaders::Sky);
    sky->SetTexture("_Skybox1", cube);
    world->GetEnvironment().skybox = sky;
    const glm::vec3 looks[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        camera->LookAt(looks[f]);
        EXPECT_TRUE(Near(Draw("sky_face").At(160, 120), faces[f], 0.02f)) << "face " << f;
        // The same direction is looked up without drawing, which keeps Sample and the shader to
        // one face order.
        EXPECT_TRUE(Near(cube->Sample(looks[f]), faces[f], 0.01f)) << "face " << f;
    }

    auto gradient = std::make_shared<Engine::Material>(Engine::Shaders::Sky);
    gradient->SetColor("_SkyColor", glm::vec4(0, 0, 1, 1));
    gradient->SetColor("_HorizonColor", glm::vec4(1, 1, 1, 1));
    gradient->SetColor("_GroundColor", glm::vec4(0, 1, 0, 1));
    world->GetEnvironment().skybox = gradient;
    camera->LookAt({0, 0, 1});
    const Engine::Image image = Draw("sky_gradient");
    EXPECT_TRUE(Near(image.At(160, 120), glm::vec4(1), 0.08f)) << "horizon ahead";
    EXPECT_GT(image.At(160, 5).y, image.At(160, 5).z + 0.3f) << "ground below (y counts up)";
    EXPECT_GT(image.At(160, 235).z, image.At(160, 235).x + 0.3f) << "sky above";
}

TEST_F(Sky, RimLightAddsAScrollingReflection)
{
    auto camera = AddCamera({0, 0, -4}, {0, 0, 0});
    camera->backgroundColor = glm::vec4(0, 0, 0, 1);
    // With ambient and background black, neither adds green to the pixels compared below.
    world->GetEnvironment().ambientLight = glm::vec4(0, 0, 0, 1);
    auto ball = AddMesh(Engine::MeshShapes::Sphere(1, 32, 16), {0, 0, 0}, glm::vec4(0.1f, 0.1f, 0.1f, 1));
    const float plain = Draw("rim_off").Luminance(160 + 55, 120);
    auto glow = ball->InstanceMaterial();
    glow->EnableKeyword("_RIM");
    glow->SetColor("_RimColor", glm::vec4(0, 1, 0, 1));
    glow->SetFloat("_RimPower", 2);
    Engine::Image stripes(8, 8, glm::vec4(1));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x)
            stripes.Set(x, y, glm::vec4(0, 0, 0, 1));
    glow->SetTexture("_ReflectionTex", std::make_shared<Engine::Texture>(std::move(stripes)));
    glow->SetVector("_ReflectionScroll", glm::vec4(0.5f, 0, 0, 0));
    const Engine::Image first = Draw("rim_on");
    // A scroll of 0.5 for a time of 1 shifts the texture by half its width, 4 of 8 columns, which
    // is exactly the width of the dark stripe.
    world->SetTime(1.0f);
    const Engine::Image later = Draw("rim_scrolled");
    const glm::vec3 edge = camera->WorldToScreenPoint({0.93f, 0, 0});
    const glm::vec3 otherEdge = camera->WorldToScreenPoint({-0.93f, 0, 0});
    // Half the texture is black, so either edge alone may fall on the dark stripe; the sum of both
    // finds the glow wherever it lands.
    const float a = first.At(int(edge.x), int(edge.y)).y + first.At(int(otherEdge.x), int(otherEdge.y)).y;
    EXPECT_GT(a, plain + 0.2f) << "the rim glows green where the reflection is lit";
    EXPECT_GT(std::abs(first.At(int(edge.x), int(edge.y)).y - later.At(int(edge.x), int(edge.y)).y), 0.2f)
        << "half a texture later the stripes have swapped";
    EXPECT_LT(first.At(160, 120).y, 0.1f) << "no rim facing the camera";
}

}  // namespace RenderTest
