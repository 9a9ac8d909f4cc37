/*
 * Connects a scene camera to the RenderCamera that the render world draws from. Public fields are
 * plain data, copied across by SyncItem; queries call Synced first, so they answer from current
 * values. Enabled cameras sit in one shared list, from which Main picks the main camera and
 * AllCameras builds its ordered copy.
 */
#include "engine/render/camera.h"

#include "engine/base/describe.h"
#include "engine/render/render_world.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>

DESCRIBE(Engine::Camera, Engine::Component,
         FIELDS(fieldOfView, nearClipPlane, farClipPlane, orthographic, orthographicSize, aspect, rect, cullingMask,
                depth, clearFlags, backgroundColor, targetTexture, postProcessing, usePhysicalProperties, focalLength,
                sensorSize, lensShift));

namespace Engine {
namespace camera {

std::vector<Ref<Camera>>& Active()
{
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}

}  // namespace camera

Camera::Camera() : _camera(RenderSystem::World().CreateCamera())
{
    // Stays off until SetItemEnabled turns it on, so a camera that was only constructed is not
    // drawn.
    _camera->enabled = false;
}

Ref<Camera> Camera::Main()
{
    Ref<Camera> best;
    // The strict comparison means that among equal depths the camera enabled earliest wins.
    for (const Ref<Camera>& camera : camera::Active())
        if (camera && camera->Owner().CompareTag("MainCamera") && (!best || camera->depth < best->depth))
            best = camera;
    // Looking up the main camera also publishes it to the render world, with null when none
    // qualifies. A changed tag or depth is picked up here on the next call.
    RenderSystem::World().SetMainCamera(best ? best->_camera : nullptr);
    return best;
}

std::vector<Ref<Camera>> Camera::AllCameras()
{
    std::vector<Ref<Camera>> out;
    for (const Ref<Camera>& camera : camera::Active())
        if (camera)
            out.push_back(camera);
    // Stable, so cameras of equal depth keep the order in which they were enabled.
    std::stable_sort(out.begin(), out.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
    return out;
}

void Camera::SetItemEnabled(bool enabled)
{
    _camera->enabled = enabled;
    std::vector<Ref<Camera>>& active = camera::Active();
    // Removing its own entry before adding it back prevents duplicates when enabled twice, and
    // moves a re-enabled camera to the end. Entries whose camera is gone are swept out as well.
    std::erase_if(active, [this](const Ref<Camera>& entry) { return !entry || entry.Get() == this; });
    if (enabled)
        active.emplace_back(*this);
    // Called for its side effect: the list has changed, so the main camera may have too.
    Main();
}

void Camera::SyncItem(bool moved)
{
    RenderCamera& view = *_camera;
    // The pose is copied only after a move, whereas the fields below are copied each time because
    // they have no setters to report a change.
    if (moved) {
        view.position = GetTransform().Position();
        view.rotation = GetTransform().Rotation();
    }
    view.fieldOfView = fieldOfView;
    view.nearClipPlane = nearClipPlane;
    view.farClipPlane = farClipPlane;
    view.orthographic = orthographic;
    view.orthographicSize = orthographicSize;
    view.aspectOverride = aspect;
    view.viewport = rect;
    view.cullingMask = cullingMask;
    view.depth = depth;
    view.clearFlags = clearFlags;
    view.backgroundColor = backgroundColor;
    view.targetTexture = targetTexture ? targetTexture->AsRenderTexture() : nullptr;
    view.postProcessing = postProcessing;
    view.usePhysicalProperties = usePhysicalProperties;
    view.focalLength = focalLength;
    view.sensorSize = sensorSize;
    view.lensShift = lensShift;
}

RenderCamera& Camera::Synced()
{
    // Lets a caller set `fieldOfView` and ask for a ray straight afterwards with the new value in
    // force. View() returns the same object without this step.
    SyncNow();
    return *_camera;
}

float Camera::Aspect()
{
    return Synced().Aspect();
}
int Camera::PixelWidth()
{
    return Synced().PixelWidth();
}
int Camera::PixelHeight()
{
    return Synced().PixelHeight();
}
float Camera::EffectiveFieldOfView()
{
    return Synced().EffectiveFieldOfView();
}
glm::mat4 Camera::ProjectionMatrix()
{
    return Synced().ProjectionMatrix();
}
glm::mat4 Camera::WorldToCameraMatrix()
{
    return Synced().WorldToCameraMatrix();
}
glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world)
{
    return Synced().WorldToScreenPoint(world);
}
glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world)
{
    return Synced().WorldToViewportPoint(world);
}
glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen)
{
    return Synced().ScreenToWorldPoint(screen);
}
glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport)
{
    return Synced().ViewportToWorldPoint(viewport);
}
Ray Camera::ScreenPointToRay(const glm::vec2& screen)
{
    return Synced().ScreenPointToRay(screen);
}
Ray Camera::ViewportPointToRay(const glm::vec2& viewport)
{
    return Synced().ViewportPointToRay(viewport);
}

}  // namespace Engine
