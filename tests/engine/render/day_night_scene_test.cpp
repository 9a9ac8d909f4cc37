/*
 * Builds one outdoor scene and checks that sky, sun shadow, fog, smoke, a point light and a post
 * volume work together. Build has to run first; Draw then gives the day picture, and MakeNight
 * changes the same world in place, with no way back, so any day picture needed for comparison is
 * drawn before it. At turns a world position into a pixel through the shared camera, and the tests
 * compare brightness between such pixels or between averaged areas.
 */
#include "render_fixture.h"

#include "engine/render/render_particles.h"
#include "engine/render/render_post_volume.h"
#include "engine/render/texture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace RenderTest {

/// A small village made in code, drawn once by day and once by night with night vision on.
class DayNightScene : public RenderFixture {
protected:
    void Build()
    {
        camera = AddCamera({-6, 3, -9}, {1, 1, 4});
        camera->clearFlags = Engine::CameraClear::Skybox;
        camera->postProcessing = true;
        Engine::Environment& env = world->GetEnvironment();
        sky = std::make_shared<Engine::Material>(Engine::Shaders::Sky);
        sky->SetTexture("_Skybox1", Engine::Cubemap::Gradient(16, {0.35f, 0.55f, 0.9f, 1}, {0.8f, 0.85f, 0.9f, 1},
                                                              {0.4f, 0.38f, 0.35f, 1}));
        sky->SetTexture("_Skybox2", Engine::Cubemap::Gradient(16, {0.02f, 0.03f, 0.08f, 1}, {0.08f, 0.1f, 0.16f, 1},
                                                              {0.03f, 0.03f, 0.03f, 1}));
        env.skybox = sky;
        env.fog = true;
        env.fogMode = Engine::FogMode::Exponential;
        env.fogDensity = 0.04f;
        sun = AddSun({0.5f, -0.8f, -0.6f}, 1.1f);
        sun->color = glm::vec4(1, 0.95f, 0.85f, 1);

        AddMesh(Engine::MeshShapes::Plane(200), {0, 0, 0}, {0.42f, 0.5f, 0.3f, 1});
        // Each house is a wall block from y = 0 to 2 with a roof block from 2 to 2.8 that juts out
        // 0.2 on each side. The third one stands far away for the fog check.
        for (const glm::vec3 at : {glm::vec3(2, 0, 4), glm::vec3(-3, 0, 8), glm::vec3(20, 0, 60)}) {
            AddMesh(Engine::MeshShapes::Cube(1), at + glm::vec3(0, 1, 0), {0.75f, 0.65f, 0.5f, 1}, {3, 2, 3});
            AddMesh(Engine::MeshShapes::Cube(1), at + glm::vec3(0, 2.4f, 0), {0.55f, 0.2f, 0.15f, 1},
                    {3.4f, 0.8f, 3.4f});
        }
        // The middle of the far house's front wall: its centre is at z = 60 and it is 3 deep, so
        // the face is at 58.5. Moving that house means changing this too.
        farHouse = glm::vec3(20, 1, 58.5f);
        // A survivor stand-in: legs, body, head.
        AddMesh(Engine::MeshShapes::Cube(1), {-1, 0.45f, 0}, {0.25f, 0.3f, 0.4f, 1}, {0.4f, 0.9f, 0.3f});
        AddMesh(Engine::MeshShapes::Cube(1), {-1, 1.25f, 0}, {0.35f, 0.45f, 0.3f, 1}, {0.55f, 0.7f, 0.35f});
        AddMesh(Engine::MeshShapes::Sphere(0.2f), {-1, 1.8f, 0}, {0.85f, 0.7f, 0.6f, 1});

        smoke = world->CreateParticleSystem();
        keep.push_back(smoke);
        smoke->position = {2, 3, 4};
        // Turns the system's forward axis straight up. The up vector is z because it must not be
        // parallel to the direction looked along.
        smoke->rotation = glm::quatLookAtLH(glm::vec3(0, 1, 0), glm::vec3(0, 0, 1));
        // A fixed seed keeps the smoke the same from run to run.
        smoke->settings.randomSeed = 3;
        smoke->settings.startSpeed = {0.5f, 1.0f};
        smoke->settings.startSize = {0.6f, 1.0f};
        smoke->settings.startLifetime = {2, 3};
        smoke->settings.startColor = {0.6f, 0.6f, 0.6f, 0.7f};
        smoke->settings.endColor = {0.6f, 0.6f, 0.6f, 0.0f};
        smoke->Play();
        // 30 steps of 0.05 s are 1.5 s, less than the shortest lifetime of 2 s, so no particle has
        // died of age before the picture is drawn.
        for (int i = 0; i < 30; ++i)
            world->Simulate(0.05f);
    }

    // Uses the sky and sun that Build made, so it must come after Build. The volume goes into
    // night so that a test can switch the effect through its weight.
    void MakeNight()
    {
        sky->SetFloat("_Transition", 1.0f);
        world->GetEnvironment().ambientLight = {0.05f, 0.06f, 0.1f, 1};
        world->GetEnvironment().fogColor = {0.05f, 0.06f, 0.1f, 1};
        sun->intensity = 0.05f;
        lamp = world->CreateLight();
        keep.push_back(lamp);
        lamp->type = Engine::LightType::Point;
        lamp->position = {0, 1.5f, 1};
        lamp->range = 5;
        lamp->intensity = 1.5f;
        lamp->color = {1, 0.8f, 0.5f, 1};
        auto vision = world->CreatePostVolume();
        keep.push_back(vision);
        vision->vignette = Engine::VignetteSettings{0.35f, 0.3f};
        vision->colorAdjust = Engine::ColorAdjustSettings{1.5f, 10.0f, -60.0f, {0.6f, 1.0f, 0.6f, 1}};
        night = vision;
    }

    // Does no bounds check: the point has to be in front of the camera and inside the picture. The
    // parameter hides the fixture's own world within this method.
    glm::vec4 At(const Engine::Image& image, const glm::vec3& world) const
    {
        const glm::vec3 s = camera->WorldToScreenPoint(world);
        return image.At(int(s.x), int(s.y));
    }

    std::shared_ptr<Engine::RenderCamera> camera;
    std::shared_ptr<Engine::Material> sky;
    std::shared_ptr<Engine::RenderLight> sun;
    // Null until MakeNight has run, as is night below.
    std::shared_ptr<Engine::RenderLight> lamp;
    std::shared_ptr<Engine::RenderParticles> smoke;
    std::shared_ptr<Engine::RenderPostVolume> night;
    glm::vec3 farHouse;
};

TEST_F(DayNightScene, DayHasShadowsFogAndSmoke)
{
    Build();
    const Engine::Image day = Draw("village_day");
    const auto lum = [](const glm::vec4& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; };
    // The house at (2, 0, 4) throws its shadow towards +x and -z, in front of it as the camera sees it.
    const float shade = lum(At(day, {2.5f, 0, 1.5f}));
    // Open ground: going back towards the sun from here, the line is already 6 units up when it
    // reaches the front of the house at (-3, 0, 8), well over its roof.
    const float open = lum(At(day, {-2, 0, 2}));
    EXPECT_LT(shade, open * 0.75f) << "shadow " << shade << " open " << open;
    // The wall is about 72 units from the camera, so exp(-0.04 * 72) leaves some 6% of its own
    // colour and the rest is fog.
    const glm::vec4 fogged = At(day, farHouse);
    EXPECT_TRUE(Near(fogged, world->GetEnvironment().fogColor, 0.12f)) << "the far house is lost in the fog";
    EXPECT_GT(smoke->ParticleCount(), 10);
    EXPECT_GT(renderer->Stats().particlesDrawn, 10);
    // Rows count from the bottom, so 230 of 240 is close to the top edge, where the sky is.
    EXPECT_GT(lum(day.At(160, 230)), 0.4f) << "a bright sky";
}

TEST_F(DayNightScene, NightIsDarkButLampAndNightVisionShow)
{
    Build();
    const Engine::Image day = Draw("village_day_reference");
    MakeNight();
    // Turns the volume off, so this picture shows the night and the lamp alone. The later one
    // differs in the weight, and the change between them is the effect's.
    night->weight = 0.0f;
    const Engine::Image dark = Draw("village_night");
    const auto lum = [](const glm::vec4& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; };
    EXPECT_LT(lum(dark.Average(0, 0, 320, 240)), 0.5f * lum(day.Average(0, 0, 320, 240)));
    EXPECT_LT(lum(dark.At(160, 230)), 0.15f) << "a dark sky";
    // The first point is about 1.7 from the lamp, the second about 5.2, just beyond its range of
    // 5.
    EXPECT_GT(lum(At(dark, {0.5f, 0, 0.5f})), 3.0f * lum(At(dark, {-4, 0, 4})))
        << "the lamp lights the ground under it";

    night->weight = 1.0f;
    const Engine::Image vision = Draw("village_night_vision");
    // A 40 by 40 block at the centre, averaged so that no single pixel decides; the corner block
    // below is 10 by 10.
    const glm::vec4 middle = vision.Average(140, 100, 180, 140);
    EXPECT_GT(lum(middle), lum(dark.Average(140, 100, 180, 140))) << "brighter";
    EXPECT_GT(middle.y, middle.x) << "and green";
    EXPECT_LT(lum(vision.Average(0, 0, 10, 10)), 0.5f * lum(middle)) << "with dark corners";
}

}  // namespace RenderTest
