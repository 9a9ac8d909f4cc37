#pragma once

#include "engine/render/frustum.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

namespace Engine {

class RenderTexture;

/// A rectangle; for viewports in 0..1 of the target, for pixels in pixels. Origin bottom left.
struct ViewRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
};

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

/// A view into the render world. The camera looks along +z of its rotation (left-handed: x right,
/// y up). Screen points are pixels of its target with y up; a target size is never 0, also headless.
class RenderCamera {
public:
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    bool enabled = true;
    /// Cameras draw in rising depth; a later one draws over an earlier one.
    float depth = 0.0f;
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view height in world units.
    float orthographicSize = 5.0f;
    /// 0 or less: from the pixel rectangle.
    float aspectOverride = 0.0f;
    ViewRect viewport;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    CameraClear clearFlags = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// Draw into this texture instead of the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    /// Whether post volumes apply to this camera.
    bool postProcessing = false;

    /// Physical lens: when on, the field of view follows the focal length and sensor height.
    bool usePhysicalProperties = false;
    float focalLength = 50.0f;           ///< Millimetres.
    glm::vec2 sensorSize{36.0f, 24.0f};  ///< Millimetres.
    glm::vec2 lensShift{0.0f};

    glm::vec3 Forward() const { return rotation * glm::vec3(0, 0, 1); }
    glm::vec3 Up() const { return rotation * glm::vec3(0, 1, 0); }
    glm::vec3 Right() const { return rotation * glm::vec3(1, 0, 0); }
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    /// The size of the screen when no target texture is set; the renderer keeps it current.
    void SetScreenSize(glm::ivec2 size);
    glm::ivec2 TargetSize() const;
    /// The viewport in pixels of the target, at least 1 by 1.
    ViewRect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;
    /// The vertical field of view in force, from the lens when physical properties are on.
    float EffectiveFieldOfView() const;
    static float FocalLengthToFieldOfView(float focalLength, float sensorHeight);

    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    /// Pixels with y up; z is the distance in front of the camera in world units (negative behind).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// 0..1 across the viewport; z as above.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    /// z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    /// From the near plane through the point.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

private:
    glm::ivec2 _screenSize{1280, 720};
};

}  // namespace Engine
