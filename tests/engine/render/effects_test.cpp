/*
 * Checks particles, lines, sprites and blending, first by simulated numbers and then by drawn
 * pixels. The plain particle tests step a system by hand and need no renderer. The others use the
 * fixture's world and camera, draw a named picture and compare single pixels, most of them found
 * by projecting a world point through the same camera. Expected colours follow from sizes and
 * blend factors set in the test, so changing a size or position means working out the sample
 * points again.
 */
#include "render_fixture.h"

#include "engine/render/render_line.h"
#include "engine/render/render_particles.h"
#include "engine/render/render_sprite.h"
#include "engine/render/texture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace RenderTest {

using Effects = RenderFixture;

TEST(Particles, EmitBurstLoopAndStop)
{
    Engine::RenderParticles system;
    system.settings.randomSeed = 7;
    system.settings.emissionRate = 10;
    system.settings.duration = 1;
    system.settings.looping = false;
    // Ten seconds of life outlast the two simulated in this first part, so the count equals the
    // number emitted and no death can hide a missing particle.
    system.settings.startLifetime = {10, 10};
    system.settings.bursts = {{0.5f, 5}};
    system.Play();
    // Ten steps of 0.1 s cover the 1 s cycle and pass the burst at 0.5 s.
    for (int i = 0; i < 10; ++i)
        system.Simulate(0.1f);
    EXPECT_EQ(system.ParticleCount(), 15) << "ten by rate and a burst of five";
    EXPECT_FALSE(system.IsEmitting()) << "a one-shot cycle ends";
    EXPECT_TRUE(system.IsAlive()) << "while its particles live on";
    system.Simulate(1.0f);
    EXPECT_EQ(system.ParticleCount(), 15);

    system.settings.looping = true;
    system.settings.startLifetime = {0.25f, 0.25f};
    // The fifteen particles above would outlive the three seconds simulated next, so the limit of
    // 8 below can hold only if this call removes them.
    system.Stop(true);
    system.Play();
    for (int i = 0; i < 30; ++i)
        system.Simulate(0.1f);
    EXPECT_TRUE(system.IsPlaying()) << "a loop keeps going";
    EXPECT_GT(system.ParticleCount(), 0);
    // At 10 a second and 0.25 s of life about three are alive by rate, and a burst adds five for a
    // moment, which gives the limit of 8.
    EXPECT_LE(system.ParticleCount(), 8) << "old particles die";
    system.Stop();
    system.Simulate(1.0f);
    EXPECT_FALSE(system.IsAlive());
}

TEST(Particles, ColourAndSizeFollowTheLifetimeAndGravityPulls)
{
    Engine::RenderParticles system;
    system.settings.startSpeed = {0, 0};
    system.settings.shapeRadius = 0;
    system.settings.startLifetime = {2, 2};
    system.settings.startColor = glm::vec4(1, 0, 0, 1);
    system.settings.endColor = glm::vec4(0, 0, 1, 0);
    system.settings.endSizeFactor = 3;
    system.settings.gravityModifier = 1;
    system.settings.simulationSpace = Engine::ParticleSpace::World;
    system.position = {5, 0, 0};
    system.Emit(1);
    // One second is half of the two-second life. Red fading to clear blue is then (0.5, 0, 0.5,
    // 0.5), and a size factor going from 1 to 3 has reached 2.
    system.Simulate(1.0f);
    ASSERT_EQ(system.ParticleCount(), 1);
    const Engine::Particle& p = system.Particles()[0];
    EXPECT_TRUE(Near(p.color, glm::vec4(0.5f, 0, 0.5f, 0.5f), 1e-4f));
    EXPECT_FLOAT_EQ(p.size, 2.0f);
    // The expected drop is that of a single step which moves by the speed gravity has just given:
    // 9.81 x 1 x 1. Half of g t squared would be 4.905, so splitting the second into smaller steps
    // changes this number.
    EXPECT_NEAR(p.position.y, -9.81f, 1e-3f);
    EXPECT_NEAR(system.WorldPosition(p).x, 5.0f, 1e-5f) << "born where the system was";
}

TEST_F(Effects, ParticlesLinesAndSpritesAreDrawn)
{
    auto camera = AddCamera({0, 0, -10}, {0, 0, 0});
    camera->backgroundColor = glm::vec4(0, 0, 0, 1);
    auto smoke = world->CreateParticleSystem();
    keep.push_back(smoke);
    smoke->position = {-3, 0, 0};
    smoke->settings.startSpeed = {0, 0};
    smoke->settings.shapeRadius = 0;
    smoke->settings.startSize = {2, 2};
    smoke->settings.startColor = glm::vec4(1, 1, 0, 1);
    // The end colour equals the start colour, so the particle's age cannot change what is sampled.
    smoke->settings.endColor = glm::vec4(1, 1, 0, 1);
    smoke->Emit(1);

    auto line = world->CreateLineRenderer();
    keep.push_back(line);
    line->positions = {{0, -3, 0}, {0, 3, 0}};
    line->startWidth = line->endWidth = 0.5f;
    line->startColor = line->endColor = glm::vec4(0, 1, 1, 1);

    auto picture = std::make_shared<Engine::Texture>(50, 100, glm::vec4(1, 0, 1, 1));
    auto sprite = world->CreateSpriteRenderer();
    keep.push_back(sprite);
    sprite->sprite.texture = picture;
    sprite->sprite.pixelsPerUnit = 50;
    sprite->localToWorld = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(3, 0, 0)), glm::vec3(1, 1, 0));

    const Engine::Image image = Draw("effects");
    // Projects a world point to a pixel, so the samples below can be given in world units and
    // follow the camera.
    const auto at = [&](const glm::vec3& p) {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        return image.At(int(s.x), int(s.y));
    };
    EXPECT_TRUE(Near(at({-3, 0, 0}), glm::vec4(1, 1, 0, 1), 0.1f)) << "a soft particle, solid at its centre";
    // A size of 2 puts the rim one unit from the centre, so 0.95 is just inside it, where the
    // softness must already have faded to black.
    EXPECT_TRUE(Near(at({-3, 0.95f, 0}), glm::vec4(0, 0, 0, 1), 0.1f)) << "and clear at its rim";
    EXPECT_TRUE(Near(at({0, 2, 0}), glm::vec4(0, 1, 1, 1), 0.02f));
    // A width of 0.5 reaches 0.25 to each side of x = 0, which leaves x = 0.5 on the background.
    EXPECT_TRUE(Near(at({0.5f, 2, 0}), glm::vec4(0, 0, 0, 1), 0.02f)) << "half a unit wide";
    // 50 by 100 pixels at 50 per unit: 1 by 2 units, centred, even with a z scale of 0.
    EXPECT_TRUE(Near(at({3, 0.9f, 0}), glm::vec4(1, 0, 1, 1), 0.02f));
    EXPECT_TRUE(Near(at({3, 1.1f, 0}), glm::vec4(0, 0, 0, 1), 0.02f));
    EXPECT_TRUE(Near(at({3.4f, 0, 0}), glm::vec4(1, 0, 1, 1), 0.02f));
    EXPECT_TRUE(Near(at({3.6f, 0, 0}), glm::vec4(0, 0, 0, 1), 0.02f));
    EXPECT_EQ(renderer->Stats().particlesDrawn, 1);
    EXPECT_EQ(renderer->Stats().spritesDrawn, 1);
    EXPECT_EQ(renderer->Stats().linesDrawn, 1);
}

TEST_F(Effects, SpriteFlipsMirrorTheTexture)
{
    auto camera = AddCamera({0, 0, -10}, {0, 0, 0});
    Engine::Image halves(2, 1);
    halves.Set(0, 0, glm::vec4(1, 0, 0, 1));
    halves.Set(1, 0, glm::vec4(0, 0, 1, 1));
    auto picture = std::make_shared<Engine::Texture>(std::move(halves), false);
    // Without point sampling the red and blue texels would mix where they meet.
    picture->SetFilter(Engine::FilterMode::Point);
    auto sprite = world->CreateSpriteRenderer();
    keep.push_back(sprite);
    sprite->sprite.texture = picture;
    // Each of the two texels covers 2 units, so x = -1 and x = 1 are their centres, well away from
    // the seam.
    sprite->sprite.pixelsPerUnit = 0.5f;  // 4 by 2 units
    // Every quality level: multisampling and anisotropy must leave a point-sampled picture sharp.
    for (int level = 0; level < 3; ++level)
        for (const bool flip : {false, true}) {
            renderer->Settings().SetQualityLevel(level);
            sprite->flipX = flip;
            const Engine::Image image = Draw(fmt::format("sprite{}_{}", flip ? "_flipped" : "", level));
            const glm::vec3 left = camera->WorldToScreenPoint({-1, 0, 0});
            const glm::vec3 right = camera->WorldToScreenPoint({1, 0, 0});
            EXPECT_TRUE(
                Near(image.At(int(left.x), int(left.y)), flip ? glm::vec4(0, 0, 1, 1) : glm::vec4(1, 0, 0, 1), 0.02f))
                << "level " << level;
            EXPECT_TRUE(
                Near(image.At(int(right.x), int(right.y)), flip ? glm::vec4(1, 0, 0, 1) : glm::vec4(0, 0, 1, 1), 0.02f))
                << "level " << level;
        }
}

TEST_F(Effects, TransparentThingsBlendBackToFront)
{
    auto camera = AddCamera({0, 0, -10}, {0, 0, 0});
    camera->backgroundColor = glm::vec4(0, 0, 0, 1);
    const auto glass = [&](const glm::vec3& at, const glm::vec4& colour) {
        auto m = Unlit(colour);
        m->SetRenderQueue(Engine::RenderQueue::Transparent);
        auto quad = AddMesh(Engine::MeshShapes::Quad(4), at, colour);
        quad->SetSharedMaterial(m);
        return quad;
    };
    // Made near first, so that only sorting puts the far one underneath.
    glass({0, 0, 0}, glm::vec4(1, 0, 0, 0.5f));
    // The camera looks along +z from -10, so a larger z is farther away: the blue pane lies behind
    // the red one and the green wall behind both.
    glass({0, 0, 2}, glm::vec4(0, 0, 1, 0.5f));
    auto wall = AddMesh(Engine::MeshShapes::Quad(4), {0, 0, 4}, glm::vec4(0, 1, 0, 1));
    wall->SetSharedMaterial(Unlit(glm::vec4(0, 1, 0, 1)));
    const glm::vec4 c = Draw("transparency").At(160, 120);
    // Half blue over green gives (0, 0.5, 0.5), and half red over that gives (0.5, 0.25, 0.25).
    // Blending in the order of creation would end at (0.25, 0.25, 0.5) instead.
    EXPECT_TRUE(Near(c, glm::vec4(0.5f, 0.25f, 0.25f, 1), 0.03f)) << "red over (blue over opaque green)";
}

}  // namespace RenderTest

namespace RenderTest {

TEST_F(Effects, SoftParticlesFadeWhereTheyMeetSurfaces)
{
    auto camera = AddCamera({0, 0, -10}, {0, 0, 0});
    AddMesh(Engine::MeshShapes::Quad(8), {0, 0, 0.5f}, glm::vec4(1))->SetSharedMaterial(Unlit(glm::vec4(1)));
    auto puff = world->CreateParticleSystem();
    keep.push_back(puff);
    puff->position = {0, 0, 0.3f};
    puff->settings.shapeRadius = 0;
    puff->settings.startSpeed = {0, 0};
    puff->settings.startSize = {4, 4};
    puff->settings.startColor = glm::vec4(1, 0, 0, 1);
    puff->Emit(1);
    for (const bool soft : {false, true}) {
        renderer->Settings().SetSoftParticles(soft);
        const glm::vec4 c = Draw(soft ? "soft_particles" : "hard_particles").At(160, 120);
        if (soft)
            EXPECT_GT(c.y, 0.6f) << "a fifth of a unit before the wall, mostly faded";
        else
            EXPECT_TRUE(Near(c, glm::vec4(1, 0, 0, 1), 0.05f));
    }
    // Soft particles are still on here, left so by the last pass of the loop, and this check
    // depends on that.
    renderer->Settings().Pipeline().msaaSampleCount = 4;
    EXPECT_GT(Draw("soft_particles_msaa").At(160, 120).y, 0.6f) << "also through a multisampled target";
}

}  // namespace RenderTest
