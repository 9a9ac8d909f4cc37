#pragma once

#include "game/entities/movement/base_nav_entity_movement.h"

namespace Engine {
class CrowdAgent;
class CrowdAgentCylinder;
class CrowdAgentNavMesh;
class NavMeshAgent;
class Tween;
}  // namespace Engine

namespace Korvane {

/// The twin of the navigation-mesh movement for entities steered by a crowd agent that plans its own way: every
/// displacement becomes a destination next to where the entity stands. RotateToTarget turns the body over a second
/// while the per-frame turn waits.
class AgentNavEntityMovement : public BaseNavEntityMovement {
public:
    Engine::Ref<Engine::CrowdAgent> Agent() const { return _agent; }
    bool IsForcedRotating() const { return _isForcedRotating; }

    void SetMovePaths(Engine::Vec3 position) override;
    void StopMoveFunction() override;
    void SetLookRotation(Engine::Quat rotation, bool immediately) override;
    /// Turns to face `target` horizontally over one second; a second call restarts from where the turn stands.
    void RotateToTarget(Engine::Vec3 target);

    void EntityAwake() override;
    void EntityUpdate() override;
    void EntityOnDestroy() override;
    float StoppingDistance() const override;
    float CurrentMoveSpeed() const override;
    Engine::Bounds GetMovementBounds() const override;

protected:
    void ComponentOnEnable() override;
    void ComponentOnDisable() override;
    std::string_view LogTag() const override { return "AgentNavEntityMovement"; }
    std::optional<Engine::Vec3> SetAgentSpeed(float speed) override;
    Engine::Vec3 AgentVelocity() const override;
    Engine::Vec3 AgentDestination() const override;
    void SteerBy(Engine::Vec3 displacement) override;
    void StopPathForForce() override;
    void StartKeyMovement() override {}
    void PlaceAt(Engine::Vec3 position) override;
    bool RemoteIsMoving() const override;
    bool IsRotationSuspended() const override { return _isForcedRotating; }
    void PlaceAfterTeleport(Engine::Vec3 position, bool stillMoveAfterTeleport) override;

private:
    void OnRotateCompleted();

    Engine::Ref<Engine::CrowdAgent> _agent;
    Engine::Ref<Engine::CrowdAgentNavMesh> _agentNavMesh;
    Engine::Ref<Engine::CrowdAgentCylinder> _agentCylinder;
    /// The agent's walker as it woke, only to start its loads ahead of the frame's reads through the agent.
    Engine::Ref<Engine::NavMeshAgent> _walker;
    /// Where the agent and the walker were when the movement woke: only fetched into the cache, never read.
    const void* _agentAddress = nullptr;
    const void* _walkerAddress = nullptr;
    Engine::Ref<Engine::Tween> _rotateTween;
    bool _isForcedRotating = false;
};

}  // namespace Korvane
