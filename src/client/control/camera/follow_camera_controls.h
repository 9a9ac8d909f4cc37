#pragma once

#include "client/control/camera/follow_camera.h"

#include "engine/physics/physics.h"

#include <string>

namespace Korvane {

/// Tells aim assist which hits must not pull the camera (allies, the player's own character, the dead).
class IAimAssistAvoidanceListener {
public:
    virtual ~IAimAssistAvoidanceListener() = default;
    virtual bool AvoidAimAssist(const Engine::RaycastHit& hit) = 0;
};

/// A follow camera that the player turns and zooms through the input manager's axes, with optional inertia, limits,
/// recoil and aim assist. With isSaveCamera it keeps pitch, yaw and distance in the player preferences under
/// savePrefsPrefix + "_XRotation", "_YRotation" and "_ZoomDistance", read at start and written every frame.
class FollowCameraControls : public FollowCamera {
public:
    std::string xRotationAxisName = "Mouse Y";
    std::string yRotationAxisName = "Mouse X";
    std::string zoomAxisName = "Mouse ScrollWheel";
    bool updateRotation = true;
    bool updateRotationX = false;
    bool updateRotationY = false;
    bool updateZoom = true;

    bool limitXRotation = false;
    float minXRotation = 0.0f;
    float maxXRotation = 0.0f;
    bool smoothRotateX = false;
    float rotateXDeacceleration = 10.0f;

    bool limitYRotation = false;
    float minYRotation = 0.0f;
    float maxYRotation = 0.0f;
    bool smoothRotateY = false;
    float rotateYDeacceleration = 10.0f;

    float startXRotation = 0.0f;
    float startYRotation = 0.0f;
    float rotationSpeed = 5.0f;
    float rotationSpeedScale = 1.0f;

    bool limitZoomDistance = false;
    float minZoomDistance = 0.0f;
    float maxZoomDistance = 0.0f;
    bool smoothZoom = false;
    float zoomDeacceleration = 10.0f;
    float startZoomDistance = 0.0f;
    float zoomSpeed = 0.05f;
    float zoomSpeedScale = 1.0f;

    bool enableAimAssist = false;
    bool enableAimAssistX = true;
    bool enableAimAssistY = true;
    float aimAssistRadius = 0.5f;
    float aimAssistMinDistanceFromFollowingTarget = 3.0f;
    float aimAssistDistance = 10.0f;
    std::uint32_t aimAssistLayerMask = 0;
    std::uint32_t aimAssistObstacleLayerMask = ~(1u << 2);
    float aimAssistXSpeed = 10.0f;
    float aimAssistYSpeed = 10.0f;
    float aimAssistMaxAngleFromFollowingTarget = 360.0f;

    float recoilReturnSpeed = 2.0f;
    float recoilSmoothing = 6.0f;

    bool isSaveCamera = false;
    std::string savePrefsPrefix = "GAMEPLAY";

    /// Not owned; hits it avoids never attract aim assist.
    Engine::Ref<IAimAssistAvoidanceListener> AimAssistAvoidanceListener() const { return _aimAssistAvoidanceListener; }
    void SetAimAssistAvoidanceListener(Engine::Ref<IAimAssistAvoidanceListener> listener)
    {
        _aimAssistAvoidanceListener = std::move(listener);
    }

    float XRotationVelocity() const { return _xRotationVelocity; }
    void SetXRotationVelocity(float value) { _xRotationVelocity = value; }
    float YRotationVelocity() const { return _yRotationVelocity; }
    void SetYRotationVelocity(float value) { _yRotationVelocity = value; }
    float ZoomVelocity() const { return _zoomVelocity; }
    void SetZoomVelocity(float value) { _zoomVelocity = value; }

    /// Adds to the camera's recoil tilt, in degrees; the tilt returns to rest by itself.
    void Recoil(float x, float y, float z);
    /// The hit that aim assist last turned toward, if any.
    const Engine::RaycastHit& AimAssistCastHit() const { return _aimAssistCastHit; }

    /// The angle wrapped once into -360..360, then clamped to [min, max].
    static float ClampAngleBetweenMinAndMax(float angle, float min, float max);

    std::string XRotationSaveKey() const { return savePrefsPrefix + "_XRotation"; }
    std::string YRotationSaveKey() const { return savePrefsPrefix + "_YRotation"; }
    std::string ZoomDistanceSaveKey() const { return savePrefsPrefix + "_ZoomDistance"; }

protected:
    void Start() override;
    void Update() override;
    void LateUpdate() override;

private:
    void SaveCamera();
    void ReadInput(float deltaTime);
    void UpdateAimAssist(float deltaTime);
    void ApplyRecoil(float deltaTime);

    Engine::Ref<IAimAssistAvoidanceListener> _aimAssistAvoidanceListener;
    float _xRotationVelocity = 0.0f;
    float _yRotationVelocity = 0.0f;
    float _zoomVelocity = 0.0f;
    glm::vec3 _targetRecoilRotation{0.0f};
    glm::vec3 _currentRecoilRotation{0.0f};
    Engine::RaycastHit _aimAssistCastHit;
};

}  // namespace Korvane
