/*
 * Draws what has no lasting GPU mesh: the sky, particle systems, lines and sprites. The last three
 * build world-space vertices and indices on the CPU, let UseSurface pick the program, uniforms and
 * blend state, and then hand both lists to DrawStream, which uploads and draws them. That order
 * matters, because DrawStream writes uniforms into the current program and overrides the culling
 * that UseSurface set. SkyAmbient draws nothing; it condenses the same sky material that DrawSky
 * shows into one ambient colour.
 */
#include "engine/render/material.h"
#include "engine/render/render_line.h"
#include "engine/render/render_particles.h"
#include "engine/render/render_sprite.h"
#include "engine/render/renderer_gpu.h"
#include "engine/render/texture.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

namespace Engine {

namespace renderer_effects {

// Nine floats a vertex: position, texture coordinates, colour. DrawParticles relies on this stride
// when it divides by 9 and reserves 36 floats a quad.
void PushVertex(std::vector<float>& out, const glm::vec3& p, const glm::vec2& uv, const glm::vec4& c)
{
    out.insert(out.end(), {p.x, p.y, p.z, uv.x, uv.y, c.x, c.y, c.z, c.w});
}

// Both triangles share the diagonal from base to base + 2; a base of 4 gives 4, 5, 6 and 4, 6, 7.
void PushQuad(std::vector<std::uint32_t>& indices, std::uint32_t base)
{
    // Corners bottom left, top left, top right, bottom right: clockwise from the front.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Expects p to be the current program, as UseSurface leaves it, because glUniform calls write to
// whichever program is in use. Empty indices return before any upload and count no draw call.
void DrawStream(Renderer::Gpu& gpu, RenderPrograms::Program& p, const std::vector<float>& vertices,
                const std::vector<std::uint32_t>& indices, RenderStats& stats)
{
    if (indices.empty())
        return;
    // The vertices are already in world space, so the model and normal matrices must change
    // nothing.
    const glm::mat4 identity(1.0f);
    const glm::mat3 identity3(1.0f);
    glUniformMatrix4fv(p.Location("u_model"), 1, GL_FALSE, glm::value_ptr(identity));
    glUniformMatrix3fv(p.Location("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(identity3));
    gpu.StreamGeometry(vertices, indices);
    // Overrides the material's "_Cull", so streamed geometry shows from both sides whichever way
    // its triangles wind.
    glDisable(GL_CULL_FACE);
    // The null pointer means byte offset 0 in the element buffer of the vertex array that
    // StreamGeometry leaves bound.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats.drawCalls;
}

}  // namespace renderer_effects

// Without a skybox this is the plain ambient colour. With one it is the average of its cubemaps,
// or the midpoint of sky and horizon colour when it has none, times tint and exposure. Both are
// scaled by ambientIntensity.
glm::vec3 Renderer::Gpu::SkyAmbient(const Environment& e) const
{
    if (!e.skybox)
        return glm::vec3(e.ambientLight) * e.ambientIntensity;
    const Material& sky = *e.skybox;
    const glm::vec3 scale = glm::vec3(sky.GetColor("_Tint", glm::vec4(1.0f))) * sky.GetFloat("_Exposure", 1.0f);
    // The cast gives null for a texture that is not a Cubemap, so such a texture counts as absent.
    auto one = std::dynamic_pointer_cast<Cubemap>(sky.GetTexture("_Skybox1"));
    auto two = std::dynamic_pointer_cast<Cubemap>(sky.GetTexture("_Skybox2"));
    glm::vec3 colour;
    if (one || two) {
        const auto average = [](const std::shared_ptr<Cubemap>& cube) {
            if (!cube)
                return glm::vec3(0.0f);
            // Straight up and four slightly raised sides; no sample looks down, so the lower half
            // of the cube adds no light.
            const glm::vec3 dirs[] = {{0, 1, 0}, {1, 0.2f, 0}, {-1, 0.2f, 0}, {0, 0.2f, 1}, {0, 0.2f, -1}};
            glm::vec3 sum(0.0f);
            for (const glm::vec3& d : dirs)
                sum += glm::vec3(cube->Sample(d));
            return sum / 5.0f;
        };
        // A lone cube stands in for the missing one, so the blend returns it at every transition.
        // With two, a transition of 0.25 takes three quarters of the first and one quarter of the
        // second.
        colour = glm::mix(average(one ? one : two), average(two ? two : one),
                          std::clamp(sky.GetFloat("_Transition", 0.0f), 0.0f, 1.0f));
    } else {
        colour = (glm::vec3(sky.GetColor("_SkyColor", glm::vec4(0.35f, 0.55f, 0.85f, 1.0f))) +
                  glm::vec3(sky.GetColor("_HorizonColor", glm::vec4(0.75f, 0.8f, 0.85f, 1.0f)))) *
                 0.5f;
    }
    return colour * scale * e.ambientIntensity;
}

void Renderer::Gpu::DrawSky(const PassContext& pass)
{
    const Material* sky = pass.environment->skybox.get();
    if (!sky)
        return;
    auto one = sky->GetTexture("_Skybox1");
    auto two = sky->GetTexture("_Skybox2");
    // A texture of another shape cannot be bound where a cube sampler reads, so it is treated as
    // missing.
    if (one && one->Shape() != TextureShape::Cube)
        one = nullptr;
    if (two && two->Shape() != TextureShape::Cube)
        two = nullptr;
    const bool cubes = one || two;
    RenderPrograms::Program& p = programs.Get(RenderPrograms::Sky, cubes ? RenderPrograms::Cubemaps : 0u);
    glUseProgram(p.Id());
    // Directions only: the sky does not move with the camera.
    glm::mat4 view = pass.view;
    view[3] = glm::vec4(0, 0, 0, 1);
    // Leads from clip space back to world directions, using this camera's own projection.
    const glm::mat4 inverse = glm::inverse(pass.camera->ProjectionMatrix() * view);
    glUniformMatrix4fv(p.Location("u_inverseViewProj"), 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform4fv(p.Location("u_tint"), 1, glm::value_ptr(sky->GetColor("_Tint", glm::vec4(1.0f))));
    glUniform1f(p.Location("u_exposure"), sky->GetFloat("_Exposure", 1.0f));
    glUniform1f(p.Location("u_transition"), sky->GetFloat("_Transition", 0.0f));
    glUniform4fv(p.Location("u_skyColor"), 1,
                 glm::value_ptr(sky->GetColor("_SkyColor", glm::vec4(0.35f, 0.55f, 0.85f, 1.0f))));
    glUniform4fv(p.Location("u_horizonColor"), 1,
                 glm::value_ptr(sky->GetColor("_HorizonColor", glm::vec4(0.75f, 0.8f, 0.85f, 1.0f))));
    glUniform4fv(p.Location("u_groundColor"), 1,
                 glm::value_ptr(sky->GetColor("_GroundColor", glm::vec4(0.3f, 0.28f, 0.25f, 1.0f))));
    if (cubes) {
        BindTexture(one ? one : two, 3, nullptr);
        BindTexture(two ? two : one, 4, nullptr);
    }
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal also passes a fragment whose depth equals the stored one. Depth writes are
    // off, so the sky never hides what is drawn after it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    // The three vertices read no attributes; the empty vertex array keeps those of an earlier mesh
    // out of the draw.
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats->drawCalls;
}

// Builds one camera-facing quad per particle and draws the whole system in a single call.
void Renderer::Gpu::DrawParticles(const PassContext& pass, const RenderParticles& system)
{
    const Material& material = system.material ? *system.material : *defaultParticle;
    std::vector<const Particle*> order;
    order.reserve(system.Particles().size());
    for (const Particle& p : system.Particles())
        order.push_back(&p);
    // Additive blending gives the same sum in any order, so only other materials pay for sorting
    // far to near. The stable sort keeps particles at equal distance in their stored order.
    if (!material.IsKeywordEnabled("_ADDITIVE")) {
        const glm::vec3 eye = pass.cameraPos;
        std::stable_sort(order.begin(), order.end(), [&](const Particle* a, const Particle* b) {
            return glm::length(system.WorldPosition(*a) - eye) > glm::length(system.WorldPosition(*b) - eye);
        });
    }
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    vertices.reserve(order.size() * 36);
    // A particle has a single size, so the largest axis scales it: a scale of (1, -3, 2) counts as
    // 3.
    const float scale = std::max({std::abs(system.scale.x), std::abs(system.scale.y), std::abs(system.scale.z)});
    for (const Particle* p : order) {
        const glm::vec3 c = system.WorldPosition(*p);
        const float half = p->size * 0.5f * scale;
        const float a = glm::radians(p->rotation);
        // Turns the camera's axes by the particle's rotation: at 90 degrees right becomes cameraUp
        // and up becomes minus cameraRight.
        const glm::vec3 right = (pass.cameraRight * std::cos(a) + pass.cameraUp * std::sin(a)) * half;
        const glm::vec3 up = (pass.cameraUp * std::cos(a) - pass.cameraRight * std::sin(a)) * half;
        // Index of the quad's first vertex: with two quads stored, 72 floats / 9 gives 8.
        const auto base = static_cast<std::uint32_t>(vertices.size() / 9);
        renderer_effects::PushVertex(vertices, c - right - up, {0, 0}, p->color);
        renderer_effects::PushVertex(vertices, c - right + up, {0, 1}, p->color);
        renderer_effects::PushVertex(vertices, c + right + up, {1, 1}, p->color);
        renderer_effects::PushVertex(vertices, c + right - up, {1, 0}, p->color);
        renderer_effects::PushQuad(indices, base);
    }
    RenderPrograms::Program& p = UseSurface(pass, material, 0u);
    renderer_effects::DrawStream(*this, p, vertices, indices, *stats);
    stats->particlesDrawn += static_cast<int>(order.size());
}

// Builds a ribbon with two vertices per point, turned towards the eye. Fewer than two points span
// no segment and draw nothing.
void Renderer::Gpu::DrawLine(const PassContext& pass, const RenderLine& line)
{
    const std::vector<glm::vec3> points = line.WorldPositions();
    if (points.size() < 2)
        return;
    std::vector<float> along(points.size(), 0.0f);
    // Distance from the start, so width and colour follow length and not point count: points at 0,
    // 1 and 4 get t of 0, 0.25 and 1.
    for (size_t i = 1; i < points.size(); ++i)
        along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
    // When all points coincide the length is 0; dividing by 1 instead keeps t at 0.
    const float total = along.back() > 0.0f ? along.back() : 1.0f;
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    for (size_t i = 0; i < points.size(); ++i) {
        // The tangent runs from the previous to the next point, or from the point itself at either
        // end, so neighbouring segments share one edge at a joint.
        const glm::vec3 prev = points[i > 0 ? i - 1 : i];
        const glm::vec3 next = points[i + 1 < points.size() ? i + 1 : i];
        glm::vec3 tangent = next - prev;
        // Happens when both neighbours coincide, as where a line doubles back on itself.
        if (glm::length(tangent) <= 0.0f)
            tangent = pass.cameraRight;
        const glm::vec3 toEye = pass.cameraPos - points[i];
        // Perpendicular to the line and to the view, which turns the broad side to the camera.
        // Looking straight along the line gives a zero vector, and cameraUp replaces it.
        glm::vec3 side = glm::cross(tangent, toEye);
        const float len = glm::length(side);
        side = len > 0.0f ? side / len : pass.cameraUp;
        const float t = along[i] / total;
        const float half = glm::mix(line.startWidth, line.endWidth, t) * 0.5f;
        const glm::vec4 colour = glm::mix(line.startColor, line.endColor, t);
        renderer_effects::PushVertex(vertices, points[i] - side * half, {t, 0}, colour);
        renderer_effects::PushVertex(vertices, points[i] + side * half, {t, 1}, colour);
        if (i > 0) {
            // First vertex of this point; at i = 1 it is 2, and the triangles are 0, 1, 3 and 0,
            // 3, 2.
            const auto b = static_cast<std::uint32_t>(i * 2);
            indices.insert(indices.end(), {b - 2, b - 1, b + 1, b - 2, b + 1, b});
        }
    }
    const Material& material = line.material ? *line.material : *defaultLine;
    RenderPrograms::Program& p = UseSurface(pass, material, 0u);
    renderer_effects::DrawStream(*this, p, vertices, indices, *stats);
    ++stats->linesDrawn;
}

void Renderer::Gpu::DrawSprite(const PassContext& pass, const RenderSprite& sprite)
{
    glm::vec3 corners[4];
    sprite.WorldCorners(corners);
    const glm::vec4 r = sprite.sprite.PixelRect();
    // A size of 1 avoids dividing by nothing when the sprite has no texture.
    glm::vec2 size(1.0f);
    if (sprite.sprite.texture)
        size = glm::vec2(sprite.sprite.texture->Width(), sprite.sprite.texture->Height());
    // The rectangle is x, y, width and height in pixels: (32, 0, 32, 64) in a 128 by 64 texture
    // gives lo (0.25, 0) and hi (0.5, 1).
    glm::vec2 lo = glm::vec2(r.x, r.y) / size;
    glm::vec2 hi = glm::vec2(r.x + r.z, r.y + r.w) / size;
    // Flipping swaps texture coordinates only; the corners stay where they are.
    if (sprite.flipX)
        std::swap(lo.x, hi.x);
    if (sprite.flipY)
        std::swap(lo.y, hi.y);
    std::vector<float> vertices;
    std::vector<std::uint32_t> indices;
    renderer_effects::PushVertex(vertices, corners[0], {lo.x, lo.y}, sprite.color);
    renderer_effects::PushVertex(vertices, corners[1], {lo.x, hi.y}, sprite.color);
    renderer_effects::PushVertex(vertices, corners[2], {hi.x, hi.y}, sprite.color);
    renderer_effects::PushVertex(vertices, corners[3], {hi.x, lo.y}, sprite.color);
    renderer_effects::PushQuad(indices, 0);
    const Material& material = sprite.material ? *sprite.material : *defaultSprite;
    // The material's own main texture wins over the sprite's; with neither, UseSurface supplies
    // its fallback.
    RenderPrograms::Program& p =
        UseSurface(pass, material, 0u, material.MainTexture() ? material.MainTexture() : sprite.sprite.texture);
    renderer_effects::DrawStream(*this, p, vertices, indices, *stats);
    ++stats->spritesDrawn;
}

}  // namespace Engine
