/*
 * Computes a camera's orientation, pixel area and matrices, and converts points between world,
 * viewport and screen. Sizes run from TargetSize through PixelRect to Aspect and on into the
 * projection. Viewport coordinates go from 0 to 1 across the camera's own rectangle; the screen
 * variants only convert pixels to or from them and delegate. The z of a converted point is its
 * distance along the forward axis, not a depth buffer value.
 */
#include "engine/render/render_camera.h"

#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

void RenderCamera::LookAt(const glm::vec3& target, const glm::vec3& up)
{
    const glm::vec3 f = target - position;
    // A target at the camera's own position gives no direction, so the rotation is kept.
    if (glm::length(f) <= 0.0f)
        return;
    const glm::vec3 forward = glm::normalize(f);
    // Looking straight along the up vector leaves the roll open; take +z (or +y) as up then.
    glm::vec3 u = glm::length(up) > 0.0f ? glm::normalize(up) : glm::vec3(0, 1, 0);
    // The limit of 0.9999 is an angle of about 0.8 degrees. Looking along +z with +z as up, for
    // instance, switches to +y.
    if (std::abs(glm::dot(forward, u)) > 0.9999f)
        u = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    rotation = glm::quatLookAtLH(forward, u);
}

void RenderCamera::SetScreenSize(glm::ivec2 size)
{
    // At least one pixel each way, so a window of size zero can't cause a division by zero later.
    _screenSize = glm::max(size, glm::ivec2(1));
}

glm::ivec2 RenderCamera::TargetSize() const
{
    if (targetTexture)
        return glm::max(glm::ivec2(targetTexture->Width(), targetTexture->Height()), glm::ivec2(1));
    return _screenSize;
}

ViewRect RenderCamera::PixelRect() const
{
    const glm::vec2 size(TargetSize());
    const float x0 = std::clamp(viewport.x, 0.0f, 1.0f) * size.x;
    const float y0 = std::clamp(viewport.y, 0.0f, 1.0f) * size.y;
    // Clamps the edges, not the width, so a rectangle hanging over the border is cut: x = -0.25
    // and width = 0.5 on 800 pixels leave 0 to 200.
    const float x1 = std::clamp(viewport.x + viewport.width, 0.0f, 1.0f) * size.x;
    const float y1 = std::clamp(viewport.y + viewport.height, 0.0f, 1.0f) * size.y;
    return ViewRect{x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
}

int RenderCamera::PixelWidth() const
{
    return std::max(static_cast<int>(std::lround(PixelRect().width)), 1);
}

int RenderCamera::PixelHeight() const
{
    return std::max(static_cast<int>(std::lround(PixelRect().height)), 1);
}

float RenderCamera::Aspect() const
{
    if (aspectOverride > 0.0f)
        return aspectOverride;
    const ViewRect r = PixelRect();
    return r.width / r.height;
}

float RenderCamera::FocalLengthToFieldOfView(float focal, float sensorHeight)
{
    // Written as a negation so that NaN is caught along with zero and negative lengths.
    if (!(focal > 0.0f))
        return 179.0f;
    // Vertical angle in degrees: a 24 high sensor at focal length 50 gives about 27.
    return glm::degrees(2.0f * std::atan(sensorHeight / (2.0f * focal)));
}

float RenderCamera::EffectiveFieldOfView() const
{
    const float fov = usePhysicalProperties ? FocalLengthToFieldOfView(focalLength, sensorSize.y) : fieldOfView;
    // Keeps the tangent in the projection finite and above zero; at 0 or 180 degrees the matrix
    // would break down.
    return std::clamp(fov, 0.01f, 179.0f);
}

glm::mat4 RenderCamera::WorldToCameraMatrix() const
{
    // A quaternion that isn't unit length would bring distortion into the matrix, hence the
    // normalize.
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(world);
}

glm::mat4 RenderCamera::ProjectionMatrix() const
{
    // Perspective needs a near plane above zero, and both projections divide by far minus near.
    // With near 0.3 and far 0.1, far becomes 0.301.
    const float nearPlane = std::max(nearClipPlane, 1e-4f);
    const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
    glm::mat4 p;
    if (orthographic) {
        // The size is half the view's height: 5 at aspect 2 shows an area 20 wide and 10 high.
        const float h = std::max(orthographicSize, 1e-4f);
        const float w = h * Aspect();
        p = glm::orthoLH_NO(-w, w, -h, h, nearPlane, farPlane);
    } else {
        p = glm::perspectiveLH_NO(glm::radians(EffectiveFieldOfView()), Aspect(), nearPlane, farPlane);
    }
    if (usePhysicalProperties && !orthographic) {
        // This column is multiplied by view depth, which the perspective divide cancels, so the
        // shift is the same at all distances: 0.5 moves the image by 1 in NDC, half the view.
        // Orthographic views have no such divide and are left out.
        p[2][0] += lensShift.x * 2.0f;
        p[2][1] += lensShift.y * 2.0f;
    }
    return p;
}

glm::vec3 RenderCamera::WorldToViewportPoint(const glm::vec3& world) const
{
    const glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    const float distance = glm::dot(world - position, Forward());
    // Avoids dividing by zero for points level with the camera. Behind a perspective camera w is
    // negative and x and y come out mirrored, so check that z is positive before using them.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return glm::vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, distance);
}

glm::vec3 RenderCamera::WorldToScreenPoint(const glm::vec3& world) const
{
    const glm::vec3 v = WorldToViewportPoint(world);
    const ViewRect r = PixelRect();
    return glm::vec3(r.x + v.x * r.width, r.y + v.y * r.height, v.z);
}

glm::vec3 RenderCamera::ViewportToWorldPoint(const glm::vec3& v) const
{
    const Ray ray = ViewportPointToRay(glm::vec2(v));
    const glm::vec3 forward = Forward();
    // The ray starts on the near plane. Removing its forward offset puts it level with the camera,
    // so v.z counts from there, as in WorldToViewportPoint.
    if (orthographic)
        return ray.origin - forward * glm::dot(ray.origin - position, forward) + forward * v.z;
    const float along = glm::dot(ray.direction, forward);
    // v.z is measured along forward, so the slanted unit ray must go further: at a cosine of 0.5,
    // a depth of 10 lies 20 units along it.
    return position + ray.direction * (v.z / (along > 1e-6f ? along : 1e-6f));
}

glm::vec3 RenderCamera::ScreenToWorldPoint(const glm::vec3& s) const
{
    const ViewRect r = PixelRect();
    // In a rectangle starting at 400 and 400 wide, pixel 600 becomes 0.5.
    return ViewportToWorldPoint(glm::vec3((s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z));
}

Ray RenderCamera::ViewportPointToRay(const glm::vec2& v) const
{
    const glm::mat4 inverse = glm::inverse(ViewProjection());
    const glm::vec2 ndc = v * 2.0f - 1.0f;
    // Unprojects the same spot on the near plane (-1) and the far plane (1). Both need the divide
    // by w before they can be subtracted.
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    const glm::vec3 d = glm::vec3(farPoint - nearPoint);
    const float len = glm::length(d);
    // The origin lies on the near plane, not at the camera; Forward stands in if the two points
    // coincide.
    return Ray{glm::vec3(nearPoint), len > 0.0f ? d / len : Forward()};
}

Ray RenderCamera::ScreenPointToRay(const glm::vec2& s) const
{
    const ViewRect r = PixelRect();
    return ViewportPointToRay(glm::vec2((s.x - r.x) / r.width, (s.y - r.y) / r.height));
}

}  // namespace Engine
