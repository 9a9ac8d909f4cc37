/*
 * Takes an agent to its destination either through the NavMeshAgent beside it or by flying it
 * there in a straight line. The setters only record what is wanted: a destination, a plan flag, a
 * dirty locomotion. BeforeCrowd hands these to the mesh agent and fixes in _flies which of the two
 * ways this frame uses; AfterCrowd then moves a flying agent. The setters, Stop and Velocity call
 * SettleStep first, because a crowd move still being written uses the same state.
 */
#include "engine/navigation/crowd_agent.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

DESCRIBE_RECORD(Engine::AgentLocomotion, FIELDS(speed, acceleration, angularSpeed, stoppingDistance, autoBraking));
DESCRIBE(Engine::CrowdAgentCylinder, Engine::Component,
         PROPERTIES((radius, Radius, SetRadius), (height, Height, SetHeight)));
DESCRIBE(Engine::CrowdAgentNavMesh, Engine::Component);
DESCRIBE(Engine::CrowdAgent, Engine::Component, PROPERTIES((locomotion, Locomotion, SetLocomotion)));

namespace Engine {

namespace crowd_agent {
bool Finite(float value, const char* what)
{
    if (std::isfinite(value))
        return true;
    Log::Error("navigation", "CrowdAgent: refused a non-finite {}", what);
    return false;
}
// Stops at the first bad component, so a wholly broken vector logs one error and not three.
bool Finite(Vec3 value, const char* what)
{
    return Finite(value.x, what) && Finite(value.y, what) && Finite(value.z, what);
}
// Exact comparison is enough: SetLocomotion has refused NaN by then, which would differ from
// itself and look like a change at every call.
bool Same(const AgentLocomotion& a, const AgentLocomotion& b)
{
    return a.speed == b.speed && a.acceleration == b.acceleration && a.angularSpeed == b.angularSpeed &&
           a.stoppingDistance == b.stoppingDistance && a.autoBraking == b.autoBraking;
}
// Searches the object only while `kept` is empty. A missing component is not remembered as
// missing, so it is searched for again at each call.
template <class T>
T* Sibling(const Component& self, Ref<T>& kept)
{
    if (!kept)
        kept = self.GetComponent<T>();
    return kept.Get();
}
}  // namespace crowd_agent

void CrowdAgentCylinder::SetRadius(float radius)
{
    if (crowd_agent::Finite(radius, "radius"))
        _radius = std::max(radius, 0.0f);
}

void CrowdAgentCylinder::SetHeight(float height)
{
    // Unlike the radius, the height cannot reach zero: 0 and -3 both become 0.01.
    if (crowd_agent::Finite(height, "height"))
        _height = std::max(height, 0.01f);
}

void AgentNav::SetAgentSpeed(CrowdAgent& agent, float speed)
{
    // SetLocomotion replaces the whole record, so the other fields are read back first and passed
    // through unchanged.
    AgentLocomotion locomotion = agent.Locomotion();
    locomotion.speed = speed;
    agent.SetLocomotion(locomotion);
}

void CrowdAgent::SettleStep() const
{
    if (_world)
        _world->SettleStep();
}

void CrowdAgent::SetLocomotion(const AgentLocomotion& locomotion)
{
    SettleStep();
    // One bad field refuses the whole record, so a half-applied locomotion cannot arise.
    if (!crowd_agent::Finite(locomotion.speed, "speed") ||
        !crowd_agent::Finite(locomotion.acceleration, "acceleration") ||
        !crowd_agent::Finite(locomotion.angularSpeed, "angular speed") ||
        !crowd_agent::Finite(locomotion.stoppingDistance, "stopping distance"))
        return;
    AgentLocomotion kept = locomotion;
    // Negative values become zero. For the acceleration this also keeps the square root in Fly
    // from a negative argument.
    kept.speed = std::max(kept.speed, 0.0f);
    kept.acceleration = std::max(kept.acceleration, 0.0f);
    kept.stoppingDistance = std::max(kept.stoppingDistance, 0.0f);
    // Movements set the speed every frame; only a change is handed on to the crowd.
    if (crowd_agent::Same(kept, _locomotion))
        return;
    _locomotion = kept;
    _locomotionDirty = true;
}

void CrowdAgent::AddRequiredComponents()
{
    RequireComponent<CrowdAgentCylinder>();
    RequireComponent<CrowdAgentNavMesh>();
    RequireComponent<NavMeshAgent>();
}

// The locomotion is marked dirty so that BeforeCrowd hands it on even if nothing was set since the
// agent was last enabled.
void CrowdAgent::OnEnable()
{
    NavigationScene& world = NavigationScene::Of(Owner().GetScene());
    _world = Ref<NavigationScene>(world);
    world.Add(*this);
    _locomotionDirty = true;
}

// After Detach the reference is already null and there is nothing left to unregister from.
void CrowdAgent::OnDisable()
{
    if (_world)
        _world->Remove(*this);
    _world = nullptr;
}

NavMeshAgent* CrowdAgent::MeshAgent() const
{
    return crowd_agent::Sibling(*this, _meshAgent);
}

CrowdAgentNavMesh* CrowdAgent::Binding() const
{
    return crowd_agent::Sibling(*this, _binding);
}

CrowdAgentCylinder* CrowdAgent::Cylinder() const
{
    return crowd_agent::Sibling(*this, _cylinder);
}

// An object without a binding counts as off the mesh, so its agent flies.
bool CrowdAgent::OnMesh() const
{
    const CrowdAgentNavMesh* binding = Binding();
    return binding && binding->Enabled();
}

Vec3 CrowdAgent::Velocity() const
{
    SettleStep();
    NavMeshAgent* agent = MeshAgent();
    if (OnMesh() && agent && agent->IsActiveAndEnabled())
        return agent->Velocity();
    return _velocity;
}

void CrowdAgent::SetVelocity(Vec3 velocity)
{
    SettleStep();
    if (!crowd_agent::Finite(velocity, "velocity"))
        return;
    // Kept even on the mesh, where Velocity reads the mesh agent instead; BeforeCrowd zeroes it
    // when the agent leaves the mesh.
    _velocity = velocity;
    NavMeshAgent* agent = MeshAgent();
    if (OnMesh() && agent && agent->IsActiveAndEnabled())
        agent->SetVelocity(velocity);
}

void CrowdAgent::SetDestination(Vec3 destination)
{
    SettleStep();
    if (!crowd_agent::Finite(destination, "destination"))
        return;
    // No path is searched here. BeforeCrowd plans once from the last destination recorded, however
    // often this is called in a frame.
    _destination = destination;
    _hasDestination = true;
    _stopped = false;
    _plan = true;
}

void CrowdAgent::Stop()
{
    SettleStep();
    _hasDestination = false;
    _stopped = true;
    _plan = false;
    _velocity = Vec3(0.0f);
    NavMeshAgent* agent = MeshAgent();
    if (agent && agent->IsActiveAndEnabled()) {
        agent->ResetPath();
        agent->SetVelocity(Vec3(0.0f));
    }
}

// On the mesh a plan still waiting for BeforeCrowd counts, so the answer is true right after
// SetDestination. In flight it stays true after arrival, until Stop.
bool CrowdAgent::HasPath() const
{
    if (!_hasDestination)
        return false;
    NavMeshAgent* agent = MeshAgent();
    if (OnMesh())
        return _plan || (agent && (agent->HasPath() || agent->PathPending()));
    return true;
}

void CrowdAgent::ApplyLocomotion(NavMeshAgent& agent) const
{
    agent.SetSpeed(_locomotion.speed);
    agent.SetAcceleration(_locomotion.acceleration);
    agent.SetAngularSpeed(_locomotion.angularSpeed);
    agent.SetStoppingDistance(_locomotion.stoppingDistance);
    agent.SetAutoBraking(_locomotion.autoBraking);
}

void CrowdAgent::BeforeCrowd(float)
{
    // Decided once for the whole frame: toggling the binding before AfterCrowd does not switch the
    // agent over halfway.
    _flies = !OnMesh();
    NavMeshAgent* agent = MeshAgent();
    if (!agent)
        return;
    const bool onMesh = !_flies;
    if (agent->Enabled() != onMesh) {
        agent->SetEnabled(onMesh);  // joins the crowd where the object is now, or leaves it
        // A mesh agent that has just joined has no path, so a known destination is planned again.
        // One that leaves starts its flight from rest.
        if (onMesh) {
            _plan = _hasDestination;
            _locomotionDirty = true;
        } else {
            _velocity = Vec3(0.0f);
        }
    }
    if (!onMesh || !agent->IsActiveAndEnabled())
        return;
    if (const CrowdAgentCylinder* cylinder = Cylinder()) {
        // The remembered sizes start at -1, which the cylinder's setters cannot produce, so the
        // first pass hands the size on.
        if (cylinder->Radius() != _cylinderRadius || cylinder->Height() != _cylinderHeight) {
            _cylinderRadius = cylinder->Radius();
            _cylinderHeight = cylinder->Height();
            agent->SetRadius(_cylinderRadius);
            agent->SetHeight(_cylinderHeight);
        }
    }
    // The mesh agent sizes itself by the object's scale when it takes the locomotion, so a new scale hands it on too.
    const Vec3 scale = GetTransform().LossyScale();
    if (_locomotionDirty || scale != _appliedScale) {
        _locomotionDirty = false;
        _appliedScale = scale;
        ApplyLocomotion(*agent);
    }
    if (_stopped) {
        if (agent->HasPath() || agent->PathPending())
            agent->ResetPath();
        return;
    }
    if (_plan) {
        // Cleared before the search, so a failed plan drops the old path and is not tried again
        // each frame.
        _plan = false;
        // Kept between plans, so that its lists keep their room; SetPath copies what it needs.
        thread_local NavMeshPath path;
        if (NavMesh::CalculatePath(agent->NextPosition(), _destination, agent->AreaMask(), path, Owner().GetScene()))
            agent->SetPath(path);
        else
            agent->ResetPath();
    }
}

void CrowdAgent::FetchStep() const
{
    _meshAgent.Prefetch();
    _binding.Prefetch();
    _cylinder.Prefetch();
    // The extra 63 bytes reach the last cache line when the transform starts inside one. With 100
    // bytes starting at byte 60, offsets 0, 64 and 128 touch all three lines; without the extra,
    // the third is missed.
    const auto* transform = reinterpret_cast<const char*>(&GetTransform());
    for (std::size_t offset = 0; offset < sizeof(Transform) + 63; offset += 64)
        __builtin_prefetch(transform + offset);
}

void CrowdAgent::AfterCrowd(float dt)
{
    if (_flies)
        Fly(dt);
}

void CrowdAgent::Fly(float dt)
{
    if (dt <= 0.0f)
        return;
    Transform& transform = GetTransform();
    Vec3 position = transform.Position();
    Vec3 wanted(0.0f);
    float distance = 0.0f;
    Vec3 direction(0.0f);
    if (_hasDestination && !_stopped) {
        Vec3 to = _destination - position;
        distance = glm::length(to);
        // At the destination the direction stays zero, which avoids dividing by a zero distance.
        if (distance > 1e-5f)
            direction = to / distance;
        float ahead = distance - _locomotion.stoppingDistance;
        float speed = ahead > 0.0f ? _locomotion.speed : 0.0f;
        // The highest speed that can still brake to zero in the distance left: with acceleration 8
        // and 0.25 ahead, sqrt(2 * 8 * 0.25) = 2.
        if (_locomotion.autoBraking && ahead > 0.0f)
            speed = std::min(speed, std::sqrt(2.0f * _locomotion.acceleration * ahead));
        wanted = direction * speed;
    }
    Vec3 change = wanted - _velocity;
    float most = _locomotion.acceleration * dt;
    // Limits the change of velocity to acceleration times dt: 8 over 0.1 s allows 0.8, so a start
    // toward 3.5 reaches 0.8 first.
    if (glm::length(change) > most)
        change *= most / glm::length(change);
    _velocity += change;
    Vec3 step = _velocity * dt;
    // The dot product keeps an agent that is still moving away from being snapped onto a
    // destination behind it.
    if (_hasDestination && !_stopped && glm::length(step) >= distance && distance > 0.0f &&
        glm::dot(step, direction) > 0.0f) {
        step = _destination - position;  // never overshoot the destination while flying
        _velocity = wanted;
    }
    if (glm::dot(step, step) <= 0.0f)
        return;
    transform.SetPosition(position + step);
    Vec3 flat(_velocity.x, 0.0f, _velocity.z);
    if (glm::dot(flat, flat) > 1e-4f) {
        Vec3 forward = transform.Forward();
        float current = std::atan2(forward.x, forward.z);
        // The remainder picks the shorter way round: from 170 to -170 degrees the difference of
        // -340 becomes +20.
        float turn = std::remainder(std::atan2(flat.x, flat.z) - current, 2.0f * glm::pi<float>());
        float limit = glm::radians(_locomotion.angularSpeed) * dt;
        transform.SetRotation(glm::angleAxis(current + std::clamp(turn, -limit, limit), Vec3(0.0f, 1.0f, 0.0f)));
    }
}

}  // namespace Engine
