#pragma once

#include "game/entities/movement/base_nav_entity_movement.h"

#include "engine/navigation/nav_mesh_types.h"

#include <functional>

namespace Engine {
class NavMeshAgent;
}

namespace Korvane {

/// Moves a 3D entity with the engine's navigation-mesh agent: key input pushes the agent, point-click gives it a
/// computed path, forces push it by offsets. Off the mesh only key movement still moves it.
class NavMeshEntityMovement : public BaseNavEntityMovement {
public:
    Engine::AvoidanceQuality obstacleAvoidanceWhileMoving = Engine::AvoidanceQuality::Medium;
    Engine::AvoidanceQuality obstacleAvoidanceWhileStationary = Engine::AvoidanceQuality::None;

    Engine::Ref<Engine::NavMeshAgent> Agent() const { return _agent; }
    /// Along the agent's corners; -1 while its path is pending, invalid or without corners.
    float GetPathRemainingDistance() const;

    void SetMovePaths(Engine::Vec3 position) override;
    void StopMoveFunction() override;

    void EntityAwake() override;
    float StoppingDistance() const override;
    float CurrentMoveSpeed() const override;
    Engine::Bounds GetMovementBounds() const override;

protected:
    void ComponentOnEnable() override;
    void ComponentOnDisable() override;
    std::string_view LogTag() const override { return "NavMeshEntityMovement"; }
    std::optional<Engine::Vec3> SetAgentSpeed(float speed) override;
    Engine::Vec3 AgentVelocity() const override;
    Engine::Vec3 AgentDestination() const override;
    void SteerBy(Engine::Vec3 displacement) override;
    void StopPathForForce() override;
    void StartKeyMovement() override;
    void PlaceAt(Engine::Vec3 position) override;
    void UpdateAvoidance(bool predicting) override;
    bool RemoteIsMoving() const override;
    void PlaceAfterTeleport(Engine::Vec3 position, bool stillMoveAfterTeleport) override;

private:
    bool OnMesh() const;
    /// Runs `move` on the agent with the transform following it, also while the agent does not drive it.
    void CarryTransform(const std::function<void()>& move);

    Engine::Ref<Engine::NavMeshAgent> _agent;
};

}  // namespace Korvane
