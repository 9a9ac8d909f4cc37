/*
 * Draws the UI overlays over a framebuffer: each batch's triangles are streamed into shared
 * dynamic buffers and drawn in list order with alpha blending and no depth test. A plain program
 * serves ordinary batches, and a second one, built when first needed, serves batches that carry an
 * effect material. The stencil buffer holds nested masks: a batch draws only where the stencil
 * equals its reference, and may raise or lower it for the batches after it. Order therefore
 * matters both for what covers what and for masking. The device's context must be current
 * throughout, including when the programs are destroyed.
 */
#include "engine/render/material.h"
#include "engine/render/render_overlay.h"
#include "engine/render/render_programs.h"
#include "engine/render/renderer_gpu.h"
#include "engine/render/texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace Engine {

namespace renderer_overlay {

// Vertex arrays are uploaded byte for byte, so padding or an added member would shift what every
// attribute reads.
static_assert(sizeof(OverlayVertex) == 9 * sizeof(float), "the stream layout is 3 + 2 + 4 floats");

// Positions are pixels from the lower left corner: on a screen 800 wide, x = 600 gives 600 / 800 *
// 2 - 1 = 0.5 in clip space. Depth is dropped, so draw order alone decides what covers what.
constexpr const char* vertexSource = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position.xy / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A discarded fragment leaves the stencil alone too, so a mask batch with a cutoff masks by the
// shape of its picture, not by its whole rectangle.
constexpr const char* fragmentSource = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform float u_cutoff;
out vec4 o_color;
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    if (c.a < u_cutoff)
        discard;
    o_color = c;
}
)";

// The UI effects of Shaders::UIShadow and Shaders::UIClickCircle, over the image's own colour inside its rectangle.
constexpr const char* effectFragmentSource = R"(#version 300 es
precision highp float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_effect;
uniform vec4 u_rect;
uniform vec2 u_scale;
uniform vec2 u_offset1;
uniform vec2 u_offset2;
uniform vec4 u_color1;
uniform vec4 u_color2;
uniform vec2 u_center;
uniform float u_elapsed;
uniform float u_speed;
uniform float u_duration;
uniform vec4 u_circleColor;
out vec4 o_color;

// 1 on a ring of `radius` around `centre`, falling to 0 at `width` from it; distances in short sides.
float ring(vec2 p, vec2 centre, float radius, float width, vec2 aspect) {
    float d = length((p - centre) * aspect);
    return 1.0 - smoothstep(0.0, max(width, 1e-4), abs(d - radius));
}

void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    vec2 size = max(u_rect.zw - u_rect.xy, vec2(1.0));
    vec2 p = (gl_FragCoord.xy - u_rect.xy) / size;
    vec2 aspect = size / min(size.x, size.y);
    if (u_effect == 1) {
        vec2 scales = max(abs(u_scale), vec2(1e-3));
        float s1 = clamp(abs(u_color1.a) / (scales.x * scales.x), 0.0, 1.0) *
                   ring(p, vec2(0.5) - u_offset1, 0.25 * scales.x, 0.08 * scales.x, aspect);
        float s2 = clamp(abs(u_color2.a) / (scales.y * scales.y), 0.0, 1.0) *
                   ring(p, vec2(0.5) - u_offset2, 0.25 * scales.y, 0.08 * scales.y, aspect);
        c.rgb = mix(c.rgb, u_color1.rgb, s1);
        c.rgb = mix(c.rgb, u_color2.rgb, s2);
    } else if (u_effect == 2 && u_elapsed >= 0.0 && u_elapsed < u_duration) {
        float t = u_elapsed / u_duration;
        float radius = u_elapsed * u_speed;
        float d = length((p - u_center) * aspect);
        float edge = 1.0 - smoothstep(0.0, 0.05, abs(d - radius));
        float inside = d < radius ? 0.35 : 0.0;
        c.rgb = mix(c.rgb, u_circleColor.rgb, clamp((edge + inside) * (1.0 - t) * u_circleColor.a, 0.0, 1.0));
    }
    o_color = c;
}
)";

// Both programs share the vertex stage, so one vertex stream and one u_screen convention fit
// either.
GLuint LinkProgram(const char* fragment)
{
    return RenderPrograms::CompileAndLink(vertexSource, fragment);
}

/// The effect program and where its uniforms are.
struct EffectProgram {
    GLuint program = 0;
    // -1 is the location GL ignores, so setting a uniform the linked program lacks does nothing.
    GLint screen = -1, texture = -1, effect = -1, rect = -1, scale = -1, offset1 = -1, offset2 = -1, color1 = -1,
          color2 = -1, center = -1, elapsed = -1, speed = -1, duration = -1, circleColor = -1;

    EffectProgram() : program(LinkProgram(effectFragmentSource))
    {
        const auto at = [this](const char* name) { return glGetUniformLocation(program, name); };
        screen = at("u_screen");
        texture = at("u_texture");
        effect = at("u_effect");
        rect = at("u_rect");
        scale = at("u_scale");
        offset1 = at("u_offset1");
        offset2 = at("u_offset2");
        color1 = at("u_color1");
        color2 = at("u_color2");
        center = at("u_center");
        elapsed = at("u_elapsed");
        speed = at("u_speed");
        duration = at("u_duration");
        circleColor = at("u_circleColor");
    }
    // The object owns the program name; a copy would delete the same name twice, hence the deleted
    // copy operations.
    ~EffectProgram() { glDeleteProgram(program); }
    EffectProgram(const EffectProgram&) = delete;
    EffectProgram& operator=(const EffectProgram&) = delete;

    /// Uses the program with the material's values; `seconds` is the game time the click circle is measured from.
    void Use(const Material& material, glm::vec4 pixelRect, glm::vec2 screenSize, float seconds) const
    {
        // Must come first: glUniform calls write to the program in use.
        glUseProgram(program);
        glUniform2f(screen, screenSize.x, screenSize.y);
        glUniform1i(texture, 0);
        // In window pixels, lower corner then upper corner, because the shader subtracts it from
        // gl_FragCoord to get 0..1 across the image.
        glUniform4f(rect, pixelRect.x, pixelRect.y, pixelRect.z, pixelRect.w);
        // Any shader other than UIShadow takes the click circle branch.
        if (material.Shader() == Shaders::UIShadow) {
            glUniform1i(effect, 1);
            glUniform2f(scale, material.GetFloat("_ShadowScale1", 1.0f), material.GetFloat("_ShadowScale2", 1.0f));
            // The shader subtracts an offset from the middle: (0.1, 0) centres the ring at (0.4,
            // 0.5). Scale sets its radius and width and divides its strength by the square: alpha
            // 0.5 at scale 2 gives 0.5 / 4 = 0.125.
            const glm::vec4 o1 = material.GetVector("_ShadowOffset1");
            const glm::vec4 o2 = material.GetVector("_ShadowOffset2");
            glUniform2f(offset1, o1.x, o1.y);
            glUniform2f(offset2, o2.x, o2.y);
            // The default alpha of 0 gives a strength of 0, so a ring whose colour is not set
            // stays invisible.
            const glm::vec4 c1 = material.GetColor("_ShadowColor1", glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
            const glm::vec4 c2 = material.GetColor("_ShadowColor2", glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
            glUniform4f(color1, c1.x, c1.y, c1.z, c1.w);
            glUniform4f(color2, c2.x, c2.y, c2.z, c2.w);
        } else {
            glUniform1i(effect, 2);
            const glm::vec4 c = material.GetVector("_Center", glm::vec4(0.5f));
            glUniform2f(center, c.x, c.y);
            // Never clicked: no circle.
            glUniform1f(elapsed,
                        material.HasProperty("_TriggerTime") ? seconds - material.GetFloat("_TriggerTime") : -1.0f);
            glUniform1f(speed, material.GetFloat("_Speed", 2.0f));
            // The shader divides by the duration, so it is kept above zero. With the defaults, 0.3
            // s after the trigger the radius is 0.3 * 2 = 0.6 short sides and the circle has faded
            // by half.
            glUniform1f(duration, std::max(material.GetFloat("_Duration", 0.6f), 1e-3f));
            const glm::vec4 colour = material.GetColor("_CircleColor", glm::vec4(1.0f, 1.0f, 1.0f, 0.6f));
            glUniform4f(circleColor, colour.x, colour.y, colour.z, colour.w);
        }
    }
};

}  // namespace renderer_overlay

struct Renderer::Gpu::OverlayProgram {
    GLuint program = 0;
    GLint screen = -1;
    GLint texture = -1;
    GLint cutoff = -1;
    // Stays null until a batch with an effect is drawn, so a UI without effects never compiles
    // that program.
    std::unique_ptr<renderer_overlay::EffectProgram> effects;

    OverlayProgram()
    {
        program = renderer_overlay::LinkProgram(renderer_overlay::fragmentSource);
        screen = glGetUniformLocation(program, "u_screen");
        texture = glGetUniformLocation(program, "u_texture");
        cutoff = glGetUniformLocation(program, "u_cutoff");
    }
    ~OverlayProgram() { glDeleteProgram(program); }
    OverlayProgram(const OverlayProgram&) = delete;
    OverlayProgram& operator=(const OverlayProgram&) = delete;
};

// Sets the GL state shared by all batches, then clip, stencil, program and buffers for each one.
// The stencil of the framebuffer is cleared, so masks never carry over from an earlier call.
void Renderer::Gpu::DrawOverlays(const std::vector<std::shared_ptr<RenderOverlay>>& overlays, glm::ivec2 screen,
                                 std::uint32_t framebuffer, float seconds)
{
    // With nothing to draw, return before any GL state is touched or a program is built.
    bool any = false;
    for (const auto& overlay : overlays)
        any = any || (overlay->enabled && overlay->batchCount > 0);
    if (!any)
        return;
    if (!overlay)
        overlay = std::make_shared<OverlayProgram>();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, screen.x, screen.y);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that blending keeps an opaque target opaque: 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glEnable(GL_STENCIL_TEST);
    // glClear obeys the stencil mask, so it has to be fully open before the clear.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // At least 1, as the vertex shader divides by it.
    const glm::vec2 screenSize(static_cast<float>(std::max(screen.x, 1)), static_cast<float>(std::max(screen.y, 1)));
    const auto usePlain = [&] {
        glUseProgram(overlay->program);
        glUniform2f(overlay->screen, screenSize.x, screenSize.y);
        glUniform1i(overlay->texture, 0);
    };
    usePlain();
    // Tracks which program is in use, so runs of plain batches skip the switch.
    bool plain = true;
    glBindVertexArray(dynamicVao);
    for (const auto& item : overlays) {
        if (!item->enabled)
            continue;
        // Entries past batchCount are not drawn, and the smaller of the two keeps the index inside
        // the vector.
        const std::size_t count = std::min(item->batchCount, item->batches.size());
        for (std::size_t i = 0; i < count; ++i) {
            const OverlayBatch& batch = item->batches[i];
            if (batch.indices.empty())
                continue;
            if (batch.clip) {
                // Rounded outwards so partly covered edge pixels are kept: 10.4 to 20.2 becomes 10
                // to 21, a width of 11. An empty clip skips the batch, along with its stencil
                // change.
                const int x0 = static_cast<int>(std::floor(batch.clipRect.x));
                const int y0 = static_cast<int>(std::floor(batch.clipRect.y));
                const int x1 = static_cast<int>(std::ceil(batch.clipRect.z));
                const int y1 = static_cast<int>(std::ceil(batch.clipRect.w));
                if (x1 <= x0 || y1 <= y0)
                    continue;
                glEnable(GL_SCISSOR_TEST);
                glScissor(x0, y0, x1 - x0, y1 - y0);
            } else
                glDisable(GL_SCISSOR_TEST);
            glStencilFunc(GL_EQUAL, batch.stencilRef, 0xFF);
            // The change applies only to fragments that pass the test. A mask with reference 0 and
            // change +1 leaves 1 where it drew, its content draws with reference 1, and a batch
            // with reference 1 and change -1 restores 0.
            const GLenum change = batch.stencilChange > 0 ? GL_INCR : batch.stencilChange < 0 ? GL_DECR : GL_KEEP;
            glStencilOp(GL_KEEP, GL_KEEP, change);
            // With colour off, a batch writes only the stencil: a mask that is not itself seen.
            const GLboolean colour = batch.writeColor ? GL_TRUE : GL_FALSE;
            glColorMask(colour, colour, colour, colour);
            if (batch.effect) {
                if (!overlay->effects)
                    overlay->effects = std::make_unique<renderer_overlay::EffectProgram>();
                overlay->effects->Use(*batch.effect, batch.effectRect, screenSize, seconds);
                plain = false;
            } else if (!plain) {
                usePlain();
                plain = true;
            }
            // Only the plain program has a cutoff, and it must be in use here; effect batches
            // ignore alphaCutoff.
            if (plain)
                glUniform1f(overlay->cutoff, batch.alphaCutoff);
            BindTexture(batch.texture, 0, white);
            glBindBuffer(GL_ARRAY_BUFFER, dynamicVertices);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(OverlayVertex)),
                         batch.vertices.data(), GL_STREAM_DRAW);
            // The index buffer binding belongs to the bound vertex array, so dynamicVao has to
            // stay bound through the loop.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIndices);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint32_t)),
                         batch.indices.data(), GL_STREAM_DRAW);
            glVertexAttrib3f(1, 0.0f, 0.0f, -1.0f);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indices.size()), GL_UNSIGNED_INT, nullptr);
            if (stats != nullptr) {
                ++stats->drawCalls;
                ++stats->overlayBatches;
            }
        }
    }
    glBindVertexArray(0);
    // The last batch may have had colour writes off, and a mask left closed would also block later
    // colour clears. The depth mask below is reopened for the same reason.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace Engine
