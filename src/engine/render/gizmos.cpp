/*
 * Collects debug shapes as lists of points during a frame and turns them into RenderLines when the
 * frame is drawn. The Add calls append to one static State; Present hands each waiting shape to a
 * pooled line of the world, and EndFrame clears the shapes and switches the lines off. The colour
 * is taken when a shape is added, so a later SetColor does not repaint it. The state has no lock,
 * so the calls belong on one thread.
 */
#include "engine/render/gizmos.h"

#include "engine/base/process_reset.h"
#include "engine/render/graphics_device.h"
#include "engine/render/material.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_line.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace Engine::Gizmos {
namespace gizmos {

struct Shape {
    std::vector<glm::vec3> points;
    glm::vec4 color{1.0f};
    bool loop = false;
};

struct State {
    std::vector<Shape> shapes;
    glm::vec4 color{1.0f};
    /// Reused from frame to frame; the lines beyond this frame's shapes are switched off.
    std::vector<std::shared_ptr<RenderLine>> lines;
    std::shared_ptr<Material> material;
};

State& Get()
{
    static State state;
    return state;
}

void Reset()
{
    // Drops the pooled lines, the material and the waiting shapes, and turns the colour back to
    // white; the flag returns to the build's default.
    Get() = State{};
#ifdef NDEBUG
    Detail::enabled = false;
#else
    Detail::enabled = true;
#endif
}
const ProcessReset::Registration resetRegistration{"gizmos", &Reset};

constexpr int circleSegments = 32;
/// On-screen width of a gizmo line.
constexpr float linePixels = 1.5f;

bool Accepting()
{
    return Detail::enabled && RenderSystem::CurrentRenderer() != nullptr;
}

void Add(std::vector<glm::vec3> points, bool loop)
{
    State& state = Get();
    state.shapes.push_back({std::move(points), state.color, loop});
}

const std::shared_ptr<Material>& OverlayMaterial()
{
    State& state = Get();
    // Built on first use, and again after Reset has thrown the state away.
    if (!state.material) {
        state.material = std::make_shared<Material>(Shaders::Line);
        state.material->SetName("Gizmos");
        state.material->SetRenderQueue(RenderQueue::Overlay);
        state.material->SetInt("_ZTest", 0);
        state.material->EnableKeyword("_FOG_OFF");
    }
    return state.material;
}

// World width that covers `linePixels` at `point` seen from `camera`.
float WidthAt(const RenderCamera& camera, const glm::vec3& point)
{
    // At least 1, so a camera without a size does not cause a division by zero.
    const float pixels = static_cast<float>(std::max(camera.PixelHeight(), 1));
    // An orthographic view is twice orthographicSize high: size 5 on 1000 pixels gives 10 / 1000 *
    // 1.5 = 0.015 at any distance.
    if (camera.orthographic)
        return 2.0f * camera.orthographicSize / pixels * linePixels;
    // Depth along the view direction. A point behind the camera counts as lying on the near plane,
    // as a negative depth would give a negative width.
    const float distance = std::max(glm::dot(point - camera.position, camera.Forward()), camera.nearClipPlane);
    const float halfAngle = glm::radians(camera.EffectiveFieldOfView()) * 0.5f;
    // The view is 2 * distance * tan(half angle) high at that depth: 10 away with 60 degrees and
    // 1000 pixels, 11.55 / 1000 * 1.5 = 0.0173.
    return 2.0f * distance * std::tan(halfAngle) / pixels * linePixels;
}

}  // namespace gizmos

void SetEnabled(bool enabled)
{
    // Turning it off leaves the pooled lines alone; the next Present or EndFrame switches them
    // off.
    Detail::enabled = enabled;
    if (!enabled)
        gizmos::Get().shapes.clear();
}

glm::vec4 Color()
{
    return gizmos::Get().color;
}

void SetColor(const glm::vec4& color)
{
    gizmos::Get().color = color;
}

int PendingCount()
{
    return static_cast<int>(gizmos::Get().shapes.size());
}

namespace Detail {

void AddLine(const glm::vec3& from, const glm::vec3& to)
{
    if (gizmos::Accepting())
        gizmos::Add({from, to}, false);
}

void AddWireSphere(const glm::vec3& center, float radius)
{
    if (!gizmos::Accepting())
        return;
    // The axis pairs that span the three circles: XY, YZ and ZX.
    const glm::vec3 axes[3][2] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}}};
    for (const auto& plane : axes) {
        std::vector<glm::vec3> points;
        points.reserve(gizmos::circleSegments);
        for (int i = 0; i < gizmos::circleSegments; ++i) {
            // 32 points, 11.25 degrees apart. The last one stops a step short of the first, and
            // the loop flag closes the gap.
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / gizmos::circleSegments;
            points.push_back(center + radius * (plane[0] * std::cos(a) + plane[1] * std::sin(a)));
        }
        gizmos::Add(std::move(points), true);
    }
}

void AddWireCube(const glm::vec3& center, const glm::vec3& size)
{
    if (!gizmos::Accepting())
        return;
    const glm::vec3 h = size * 0.5f;
    const auto corner = [&](float x, float y, float z) { return center + glm::vec3(x * h.x, y * h.y, z * h.z); };
    // Bottom and top rings, then the four uprights.
    gizmos::Add({corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), corner(-1, -1, 1)}, true);
    gizmos::Add({corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1)}, true);
    for (const auto [x, z] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}})
        gizmos::Add({corner(x, -1, z), corner(x, 1, z)}, false);
}

void Present(RenderWorld& world)
{
    gizmos::State& state = gizmos::Get();
    // With pooled lines but no shapes the loop below still has to run, to switch those lines off.
    if (state.shapes.empty() && state.lines.empty())
        return;
    const std::shared_ptr<RenderCamera> camera = world.MainCamera();
    // The renderer sizes its cameras when it draws; widths need the size of this frame's screen now.
    if (camera && RenderSystem::CurrentRenderer() != nullptr)
        camera->SetScreenSize(RenderSystem::CurrentRenderer()->Device().ScreenSize());
    while (state.lines.size() < state.shapes.size())
        state.lines.push_back(world.CreateLineRenderer());
    for (std::size_t i = 0; i < state.lines.size(); ++i) {
        RenderLine& line = *state.lines[i];
        line.enabled = i < state.shapes.size();
        if (!line.enabled)
            continue;
        gizmos::Shape& shape = state.shapes[i];
        // Moves the points out, so the shape is spent from here on; the list is cleared after the
        // loop.
        line.positions = std::move(shape.points);
        line.loop = shape.loop;
        line.startColor = line.endColor = shape.color;
        line.useWorldSpace = true;
        line.material = gizmos::OverlayMaterial();
        line.sortingOrder = 32767;
        if (camera) {
            // The two ends can lie at different depths, so each gets its own width. front() and
            // back() need a point, and the Add calls above give at least two.
            line.startWidth = gizmos::WidthAt(*camera, line.positions.front());
            line.endWidth = gizmos::WidthAt(*camera, line.positions.back());
        }
    }
    state.shapes.clear();
}

void EndFrame()
{
    gizmos::State& state = gizmos::Get();
    // Also drops shapes added after Present, which would otherwise turn up in the next frame.
    state.shapes.clear();
    for (const std::shared_ptr<RenderLine>& line : state.lines)
        line->enabled = false;
    // A burst of shapes does not keep its lines for ever.
    if (state.lines.size() > 256)
        state.lines.resize(256);
}

}  // namespace Detail
}  // namespace Engine::Gizmos
