#pragma once

#include "client/control/aim/aim_controller_interfaces.h"

#include "engine/scene/component.h"

#include <memory>

namespace Engine {
class Transform;
}

namespace Korvane {

class BasePlayerCharacterController;
class IGameplayCameraController;
class IPhysicFunctions;

/// Build aim of the top-down controller: places the preview under the pointer (desktop), at the stick direction
/// (mobile) or ahead of the character (console), optionally on a grid, and turns it by the rotate buttons. A grid
/// size or a rotation step of 0 turns that snapping off rather than dividing by it. While a UI blocker is up the
/// preview stays where it is.
class DefaultBuildAimController : public Engine::Component, public virtual IBuildAimController {
public:
    static constexpr float BUILDING_CONSTRUCTING_GROUND_FINDING_DISTANCE = 100.0f;

    bool buildGridSnap = false;
    glm::vec3 buildGridOffsets{0.0f};
    float buildGridSize = 4.0f;
    bool buildRotationSnap = false;
    float buildRotateAngle = 45.0f;
    float buildRotateSpeed = 200.0f;
    float consoleDistanceRate = 0.75f;

    DefaultBuildAimController();
    ~DefaultBuildAimController() override;

    const Engine::Ref<BasePlayerCharacterController>& Controller() const { return _controller; }
    Engine::Ref<BuildingEntity> ConstructingBuildingEntity() const;
    /// The playing character's transform, or empty.
    static Engine::Ref<Engine::Transform> EntityTransform();

    void Init() override;
    virtual void SetData(bool gridSnap, glm::vec3 gridOffsets, float gridSize, bool rotationSnap, float rotateAngle,
                         float rotateSpeed);
    virtual Engine::Ref<BuildingEntity> InstantiateConstructingBuilding(BuildingEntity& buildingTemplate);
    virtual void CancelBuild();
    AimPosition UpdateAimControls(glm::vec2 aimAxes, BuildingEntity& buildingTemplate) override;
    void FinishAimControls(bool isCancel) override;

    /// The point snapped to the grid when grid snapping is on (x and z in 3D, x and y in 2D).
    glm::vec3 GetBuildingPlacePosition(glm::vec3 position) const;

private:
    void FindAndSetBuildingAreaByAxes(glm::vec2 aimAxes);
    void FindAndSetBuildingAreaByForwardAxes();
    void FindAndSetBuildingAreaByMousePosition();
    /// Walks the last query's hits; true when an accepting socket was found.
    bool LoopSetBuildingArea(int count);
    static bool IsUIBlocking();

    Engine::Ref<BasePlayerCharacterController> _controller;
    Engine::Ref<IGameplayCameraController> _gameplayCameraController;
    std::unique_ptr<IPhysicFunctions> _physicFunctions;
    float _buildYRotate = 0.0f;
};

}  // namespace Korvane
