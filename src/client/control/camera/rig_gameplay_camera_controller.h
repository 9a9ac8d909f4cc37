#pragma once

#include "client/control/camera/camera_controller_interfaces.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <string>

namespace Engine {
class CameraBrain;
class VirtualCamera;
struct ThirdPersonFollow;
}  // namespace Engine

namespace Korvane {

class ShooterPlayerCharacterController;

namespace CameraRig {

/// The gameplay camera on the engine's camera rig: the controller turns the look axes (and, on phones, the
/// gyroscope) into a pitch and yaw on a follow-target object that the virtual camera's third-person body follows,
/// and smooths the body's distance toward the zoom. The rig's virtual camera and the brain on the real camera are
/// authored in the scene; Setup fails (logged) when the virtual camera has another body than a third-person follow.
class RigGameplayCameraController : public Engine::Component, public virtual IGameplayCameraController {
public:
    Engine::Ref<Engine::CameraBrain> brain;
    Engine::Ref<Engine::VirtualCamera> virtualCamera;
    std::string pitchAxisName = "Mouse Y";
    float pitchRotateSpeed = 4.0f;
    float pitchRotateSpeedScale = 1.0f;
    float pitchBottomClamp = -30.0f;
    float pitchTopClamp = 70.0f;
    float pitchBottomClampForCrouch = -30.0f;
    float pitchTopClampForCrouch = 70.0f;
    float pitchBottomClampForCrawl = -30.0f;
    float pitchTopClampForCrawl = 70.0f;
    float pitchBottomClampForSwim = -30.0f;
    float pitchTopClampForSwim = 70.0f;
    std::string yawAxisName = "Mouse X";
    float yawRotateSpeed = 4.0f;
    float yawRotateSpeedScale = 1.0f;
    std::string zoomAxisName = "Mouse ScrollWheel";
    float zoomSpeed = 4.0f;
    float zoomSpeedScale = 1.0f;
    float zoomSmoothTime = 0.25f;
    float zoomMin = 2.0f;
    float zoomMax = 8.0f;

    /// The angle clamped to [min, max] shifted by whole turns to the turn nearest it (250 in -30..70 gives 330).
    static float ClampPitch(float angle, float min, float max);

    const Engine::Ref<BasePlayerCharacterEntity>& PlayerCharacterEntity() const { return _playerCharacterEntity; }
    /// The shooter controller on the same object, or none (beside the default controller).
    Engine::Ref<ShooterPlayerCharacterController> Controller() const;
    /// The follow target that the virtual camera follows, made on the first frame with something to follow.
    const Engine::Ref<Engine::SceneObject>& CameraTarget() const { return _cameraTarget; }
    float Pitch() const { return _pitch; }
    void SetPitch(float value) { _pitch = value; }
    float Yaw() const { return _yaw; }
    void SetYaw(float value) { _yaw = value; }
    float Zoom() const { return _zoom; }
    /// Whether the last step wanted the device gyroscope.
    bool GyroscopeWanted() const { return _gyroscopeWanted; }

    Engine::SceneObject& GameObject() const override { return Owner(); }
    Engine::Ref<Engine::Camera> Camera() const override { return _camera; }
    Engine::Ref<Engine::Transform> CameraTransform() const override;
    Engine::Ref<Engine::Transform> FollowingEntityTransform() const override { return _followingEntityTransform; }
    void SetFollowingEntityTransform(const Engine::Ref<Engine::Transform>& value) override
    {
        _followingEntityTransform = value;
    }
    glm::vec3 TargetOffset() const override;
    void SetTargetOffset(glm::vec3 value) override;
    float CameraFov() const override;
    void SetCameraFov(float value) override;
    float CameraNearClipPlane() const override;
    void SetCameraNearClipPlane(float value) override;
    float CameraFarClipPlane() const override;
    void SetCameraFarClipPlane(float value) override;
    float MinZoomDistance() const override { return zoomMin; }
    void SetMinZoomDistance(float value) override { zoomMin = value; }
    float MaxZoomDistance() const override { return zoomMax; }
    void SetMaxZoomDistance(float value) override { zoomMax = value; }
    float CurrentZoomDistance() const override;
    void SetCurrentZoomDistance(float value) override;
    bool EnableWallHitSpring() const override;
    void SetEnableWallHitSpring(bool value) override;
    bool UpdateRotation() const override { return _updateRotation; }
    void SetUpdateRotation(bool value) override { _updateRotation = value; }
    bool UpdateRotationX() const override { return _updateRotationX; }
    void SetUpdateRotationX(bool value) override { _updateRotationX = value; }
    bool UpdateRotationY() const override { return _updateRotationY; }
    void SetUpdateRotationY(bool value) override { _updateRotationY = value; }
    bool UpdateZoom() const override { return _updateZoom; }
    void SetUpdateZoom(bool value) override { _updateZoom = value; }
    /// The gyroscope setting in force (Init loads the stored one; the settings toggles change it at once).
    bool EnableGyroscopeFull() const;
    bool EnableGyroscopeScopeOnly() const;
    bool GyroscopeInvertAxis() const;
    float CameraRotationSpeedScale() const { return _cameraRotationSpeedScale; }
    void SetCameraRotationSpeedScale(float value) { _cameraRotationSpeedScale = value; }
    float CameraRotationGyroscopeSpeedScale() const { return _cameraRotationGyroscopeSpeedScale; }
    void SetCameraRotationGyroscopeSpeedScale(float value) { _cameraRotationGyroscopeSpeedScale = value; }

    void Init() override;
    /// The per-frame step, with `deltaTime` seconds; Update runs it with the frame time.
    virtual void Step(float deltaTime);
    void Setup(BasePlayerCharacterEntity& characterEntity) override;
    void Desetup(BasePlayerCharacterEntity& characterEntity) override;

protected:
    void Update() override;
    void OnDestroy() override;
    Engine::ThirdPersonFollow* FollowComponent() const;

private:
    void ChoosePitchLimits(float& bottom, float& top) const;
    void ReadGyroscope();

    Engine::Ref<BasePlayerCharacterEntity> _playerCharacterEntity;
    Engine::Ref<Engine::Camera> _camera;
    Engine::Ref<Engine::Transform> _followingEntityTransform;
    Engine::Ref<Engine::SceneObject> _cameraTarget;
    bool _hasFollowComponent = false;
    bool _updateRotation = false;
    bool _updateRotationX = false;
    bool _updateRotationY = false;
    bool _updateZoom = false;
    float _cameraRotationSpeedScale = 0.0f;
    float _cameraRotationGyroscopeSpeedScale = 0.0f;
    float _pitch = 0.0f;
    float _yaw = 0.0f;
    float _zoom = 0.0f;
    float _zoomVelocity = 0.0f;
    std::uint32_t _defaultCameraCollisionFilter = 0;
    bool _gyroscopeWanted = false;
};

}  // namespace CameraRig
}  // namespace Korvane
