#pragma once

#include "client/control/camera/camera_controller_interfaces.h"

#include "engine/scene/component.h"

#include <vector>

namespace Korvane {

class FollowCameraControls;

/// The stock gameplay camera: Init makes its own FollowCameraControls camera from the template and every property
/// forwards to that camera; destroying the controller destroys the camera. Without a template Init disables the
/// controller (warned once) and the camera properties read as defaults while their setters do nothing.
class DefaultGameplayCameraController : public Engine::Component, public virtual IGameplayCameraController {
public:
    Engine::Ref<FollowCameraControls> gameplayCameraPrefab;
    bool aimAssistPlayer = true;
    bool aimAssistMonster = true;
    bool aimAssistBuilding = false;
    bool aimAssistHarvestable = false;

    const Engine::Ref<BasePlayerCharacterEntity>& PlayerCharacterEntity() const { return _playerCharacterEntity; }
    const Engine::Ref<FollowCameraControls>& CameraControls() const { return _cameraControls; }

    Engine::SceneObject& GameObject() const override { return Owner(); }
    Engine::Ref<Engine::Camera> Camera() const override;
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
    float MinZoomDistance() const override;
    void SetMinZoomDistance(float value) override;
    float MaxZoomDistance() const override;
    void SetMaxZoomDistance(float value) override;
    float CurrentZoomDistance() const override;
    void SetCurrentZoomDistance(float value) override;
    bool EnableWallHitSpring() const override;
    void SetEnableWallHitSpring(bool value) override;
    bool UpdateRotation() const override;
    void SetUpdateRotation(bool value) override;
    bool UpdateRotationX() const override;
    void SetUpdateRotationX(bool value) override;
    bool UpdateRotationY() const override;
    void SetUpdateRotationY(bool value) override;
    bool UpdateZoom() const override;
    void SetUpdateZoom(bool value) override;

    void Init() override;
    virtual void SetData(Engine::Ref<FollowCameraControls> cameraPrefab, bool player, bool monster, bool building,
                         bool harvestable);
    void Setup(BasePlayerCharacterEntity& characterEntity) override;
    void Desetup(BasePlayerCharacterEntity& characterEntity) override;

protected:
    void OnDestroy() override;
    void Update() override;

    void SetPlayerCharacterEntity(Engine::Ref<BasePlayerCharacterEntity> entity)
    {
        _playerCharacterEntity = std::move(entity);
    }

private:
    void StandInCamerasAside();

    Engine::Ref<BasePlayerCharacterEntity> _playerCharacterEntity;
    Engine::Ref<FollowCameraControls> _cameraControls;
    /// A scene's own main cameras, switched off while the rig is the main camera and switched on when it goes.
    std::vector<Engine::Ref<Engine::Camera>> _standInCameras;
    Engine::Ref<Engine::Transform> _followingEntityTransform;
};

}  // namespace Korvane
