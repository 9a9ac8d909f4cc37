#include "game/entities/movement/agent_nav_entity_movement.h"

#include "game/entities/base_game_entity.h"

#include "engine/base/binary.h"
#include "engine/base/bounds.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/navigation/crowd_agent.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace agent_nav_entity_movement {

constexpr float MinMagnitudeToDetermineMoving = 0.01f;

float YawOf(Engine::Vec3 direction)
{
    float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    return yaw < 0 ? yaw + 360 : yaw;
}

Engine::Quat YawRotation(float yawDegrees)
{
    return glm::angleAxis(glm::radians(yawDegrees), Engine::Vec3(0.0f, 1.0f, 0.0f));
}

bool IsFinite(Engine::Vec3 value)
{
    return std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z);
}

}  // namespace agent_nav_entity_movement

float AgentNavEntityMovement::StoppingDistance() const
{
    return _agent ? _agent->Locomotion().stoppingDistance : 0.0f;
}

float AgentNavEntityMovement::CurrentMoveSpeed() const
{
    if (!_agent || _agent->IsStopped())
        return 0;
    return glm::length(_agent->Velocity());
}

void AgentNavEntityMovement::StopMove()
{
    _moveDirection = Engine::Vec3(0.0f);
    _isDestinationMode = false;
    if (_agent)
        _agent->Stop();
}

void AgentNavEntityMovement::KeyMovement(Engine::Vec3 moveDirection, Korvane::MovementState movementState)
{
    (void)movementState;
    _moveDirection = moveDirection;
    if (glm::length(moveDirection) > 0)
        _isDestinationMode = false;
}

void AgentNavEntityMovement::PointClickMovement(Engine::Vec3 position)
{
    SetMovePaths(position);
}

void AgentNavEntityMovement::SetMovePaths(Engine::Vec3 target)
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity || !entity->CanMove() || !_agent || !agent_nav_entity_movement::IsFinite(target))
        return;
    _isDestinationMode = true;
    _moveDirection = Engine::Vec3(0.0f);
    _agent->SetDestination(target);
}

void AgentNavEntityMovement::SetExtraMovementState(Korvane::ExtraMovementState extraMovementState)
{
    _extraMovementState = extraMovementState;
}

void AgentNavEntityMovement::SetLookRotation(Engine::Quat rotation, bool immediately)
{
    (void)immediately;
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity || !entity->CanTurn())
        return;
    _lookRotationApplied = false;
    _yaw = _targetYaw = agent_nav_entity_movement::YawOf(rotation * Engine::Vec3(0.0f, 0.0f, 1.0f));
    CacheTransform().SetRotation(agent_nav_entity_movement::YawRotation(_yaw));
}

Engine::Quat AgentNavEntityMovement::GetLookRotation() const
{
    return agent_nav_entity_movement::YawRotation(_targetYaw);
}

void AgentNavEntityMovement::Teleport(Engine::Vec3 position, Engine::Quat rotation, bool stillMoveAfterTeleport)
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity)
        return;
    if (!entity->IsServer()) {
        Engine::Log::Warning("AgentNavEntityMovement", "Teleport function shouldn't be called at client [{}]",
                             Owner().Name());
        return;
    }
    const Engine::Vec3 destination = _agent ? _agent->Destination() : position;
    const bool wasMoving = _isDestinationMode;
    _moveDirection = Engine::Vec3(0.0f);
    _isDestinationMode = false;
    CacheTransform().SetPosition(position);
    _yaw = _targetYaw = agent_nav_entity_movement::YawOf(rotation * Engine::Vec3(0.0f, 0.0f, 1.0f));
    CacheTransform().SetRotation(agent_nav_entity_movement::YawRotation(_yaw));
    if (stillMoveAfterTeleport && wasMoving)
        SetMovePaths(destination);
    else if (_agent)
        _agent->Stop();
}

bool AgentNavEntityMovement::FindGroundedPosition(Engine::Vec3 fromPosition, float findDistance, Engine::Vec3& result)
{
    (void)findDistance;
    // The agent stands on the mesh by itself; the position needs no grounding here.
    result = fromPosition;
    return true;
}

void AgentNavEntityMovement::ApplyForce(Engine::Vec3 direction, ApplyMovementForceMode mode, float force,
                                        float deceleration, float duration)
{
    (void)direction, (void)mode, (void)force, (void)deceleration, (void)duration;
    // TODO(game/entities/movement): movement forces (replace-movement, dash) once the force appliers are shared.
}

void AgentNavEntityMovement::ClearAllForces() {}

bool AgentNavEntityMovement::WriteClientState(int64_t writeTimestamp, Engine::BinaryWriter& writer,
                                              bool& shouldSendReliably)
{
    (void)writeTimestamp, (void)writer, (void)shouldSendReliably;
    // The server drives agent movements; owners send no input of their own here.
    return false;
}

bool AgentNavEntityMovement::WriteServerState(int64_t writeTimestamp, Engine::BinaryWriter& writer,
                                              bool& shouldSendReliably)
{
    (void)writeTimestamp;
    const Engine::Vec3 position = CacheTransform().Position();
    if (_hasSent && glm::distance(position, _lastSentPosition) < 0.01f && std::abs(_yaw - _lastSentYaw) < 0.5f &&
        _movementState == Korvane::MovementState::None)
        return false;
    _hasSent = true;
    _lastSentPosition = position;
    _lastSentYaw = _yaw;
    shouldSendReliably = false;
    writer.PutUInt(static_cast<uint32_t>(_movementState));
    writer.PutByte(static_cast<uint8_t>(_extraMovementState));
    writer.PutVec3(position);
    writer.PutFloat(_yaw);
    return true;
}

void AgentNavEntityMovement::ReadClientStateAtServer(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    (void)peerTimestamp, (void)reader;
}

void AgentNavEntityMovement::ReadServerStateAtClient(int64_t peerTimestamp, Engine::BinaryReader& reader)
{
    (void)peerTimestamp;
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity || entity->IsServer())
        return;
    const auto state = static_cast<Korvane::MovementState>(reader.GetUInt());
    const auto extra = static_cast<Korvane::ExtraMovementState>(reader.GetByte());
    const Engine::Vec3 position = reader.GetVec3();
    const float yaw = reader.GetFloat();
    if (!agent_nav_entity_movement::IsFinite(position) || !std::isfinite(yaw))
        return;
    _movementState = state;
    _extraMovementState = extra;
    _yaw = _targetYaw = yaw;
    CacheTransform().SetRotation(agent_nav_entity_movement::YawRotation(yaw));
    if (!_agent || glm::distance(position, CacheTransform().Position()) >= snapThreshold) {
        if (_agent)
            _agent->Stop();
        CacheTransform().SetPosition(position);
    } else {
        _agent->SetDestination(position);
    }
}

Engine::Bounds AgentNavEntityMovement::GetMovementBounds() const
{
    const Engine::Vec3 scale = CacheTransform().LossyScale();
    const float radius = _cylinder ? _cylinder->Radius() : 0.5f;
    const float height = _cylinder ? _cylinder->Height() : 2.0f;
    const Engine::Vec3 position = CacheTransform().Position();
    const float horizontal = std::max(scale.x, scale.z) * radius;
    return Engine::Bounds::FromCenterExtents(Engine::Vec3(position.x, position.y + scale.y * height / 2, position.z),
                                             Engine::Vec3(horizontal, scale.y * height / 2, horizontal));
}

void AgentNavEntityMovement::EntityAwake()
{
    Engine::SceneObject& owner = Owner();
    _cylinder = owner.GetComponent<Engine::CrowdAgentCylinder>();
    if (!_cylinder)
        _cylinder = Engine::Ref<Engine::CrowdAgentCylinder>(owner.AddComponent<Engine::CrowdAgentCylinder>());
    _agentNavMesh = owner.GetComponent<Engine::CrowdAgentNavMesh>();
    if (!_agentNavMesh)
        _agentNavMesh = Engine::Ref<Engine::CrowdAgentNavMesh>(owner.AddComponent<Engine::CrowdAgentNavMesh>());
    _agent = owner.GetComponent<Engine::CrowdAgent>();
    if (!_agent)
        _agent = Engine::Ref<Engine::CrowdAgent>(owner.AddComponent<Engine::CrowdAgent>());
    // TODO(engine/physics): make a 3D rigid body on the object kinematic without gravity.
    _yaw = _targetYaw = agent_nav_entity_movement::YawOf(CacheTransform().Rotation() * Engine::Vec3(0.0f, 0.0f, 1.0f));
    StopMove();
}

void AgentNavEntityMovement::EntityUpdate()
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!entity || !_agent)
        return;
    const float deltaTime = Engine::Time::DeltaTime();
    if (!entity->IsServer()) {
        const float speed = glm::length(_agent->Velocity());
        if (speed <= StoppingDistance())
            _movementState = Korvane::MovementState::IsGrounded;
        return;
    }

    const float moveSpeed = entity->GetMoveSpeed();
    Engine::AgentNav::SetAgentSpeed(*_agent, moveSpeed);
    Engine::Vec3 velocity = _agent->Velocity();
    if (glm::length(velocity) > moveSpeed && glm::length(velocity) > 0) {
        velocity = glm::normalize(velocity) * moveSpeed;
        _agent->SetVelocity(velocity);
    }

    if (glm::length(_moveDirection) > 0 && deltaTime > 0) {
        const Engine::Vec3 displacement = _moveDirection * moveSpeed * deltaTime;
        _agent->SetDestination(CacheTransform().Position() + displacement);
    }

    _movementState = Korvane::MovementState::IsGrounded;
    if (glm::length(velocity) > agent_nav_entity_movement::MinMagnitudeToDetermineMoving) {
        _movementState = _movementState | Korvane::MovementState::Forward;
        Engine::Vec3 flat(velocity.x, 0.0f, velocity.z);
        if (glm::length(flat) > agent_nav_entity_movement::MinMagnitudeToDetermineMoving && _lookRotationApplied)
            _targetYaw = agent_nav_entity_movement::YawOf(flat);
    }
    _lookRotationApplied = true;
    if (entity->CanTurn() && deltaTime > 0) {
        float difference = std::fmod(_targetYaw - _yaw + 540.0f, 360.0f) - 180.0f;
        const float step = _smoothTurnSpeed > 0 ? std::min(1.0f, _smoothTurnSpeed * deltaTime) : 1.0f;
        _yaw = std::fmod(_yaw + difference * step + 360.0f, 360.0f);
        CacheTransform().SetRotation(agent_nav_entity_movement::YawRotation(_yaw));
    }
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

}  // namespace Korvane

DESCRIBE(Korvane::AgentNavEntityMovement, Engine::NetworkBehaviour, FIELDS(snapThreshold));
