#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/renderer_gpu.h"
#include "engine/render/texture.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace Engine {

namespace renderer_geometry {

void UploadBones(RenderPrograms::Program& program, const std::vector<glm::mat4>& skin)
{
    const int location = program.Location("u_bones[0]");
    if (location < 0)
        return;
    const size_t count = std::min(skin.size(), static_cast<size_t>(RenderPrograms::MaxBones));
    std::vector<glm::vec4> rows(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const glm::mat4& m = skin[i];
        for (int r = 0; r < 3; ++r)
            rows[i * 3 + r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    }
    glUniform4fv(location, static_cast<GLsizei>(rows.size()), glm::value_ptr(rows[0]));
}

glm::mat3 NormalMatrix(const glm::mat4& model)
{
    const glm::mat3 m(model);
    const float det = glm::determinant(m);
    // A flattened object (scale 0 on an axis) has no inverse; its normals keep their direction then.
    if (std::abs(det) < 1e-12f)
        return m;
    return glm::inverseTranspose(m);
}

} // namespace renderer_geometry

void Renderer::Gpu::DrawShadows(const std::vector<std::shared_ptr<MeshInstance>>& meshes, const Light& sun,
                                const Camera& view)
{
    shadow.active = false;
    const int size = settings->EffectiveShadowMapSize();
    if (size <= 0 || sun.shadows == LightShadows::None || !sun.enabled)
        return;
    PrepareShadowMap(size);

    // Fit an orthographic light view around the camera's frustum up to the shadow distance.
    Camera slice = view;
    slice.farClipPlane = std::min(view.farClipPlane, std::max(settings->EffectiveShadowDistance(), view.nearClipPlane + 0.01f));
    const glm::mat4 inverse = glm::inverse(slice.ViewProjection());
    glm::vec3 corners[8];
    glm::vec3 center(0.0f);
    for (int i = 0; i < 8; ++i) {
        glm::vec4 c = inverse * glm::vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
        corners[i] = glm::vec3(c) / c.w;
        center += corners[i] / 8.0f;
    }
    float radius = 0.0f;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius * 16.0f) / 16.0f;
    const glm::vec3 dir = glm::normalize(sun.Direction());
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const float back = radius + 100.0f;
    const glm::mat4 lightView = glm::lookAtLH(center - dir * back, center, up);
    glm::mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);
    // Snap to whole texels so the shadow edges do not crawl as the camera moves.
    glm::vec4 origin = lightProj * lightView * glm::vec4(0, 0, 0, 1) * (size * 0.5f);
    const glm::vec2 snapped = glm::round(glm::vec2(origin));
    lightProj[3][0] += (snapped.x - origin.x) * 2.0f / size;
    lightProj[3][1] += (snapped.y - origin.y) * 2.0f / size;
    shadow.lightViewProj = lightProj * lightView;
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
    shadow.shadowMatrix = bias * shadow.lightViewProj;
    shadow.soft = sun.shadows == LightShadows::Soft && settings->EffectiveSoftShadows();
    shadow.strength = std::clamp(sun.shadowStrength, 0.0f, 1.0f);
    const float texelWorld = 2.0f * radius / static_cast<float>(size);
    shadow.normalOffset = texelWorld * (shadow.soft ? 2.5f : 1.5f);
    shadow.depthBias = std::max(sun.shadowBias, 0.0f) / (back + radius);
    shadow.active = true;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    const Frustum frustum(shadow.lightViewProj);
    for (const auto& instance : meshes) {
        if (!instance->enabled || instance->forceRenderingOff || !instance->mesh ||
            instance->shadowCasting == ShadowCasting::Off)
            continue;
        if (!(sun.cullingMask & (1u << (instance->layer & 31))))
            continue;
        if (!frustum.Intersects(instance->WorldBounds()))
            continue;
        const bool skinned = instance->IsSkinned() && instance->mesh->IsSkinned();
        RenderPrograms::Program& program = programs.Get(RenderPrograms::Depth, skinned ? RenderPrograms::Skinned : 0u);
        glUseProgram(program.Id());
        glUniformMatrix4fv(program.Location("u_viewProj"), 1, GL_FALSE, glm::value_ptr(shadow.lightViewProj));
        glUniformMatrix4fv(program.Location("u_model"), 1, GL_FALSE, glm::value_ptr(instance->localToWorld));
        if (skinned)
            renderer_geometry::UploadBones(program, instance->Skin());
        const GpuMesh& gpu = instance->HasBlendShapeWeights() ? DeformedMeshFor(instance) : MeshFor(instance->mesh);
        glBindVertexArray(gpu.vao);
        for (const auto& [first, count] : gpu.ranges) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
            ++stats->drawCalls;
        }
        ++stats->shadowCasters;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

void Renderer::Gpu::ApplyBlend(const Material& material)
{
    if (material.IsTransparent()) {
        glEnable(GL_BLEND);
        if (material.IsKeywordEnabled("_ADDITIVE"))
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // "_Cull": 0 draws both sides, 1 hides front faces, 2 (the default) hides back faces.
    const int cull = material.GetInt("_Cull", 2);
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    }
}

RenderPrograms::Program& Renderer::Gpu::UseSurface(const PassContext& pass, const Material& material,
                                                   std::uint32_t features)
{
    const bool lit = material.Shader() == Shaders::Standard;
    if (!lit)
        features |= RenderPrograms::Unlit;
    if (material.Shader() == Shaders::Particle || material.Shader() == Shaders::Sprite ||
        material.Shader() == Shaders::Line)
        features |= RenderPrograms::VertexColor;
    if (material.IsKeywordEnabled("_ALPHATEST_ON"))
        features |= RenderPrograms::AlphaTest;
    if (material.IsKeywordEnabled("_EMISSION"))
        features |= RenderPrograms::Emission;
    if (lit && material.IsKeywordEnabled("_RIM"))
        features |= RenderPrograms::Rim;
    if (pass.environment->fog && !material.IsKeywordEnabled("_FOG_OFF"))
        features |= RenderPrograms::FogOn;
    if (!lit)
        features &= ~(RenderPrograms::ShadowsOn | RenderPrograms::SoftShadows);
    RenderPrograms::Program& p = programs.Get(RenderPrograms::Surface, features);
    glUseProgram(p.Id());
    glUniformMatrix4fv(p.Location("u_viewProj"), 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    glUniformMatrix4fv(p.Location("u_view"), 1, GL_FALSE, glm::value_ptr(pass.view));
    glUniform3fv(p.Location("u_cameraPos"), 1, glm::value_ptr(pass.cameraPos));
    glUniform4fv(p.Location("u_color"), 1, glm::value_ptr(material.Color()));
    glUniform4fv(p.Location("u_mainTexST"), 1,
                 glm::value_ptr(material.GetVector("_MainTex_ST", glm::vec4(1.0f, 1.0f, 0.0f, 0.0f))));
    const std::shared_ptr<Texture> fallback = material.Shader() == Shaders::Particle ? particleDisc : white;
    BindTexture(material.MainTexture(), 0, fallback);
    if (features & RenderPrograms::AlphaTest)
        glUniform1f(p.Location("u_cutoff"), material.GetFloat("_Cutoff", 0.5f));
    if (features & RenderPrograms::Emission)
        glUniform3fv(p.Location("u_emission"), 1,
                     glm::value_ptr(glm::vec3(material.GetColor("_EmissionColor", glm::vec4(0.0f)))));
    if (features & RenderPrograms::FogOn) {
        const Environment& e = *pass.environment;
        glUniform4fv(p.Location("u_fogColor"), 1, glm::value_ptr(e.fogColor));
        glUniform4f(p.Location("u_fogParams"), static_cast<float>(static_cast<int>(e.fogMode)), e.fogDensity,
                    e.fogStartDistance, e.fogEndDistance);
    }
    if (lit) {
        glUniform3fv(p.Location("u_ambient"), 1, glm::value_ptr(pass.ambient));
        glUniform3fv(p.Location("u_sunDir"), 1, glm::value_ptr(pass.sunDir));
        glUniform3fv(p.Location("u_sunColor"), 1, glm::value_ptr(pass.sunColor));
        glUniform1f(p.Location("u_glossiness"), std::clamp(material.GetFloat("_Glossiness", 0.2f), 0.0f, 1.0f));
        if (features & RenderPrograms::ShadowsOn) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadow.depth);
            glUniformMatrix4fv(p.Location("u_shadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadow.shadowMatrix));
            glUniform1f(p.Location("u_shadowStrength"), shadow.strength);
            glUniform1f(p.Location("u_shadowTexel"), 1.0f / static_cast<float>(std::max(shadow.size, 1)));
            glUniform2f(p.Location("u_shadowBias"), shadow.normalOffset, shadow.depthBias);
        }
        if (features & RenderPrograms::Rim) {
            glUniform4fv(p.Location("u_rimColor"), 1, glm::value_ptr(material.GetColor("_RimColor", glm::vec4(1.0f))));
            glUniform1f(p.Location("u_rimPower"), material.GetFloat("_RimPower", 3.0f));
            const glm::vec2 scroll(material.GetVector("_ReflectionScroll", glm::vec4(0.0f)));
            const glm::vec2 offset = glm::fract(scroll * pass.time);
            glUniform2fv(p.Location("u_reflectionOffset"), 1, glm::value_ptr(offset));
            BindTexture(material.GetTexture("_ReflectionTex"), 2, white);
        }
    }
    ApplyBlend(material);
    return p;
}

void Renderer::Gpu::DrawMeshPart(const PassContext& pass, const MeshInstance& instance, const GpuMesh& gpu, int subMesh,
                                 const Material& material, const std::vector<const Light*>& lights)
{
    const bool skinned = instance.IsSkinned() && instance.mesh->IsSkinned();
    std::uint32_t features = skinned ? RenderPrograms::Skinned : 0u;
    if (shadow.active && instance.receiveShadows) {
        features |= RenderPrograms::ShadowsOn;
        if (shadow.soft)
            features |= RenderPrograms::SoftShadows;
    }
    RenderPrograms::Program& p = UseSurface(pass, material, features);
    glUniformMatrix4fv(p.Location("u_model"), 1, GL_FALSE, glm::value_ptr(instance.localToWorld));
    const glm::mat3 normalMatrix = renderer_geometry::NormalMatrix(instance.localToWorld);
    glUniformMatrix3fv(p.Location("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (skinned)
        renderer_geometry::UploadBones(p, instance.Skin());
    if (material.Shader() == Shaders::Standard) {
        const int count = static_cast<int>(std::min(lights.size(), static_cast<size_t>(RenderPrograms::MaxLights)));
        glm::vec4 pos[RenderPrograms::MaxLights], color[RenderPrograms::MaxLights], dir[RenderPrograms::MaxLights];
        glm::vec2 cone[RenderPrograms::MaxLights];
        for (int i = 0; i < count; ++i) {
            const Light& l = *lights[static_cast<size_t>(i)];
            pos[i] = glm::vec4(l.position, std::max(l.range, 1e-3f));
            color[i] = glm::vec4(glm::vec3(l.color) * l.intensity, 1.0f);
            dir[i] = glm::vec4(glm::normalize(l.Direction()), l.type == LightType::Spot ? 1.0f : 0.0f);
            const float outer = std::cos(glm::radians(std::clamp(l.spotAngle, 0.1f, 179.0f) * 0.5f));
            const float inner = std::cos(glm::radians(std::clamp(l.innerSpotAngle, 0.0f, l.spotAngle) * 0.5f));
            cone[i] = glm::vec2(outer, std::max(inner, outer + 1e-4f));
        }
        glUniform1i(p.Location("u_lightCount"), count);
        if (count > 0) {
            glUniform4fv(p.Location("u_lightPos[0]"), count, glm::value_ptr(pos[0]));
            glUniform4fv(p.Location("u_lightColor[0]"), count, glm::value_ptr(color[0]));
            glUniform4fv(p.Location("u_lightDir[0]"), count, glm::value_ptr(dir[0]));
            glUniform2fv(p.Location("u_lightCone[0]"), count, glm::value_ptr(cone[0]));
        }
    }
    glBindVertexArray(gpu.vao);
    const auto range = gpu.ranges[static_cast<size_t>(std::clamp(subMesh, 0, static_cast<int>(gpu.ranges.size()) - 1))];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.second), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.first * sizeof(std::uint32_t)));
    ++stats->drawCalls;
}

} // namespace Engine
