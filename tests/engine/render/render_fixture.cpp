/*
 * Makes one 320 by 240 offscreen device for the program and builds a new renderer and world on it
 * for each test. Tests fill the world through the Add helpers, call Draw to get the frame as an
 * image, and compare pixels with Near. Handles made by the helpers are also stored in keep, so
 * they last until TearDown even when the caller drops them. If the device can't be made, the
 * reason is stored and the fixture's tests skip.
 */
#include "render_fixture.h"

#include <fmt/core.h>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

namespace RenderTest {

std::unique_ptr<Engine::GraphicsDevice> RenderFixture::device;

namespace render_fixture {
// Text of the exception from a failed device creation; empty until then.
std::string skipReason;
}

// Gives code outside the fixture the same device, making it on first use. The pointer is borrowed:
// the fixture's static member keeps ownership, so callers must not delete it.
Engine::GraphicsDevice* SharedDevice(std::string* reason)
{
    RenderFixture::SetUpTestSuiteOnce();
    if (reason != nullptr)
        *reason = render_fixture::skipReason;
    return RenderFixture::SharedDeviceOf();
}

void RenderFixture::SetUpTestSuite()
{
    SetUpTestSuiteOnce();
}

void RenderFixture::SetUpTestSuiteOnce()
{
    // Every suite comes through here, so both outcomes are remembered: a device is reused, and a
    // recorded failure is not tried again.
    if (device || !render_fixture::skipReason.empty())
        return;
    Engine::DeviceOptions options;
    options.kind = Engine::DeviceKind::Offscreen;
    options.size = {320, 240};
    options.vsync = false;
    try {
        device = Engine::GraphicsDevice::Create(options);
    } catch (const std::exception& error) {
        render_fixture::skipReason = error.what();
    }
}

void RenderFixture::SetUp()
{
    // GTEST_SKIP returns from SetUp at once, leaving renderer and world null. TearDown still runs,
    // and its resets do nothing on null pointers.
    if (!device)
        GTEST_SKIP() << "no GL context can be made here: " << render_fixture::skipReason;
    // The device outlives each test, so a size set by an earlier one is put back here.
    device->SetScreenSize({320, 240});
    renderer = std::make_unique<Engine::Renderer>(*device);
    renderer->Settings().SetTargetFrameRate(0);
    world = std::make_unique<Engine::RenderWorld>();
}

void RenderFixture::TearDown()
{
    // Handles are dropped first, then the world, then the renderer; the shared device stays for
    // the next test.
    keep.clear();
    world.reset();
    renderer.reset();
}

// The name alone picks the file, so drawing twice under one name overwrites the first picture. An
// existing directory is no error.
std::string OutputPath(const std::string& name)
{
    const auto dir = std::filesystem::temp_directory_path() / "dravel-render";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

Engine::Image RenderFixture::Draw(const std::string& name)
{
    renderer->Render(*world);
    // A GPU error fails the test without stopping it, so the picture is still read and saved.
    EXPECT_EQ(renderer->Stats().gpuErrors, 0) << name;
    Engine::Image image = renderer->ReadScreen();
    image.SavePng(OutputPath(name));
    return image;
}

std::shared_ptr<Engine::RenderCamera> RenderFixture::AddCamera(const glm::vec3& position, const glm::vec3& target)
{
    auto camera = world->CreateCamera();
    camera->position = position;
    camera->LookAt(target);
    camera->clearFlags = Engine::CameraClear::SolidColor;
    camera->backgroundColor = glm::vec4(0.2f, 0.3f, 0.5f, 1.0f);
    // Matches the camera to the device, so that its WorldToScreenPoint results can serve as pixel
    // coordinates in the drawn image.
    camera->SetScreenSize(device->ScreenSize());
    keep.push_back(camera);
    return camera;
}

std::shared_ptr<Engine::RenderLight> RenderFixture::AddSun(const glm::vec3& direction, float intensity)
{
    auto sun = world->CreateLight();
    sun->type = Engine::LightType::Directional;
    // Looking along the up vector leaves the roll undefined, so a nearly vertical light takes Z as
    // up. For (0, -1, 0), 1 > 0.99 picks Z; for (0.3, -1, 0.2) the length is about 1.063 and 1 <
    // 1.052 keeps Y. The direction must not be zero, as it is normalized.
    sun->rotation = glm::quatLookAtLH(glm::normalize(direction), std::abs(direction.y) > 0.99f * glm::length(direction)
                                                                     ? glm::vec3(0, 0, 1)
                                                                     : glm::vec3(0, 1, 0));
    sun->intensity = intensity;
    sun->shadows = Engine::LightShadows::Soft;
    keep.push_back(sun);
    return sun;
}

std::shared_ptr<Engine::MeshInstance> RenderFixture::AddMesh(const std::shared_ptr<Engine::Mesh>& mesh,
                                                             const glm::vec3& position, const glm::vec4& colour,
                                                             const glm::vec3& scale)
{
    auto instance = world->CreateMeshInstance();
    instance->mesh = mesh;
    // The scale applies before the move, so it resizes the mesh about its own origin and leaves
    // position unscaled.
    instance->localToWorld = glm::scale(glm::translate(glm::mat4(1.0f), position), scale);
    instance->SetSharedMaterial(Lit(colour));
    keep.push_back(instance);
    return instance;
}

std::shared_ptr<Engine::Material> RenderFixture::Lit(const glm::vec4& colour)
{
    auto m = std::make_shared<Engine::Material>(Engine::Shaders::Standard);
    m->SetColor(colour);
    m->SetFloat("_Glossiness", 0.0f);
    return m;
}

std::shared_ptr<Engine::Material> RenderFixture::Unlit(const glm::vec4& colour)
{
    auto m = std::make_shared<Engine::Material>(Engine::Shaders::Unlit);
    m->SetColor(colour);
    return m;
}

// Tests each channel by itself, alpha included, and a difference equal to the tolerance passes. A
// NaN channel fails, since its comparison is false. The result carries both colours, so
// EXPECT_TRUE prints them on failure.
testing::AssertionResult Near(const glm::vec4& actual, const glm::vec4& expected, float tolerance)
{
    const glm::vec4 d = glm::abs(actual - expected);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance && d.w <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << fmt::format(
               "({:.3f}, {:.3f}, {:.3f}, {:.3f}) is not within {} of "
               "({:.3f}, {:.3f}, {:.3f}, {:.3f})",
               actual.x, actual.y, actual.z, actual.w, tolerance, expected.x, expected.y, expected.z, expected.w);
}

}  // namespace RenderTest
