#pragma once

#include "engine/render/render_assets.h"
#include "engine/render/render_camera.h"
#include "engine/render/render_component.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

/// A view of the scene from its object, looking along the object's forward (+z). Screen points are pixels of its
/// target with y up (the screen, or `targetTexture`); viewport points are 0..1 of its rectangle. The sizes are
/// never 0, also without graphics, so every query answers on a server too. Cameras draw in rising `depth`; a
/// camera tagged "MainCamera" is the main one.
class Camera final : public RenderComponent {
public:
    /// Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    /// Half the view height in world units.
    float orthographicSize = 5.0f;
    /// 0 or less: from the pixel rectangle.
    float aspect = 0.0f;
    ViewRect rect;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    /// A render texture to draw into instead of the screen.
    Ref<TextureAsset> targetTexture;
    /// Whether post volumes apply.
    bool postProcessing = false;
    bool usePhysicalProperties = false;
    float focalLength = 50.0f;           ///< Millimetres.
    glm::vec2 sensorSize{36.0f, 24.0f};  ///< Millimetres.
    glm::vec2 lensShift{0.0f};

    Camera();

    /// The enabled camera tagged "MainCamera" of lowest depth, or none.
    static Ref<Camera> Main();
    /// Every active camera, in rising depth.
    static std::vector<Ref<Camera>> AllCameras();

    float Aspect();
    int PixelWidth();
    int PixelHeight();
    /// In force: from the lens when physical properties are on.
    float EffectiveFieldOfView();
    glm::mat4 ProjectionMatrix();
    glm::mat4 WorldToCameraMatrix();

    /// Pixels with y up; z is the distance in front of the camera in world units.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world);
    glm::vec3 WorldToViewportPoint(const glm::vec3& world);
    /// z is the distance in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen);
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport);
    Ray ScreenPointToRay(const glm::vec2& screen);
    Ray ViewportPointToRay(const glm::vec2& viewport);

    const RenderCamera& View() const { return *_camera; }

protected:
    void SyncItem(bool moved) override;
    void SetItemEnabled(bool enabled) override;

private:
    RenderCamera& Synced();

    std::shared_ptr<RenderCamera> _camera;
};

}  // namespace Engine
