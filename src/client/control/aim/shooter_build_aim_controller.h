#pragma once

#include "client/control/aim/aim_controller_interfaces.h"

#include "engine/physics/physics.h"
#include "engine/render/frustum.h"
#include "engine/scene/component.h"

#include <array>

namespace Korvane {

class BasePlayerCharacterController;
class IGameplayCameraController;

/// Build aim of the shooter controller: aims along the camera's centre ray, which the controller hands over every
/// frame of build mode, within the building's build distance; surfaces behind the character are ignored. A rotation
/// step of 0 turns stepped rotation off rather than dividing by it.
class ShooterBuildAimController : public Engine::Component, public virtual IShooterBuildAimController {
public:
    bool buildRotationSnap = false;
    float buildRotateAngle = 45.0f;
    float buildRotateSpeed = 200.0f;

    const Engine::Ref<BasePlayerCharacterController>& Controller() const { return _controller; }
    Engine::Ref<BuildingEntity> ConstructingBuildingEntity() const;
    glm::vec3 AimTargetPosition() const { return _aimTargetPosition; }

    void Init() override;
    virtual void SetData(bool rotationSnap, float rotateAngle, float rotateSpeed);
    virtual Engine::Ref<BuildingEntity> InstantiateConstructingBuilding(BuildingEntity& buildingTemplate);
    virtual void CancelBuild();
    AimPosition UpdateAimControls(glm::vec2 aimAxes, BuildingEntity& buildingTemplate) override;
    void FinishAimControls(bool isCancel) override;
    /// Less than 115 degrees between the camera's forward and the way from the character to the position.
    virtual bool IsInFront(glm::vec3 position) const;
    void UpdateCameraLookData(const Engine::Ray& centerRay, float centerOriginToCharacterDistance,
                              glm::vec3 cameraForward, glm::vec3 cameraRight) override;

private:
    int FindConstructingBuildingArea(const Engine::Ray& ray, float distance);
    glm::vec3 CharacterPosition() const;

    Engine::Ref<BasePlayerCharacterController> _controller;
    Engine::Ref<IGameplayCameraController> _gameplayCameraController;
    float _buildYRotate = 0.0f;
    glm::vec3 _aimTargetPosition{0.0f};
    std::array<Engine::RaycastHit, 100> _raycasts;
    Engine::Ray _centerRay{glm::vec3(0.0f), glm::vec3(0.0f)};
    float _centerOriginToCharacterDistance = 0.0f;
    glm::vec3 _cameraForward{0.0f};
};

}  // namespace Korvane
