/*
 * Draws a render world with OpenGL ES. Render applies changed display settings, collects the
 * enabled items once, draws the shadow maps, then each camera, then the overlays. DrawCamera culls
 * and sorts those shared items for its view and draws them either straight into the final target
 * or into an offscreen scene that a last full-screen pass copies over. Present shows the frame and
 * paces the frame rate, and the read functions copy pixels back. GPU state lives behind _gpu,
 * which is null on a device without graphics; Render then stops after the display settings and
 * camera sizes.
 */
#include "engine/render/renderer.h"

#include "engine/base/time.h"
#include "engine/render/graphics_device.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_line.h"
#include "engine/render/render_particles.h"
#include "engine/render/render_post_volume.h"
#include "engine/render/render_sprite.h"
#include "engine/render/render_world.h"
#include "engine/render/renderer_gpu.h"
#include "engine/render/texture.h"

#include <GLES3/gl3.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <thread>

namespace Engine {

namespace renderer_frame {

// Wraps the layer to 0..31 so that the shift stays within the mask: layer 33 tests bit 1.
bool InMask(std::uint32_t mask, int layer)
{
    return (mask & (1u << (static_cast<unsigned>(layer) & 31u))) != 0;
}

// Picks at most MaxLights lights whose range reaches the box, nearest first. A spot light counts
// by range alone here; its cone is not tested.
std::vector<const RenderLight*> LightsFor(const Bounds& bounds, int layer,
                                          const std::vector<const RenderLight*>& lights)
{
    std::vector<std::pair<float, const RenderLight*>> near;
    for (const RenderLight* l : lights) {
        if (!InMask(l->cullingMask, layer))
            continue;
        // The clamp gives the point of the box nearest the light, so a light inside has distance
        // 0. For a box from -1 to 1 on each axis and a light at (4, 0, 0) the distance is 3, and a
        // range of exactly 3 still reaches it.
        const glm::vec3 closest = glm::clamp(l->position, bounds.Min(), bounds.Max());
        const float d = glm::length(closest - l->position);
        if (d <= l->range)
            near.emplace_back(d, l);
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const RenderLight*> out;
    for (const auto& [d, l] : near)
        if (out.size() < static_cast<size_t>(RenderPrograms::MaxLights))
            out.push_back(l);
    return out;
}

// Seconds on a monotonic clock, so a change of the system time cannot upset the frame pacing. Only
// differences between two readings mean anything.
double Now()
{
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// One frame's items, shared by its cameras. The raw pointers in lights stay valid because
// lightHandles holds the same lights alive for as long.
struct FrameItems {
    std::vector<std::shared_ptr<MeshInstance>> meshes;
    std::vector<std::shared_ptr<RenderParticles>> particles;
    std::vector<std::shared_ptr<RenderLine>> lines;
    std::vector<std::shared_ptr<RenderSprite>> sprites;
    std::vector<const RenderLight*> lights;
    std::vector<std::shared_ptr<RenderLight>> lightHandles;
    std::shared_ptr<RenderLight> sun;
    PostLook look;
};

}  // namespace renderer_frame

Renderer::Renderer(GraphicsDevice& device) : _device(device)
{
    // The settings start from what the device is doing.
    _settings.SetScreenMode(_device.ScreenMode());
    _appliedScreenMode = _device.ScreenMode();
    if (_device.HasGraphics()) {
        // The context has to be current before Gpu is built, as its shader library needs one for
        // its calls.
        _device.MakeCurrent();
        _gpu = std::make_unique<Gpu>();
        _gpu->settings = &_settings;
        _gpu->stats = &_stats;
    }
}

// 0 when the device has no graphics.
int Renderer::LargestTextureSide() const
{
    return _gpu ? _gpu->maxTextureSide : 0;
}

Renderer::~Renderer()
{
    if (_gpu)
        _device.MakeCurrent();
    // Released in the body, while the context made current above still is, rather than with the
    // other members afterwards.
    _gpu.reset();
}

namespace renderer_frame {

void DrawCamera(Renderer::Gpu& gpu, GraphicsDevice& device, const GraphicsSettings& settings, RenderCamera& camera,
                RenderWorld& world, const FrameItems& items, RenderStats& stats)
{
    // Where the picture ends up.
    std::uint32_t finalTarget = device.ScreenFramebuffer();
    if (camera.targetTexture)
        finalTarget = gpu.TargetFor(camera.targetTexture).framebuffer;
    const ViewRect rect = camera.PixelRect();
    const glm::ivec4 pixels(static_cast<int>(std::lround(rect.x)), static_cast<int>(std::lround(rect.y)),
                            camera.PixelWidth(), camera.PixelHeight());

    const bool clears = camera.clearFlags == CameraClear::Skybox || camera.clearFlags == CameraClear::SolidColor;
    const bool post = camera.postProcessing && !items.look.IsNeutral();
    const float scale = settings.EffectiveRenderScale();
    const int samples = settings.EffectiveSamples();
    // Soft particles read the opaque depth, which only the scene target can hand over.
    bool softParticles = false;
    if (settings.SoftParticles())
        for (const auto& s : items.particles)
            if (s->ParticleCount() > 0 && InMask(camera.cullingMask, s->layer))
                softParticles = true;
    // A camera that keeps the existing colour has to draw straight into the target: the
    // full-screen pass at the end would cover the picture it is meant to add to. Such a camera
    // therefore gets no post-processing, render scale, multisampling or soft particles from here.
    const bool offscreen = clears && (post || scale != 1.0f || samples > 1 || softParticles);
    glm::ivec2 drawSize(pixels.z, pixels.w);
    if (offscreen) {
        // 1920 by 1080 at scale 0.5 draws at 960 by 540. The floor of 1 matters for tiny views: 1
        // pixel at 0.25 would round to 0.
        drawSize = glm::max(glm::ivec2(glm::round(glm::vec2(drawSize) * scale)), glm::ivec2(1));
        gpu.PrepareScene(drawSize, samples);
        glBindFramebuffer(GL_FRAMEBUFFER, gpu.scene.framebuffer);
        glViewport(0, 0, drawSize.x, drawSize.y);
        glDisable(GL_SCISSOR_TEST);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
        glViewport(pixels.x, pixels.y, pixels.z, pixels.w);
        // glClear ignores the viewport, so the scissor is what keeps the clear inside this
        // camera's rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(pixels.x, pixels.y, pixels.z, pixels.w);
    }

    const Environment& env = world.GetEnvironment();
    PassContext pass;
    pass.camera = &camera;
    pass.view = camera.WorldToCameraMatrix();
    pass.viewProj = camera.ProjectionMatrix() * pass.view;
    pass.cameraPos = camera.position;
    pass.cameraRight = camera.Right();
    pass.cameraUp = camera.Up();
    pass.cameraForward = camera.Forward();
    pass.environment = &env;
    pass.time = world.Time();
    pass.ambient = env.ambientMode == AmbientMode::Skybox ? gpu.SkyAmbient(env)
                                                          : glm::vec3(env.ambientLight) * env.ambientIntensity;
    if (items.sun && items.sun->enabled) {
        pass.sunDir = glm::normalize(items.sun->Direction());
        pass.sunColor = glm::vec3(items.sun->color) * items.sun->intensity;
    }

    // glClear obeys the depth mask, so with depth writes off the depth clear below would do
    // nothing.
    glDepthMask(GL_TRUE);
    GLbitfield clear = 0;
    if (clears) {
        const glm::vec4 bg = camera.backgroundColor;
        glClearColor(bg.x, bg.y, bg.z, 1.0f);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearFlags != CameraClear::Nothing)
        clear |= GL_DEPTH_BUFFER_BIT;
    if (clear)
        glClear(clear);
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal also passes a fragment exactly at the cleared depth of 1, and one that repeats
    // the depth of an earlier draw.
    glDepthFunc(GL_LEQUAL);
    // Front faces wind clockwise, the reverse of GL's default.
    glFrontFace(GL_CW);

    // Gather what this camera sees.
    const Frustum frustum(pass.viewProj);
    std::vector<DrawItem> opaque, transparent;
    const auto distanceTo = [&](const Bounds& b) { return glm::length(b.center - camera.position); };
    for (size_t index = 0; index < items.meshes.size(); ++index) {
        const auto& m = items.meshes[index];
        if (!InMask(camera.cullingMask, m->layer) || m->shadowCasting == ShadowCasting::ShadowsOnly)
            continue;
        const Bounds bounds = m->WorldBounds();
        if (!frustum.Intersects(bounds)) {
            // An instance that wants updates offscreen still has its deformed mesh requested,
            // though it is not drawn.
            if (m->updateWhenOffscreen && m->HasBlendShapeWeights())
                gpu.DeformedMeshFor(m);
            ++stats.meshesCulled;
            continue;
        }
        ++stats.meshesDrawn;
        const auto& materials = m->SharedMaterials();
        // A mesh without materials still gets one part, drawn with the default surface, and a null
        // entry in the list falls back the same way. Three materials queue sub-meshes 0, 1 and 2.
        const size_t parts = std::max<size_t>(materials.size(), 1);
        for (size_t i = 0; i < parts; ++i) {
            const Material* mat = i < materials.size() && materials[i] ? materials[i].get() : gpu.defaultSurface.get();
            DrawItem item{DrawKind::MeshPart, m.get(), mat, static_cast<int>(i), mat->RenderQueue(), m->sortingOrder,
                          distanceTo(bounds), index};
            (mat->IsTransparent() ? transparent : opaque).push_back(item);
        }
    }
    for (const auto& s : items.particles) {
        if (!InMask(camera.cullingMask, s->layer) || s->ParticleCount() == 0)
            continue;
        const Bounds b = s->WorldBounds();
        if (!frustum.Intersects(b))
            continue;
        const Material* mat = s->material ? s->material.get() : gpu.defaultParticle.get();
        transparent.push_back(
            {DrawKind::Particles, s.get(), mat, 0, mat->RenderQueue(), s->sortingOrder, distanceTo(b), 0});
    }
    // A line needs two points to have any length.
    for (const auto& l : items.lines) {
        if (!InMask(camera.cullingMask, l->layer) || l->PositionCount() < 2)
            continue;
        const Bounds b = l->WorldBounds();
        if (!frustum.Intersects(b))
            continue;
        const Material* mat = l->material ? l->material.get() : gpu.defaultLine.get();
        transparent.push_back({DrawKind::Line, l.get(), mat, 0, mat->RenderQueue(), l->sortingOrder, distanceTo(b), 0});
    }
    for (const auto& s : items.sprites) {
        if (!InMask(camera.cullingMask, s->layer))
            continue;
        const Bounds b = s->WorldBounds();
        if (!frustum.Intersects(b))
            continue;
        const Material* mat = s->material ? s->material.get() : gpu.defaultSprite.get();
        transparent.push_back(
            {DrawKind::Sprite, s.get(), mat, 0, mat->RenderQueue(), s->sortingOrder, distanceTo(b), 0});
    }
    // Within a queue, equal materials end up side by side, which saves state changes, and near
    // comes before far, so the depth test can reject hidden fragments. Materials compare by
    // address, so their order means nothing beyond the grouping.
    std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.material != b.material)
            return a.material < b.material;
        return a.distance < b.distance;
    });
    // Blending needs what lies behind to be drawn already, hence far before near. The sorting
    // order outranks distance: an item of order 1 at 10 units is drawn over one of order 0 at 2
    // units.
    std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder)
            return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });

    const auto drawMesh = [&](const DrawItem& item) {
        // The index leads back to the shared handle that the mesh lookup takes; the draw item
        // itself carries only a raw pointer.
        const std::shared_ptr<MeshInstance>& m = items.meshes[item.meshIndex];
        const GpuMesh& mesh = m->HasBlendShapeWeights() ? gpu.DeformedMeshFor(m) : gpu.MeshFor(m->mesh);
        const auto lights = LightsFor(m->WorldBounds(), m->layer, items.lights);
        gpu.DrawMeshPart(pass, *m, mesh, item.subMesh, *item.material, lights);
    };
    for (const DrawItem& item : opaque)
        drawMesh(item);
    // Drawn after the opaque surfaces, so the depth test can skip covered sky, and before the
    // transparent ones, which blend over it.
    if (camera.clearFlags == CameraClear::Skybox)
        gpu.DrawSky(pass);
    // Copied at this point, the depth holds the opaque surfaces and nothing transparent. Any
    // earlier and particles would have nothing to fade against.
    if (offscreen && softParticles) {
        gpu.CopySceneDepth();
        pass.softParticles = true;
        pass.targetSize = glm::vec2(drawSize);
    }
    for (const DrawItem& item : transparent) {
        // The kind records which type the pointer was stored from, so each cast has to match the
        // push that queued the item. All kinds share one list because they must blend in a common
        // order.
        switch (item.kind) {
            case DrawKind::MeshPart:
                drawMesh(item);
                break;
            case DrawKind::Particles:
                gpu.DrawParticles(pass, *static_cast<const RenderParticles*>(item.item));
                break;
            case DrawKind::Line:
                gpu.DrawLine(pass, *static_cast<const RenderLine*>(item.item));
                break;
            case DrawKind::Sprite:
                gpu.DrawSprite(pass, *static_cast<const RenderSprite*>(item.item));
                break;
        }
    }
    // The draws may have changed both: blending left on would mix the full-screen pass with the
    // target's old content.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    if (!offscreen) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // A multisampled scene has to be resolved before a shader can sample it as a plain texture. GL
    // ES demands equal source and destination rectangles for that, so the change of size is left
    // to the pass below.
    if (gpu.scene.framebuffer != gpu.scene.resolveFramebuffer) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, gpu.scene.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.scene.resolveFramebuffer);
        glBlitFramebuffer(0, 0, drawSize.x, drawSize.y, 0, 0, drawSize.x, drawSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, finalTarget);
    glViewport(pixels.x, pixels.y, pixels.z, pixels.w);
    glEnable(GL_SCISSOR_TEST);
    glScissor(pixels.x, pixels.y, pixels.z, pixels.w);
    // The pass must cover its rectangle whatever depth the target holds and whichever way its
    // triangle winds.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    RenderPrograms::Program& p = gpu.programs.Get(post ? RenderPrograms::Post : RenderPrograms::Blit, 0u);
    glUseProgram(p.Id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu.scene.resolveColor);
    if (post) {
        const PostLook& look = items.look;
        // Exposure counts in stops: 1 doubles the brightness, -1 halves it, 0 leaves it.
        glUniform1f(p.Location("u_exposure"), std::exp2(look.colorAdjust.postExposure));
        // Maps -100..100 to a factor of 0..2: 50 gives 1.5, and 250 is clamped to 100 and gives 2.
        glUniform1f(p.Location("u_contrast"), 1.0f + std::clamp(look.colorAdjust.contrast, -100.0f, 100.0f) / 100.0f);
        glUniform1f(p.Location("u_saturation"),
                    1.0f + std::clamp(look.colorAdjust.saturation, -100.0f, 100.0f) / 100.0f);
        glUniform4fv(p.Location("u_filter"), 1, glm::value_ptr(look.colorAdjust.colorFilter));
        glUniform4fv(p.Location("u_vignetteColor"), 1, glm::value_ptr(look.vignette.color));
        glUniform4f(p.Location("u_vignette"), look.vignette.center.x, look.vignette.center.y,
                    std::clamp(look.vignette.intensity, 0.0f, 1.0f), std::clamp(look.vignette.smoothness, 0.01f, 1.0f));
        const bool overlay = look.overlay.texture && look.overlay.strength > 0.0f;
        glUniform4fv(p.Location("u_overlayColor"), 1, glm::value_ptr(look.overlay.color));
        // Whole turns make no difference to a repeating texture, and dropping them keeps the
        // offset precise as time grows: 0.25 per second after 10 seconds is 2.5, sent as 0.5.
        const glm::vec2 offset = glm::fract(look.overlay.scroll * world.Time());
        // Strength 0 turns the overlay off when it has no texture.
        glUniform4f(p.Location("u_overlayParams"), overlay ? std::clamp(look.overlay.strength, 0.0f, 1.0f) : 0.0f,
                    offset.x, offset.y, 0.0f);
        gpu.BindTexture(look.overlay.texture, 1, gpu.white);
    }
    // One triangle drawn with no vertex data; its corners have to come from the vertex index
    // alone.
    glBindVertexArray(gpu.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats.drawCalls;
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace renderer_frame

void Renderer::Render(RenderWorld& world)
{
    _stats = RenderStats{};
    const Resolution& wanted = _settings.ScreenResolution();
    // A width or height of 0 means no resolution was asked for. SetResolution carries the screen
    // mode along, so the branch below serves a change of mode alone.
    if (wanted.width > 0 && wanted.height > 0 && !(wanted == _appliedResolution)) {
        _device.SetResolution(wanted, _settings.ScreenMode());
        _appliedResolution = wanted;
        _appliedScreenMode = _settings.ScreenMode();
    } else if (_settings.ScreenMode() != _appliedScreenMode) {
        _device.SetScreenMode(_settings.ScreenMode());
        _appliedScreenMode = _settings.ScreenMode();
    }
    const glm::ivec2 screen = _device.ScreenSize();
    auto cameras = world.Cameras();
    // Done ahead of the graphics check and for disabled cameras too, so that they know the screen
    // size even when nothing is drawn.
    for (const auto& camera : cameras)
        camera->SetScreenSize(screen);
    if (!_gpu)
        return;
    _device.MakeCurrent();
    // Throws away errors raised before this frame, so the count at the end covers this frame only.
    // The guard ends the loop where glGetError never runs dry, as can happen with a lost context.
    for (int guard = 0; guard < 64 && glGetError() != GL_NO_ERROR; ++guard) {}

    renderer_frame::FrameItems items;
    items.meshes = world.MeshInstances();
    std::erase_if(items.meshes, [](const auto& m) { return !m->enabled || m->forceRenderingOff || !m->mesh; });
    items.particles = world.ParticleSystems();
    std::erase_if(items.particles, [](const auto& s) { return !s->enabled; });
    items.lines = world.LineRenderers();
    std::erase_if(items.lines, [](const auto& l) { return !l->enabled; });
    items.sprites = world.SpriteRenderers();
    std::erase_if(items.sprites, [](const auto& s) { return !s->enabled; });
    items.lightHandles = world.Lights();
    for (const auto& l : items.lightHandles)
        if (l->enabled && l->type != LightType::Directional && l->intensity > 0.0f)
            items.lights.push_back(l.get());
    items.sun = world.Sun();
    std::vector<const RenderPostVolume*> volumes;
    // Kept in a local so that the raw pointers in volumes stay valid until Blend is done.
    const auto volumeHandles = world.PostVolumes();
    for (const auto& v : volumeHandles)
        volumes.push_back(v.get());
    items.look = RenderPostVolume::Blend(volumes);

    // Targets first so that the screen cameras can show them in the same frame.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const auto& a, const auto& b) { return a->targetTexture && !b->targetTexture; });
    std::erase_if(cameras, [](const auto& c) { return !c->enabled; });

    // One set of shadow maps serves all cameras of the frame, made for the main camera or, without
    // one, the first enabled camera in drawing order.
    std::shared_ptr<RenderCamera> shadowView = world.MainCamera();
    if (!shadowView && !cameras.empty())
        shadowView = cameras.front();
    // Cleared each frame, because without a sun or a camera DrawShadows is skipped and last
    // frame's value would linger.
    _gpu->shadow.active = false;
    if (items.sun && shadowView)
        _gpu->DrawShadows(items.meshes, *items.sun, *shadowView);
    _gpu->DrawSpotShadows(items.meshes, items.lights, shadowView ? shadowView->position : glm::vec3(0.0f));

    for (const auto& camera : cameras) {
        renderer_frame::DrawCamera(*_gpu, _device, _settings, *camera, world, items, _stats);
        ++_stats.cameras;
    }
    // Overlays follow the last camera, so they lie on top of the finished picture.
    _gpu->DrawOverlays(world.Overlays(), screen, _device.ScreenFramebuffer(), static_cast<float>(Time::Seconds()));
    glBindFramebuffer(GL_FRAMEBUFFER, _device.ScreenFramebuffer());
    _gpu->Sweep();
    for (int guard = 0; guard < 64 && glGetError() != GL_NO_ERROR; ++guard)
        ++_stats.gpuErrors;
}

// Shows the frame first, then sleeps until the next is due. At 50 frames per second the period is
// 20 ms: a frame due at 1.000 s and ready at 0.995 s waits 5 ms, and the next is due at 1.020 s.
void Renderer::Present()
{
    _device.Present();
    const int fps = _settings.TargetFrameRate();
    if (fps <= 0) {
        // Forgets the schedule, so pacing starts afresh when a limit is set again.
        _nextFrame = 0.0;
        return;
    }
    const double now = renderer_frame::Now();
    const double period = 1.0 / fps;
    // A frame up to one period late keeps the schedule, so the following ones can catch up. Beyond
    // that the schedule restarts from now; otherwise a long stall would be followed by a burst of
    // frames without any wait.
    if (_nextFrame <= 0.0 || now > _nextFrame + period)
        _nextFrame = now;
    if (_nextFrame > now)
        std::this_thread::sleep_for(std::chrono::duration<double>(_nextFrame - now));
    _nextFrame += period;
}

namespace renderer_frame {

// Expects the context to be current. Rows arrive bottom first, as GL delivers them, and are stored
// in that order.
Image Read(std::uint32_t framebuffer, glm::ivec2 size)
{
    Image image(size.x, size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // Packs the rows without padding, whatever alignment was set before.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return image;
}

}  // namespace renderer_frame

Image Renderer::ReadScreen()
{
    const glm::ivec2 size = _device.ScreenSize();
    if (!_gpu)
        return Image(size.x, size.y, glm::vec4(0, 0, 0, 1));
    _device.MakeCurrent();
    return renderer_frame::Read(_device.ScreenFramebuffer(), size);
}

void Renderer::SaveScreenshot(const std::string& path)
{
    ReadScreen().SavePng(path);
}

Image Renderer::ReadPixels(RenderTexture& texture)
{
    if (!_gpu)
        return Image(texture.Width(), texture.Height(), glm::vec4(0.0f));
    _device.MakeCurrent();
    auto it = _gpu->targets.find(texture.Id());
    // A texture without an entry has nothing on the GPU to read, so the answer is transparent
    // black at the texture's size.
    if (it == _gpu->targets.end())
        return Image(texture.Width(), texture.Height(), glm::vec4(0.0f));
    return renderer_frame::Read(it->second.framebuffer, it->second.size);
}

}  // namespace Engine
