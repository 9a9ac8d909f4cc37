#pragma once

#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "render_fixture.h"
#include "support/scene_test.h"

#include <memory>
#include <string>

namespace RenderTest {

/// The scene's own frame loop drawing offscreen through the render system, with one camera on a solid black
/// background. Skips when no GL context can be made.
class DrawnScene : public Engine::Testing::SceneTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Runs a frame and reads what it drew; also written to <temp>/dravel-render/<name>.png.
    Engine::Image Frame(const std::string& name);
    /// Whether a pixel within `radius` of (x, y) is within `tolerance` of `colour`.
    static bool Shows(const Engine::Image& image, int x, int y, const glm::vec4& colour, int radius = 2,
                      float tolerance = 0.08f);

    Engine::GraphicsDevice* device = nullptr;
    std::unique_ptr<Engine::Renderer> renderer;
    Engine::Camera* camera = nullptr;
};

}  // namespace RenderTest
