#pragma once

#include "engine/render/graphics_device.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_light.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace RenderTest {

/// One offscreen device for the whole test program; each test gets a fresh renderer and world.
/// Tests skip only when no GL context can be made at all.
class RenderFixture : public testing::Test {
public:
    static void SetUpTestSuiteOnce();
    static Engine::GraphicsDevice* SharedDeviceOf() { return device.get(); }

protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    /// The frame drawn, also written to <temp>/dravel-render/<name>.png for looking at.
    Engine::Image Draw(const std::string& name);

    std::shared_ptr<Engine::RenderCamera> AddCamera(const glm::vec3& position, const glm::vec3& target);
    std::shared_ptr<Engine::RenderLight> AddSun(const glm::vec3& direction, float intensity = 1.0f);
    std::shared_ptr<Engine::MeshInstance> AddMesh(const std::shared_ptr<Engine::Mesh>& mesh, const glm::vec3& position,
                                                  const glm::vec4& colour, const glm::vec3& scale = glm::vec3(1.0f));
    static std::shared_ptr<Engine::Material> Lit(const glm::vec4& colour);
    static std::shared_ptr<Engine::Material> Unlit(const glm::vec4& colour);

    static std::unique_ptr<Engine::GraphicsDevice> device;
    std::unique_ptr<Engine::Renderer> renderer;
    std::unique_ptr<Engine::RenderWorld> world;
    std::vector<std::shared_ptr<void>> keep;
};

/// The offscreen device that every render test of this program shares; null (with the reason) when none can be made.
Engine::GraphicsDevice* SharedDevice(std::string* reason = nullptr);

/// Colour channels within a tolerance of 0..1 units.
testing::AssertionResult Near(const glm::vec4& actual, const glm::vec4& expected, float tolerance);
std::string OutputPath(const std::string& name);

}  // namespace RenderTest
