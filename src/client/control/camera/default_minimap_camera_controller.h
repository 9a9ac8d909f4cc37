#pragma once

#include "client/control/camera/camera_controller_interfaces.h"

#include "engine/scene/component.h"

#include <glm/vec2.hpp>

namespace Korvane {

class FollowCameraControls;

/// The stock minimap camera: Init makes its own FollowCameraControls camera from the template, drawing into a render
/// texture of `renderTextureSize` pixels (never onto the screen; the HUD shows the texture); every frame it follows
/// the character and pins the camera's yaw as the minimap rotation setting says. Destroying the controller destroys
/// the camera.
class DefaultMinimapCameraController : public Engine::Component, public IMinimapCameraController {
public:
    Engine::Ref<FollowCameraControls> minimapCameraPrefab;
    glm::ivec2 renderTextureSize{384, 384};

    const Engine::Ref<FollowCameraControls>& CameraControls() const { return _cameraControls; }

    Engine::SceneObject& GameObject() const override { return Owner(); }
    Engine::Ref<Engine::Camera> Camera() const override;
    Engine::Ref<Engine::Transform> CameraTransform() const override;
    Engine::Ref<Engine::Transform> FollowingEntityTransform() const override { return _followingEntityTransform; }
    void SetFollowingEntityTransform(const Engine::Ref<Engine::Transform>& value) override
    {
        _followingEntityTransform = value;
    }
    Engine::Ref<Engine::Transform> FollowingGameplayCameraTransform() const override
    {
        return _followingGameplayCameraTransform;
    }
    void SetFollowingGameplayCameraTransform(const Engine::Ref<Engine::Transform>& value) override
    {
        _followingGameplayCameraTransform = value;
    }

    virtual void SetData(Engine::Ref<FollowCameraControls> cameraPrefab);
    void Init() override;
    void Setup(BasePlayerCharacterEntity& characterEntity) override;
    void Desetup(BasePlayerCharacterEntity& characterEntity) override;

protected:
    void OnDestroy() override;
    void Update() override;

private:
    Engine::Ref<FollowCameraControls> _cameraControls;
    Engine::Ref<Engine::Transform> _followingEntityTransform;
    Engine::Ref<Engine::Transform> _followingGameplayCameraTransform;
};

}  // namespace Korvane
