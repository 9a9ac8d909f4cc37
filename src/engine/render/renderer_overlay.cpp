#include "engine/render/render_error.h"
#include "engine/render/render_overlay.h"
#include "engine/render/renderer_gpu.h"
#include "engine/render/texture.h"

#include <GLES3/gl3.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Engine {

namespace renderer_overlay {

static_assert(sizeof(OverlayVertex) == 9 * sizeof(float), "the stream layout is 3 + 2 + 4 floats");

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

GLuint CompileStage(GLenum stage, const char* source)
{
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw GraphicsError(fmt::format("the overlay shader does not compile: {}", log));
    }
    return shader;
}

}  // namespace renderer_overlay

struct Renderer::Gpu::OverlayProgram {
    GLuint program = 0;
    GLint screen = -1;
    GLint texture = -1;
    GLint cutoff = -1;

    OverlayProgram()
    {
        const GLuint vs = renderer_overlay::CompileStage(GL_VERTEX_SHADER, renderer_overlay::vertexSource);
        const GLuint fs = renderer_overlay::CompileStage(GL_FRAGMENT_SHADER, renderer_overlay::fragmentSource);
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            glDeleteProgram(program);
            throw GraphicsError("the overlay shader does not link");
        }
        screen = glGetUniformLocation(program, "u_screen");
        texture = glGetUniformLocation(program, "u_texture");
        cutoff = glGetUniformLocation(program, "u_cutoff");
    }
    ~OverlayProgram() { glDeleteProgram(program); }
    OverlayProgram(const OverlayProgram&) = delete;
    OverlayProgram& operator=(const OverlayProgram&) = delete;
};

void Renderer::Gpu::DrawOverlays(const std::vector<std::shared_ptr<RenderOverlay>>& overlays, glm::ivec2 screen,
                                 std::uint32_t framebuffer)
{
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
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glUseProgram(overlay->program);
    glUniform2f(overlay->screen, static_cast<float>(std::max(screen.x, 1)), static_cast<float>(std::max(screen.y, 1)));
    glUniform1i(overlay->texture, 0);
    glBindVertexArray(dynamicVao);
    for (const auto& item : overlays) {
        if (!item->enabled)
            continue;
        const std::size_t count = std::min(item->batchCount, item->batches.size());
        for (std::size_t i = 0; i < count; ++i) {
            const OverlayBatch& batch = item->batches[i];
            if (batch.indices.empty())
                continue;
            if (batch.clip) {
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
            const GLenum change = batch.stencilChange > 0 ? GL_INCR : batch.stencilChange < 0 ? GL_DECR : GL_KEEP;
            glStencilOp(GL_KEEP, GL_KEEP, change);
            const GLboolean colour = batch.writeColor ? GL_TRUE : GL_FALSE;
            glColorMask(colour, colour, colour, colour);
            glUniform1f(overlay->cutoff, batch.alphaCutoff);
            BindTexture(batch.texture, 0, white);
            glBindBuffer(GL_ARRAY_BUFFER, dynamicVertices);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(OverlayVertex)),
                         batch.vertices.data(), GL_STREAM_DRAW);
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
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace Engine
