/*
 * Draws meshes twice over: as depth into the shadow maps, then as shaded parts for a camera.
 * DrawShadows and DrawSpotShadows lay out tiles, draw into them through DrawCasters, and leave
 * matrices, tile rectangles and biases in shadow and spotShadow. DrawMeshPart and UseSurface read
 * that state later, so the shadow passes must come before the mesh parts of the same view. The
 * passes leave their own framebuffer and viewport set, so the camera's target has to be bound
 * again afterwards. UseSurface is also the common entry for streamed particles, lines and sprites.
 */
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

// Sends each bone as three rows instead of a full matrix, since the last row of an affine matrix
// is always (0, 0, 0, 1). The program must be current, and bones past MaxBones are dropped.
void UploadBones(RenderPrograms::Program& program, const std::vector<glm::mat4>& skin)
{
    // A negative location means the program has no such uniform, so there is nothing to fill.
    const int location = program.Location("u_bones[0]");
    if (location < 0)
        return;
    const size_t count = std::min(skin.size(), static_cast<size_t>(RenderPrograms::MaxBones));
    std::vector<glm::vec4> rows(count * 3);
    for (size_t i = 0; i < count; ++i) {
        const glm::mat4& m = skin[i];
        // glm indexes the column first, so this gathers row r, with the translation m[3][r] in w.
        for (int r = 0; r < 3; ++r)
            rows[i * 3 + r] = glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]);
    }
    glUniform4fv(location, static_cast<GLsizei>(rows.size()), glm::value_ptr(rows[0]));
}

// The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2 halves
// the normal's x. The result is not of unit length.
glm::mat3 NormalMatrix(const glm::mat4& model)
{
    const glm::mat3 m(model);
    const float det = glm::determinant(m);
    // A flattened object (scale 0 on an axis) has no inverse; its normals keep their direction then.
    if (std::abs(det) < 1e-12f)
        return m;
    return glm::inverseTranspose(m);
}

}  // namespace renderer_geometry

namespace renderer_geometry {

// Where each cascade ends: halfway between even and logarithmic steps from near to far.
std::vector<float> CascadeEnds(float nearPlane, float farPlane, int count)
{
    std::vector<float> ends;
    for (int i = 1; i <= count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count);
        const float even = nearPlane + (farPlane - nearPlane) * t;
        // Needs a near plane above 0; DrawShadows passes at least 0.001.
        const float logarithmic = nearPlane * std::pow(farPlane / nearPlane, t);
        // The logarithmic step weighs 0.6 and the even one 0.4. From 1 to 100 in two cascades, the
        // first candidates are 50.5 and 10, and the cascade ends at 26.2.
        ends.push_back(glm::mix(even, logarithmic, 0.6f));
    }
    // Removes rounding error from the last step, so that the cascades reach exactly to the far
    // plane. Needs a count of at least 1, or there is no last element.
    ends.back() = farPlane;
    return ends;
}

// An orthographic light view around the part of the camera's frustum between two depths, snapped
// to whole texels so that shadow edges do not crawl as the camera moves.
glm::mat4 FitLight(const RenderCamera& view, float from, float to, const glm::vec3& dir, int texels, float& radius,
                   float& depth)
{
    // A copy, so narrowing the clip planes to this slice leaves the caller's camera alone.
    RenderCamera slice = view;
    slice.nearClipPlane = from;
    slice.farClipPlane = to;
    const glm::mat4 inverse = glm::inverse(slice.ViewProjection());
    glm::vec3 corners[8];
    glm::vec3 center(0.0f);
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign on x, y and z: i = 5 gives (1, -1, 1). Dividing
        // by w undoes the perspective.
        glm::vec4 c = inverse * glm::vec4((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f);
        corners[i] = glm::vec3(c) / c.w;
        center += corners[i] / 8.0f;
    }
    // A sphere around the slice keeps its size when the camera turns, where a tight box would
    // change and make the shadow texels swim.
    radius = 0.0f;
    for (const glm::vec3& c : corners)
        radius = std::max(radius, glm::length(c - center));
    // Rounding up to sixteenths hides small float differences between frames: 10.01 becomes
    // 10.0625. The lower limit keeps the projection from having no width.
    radius = std::max(std::ceil(radius * 16.0f) / 16.0f, 0.0625f);
    // lookAt needs an up vector that is not parallel to the view, so a nearly vertical light uses
    // z instead of y.
    const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Starts the light 100 units outside the sphere, so that casters between it and the slice are
    // still drawn. A radius of 10 gives 110 back and a depth range of 120.
    const float back = radius + 100.0f;
    depth = back + radius;
    const glm::mat4 lightView = glm::lookAtLH(center - dir * back, center, up);
    glm::mat4 lightProj = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, depth);
    // The world origin measured in shadow texels: clip space spans 2 units, hence half the texel
    // count.
    glm::vec4 origin = lightProj * lightView * glm::vec4(0, 0, 0, 1) * (texels * 0.5f);
    const glm::vec2 snapped = glm::round(glm::vec2(origin));
    // Shifts the projection by the rounding difference, turned back into clip units. With 1024
    // texels, an origin at 100.3 moves by -0.3 * 2 / 1024, so the texel grid stays fixed to the
    // world.
    lightProj[3][0] += (snapped.x - origin.x) * 2.0f / texels;
    lightProj[3][1] += (snapped.y - origin.y) * 2.0f / texels;
    return lightProj * lightView;
}

}  // namespace renderer_geometry

// Draws the sun's cascades into one depth map and records what UseSurface needs to read it.
void Renderer::Gpu::DrawShadows(const std::vector<std::shared_ptr<MeshInstance>>& meshes, const RenderLight& sun,
                                const RenderCamera& view)
{
    // Cleared first, so that an early return leaves DrawMeshPart drawing without sun shadows
    // instead of using those of an earlier view.
    shadow.active = false;
    const int size = settings->EffectiveShadowMapSize();
    if (size <= 0 || sun.shadows == LightShadows::None || !sun.enabled)
        return;
    PrepareShadowMap(size);

    const int count = std::clamp(settings->Pipeline().shadowCascadeCount, 1, ShadowMap::MaxCascades);
    // One cascade takes the whole map; more share a grid of two by two. A 2048 map with three
    // cascades has tiles of 1024 and leaves one quarter empty.
    const int tile = count == 1 ? size : size / 2;
    // CascadeEnds divides by the near plane and raises the ratio to a power, so it must stay above
    // 0.
    const float nearPlane = std::max(view.nearClipPlane, 1e-3f);
    // Shadows end at the shadow distance or the camera's far plane, whichever is nearer, so no
    // texels go to depths the camera cannot show.
    const float farPlane =
        std::min(view.farClipPlane, std::max(settings->EffectiveShadowDistance(), nearPlane + 0.01f));
    const std::vector<float> ends = renderer_geometry::CascadeEnds(nearPlane, farPlane, count);
    const glm::vec3 dir = glm::normalize(sun.Direction());
    shadow.soft = sun.shadows == LightShadows::Soft && settings->EffectiveSoftShadows();
    shadow.strength = std::clamp(sun.shadowStrength, 0.0f, 1.0f);
    shadow.cascades = count;
    shadow.active = true;

    glBindFramebuffer(GL_FRAMEBUFFER, shadow.framebuffer);
    glViewport(0, 0, size, size);
    // The scissor test and the depth mask both limit glClear, so they have to be set before it or
    // parts of an old map could remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Both sides of a mesh cast, so open or one-sided meshes still throw a shadow from behind.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depth away from the light, more so on steep slopes, to keep lit surfaces from
    // shadowing themselves.
    glPolygonOffset(1.5f, 4.0f);
    for (int c = 0; c < count; ++c) {
        float radius = 0.0f, depth = 1.0f;
        // Each cascade starts where the one before it ended. The call also fills radius and depth,
        // which the bias below needs.
        const glm::mat4 lightViewProj =
            renderer_geometry::FitLight(view, c == 0 ? nearPlane : ends[c - 1], ends[c], dir, tile, radius, depth);
        // Cascades 0 to 3 start at (0, 0), (0.5, 0), (0, 0.5) and (0.5, 0.5).
        const glm::vec2 corner = count == 1 ? glm::vec2(0.0f) : glm::vec2(c % 2, c / 2) * 0.5f;
        const float span = count == 1 ? 1.0f : 0.5f;
        // Read from the last factor to the first: clip space -1..1 becomes 0..1, shrinks to the
        // tile and moves to its corner. For cascade 1 of several, x ends up in 0.5..1.
        const glm::mat4 toTile = glm::translate(glm::mat4(1.0f), glm::vec3(corner, 0.0f)) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(span, span, 1.0f)) *
                                 glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        shadow.shadowMatrix[c] = toTile * lightViewProj;
        // Lower corner in xy and upper corner in zw, as fractions of the whole map.
        shadow.tileRect[c] = glm::vec4(corner, corner + span);
        shadow.cascadeEnd[c] = ends[c];
        // World width of one shadow texel: a radius of 16 on a tile of 1024 gives 0.03125.
        const float texelWorld = 2.0f * radius / static_cast<float>(tile);
        // The first part is a world distance that grows with the texel, and is larger for soft
        // shadows. The second turns the sun's bias from world units into a share of the light's
        // depth range.
        shadow.bias[c] = glm::vec2(texelWorld * (shadow.soft ? 2.5f : 1.5f), std::max(sun.shadowBias, 0.0f) / depth);
        glViewport(static_cast<int>(corner.x * size), static_cast<int>(corner.y * size), tile, tile);
        DrawCasters(meshes, sun, lightViewProj);
    }
    // The offset is global GL state and would otherwise shift the depth of the camera passes too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Gives the spot lights nearest to the viewer one tile each in a single row. Lights without
// shadows or without range are passed over.
void Renderer::Gpu::DrawSpotShadows(const std::vector<std::shared_ptr<MeshInstance>>& meshes,
                                    const std::vector<const RenderLight*>& lights, const glm::vec3& viewer)
{
    // Reset before any early return, so that no light of an earlier view stays registered.
    spotShadow.count = 0;
    const PipelineSettings& pipeline = settings->Pipeline();
    if (settings->Shadows() <= 0 || !pipeline.additionalLightShadowsEnabled)
        return;
    std::vector<const RenderLight*> casters;
    for (const RenderLight* l : lights)
        if (l->type == LightType::Spot && l->shadows != LightShadows::None && l->range > 0.0f)
            casters.push_back(l);
    if (casters.empty())
        return;
    // Nearest first, because the loop below stops at MaxLights and the farthest casters go without
    // shadows.
    std::stable_sort(casters.begin(), casters.end(), [&](const RenderLight* a, const RenderLight* b) {
        return glm::length(a->position - viewer) < glm::length(b->position - viewer);
    });
    const int tile = std::clamp(pipeline.additionalLightsShadowmapResolution, 128, 2048);
    PrepareSpotShadowMap(tile);
    glBindFramebuffer(GL_FRAMEBUFFER, spotShadow.framebuffer);
    glViewport(0, 0, tile * SpotShadowMap::MaxLights, tile);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 4.0f);
    const float span = 1.0f / SpotShadowMap::MaxLights;
    for (const RenderLight* light : casters) {
        if (spotShadow.count >= SpotShadowMap::MaxLights)
            break;
        const int slot = spotShadow.count++;
        const glm::vec3 dir = glm::normalize(light->Direction());
        const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        // One percent of the range, but at least 0.05: a range of 20 starts at 0.2. Too small a
        // near plane would waste the depth precision.
        const float nearPlane = std::max(light->range * 0.01f, 0.05f);
        // Two degrees more than the cone leave a margin around its edge inside the tile. The angle
        // is held to 170 because a perspective projection breaks down at 180. The aspect is 1 as
        // the tiles are square.
        const glm::mat4 lightViewProj =
            glm::perspectiveLH_NO(glm::radians(std::clamp(light->spotAngle, 1.0f, 170.0f) + 2.0f), 1.0f, nearPlane,
                                  std::max(light->range, nearPlane + 0.01f)) *
            glm::lookAtLH(light->position, light->position + dir, up);
        // Same mapping as for the cascades, but along x only: with a span of 0.25, slot 1 covers x
        // from 0.25 to 0.5 at full height.
        const glm::mat4 toTile = glm::translate(glm::mat4(1.0f), glm::vec3(slot * span, 0.0f, 0.0f)) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(span, 1.0f, 1.0f)) *
                                 glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                                 glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        // Keeps a plain pointer that DrawMeshPart looks up by, so its light list must name the
        // same RenderLight objects, still alive.
        spotShadow.lights[slot] = light;
        spotShadow.shadowMatrix[slot] = toTile * lightViewProj;
        spotShadow.tileRect[slot] = glm::vec4(slot * span, 0.0f, (slot + 1) * span, 1.0f);
        glViewport(slot * tile, 0, tile, tile);
        DrawCasters(meshes, *light, lightViewProj);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindVertexArray(0);
}

// Draws the depth of every mesh that casts for this light. The caller has already set the
// framebuffer, viewport, depth state and polygon offset, and unbinds the vertex array afterwards.
void Renderer::Gpu::DrawCasters(const std::vector<std::shared_ptr<MeshInstance>>& meshes, const RenderLight& sun,
                                const glm::mat4& lightViewProj)
{
    const Frustum frustum(lightViewProj);
    for (const auto& instance : meshes) {
        if (!instance->enabled || instance->forceRenderingOff || !instance->mesh ||
            instance->shadowCasting == ShadowCasting::Off)
            continue;
        // The mask keeps the shift within 0 to 31; layer 33 therefore tests bit 1.
        if (!(sun.cullingMask & (1u << (instance->layer & 31))))
            continue;
        // Tests against the light's volume and not the camera's, since an object off screen can
        // still cast into view.
        if (!frustum.Intersects(instance->WorldBounds()))
            continue;
        // Both the instance and its mesh must be skinned; otherwise the plain depth program draws
        // it.
        const bool skinned = instance->IsSkinned() && instance->mesh->IsSkinned();
        RenderPrograms::Program& program = programs.Get(RenderPrograms::Depth, skinned ? RenderPrograms::Skinned : 0u);
        glUseProgram(program.Id());
        glUniformMatrix4fv(program.Location("u_viewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniformMatrix4fv(program.Location("u_model"), 1, GL_FALSE, glm::value_ptr(instance->localToWorld));
        if (skinned)
            renderer_geometry::UploadBones(program, instance->Skin());
        // Blend shape weights belong to the instance, so it needs its own deformed geometry;
        // others share the GPU copy of their mesh.
        const GpuMesh& gpu = instance->HasBlendShapeWeights() ? DeformedMeshFor(instance) : MeshFor(instance->mesh);
        glBindVertexArray(gpu.vao);
        for (const auto& [first, count] : gpu.ranges) {
            // With an element buffer bound the pointer is a byte offset: a first index of 300
            // becomes 1200.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
            ++stats->drawCalls;
        }
        // Counts per light view, so a mesh that falls into two cascades counts twice.
        ++stats->shadowCasters;
    }
}

// Sets blending, depth writes, depth function and culling on every call, so no material inherits
// them from the draw before. It does not enable the depth test itself.
void Renderer::Gpu::ApplyBlend(const Material& material)
{
    if (material.IsTransparent()) {
        // Additive drawing leaves the target's alpha alone. Ordinary blending accumulates it: 0.5
        // over 0.5 gives 0.75.
        glEnable(GL_BLEND);
        if (material.IsKeywordEnabled("_ADDITIVE"))
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are still tested against depth but do not write it, so they cannot
        // hide one another.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    // "_ZTest" 0 draws over everything (overlays); anything else tests depth as usual.
    glDepthFunc(material.GetInt("_ZTest", 1) == 0 ? GL_ALWAYS : GL_LEQUAL);
    // "_Cull": 0 draws both sides, 1 hides front faces, 2 (the default) hides back faces.
    const int cull = material.GetInt("_Cull", 2);
    if (cull == 0) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(cull == 1 ? GL_FRONT : GL_BACK);
    }
}

// Collects feature bits from the material and the pass, picks the matching program, makes it
// current and fills its uniforms. Callers rely on it still being current when they set u_model and
// the rest. A mainTexture that is given wins over the material's own.
RenderPrograms::Program& Renderer::Gpu::UseSurface(const PassContext& pass, const Material& material,
                                                   std::uint32_t features, const std::shared_ptr<Texture>& mainTexture)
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
    if (lit && HasRimLight(material))
        features |= RenderPrograms::Rim;
    if (pass.environment->fog && !material.IsKeywordEnabled("_FOG_OFF"))
        features |= RenderPrograms::FogOn;
    // DrawMeshPart asks for shadows without looking at the shader, so unlit materials drop those
    // bits here.
    if (!lit)
        features &= ~(RenderPrograms::ShadowsOn | RenderPrograms::SoftShadows | RenderPrograms::SpotShadows);
    // Needs both the pass and the particle shader, and reads scene.depthCopy, which has to be
    // filled before this draw.
    const bool soft = pass.softParticles && material.Shader() == Shaders::Particle;
    if (soft)
        features |= RenderPrograms::SoftParticles;
    RenderPrograms::Program& p = programs.Get(RenderPrograms::Surface, features);
    glUseProgram(p.Id());
    glUniformMatrix4fv(p.Location("u_viewProj"), 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    glUniformMatrix4fv(p.Location("u_view"), 1, GL_FALSE, glm::value_ptr(pass.view));
    glUniform3fv(p.Location("u_cameraPos"), 1, glm::value_ptr(pass.cameraPos));
    glUniform4fv(p.Location("u_color"), 1, glm::value_ptr(material.Color()));
    glUniform4fv(p.Location("u_mainTexST"), 1,
                 glm::value_ptr(material.GetVector("_MainTex_ST", glm::vec4(1.0f, 1.0f, 0.0f, 0.0f))));
    const std::shared_ptr<Texture> fallback = material.Shader() == Shaders::Particle ? particleDisc : white;
    // Unit 0 is the main texture; 1 is the sun's shadow map, 2 the rim reflection, 3 and 4 the sky
    // cubes, 5 the scene depth and 6 the spot shadow map. A further texture needs a unit of its
    // own.
    BindTexture(mainTexture ? mainTexture : material.MainTexture(), 0, fallback);
    if (features & RenderPrograms::AlphaTest)
        glUniform1f(p.Location("u_cutoff"), material.GetFloat("_Cutoff", 0.5f));
    if (soft) {
        glActiveTexture(GL_TEXTURE5);
        glBindTexture(GL_TEXTURE_2D, scene.depthCopy);
        const RenderCamera& c = *pass.camera;
        // The limits keep the near plane above 0 and the far plane beyond it, whatever the camera
        // holds.
        const float nearPlane = std::max(c.nearClipPlane, 1e-4f);
        glUniform4f(p.Location("u_depthParams"), nearPlane, std::max(c.farClipPlane, nearPlane + 1e-3f),
                    c.orthographic ? 1.0f : 0.0f, std::max(material.GetFloat("_InvFade", 1.0f), 1e-3f));
        glUniform2fv(p.Location("u_targetSize"), 1, glm::value_ptr(pass.targetSize));
    }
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
        // The bit comes from DrawMeshPart, which sets it only while shadow.active holds, so there
        // is at least one cascade here.
        if (features & RenderPrograms::ShadowsOn) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, shadow.depth);
            const int n = shadow.cascades;
            glUniformMatrix4fv(p.Location("u_shadowMatrix[0]"), n, GL_FALSE, glm::value_ptr(shadow.shadowMatrix[0]));
            glUniform4fv(p.Location("u_shadowTile[0]"), n, glm::value_ptr(shadow.tileRect[0]));
            glUniform2fv(p.Location("u_shadowBias[0]"), n, glm::value_ptr(shadow.bias[0]));
            glUniform1fv(p.Location("u_cascadeEnd[0]"), n, shadow.cascadeEnd);
            glUniform1i(p.Location("u_cascadeCount"), n);
            glUniform3fv(p.Location("u_cameraForward"), 1, glm::value_ptr(pass.cameraForward));
            glUniform1f(p.Location("u_shadowStrength"), shadow.strength);
            // Size of one texel as a fraction of the whole map and not of a tile.
            glUniform1f(p.Location("u_shadowTexel"), 1.0f / static_cast<float>(std::max(shadow.size, 1)));
        }
        if (features & RenderPrograms::Rim) {
            const RimLight rim = RimLightOf(material, pass.time);
            glUniform4fv(p.Location("u_rimColor"), 1, glm::value_ptr(rim.color));
            glUniform1f(p.Location("u_rimPower"), rim.power);
            glUniform2fv(p.Location("u_reflectionOffset"), 1, glm::value_ptr(rim.offset));
            BindTexture(rim.reflection, 2, white);
        }
    }
    // Comes last and fixes the culling state; DrawStream switches culling off again after it.
    ApplyBlend(material);
    return p;
}

// Draws one submesh of an instance with one material. The lights come in the caller's order, which
// decides who gets in when there are too many.
void Renderer::Gpu::DrawMeshPart(const PassContext& pass, const MeshInstance& instance, const GpuMesh& gpu, int subMesh,
                                 const Material& material, const std::vector<const RenderLight*>& lights)
{
    const bool skinned = instance.IsSkinned() && instance.mesh->IsSkinned();
    std::uint32_t features = skinned ? RenderPrograms::Skinned : 0u;
    // Vertex colours tint the base colour, as glTF's COLOR_0 does; meshes without them stay white underneath.
    if (!instance.mesh->Colors().empty())
        features |= RenderPrograms::VertexColor;
    if (shadow.active && instance.receiveShadows) {
        features |= RenderPrograms::ShadowsOn;
        if (shadow.soft)
            features |= RenderPrograms::SoftShadows;
    }
    // Holds the shadow tile of each of the first four lights, negative for none. A point light
    // followed by the spot light in slot 0 gives (-1, 0, -1, -1).
    glm::vec4 lightShadow(-1.0f);
    for (size_t i = 0; i < lights.size() && i < 4; ++i)
        lightShadow[static_cast<int>(i)] = static_cast<float>(spotShadow.IndexOf(lights[i]));
    // A single light with a tile is enough to choose the program with spot shadows.
    const bool spotShadows = instance.receiveShadows && glm::any(glm::greaterThanEqual(lightShadow, glm::vec4(0.0f)));
    if (spotShadows)
        features |= RenderPrograms::SpotShadows;
    RenderPrograms::Program& p = UseSurface(pass, material, features);
    glUniformMatrix4fv(p.Location("u_model"), 1, GL_FALSE, glm::value_ptr(instance.localToWorld));
    const glm::mat3 normalMatrix = renderer_geometry::NormalMatrix(instance.localToWorld);
    glUniformMatrix3fv(p.Location("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (skinned)
        renderer_geometry::UploadBones(p, instance.Skin());
    if (material.Shader() == Shaders::Standard) {
        // Lights beyond MaxLights are left out, which also keeps the fixed arrays below from
        // overflowing.
        const int count = static_cast<int>(std::min(lights.size(), static_cast<size_t>(RenderPrograms::MaxLights)));
        glm::vec4 pos[RenderPrograms::MaxLights], color[RenderPrograms::MaxLights], dir[RenderPrograms::MaxLights];
        glm::vec2 cone[RenderPrograms::MaxLights];
        for (int i = 0; i < count; ++i) {
            const RenderLight& l = *lights[static_cast<size_t>(i)];
            pos[i] = glm::vec4(l.position, std::max(l.range, 1e-3f));
            color[i] = glm::vec4(glm::vec3(l.color) * l.intensity, 1.0f);
            // The w component tells spot lights (1) from others (0).
            dir[i] = glm::vec4(glm::normalize(l.Direction()), l.type == LightType::Spot ? 1.0f : 0.0f);
            // Cosines of the half angles: 60 degrees outside and 30 inside give about 0.866 and
            // 0.966. A narrower cone has the larger cosine.
            const float outer = std::cos(glm::radians(std::clamp(l.spotAngle, 0.1f, 179.0f) * 0.5f));
            const float inner = std::cos(glm::radians(std::clamp(l.innerSpotAngle, 0.0f, l.spotAngle) * 0.5f));
            // Keeps the inner cosine above the outer one even when both angles are equal, so their
            // difference is never 0.
            cone[i] = glm::vec2(outer, std::max(inner, outer + 1e-4f));
        }
        glUniform1i(p.Location("u_lightCount"), count);
        if (spotShadows && material.Shader() == Shaders::Standard) {
            glActiveTexture(GL_TEXTURE6);
            glBindTexture(GL_TEXTURE_2D, spotShadow.depth);
            glUniform4fv(p.Location("u_lightShadow"), 1, glm::value_ptr(lightShadow));
            // Only the slots in use are sent; a non-negative entry in lightShadow means there is
            // at least one.
            glUniformMatrix4fv(p.Location("u_spotShadowMatrix[0]"), spotShadow.count, GL_FALSE,
                               glm::value_ptr(spotShadow.shadowMatrix[0]));
            glUniform4fv(p.Location("u_spotShadowTile[0]"), spotShadow.count, glm::value_ptr(spotShadow.tileRect[0]));
            const float tile = static_cast<float>(std::max(spotShadow.tile, 1));
            // The map is MaxLights tiles wide but one tile high, so a texel is a smaller fraction
            // in x than in y.
            glUniform2f(p.Location("u_spotShadowTexel"), 1.0f / (tile * SpotShadowMap::MaxLights), 1.0f / tile);
        }
        if (count > 0) {
            glUniform4fv(p.Location("u_lightPos[0]"), count, glm::value_ptr(pos[0]));
            glUniform4fv(p.Location("u_lightColor[0]"), count, glm::value_ptr(color[0]));
            glUniform4fv(p.Location("u_lightDir[0]"), count, glm::value_ptr(dir[0]));
            glUniform2fv(p.Location("u_lightCone[0]"), count, glm::value_ptr(cone[0]));
        }
    }
    glBindVertexArray(gpu.vao);
    // A submesh out of range falls back to the nearest one: with two ranges, 5 draws the second.
    // The mesh must have at least one range.
    const auto range = gpu.ranges[static_cast<size_t>(std::clamp(subMesh, 0, static_cast<int>(gpu.ranges.size()) - 1))];
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.second), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(range.first * sizeof(std::uint32_t)));
    ++stats->drawCalls;
}

}  // namespace Engine
