/*
 * Drives an entity through the engine's navigation agent and supplies the agent-specific steps of
 * the base movement. Two agent switches carry the mode: whether it drives the position and whether
 * it is stopped. Following a path has it driving and running, key movement has it driving but
 * stopped while SteerBy displaces it, and rest has it neither driving nor running; all three leave
 * rotation to others. Steps that touch the path or the stopped flag first check that the agent is
 * on the mesh.
 */
#include "game/entities/movement/nav_mesh_entity_movement.h"

#include "game/entities/base_game_entity.h"

#include "engine/base/bounds.h"
#include "engine/base/describe.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <functional>

namespace Korvane {

void NavMeshEntityMovement::EntityAwake()
{
    _agent = GetComponent<Engine::NavMeshAgent>();
    // An agent is added when the object has none, yet the other methods still test for null, so
    // they also work before this has run.
    if (!_agent)
        _agent = Engine::Ref<Engine::NavMeshAgent>(Owner().AddComponent<Engine::NavMeshAgent>());
    DisableNetworkTransform();
    InitAngles();
}

void NavMeshEntityMovement::ComponentOnEnable()
{
    if (_agent)
        _agent->SetEnabled(true);
}

void NavMeshEntityMovement::ComponentOnDisable()
{
    if (_agent)
        _agent->SetEnabled(false);
}

bool NavMeshEntityMovement::OnMesh() const
{
    return _agent && _agent->IsOnNavMesh();
}

float NavMeshEntityMovement::GetPathRemainingDistance() const
{
    if (!_agent || _agent->PathPending())
        return -1;
    const Engine::NavMeshPath path = _agent->Path();
    if (path.Status() == Engine::NavMeshPathStatus::PathInvalid || path.Corners().empty())
        return -1;
    return path.Length();
}

void NavMeshEntityMovement::SetMovePaths(Engine::Vec3 position)
{
    if (!Entity()->CanMove() || !_agent)
        return;
    // The switch to destination mode and the cleared key input happen even off the mesh; just the
    // path work below is skipped there.
    _moveByDestination = true;
    _inputDirection = Engine::Vec3(0.0f);
    _agent->SetDrivesPosition(true);
    _agent->SetDrivesRotation(false);
    if (!OnMesh())
        return;
    _agent->SetIsStopped(false);
    Engine::NavMeshPath path;
    // The path is computed here and handed over whole, limited to the areas the agent's mask
    // allows.
    Engine::NavMesh::CalculatePath(EntityPosition(), position, _agent->AreaMask(), path);
    _agent->SetPath(path);
}

void NavMeshEntityMovement::StopMoveFunction()
{
    _moveByDestination = false;
    _inputDirection = Engine::Vec3(0.0f);
    if (!_agent)
        return;
    _agent->SetDrivesPosition(false);
    _agent->SetDrivesRotation(false);
    if (OnMesh())
        _agent->SetIsStopped(true);
}

void NavMeshEntityMovement::StartKeyMovement()
{
    if (!_agent)
        return;
    _agent->SetDrivesPosition(true);
    _agent->SetDrivesRotation(false);
    // Stopping the agent keeps an old path from pulling it while key input displaces it through
    // SteerBy.
    if (OnMesh())
        _agent->SetIsStopped(true);
}

float NavMeshEntityMovement::StoppingDistance() const
{
    return _agent ? _agent->StoppingDistance() : 0.0f;
}

float NavMeshEntityMovement::CurrentMoveSpeed() const
{
    return !_agent || _agent->IsStopped() ? 0.0f : _agent->Speed();
}

std::optional<Engine::Vec3> NavMeshEntityMovement::SetAgentSpeed(float speed)
{
    if (_agent)
        _agent->SetSpeed(speed);
    return std::nullopt;
}

Engine::Vec3 NavMeshEntityMovement::AgentVelocity() const
{
    return _agent ? _agent->Velocity() : Engine::Vec3(0.0f);
}

Engine::Vec3 NavMeshEntityMovement::AgentDestination() const
{
    return _agent ? _agent->Destination() : EntityPosition();
}

// The agent is used without a null test, so a caller must check it first, either directly or
// through OnMesh().
void NavMeshEntityMovement::CarryTransform(const std::function<void()>& move)
{
    // At rest the agent does not drive the transform, yet what this movement does to it (a push, a placement) is
    // the entity's own move: the transform goes along, else the two part and the entity jumps once it walks again.
    const bool drives = _agent->DrivesPosition();
    if (!drives)
        _agent->SetDrivesPosition(true);
    move();
    if (!drives)
        _agent->SetDrivesPosition(false);
}

void NavMeshEntityMovement::SteerBy(Engine::Vec3 displacement)
{
    if (OnMesh())
        CarryTransform([&] { _agent->Move(displacement); });
}

void NavMeshEntityMovement::StopPathForForce()
{
    // The path is halted rather than removed, and an agent without a path is left as it is.
    if (OnMesh() && _agent->HasPath())
        _agent->SetIsStopped(true);
}

void NavMeshEntityMovement::PlaceAt(Engine::Vec3 position)
{
    if (_agent)
        CarryTransform([&] { _agent->Warp(position); });
}

void NavMeshEntityMovement::UpdateAvoidance(bool predicting)
{
    if (!_agent)
        return;
    // Where movement is not predicted avoidance is off, so the agent does not sidestep on its own
    // account.
    if (!predicting) {
        _agent->SetObstacleAvoidance(Engine::AvoidanceQuality::None);
        return;
    }
    bool stationary = true;
    // A path that is pending or invalid gives -1, which passes this test for a stopping distance
    // of zero or more, so such an agent counts as stationary. Key movement counts as stationary
    // too, because it stops the agent.
    if (OnMesh() && !_agent->IsStopped())
        stationary = GetPathRemainingDistance() <= _agent->StoppingDistance();
    _agent->SetObstacleAvoidance(stationary ? obstacleAvoidanceWhileStationary : obstacleAvoidanceWhileMoving);
}

bool NavMeshEntityMovement::RemoteIsMoving() const
{
    return glm::length(AgentVelocity()) > s_minMagnitudeToDetermineMoving;
}

void NavMeshEntityMovement::PlaceAfterTeleport(Engine::Vec3 position, bool stillMoveAfterTeleport)
{
    if (!_agent)
        return;
    // Read before the warp, so the destination resumed below is the old one whatever the warp does
    // to the path.
    const Engine::Vec3 destination = _agent->Destination();
    CarryTransform([&] { _agent->Warp(position); });
    // A warp that ends off the mesh has still moved the entity, but there is no path to resume or
    // stop.
    if (!OnMesh())
        return;
    if (stillMoveAfterTeleport)
        _agent->SetDestination(destination);
    else
        _agent->SetIsStopped(true);
}

Engine::Bounds NavMeshEntityMovement::GetMovementBounds() const
{
    const Engine::Vec3 scale = GetTransform().LossyScale();
    const Engine::Vec3 position = EntityPosition();
    const float radius = _agent ? _agent->Radius() : 0.0f;
    const float height = _agent ? _agent->Height() : 0.0f;
    const float offset = _agent ? _agent->BaseOffset() : 0.0f;
    // The larger horizontal scale is used, so the box encloses the agent on both axes. Example:
    // scale (1, 2, 1), radius 0.5, height 2, no offset and position y 0 give a centre at y 2 with
    // extents (0.5, 2, 0.5), reaching from the feet at 0 to 4.
    const float horizontal = std::max(scale.x, scale.z) * radius;
    return Engine::Bounds::FromCenterExtents(
        Engine::Vec3(position.x, position.y + scale.y * offset + scale.y * height / 2, position.z),
        Engine::Vec3(horizontal, scale.y * height / 2, horizontal));
}

}  // namespace Korvane

DESCRIBE(Korvane::NavMeshEntityMovement, Korvane::BaseNavEntityMovement,
         FIELDS(obstacleAvoidanceWhileMoving, obstacleAvoidanceWhileStationary));
