#pragma once

#include "engine/base/ref.h"

#include <glm/vec3.hpp>

namespace Engine {
class SceneObject;
class Camera;
class Transform;
}  // namespace Engine

namespace Korvane {

class BasePlayerCharacterEntity;

/// How a player controller drives the gameplay camera without touching it. The controller calls Init once after
/// adding the component, Setup when it takes a character and Desetup when it lets go, and points
/// FollowingEntityTransform at the character's camera target. Camera() is empty while the controller has none.
class IGameplayCameraController {
public:
    virtual ~IGameplayCameraController() = default;
    virtual Engine::SceneObject& GameObject() const = 0;
    virtual Engine::Ref<Engine::Camera> Camera() const = 0;
    virtual Engine::Ref<Engine::Transform> CameraTransform() const = 0;
    virtual Engine::Ref<Engine::Transform> FollowingEntityTransform() const = 0;
    virtual void SetFollowingEntityTransform(const Engine::Ref<Engine::Transform>& value) = 0;
    virtual glm::vec3 TargetOffset() const = 0;
    virtual void SetTargetOffset(glm::vec3 value) = 0;
    virtual float CameraFov() const = 0;
    virtual void SetCameraFov(float value) = 0;
    virtual float CameraNearClipPlane() const = 0;
    virtual void SetCameraNearClipPlane(float value) = 0;
    virtual float CameraFarClipPlane() const = 0;
    virtual void SetCameraFarClipPlane(float value) = 0;
    virtual float MinZoomDistance() const = 0;
    virtual void SetMinZoomDistance(float value) = 0;
    virtual float MaxZoomDistance() const = 0;
    virtual void SetMaxZoomDistance(float value) = 0;
    virtual float CurrentZoomDistance() const = 0;
    virtual void SetCurrentZoomDistance(float value) = 0;
    virtual bool EnableWallHitSpring() const = 0;
    virtual void SetEnableWallHitSpring(bool value) = 0;
    virtual bool UpdateRotation() const = 0;
    virtual void SetUpdateRotation(bool value) = 0;
    virtual bool UpdateRotationX() const = 0;
    virtual void SetUpdateRotationX(bool value) = 0;
    virtual bool UpdateRotationY() const = 0;
    virtual void SetUpdateRotationY(bool value) = 0;
    virtual bool UpdateZoom() const = 0;
    virtual void SetUpdateZoom(bool value) = 0;
    virtual void Init() = 0;
    virtual void Setup(BasePlayerCharacterEntity& characterEntity) = 0;
    virtual void Desetup(BasePlayerCharacterEntity& characterEntity) = 0;
};

/// The gameplay camera of the shooter controller: aim assist, gyroscope and recoil on top of the plain camera.
class IShooterGameplayCameraController : public virtual IGameplayCameraController {
public:
    virtual bool EnableAimAssist() const = 0;
    virtual void SetEnableAimAssist(bool value) = 0;
    virtual bool EnableAimAssistX() const = 0;
    virtual void SetEnableAimAssistX(bool value) = 0;
    virtual bool EnableAimAssistY() const = 0;
    virtual void SetEnableAimAssistY(bool value) = 0;
    virtual bool AimAssistPlayer() const = 0;
    virtual void SetAimAssistPlayer(bool value) = 0;
    virtual bool AimAssistMonster() const = 0;
    virtual void SetAimAssistMonster(bool value) = 0;
    virtual bool AimAssistBuilding() const = 0;
    virtual void SetAimAssistBuilding(bool value) = 0;
    virtual bool AimAssistHarvestable() const = 0;
    virtual void SetAimAssistHarvestable(bool value) = 0;
    virtual bool EnableGyroscopeFull() const = 0;
    virtual bool EnableGyroscopeScopeOnly() const = 0;
    virtual bool GyroscopeInvertAxis() const = 0;
    virtual float AimAssistRadius() const = 0;
    virtual void SetAimAssistRadius(float value) = 0;
    virtual float AimAssistXSpeed() const = 0;
    virtual void SetAimAssistXSpeed(float value) = 0;
    virtual float AimAssistYSpeed() const = 0;
    virtual void SetAimAssistYSpeed(float value) = 0;
    virtual float AimAssistMaxAngleFromFollowingTarget() const = 0;
    virtual void SetAimAssistMaxAngleFromFollowingTarget(float value) = 0;
    virtual float CameraRotationSpeedScale() const = 0;
    virtual void SetCameraRotationSpeedScale(float value) = 0;
    virtual float CameraRotationGyroscopeSpeedScale() const = 0;
    virtual void SetCameraRotationGyroscopeSpeedScale(float value) = 0;
    /// Degrees; the camera tilts by them and returns to rest by itself.
    virtual void Recoil(float pitch, float yaw, float roll) = 0;
};

/// The minimap camera: it follows the character and turns as the player's minimap setting says.
class IMinimapCameraController {
public:
    virtual ~IMinimapCameraController() = default;
    virtual Engine::SceneObject& GameObject() const = 0;
    virtual Engine::Ref<Engine::Camera> Camera() const = 0;
    virtual Engine::Ref<Engine::Transform> CameraTransform() const = 0;
    virtual Engine::Ref<Engine::Transform> FollowingEntityTransform() const = 0;
    virtual void SetFollowingEntityTransform(const Engine::Ref<Engine::Transform>& value) = 0;
    /// The gameplay camera's transform, whose yaw one of the minimap modes copies.
    virtual Engine::Ref<Engine::Transform> FollowingGameplayCameraTransform() const = 0;
    virtual void SetFollowingGameplayCameraTransform(const Engine::Ref<Engine::Transform>& value) = 0;
    virtual void Init() = 0;
    virtual void Setup(BasePlayerCharacterEntity& characterEntity) = 0;
    virtual void Desetup(BasePlayerCharacterEntity& characterEntity) = 0;
};

}  // namespace Korvane
