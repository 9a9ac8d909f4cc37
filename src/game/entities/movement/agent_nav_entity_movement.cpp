#include "game/entities/movement/agent_nav_entity_movement.h"

#include "game/entities/base_game_entity.h"

#include "engine/base/bounds.h"
#include "engine/base/describe.h"
#include "engine/base/rotation.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/scene/transform_fetch.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Korvane {

namespace agent_nav_entity_movement {

/// Starts loading the object of `size` bytes at `address` (it may have gone: a fetch reads nothing).
void Fetch(const void* address, std::size_t size)
{
    if (address == nullptr)
        return;
    const auto* bytes = static_cast<const char*>(address);
    for (std::size_t offset = 0; offset < size + 63; offset += 64)
        __builtin_prefetch(bytes + offset);
}

}  // namespace agent_nav_entity_movement

void AgentNavEntityMovement::EntityAwake()
{
    _agent = GetComponent<Engine::CrowdAgent>();
    if (!_agent)
        _agent = Engine::Ref<Engine::CrowdAgent>(Owner().AddComponent<Engine::CrowdAgent>());
    _agentNavMesh = GetComponent<Engine::CrowdAgentNavMesh>();
    if (!_agentNavMesh)
        _agentNavMesh = Engine::Ref<Engine::CrowdAgentNavMesh>(Owner().AddComponent<Engine::CrowdAgentNavMesh>());
    _agentCylinder = GetComponent<Engine::CrowdAgentCylinder>();
    if (!_agentCylinder)
        _agentCylinder = Engine::Ref<Engine::CrowdAgentCylinder>(Owner().AddComponent<Engine::CrowdAgentCylinder>());
    // The agent walks the mesh through this sibling. An authored template carries only what it lists (the agent's
    // required siblings are added only when it is added by code): without it the agent would never join the mesh.
    _walker = GetComponent<Engine::NavMeshAgent>();
    if (!_walker)
        _walker = Engine::Ref<Engine::NavMeshAgent>(Owner().AddComponent<Engine::NavMeshAgent>());
    _agentAddress = _agent.Get();
    _walkerAddress = _walker.Get();
    DisableNetworkTransform();
    InitAngles();
}

void AgentNavEntityMovement::EntityUpdate()
{
    // The speed handed to the agent first reads the entity's move speed (cold reads of its own); the loads of the
    // agent, its binding and its walker go on meanwhile.
    _agent.Prefetch();
    _agentNavMesh.Prefetch();
    _walker.Prefetch();
    agent_nav_entity_movement::Fetch(_agentAddress, sizeof(Engine::CrowdAgent));
    agent_nav_entity_movement::Fetch(_walkerAddress, sizeof(Engine::NavMeshAgent));
    // The turn at the update's end walks the skeleton's first children.
    Engine::PrefetchMove(GetTransform());
    BaseNavEntityMovement::EntityUpdate();
}

void AgentNavEntityMovement::EntityOnDestroy()
{
    if (_rotateTween)
        _rotateTween->Kill();
}

void AgentNavEntityMovement::ComponentOnEnable()
{
    if (_agent)
        _agent->SetEnabled(true);
}

void AgentNavEntityMovement::ComponentOnDisable()
{
    if (_agent)
        _agent->SetEnabled(false);
}

void AgentNavEntityMovement::SetMovePaths(Engine::Vec3 position)
{
    if (!Entity()->CanMove() || !_agent)
        return;
    _moveByDestination = true;
    _inputDirection = Engine::Vec3(0.0f);
    _agent->SetDestination(position);
}

void AgentNavEntityMovement::StopMoveFunction()
{
    _moveByDestination = false;
    _inputDirection = Engine::Vec3(0.0f);
    if (_agent)
        _agent->Stop();
}

void AgentNavEntityMovement::SetLookRotation(Engine::Quat rotation, bool)
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity->CanMove() || !entity->CanTurn() || !CanPredictMovement())
        return;
    _lookRotationApplied = false;
    TurnImmediately(Engine::Rotation::EulerAngles(rotation).y);
}

void AgentNavEntityMovement::RotateToTarget(Engine::Vec3 target)
{
    if (_rotateTween)
        _rotateTween->Kill();
    _isForcedRotating = true;
    Engine::Transform& transform = GetTransform();
    const Engine::Vec3 position = transform.Position();
    const Engine::Vec3 direction(target.x - position.x, 0.0f, target.z - position.z);
    const float yaw = glm::length(direction) > 0 ? glm::degrees(std::atan2(direction.x, direction.z))
                                                 : Engine::Rotation::EulerAngles(transform.Rotation()).y;
    const Engine::Ref<AgentNavEntityMovement> self(*this);
    Engine::Ref<Engine::ValueTween<glm::quat>> tween =
        Engine::Tweens::Rotate(transform, Engine::Vec3(0.0f, yaw, 0.0f), 1.0f);
    tween->OnComplete([self] {
        if (self)
            self->OnRotateCompleted();
    });
    _rotateTween = tween;
}

void AgentNavEntityMovement::OnRotateCompleted()
{
    _isForcedRotating = false;
    _rotateTween = nullptr;
}

float AgentNavEntityMovement::StoppingDistance() const
{
    return _agent ? _agent->Locomotion().stoppingDistance : 0.0f;
}

float AgentNavEntityMovement::CurrentMoveSpeed() const
{
    return !_agent || _agent->IsStopped() ? 0.0f : glm::length(_agent->Velocity());
}

std::optional<Engine::Vec3> AgentNavEntityMovement::SetAgentSpeed(float speed)
{
    if (!_agent)
        return std::nullopt;
    Engine::AgentNav::SetAgentSpeed(*_agent, speed);
    const Engine::Vec3 velocity = _agent->Velocity();
    const float length = glm::length(velocity);
    if (!(length > speed && length > 0))
        return velocity;
    // The agent keeps what it is given to the bit (the crowd's record, or its own while flying), so a read now would
    // give the clamped velocity back.
    const Engine::Vec3 clamped = velocity / length * std::max(speed, 0.0f);
    _agent->SetVelocity(clamped);
    return _agent->Velocity();
}

Engine::Vec3 AgentNavEntityMovement::AgentVelocity() const
{
    return _agent ? _agent->Velocity() : Engine::Vec3(0.0f);
}

Engine::Vec3 AgentNavEntityMovement::AgentDestination() const
{
    return _agent ? _agent->Destination() : EntityPosition();
}

void AgentNavEntityMovement::SteerBy(Engine::Vec3 displacement)
{
    if (!_agent)
        return;
    const Engine::Vec3 destination = EntityPosition() + displacement;
    // The agent would only creep up on a destination one step ahead, braking as it came: the step is taken at once
    // along the mesh by the agent's walker, and the destination holds the agent there.
    if (Engine::Ref<Engine::NavMeshAgent> walker = GetComponent<Engine::NavMeshAgent>())
        walker->Move(displacement);
    _agent->SetDestination(destination);
}

void AgentNavEntityMovement::StopPathForForce()
{
    if (_agent && _agent->HasPath())
        _agent->Stop();
}

void AgentNavEntityMovement::PlaceAt(Engine::Vec3 position)
{
    GetTransform().SetPosition(position);
}

bool AgentNavEntityMovement::RemoteIsMoving() const
{
    return _agent && glm::length(_agent->Velocity()) > _agent->Locomotion().stoppingDistance;
}

void AgentNavEntityMovement::PlaceAfterTeleport(Engine::Vec3 position, bool stillMoveAfterTeleport)
{
    const Engine::Vec3 destination = AgentDestination();
    GetTransform().SetPosition(position);
    if (!_agent)
        return;
    if (stillMoveAfterTeleport)
        _agent->SetDestination(destination);
    else
        _agent->Stop();
}

Engine::Bounds AgentNavEntityMovement::GetMovementBounds() const
{
    const Engine::Vec3 scale = GetTransform().LossyScale();
    const Engine::Vec3 position = EntityPosition();
    const float radius = _agentCylinder ? _agentCylinder->Radius() : 0.0f;
    const float height = _agentCylinder ? _agentCylinder->Height() : 0.0f;
    const float horizontal = std::max(scale.x, scale.z) * radius;
    return Engine::Bounds::FromCenterExtents(Engine::Vec3(position.x, position.y + scale.y * height / 2, position.z),
                                             Engine::Vec3(horizontal, scale.y * height / 2, horizontal));
}

}  // namespace Korvane

DESCRIBE(Korvane::AgentNavEntityMovement, Korvane::BaseNavEntityMovement);
