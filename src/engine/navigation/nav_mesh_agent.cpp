/*
 * Places a scene object in the crowd and carries movement both ways. Join obtains an id; after
 * that, setters mark the parameters dirty and PushParams sends them as one block. In each frame
 * BeforeCrowd takes up moves made by hand and adjusts the speed limit, the crowd steps, and
 * AfterCrowd writes place and turn back to the transform. _written holds the position last seen
 * there, which is how a move by hand is told from the agent's own. An _id of 0 means the agent is
 * in no crowd.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/navigation/nav_mesh_world_impl.h"
#include "engine/navigation/navigation_scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

DESCRIBE_ENUM(Engine::AvoidanceQuality, None, Low, Medium, Good, High);
DESCRIBE(Engine::NavMeshAgent, Engine::Component,
         PROPERTIES((speed, Speed, SetSpeed), (acceleration, Acceleration, SetAcceleration),
                    (angularSpeed, AngularSpeed, SetAngularSpeed),
                    (stoppingDistance, StoppingDistance, SetStoppingDistance),
                    (autoBraking, AutoBraking, SetAutoBraking), (radius, Radius, SetRadius),
                    (height, Height, SetHeight), (baseOffset, BaseOffset, SetBaseOffset),
                    (areaMask, AreaMask, SetAreaMask), (obstacleAvoidance, ObstacleAvoidance, SetObstacleAvoidance),
                    (drivesPosition, DrivesPosition, SetDrivesPosition),
                    (drivesRotation, DrivesRotation, SetDrivesRotation)));

namespace Engine {

namespace nav_mesh_agent {

// Bounds what Path() returns: the agent's own place plus at most this many corners.
constexpr int maxCorners = 256;

bool Finite(float value, const char* what)
{
    if (std::isfinite(value))
        return true;
    Log::Error("navigation", "NavMeshAgent: refused a non-finite {}", what);
    return false;
}

bool Finite(Vec3 value, const char* what)
{
    return Finite(value.x, what) && Finite(value.y, what) && Finite(value.z, what);
}

// The stages a request passes through before the crowd has a path for it.
bool Pending(const dtCrowdAgent& state)
{
    return state.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
           state.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

/// Distance to the goal along the corners the crowd found; infinite when the goal is beyond them.
float GoalDistance(const dtCrowdAgent& state)
{
    if (state.ncorners == 0)
        return 0.0f;
    // The crowd keeps only the next few corners. Unless the last of them is flagged as the end,
    // the goal lies further on and the distance is unknown.
    if ((state.cornerFlags[state.ncorners - 1] & DT_STRAIGHTPATH_END) == 0)
        return std::numeric_limits<float>::infinity();
    float distance = 0.0f;
    Vec3 previous = FromDt(state.npos);
    // With corners 3 and then another 4 units on, the result is 7, not the straight-line distance.
    for (int i = 0; i < state.ncorners; ++i) {
        Vec3 corner = FromDt(&state.cornerVerts[i * 3]);
        distance += glm::distance(previous, corner);
        previous = corner;
    }
    return distance;
}

}  // namespace nav_mesh_agent

// Only records the value. PushParams sends it later, so several changes before a step cost one
// update of the crowd.
void NavMeshAgent::SetSpeed(float speed)
{
    if (nav_mesh_agent::Finite(speed, "speed")) {
        _speed = std::max(speed, 0.0f);
        _paramsDirty = true;
    }
}

void NavMeshAgent::SetAcceleration(float acceleration)
{
    if (nav_mesh_agent::Finite(acceleration, "acceleration")) {
        _acceleration = std::max(acceleration, 0.0f);
        _paramsDirty = true;
    }
}

void NavMeshAgent::SettleStep() const
{
    if (_world)
        _world->SettleStep();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond)
{
    // The turn rate is read by AfterCrowd, not by the crowd itself. A pending write therefore has
    // to finish with the old rate, and no parameters are marked dirty.
    SettleStep();
    if (nav_mesh_agent::Finite(degreesPerSecond, "angular speed"))
        _angularSpeed = std::max(degreesPerSecond, 0.0f);
}

// Needs no dirty flag, because BeforeCrowd works out the speed limit from it each frame.
void NavMeshAgent::SetStoppingDistance(float distance)
{
    if (nav_mesh_agent::Finite(distance, "stopping distance"))
        _stoppingDistance = std::max(distance, 0.0f);
}

void NavMeshAgent::SetRadius(float radius)
{
    if (nav_mesh_agent::Finite(radius, "radius")) {
        _radius = std::max(radius, 0.0f);
        _paramsDirty = true;
    }
}

void NavMeshAgent::SetHeight(float height)
{
    if (nav_mesh_agent::Finite(height, "height")) {
        _height = std::max(height, 0.01f);
        _paramsDirty = true;
    }
}

void NavMeshAgent::SetBaseOffset(float offset)
{
    SettleStep();
    if (nav_mesh_agent::Finite(offset, "base offset")) {
        _baseOffset = offset;
        // Written at once so that the object shifts now; _written follows, and the shift is not
        // taken for a move by hand.
        WriteTransform();
    }
}

void NavMeshAgent::SetAreaMask(int mask)
{
    _areaMask = mask;
    _paramsDirty = true;
}

void NavMeshAgent::SetObstacleAvoidance(AvoidanceQuality quality)
{
    _avoidance = quality;
    _paramsDirty = true;
}

void NavMeshAgent::SetDrivesPosition(bool drive)
{
    SettleStep();
    _drivesPosition = drive;
    // Moves made while the agent did not drive the position are forgiven here. Otherwise
    // BeforeCrowd would see a difference and warp the agent to the object.
    if (drive)
        _written = GetTransform().Position();
}

void NavMeshAgent::SetDrivesRotation(bool drive)
{
    SettleStep();
    _drivesRotation = drive;
}

// Pushed at once: the speed limit becomes 0 while path and destination are kept, so the agent can
// go on later.
void NavMeshAgent::SetIsStopped(bool stopped)
{
    _stopped = stopped;
    _paramsDirty = true;
    PushParams();
}

float NavMeshAgent::ScaledBaseOffset(const Transform& transform) const
{
    // Nearly every agent stands on its object's origin; the scale is then not worked out.
    return _baseOffset == 0.0f ? 0.0f : _baseOffset * transform.LossyScale().y;
}

// The inverse of the offset WriteTransform adds: with base offset 1, vertical scale 2 and the
// object at height 5, the foot is at 3.
Vec3 NavMeshAgent::Foot() const
{
    const Transform& transform = GetTransform();
    return transform.Position() - Vec3(0.0f, ScaledBaseOffset(transform), 0.0f);
}

void NavMeshAgent::OnEnable()
{
    Join();
}

void NavMeshAgent::OnDisable()
{
    Leave();
}

// The pointer into the crowd is looked up again only when the slot generation has changed. A null
// result is cached in the same way.
dtCrowdAgent* NavMeshAgent::State() const
{
    if (!_world || _id == 0)
        return nullptr;
    NavMeshWorld::Impl& impl = _world->World().Internals();
    if (_stateGeneration != impl.slotGeneration) {
        _state = impl.AgentState(_id);
        _stateGeneration = impl.slotGeneration;
    }
    return _state;
}

void NavMeshAgent::Join()
{
    NavigationScene& world = NavigationScene::Of(Owner().GetScene());
    _world = Ref<NavigationScene>(world);
    world.Add(*this);
    NavMeshWorld::Impl& impl = world.World().Internals();
    Vec3 foot = Foot();
    _written = GetTransform().Position();
    // Forces State to look the agent up afresh, since adding one to a free slot does not change
    // the generation.
    _stateGeneration = 0;
    // Goes in with empty parameters: PushParams needs the id, so the real ones follow right after.
    _id = impl.AddAgent(foot, {}, _areaMask);
    _paramsDirty = true;
    PushParams();
}

void NavMeshAgent::Leave()
{
    if (_world) {
        // Has to happen while _world is still set, as the crowd is reached through it.
        if (_id != 0)
            _world->World().Internals().RemoveAgent(_id);
        _world->Remove(*this);
    }
    _id = 0;
    _world = nullptr;
    _stateGeneration = 0;
    _hasDestination = false;
}

void NavMeshAgent::PushParams()
{
    if (!_world || _id == 0 || !_paramsDirty)
        return;
    _paramsDirty = false;
    // A mirrored object has a negative scale; the absolute value keeps the sizes positive.
    Vec3 scale = glm::abs(GetTransform().LossyScale());
    dtCrowdAgentParams params{};
    // The wider horizontal axis counts: radius 0.5 at scale (1, 2, 3) gives 1.5, and height 2
    // gives 4.
    params.radius = _radius * std::max(scale.x, scale.z);
    params.height = std::max(_height * scale.y, 0.01f);
    params.maxAcceleration = _acceleration;
    // Goes through SpeedLimit so that a push in the middle of braking does not lift the limit back
    // to full speed.
    params.maxSpeed = SpeedLimit(State());
    // Both ranges grow with the agent but have a floor: radius 0.5 gives 6 and 15, radius 0.05
    // gives 1 and 5.
    params.collisionQueryRange = std::max(params.radius * 12.0f, 1.0f);
    params.pathOptimizationRange = std::max(params.radius * 30.0f, 5.0f);
    params.separationWeight = 2.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (_avoidance != AvoidanceQuality::None)
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    // Quality 1 to 4 selects avoidance set 0 to 3 as filled by SetAvoidance. Quality 0 would give
    // -1 and is raised to 0, where it has no effect because the avoidance flag is not set.
    params.obstacleAvoidanceType = static_cast<unsigned char>(std::max(static_cast<int>(_avoidance) - 1, 0));
    _world->World().Internals().SetAgentParams(_id, params, _areaMask);
}

Vec3 NavMeshAgent::NextPosition() const
{
    if (_world && _id != 0)
        if (const dtCrowdAgent* state = State())
            return FromDt(state->npos);
    return Foot();
}

bool NavMeshAgent::IsOnNavMesh() const
{
    if (!_world || _id == 0)
        return false;
    const dtCrowdAgent* state = State();
    return state != nullptr && state->state == DT_CROWDAGENT_STATE_WALKING;
}

Vec3 NavMeshAgent::Velocity() const
{
    if (_world && _id != 0)
        if (const dtCrowdAgent* state = State())
            return FromDt(state->vel);
    return Vec3(0.0f);
}

void NavMeshAgent::SetVelocity(Vec3 velocity)
{
    if (!nav_mesh_agent::Finite(velocity, "velocity") || !_world || _id == 0)
        return;
    // The crowd steers vel toward nvel, which it derives from dvel, so all three take the new
    // value together.
    if (dtCrowdAgent* state = State())
        for (float* v : {state->vel, state->nvel, state->dvel})
            std::copy(&velocity.x, &velocity.x + 3, v);
}

// Only places a request: the crowd searches the path during its updates, and PathPending is true
// until then. On failure the earlier destination stays in force.
bool NavMeshAgent::SetDestination(Vec3 target)
{
    if (!nav_mesh_agent::Finite(target, "destination") || !IsOnNavMesh())
        return false;
    NavMeshWorld::Impl& impl = _world->World().Internals();
    // Looks at least 2 units sideways and 4 up and down, so a target somewhat off the mesh still
    // finds a polygon.
    Vec3 extents = glm::max(impl.PlacementExtents(), Vec3(2.0f, 4.0f, 2.0f));
    dtPolyRef ref = 0;
    Vec3 nearest(0.0f);
    impl.query->findNearestPoly(ToDt(target), ToDt(extents), &impl.AgentFilter(_id), &ref, &nearest.x);
    if (ref == 0)
        return false;
    impl.crowd->requestMoveTarget(impl.AgentIndex(_id), ref, ToDt(nearest));
    // The point on the mesh is kept, not the one asked for; BeforeCrowd requests it again after a
    // move by hand.
    _destination = nearest;
    _hasDestination = true;
    _paramsDirty = true;
    PushParams();
    return true;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path)
{
    if (path.Status() == NavMeshPathStatus::PathInvalid || path.Polygons().empty() || path.Corners().empty() ||
        !IsOnNavMesh())
        return false;
    NavMeshWorld::Impl& impl = _world->World().Internals();
    dtCrowdAgent* state = State();
    const std::vector<std::uint32_t>& polygons = path.Polygons();
    Vec3 goal = path.Corners().back();
    int index = impl.AgentIndex(_id);
    // Comes first because it records the target and resets the request state. The lines below then
    // overwrite that state as valid, which keeps the crowd from searching a path of its own.
    if (!impl.crowd->requestMoveTarget(index, polygons.back(), ToDt(goal)))
        return false;
    state->corridor.setCorridor(ToDt(goal), polygons.data(), static_cast<int>(polygons.size()));
    // Brings the start of the corridor to where the agent stands now, as the path may have been
    // computed from another place.
    state->corridor.movePosition(state->npos, impl.query.get(), &impl.AgentFilter(_id));
    state->targetState = DT_CROWDAGENT_TARGET_VALID;
    state->targetReplan = false;
    state->targetReplanTime = 0.0f;
    state->partial = path.Status() == NavMeshPathStatus::PathPartial;
    _destination = goal;
    _hasDestination = true;
    _paramsDirty = true;
    PushParams();
    return true;
}

void NavMeshAgent::ResetPath()
{
    _hasDestination = false;
    _paramsDirty = true;
    if (!_world || _id == 0)
        return;
    NavMeshWorld::Impl& impl = _world->World().Internals();
    // The index is also -1 when there is no crowd, so this check guards the pointer used next.
    if (impl.AgentIndex(_id) >= 0)
        impl.crowd->resetMoveTarget(impl.AgentIndex(_id));
    PushParams();
}

bool NavMeshAgent::HasPath() const
{
    if (!_hasDestination || !_world || _id == 0)
        return false;
    const dtCrowdAgent* state = State();
    return state != nullptr && state->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::PathPending() const
{
    if (!_hasDestination || !_world || _id == 0)
        return false;
    const dtCrowdAgent* state = State();
    return state != nullptr && nav_mesh_agent::Pending(*state);
}

NavMeshPath NavMeshAgent::Path() const
{
    NavMeshPath path;
    if (!HasPath())
        return path;
    NavMeshWorld::Impl& impl = _world->World().Internals();
    dtCrowdAgent* state = State();
    std::vector<Vec3>& corners = path.EditCorners();
    // Room for the largest answer, trimmed once the count is known: 3 corners found leave 4
    // entries, the first being the agent's place.
    corners.resize(nav_mesh_agent::maxCorners + 1);
    corners[0] = FromDt(state->npos);
    unsigned char flags[nav_mesh_agent::maxCorners];
    dtPolyRef polygons[nav_mesh_agent::maxCorners];
    int count = state->corridor.findCorners(&corners[1].x, flags, polygons, nav_mesh_agent::maxCorners,
                                            impl.query.get(), &impl.AgentFilter(_id));
    corners.resize(static_cast<std::size_t>(count) + 1);
    path.EditPolygons().assign(state->corridor.getPath(), state->corridor.getPath() + state->corridor.getPathCount());
    path.SetStatus(state->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete);
    return path;
}

// Infinite without a path, also while one is still pending. Each call builds the whole path, so it
// is not cheap.
float NavMeshAgent::RemainingDistance() const
{
    if (!HasPath())
        return std::numeric_limits<float>::infinity();
    return Path().Length();
}

void NavMeshAgent::Move(Vec3 offset)
{
    if (!nav_mesh_agent::Finite(offset, "offset") || !IsOnNavMesh())
        return;
    NavMeshWorld::Impl& impl = _world->World().Internals();
    dtCrowdAgent* state = State();
    Vec3 target = FromDt(state->npos) + offset;
    // Slides along the mesh and stops at its edges, so the agent may end up short of the offset.
    // The position is then read back from the corridor to keep the two in agreement.
    state->corridor.movePosition(ToDt(target), impl.query.get(), &impl.AgentFilter(_id));
    std::copy(state->corridor.getPos(), state->corridor.getPos() + 3, state->npos);
    WriteTransform();
}

bool NavMeshAgent::Warp(Vec3 position)
{
    if (!nav_mesh_agent::Finite(position, "position") || !_world || _id == 0)
        return false;
    NavMeshWorld::Impl& impl = _world->World().Internals();
    Vec3 nearest(0.0f);
    if (impl.Nearest(position, impl.AgentFilter(_id), nearest) == 0)
        return false;
    // PlaceAgent adds the agent anew without a target, so the destination is given up here as
    // well.
    _hasDestination = false;
    _paramsDirty = true;
    bool placed = impl.PlaceAgent(_id, nearest);
    PushParams();
    WriteTransform();
    return placed;
}

void NavMeshAgent::WriteTransform()
{
    if (_drivesPosition && _world && _id != 0)
        WriteTransform(State());
}

void NavMeshAgent::WriteTransform(const dtCrowdAgent* state)
{
    // An agent that is not walking on the mesh has no valid place to write, so the object is left
    // where it is.
    if (!_drivesPosition || state == nullptr || state->state != DT_CROWDAGENT_STATE_WALKING)
        return;
    Transform& transform = GetTransform();
    Vec3 position = FromDt(state->npos) + Vec3(0.0f, ScaledBaseOffset(transform), 0.0f);
    transform.SetPosition(position);
    // Read back instead of copied, so that BeforeCrowd compares two values the transform itself
    // has returned.
    _written = transform.Position();
}

void NavMeshAgent::BeforeCrowd()
{
    if (!_world || _id == 0)
        return;
    if (_drivesPosition && glm::distance(GetTransform().Position(), _written) > 1e-4f) {
        // Moved by hand: take up the new place and go on toward the destination from there.
        bool hadDestination = _hasDestination;
        // Saved beforehand, because Warp clears the destination flag.
        Vec3 destination = _destination;
        Warp(Foot());
        if (hadDestination)
            SetDestination(destination);
    }
    if (_paramsDirty) {
        PushParams();
        // PushParams has just worked out the speed limit, so the check below would find nothing
        // new.
        return;
    }
    NavMeshWorld::Impl& impl = _world->World().Internals();
    const dtCrowdAgent* state = State();
    if (state == nullptr)
        return;
    // The limit falls as the goal nears, so it is checked each frame. Only the maximum speed is
    // changed, in a copy of what the crowd already holds.
    float limit = SpeedLimit(state);
    if (limit != state->params.maxSpeed) {
        dtCrowdAgentParams params = state->params;
        params.maxSpeed = limit;
        impl.crowd->updateAgentParameters(impl.AgentIndex(_id), &params);
    }
}

float NavMeshAgent::SpeedLimit(const dtCrowdAgent* state) const
{
    if (_stopped)
        return 0.0f;
    if (!_hasDestination || state == nullptr || state->targetState != DT_CROWDAGENT_TARGET_VALID)
        return _speed;
    float goal = nav_mesh_agent::GoalDistance(*state);
    if (!std::isfinite(goal))
        return _speed;
    float ahead = goal - _stoppingDistance;
    if (_stoppingDistance > 0.0f && ahead <= 0.0f)
        return 0.0f;  // arrived: held there, path kept
    float limit = _speed;
    // The speed that can still brake to zero at the stopping distance: with acceleration 8,
    // stopping distance 1 and the goal 1.25 away, sqrt(2 * 8 * 0.25) = 2. With a stopping distance
    // of zero the slowing is left to the crowd.
    if (_autoBraking && _stoppingDistance > 0.0f)
        limit = std::min(limit, std::sqrt(2.0f * _acceleration * ahead));
    if (!_autoBraking) {
        // The crowd slows within two radii of the goal; raise the limit there so that the agent keeps its speed.
        float slowDown = state->params.radius * 2.0f;
        // With radius 0.5 and speed 3.5, a goal 0.25 away raises the limit to 14, which the crowd
        // scales by 0.25 / 1 back to 3.5. The lower bound keeps the division from running off at
        // the goal.
        if (goal < slowDown && goal > 1e-3f)
            limit = _speed * slowDown / goal;
    }
    return limit;
}

void NavMeshAgent::AfterCrowd(float dt)
{
    if (!_world || _id == 0)
        return;
    const dtCrowdAgent* state = State();
    if (state == nullptr)
        return;
    Transform& transform = GetTransform();
    // The turn does not depend on the object's own position, so a walking agent's place and turn go in as one move.
    std::optional<Quat> turned;
    Vec3 velocity = FromDt(state->vel);
    velocity.y = 0.0f;
    // Below 0.01 units a second the direction is mostly noise, so a standing agent keeps its
    // heading.
    if (_drivesRotation && dt > 0.0f && glm::dot(velocity, velocity) >= 1e-4f) {
        Vec3 forward = transform.Forward();
        float current = std::atan2(forward.x, forward.z);
        float wanted = std::atan2(velocity.x, velocity.z);
        // Wrapped to the shorter way round: from 3.0 to -3.0 radians the turn is about +0.28, not
        // -6. It is then cut to the turn rate, 2.4 degrees at 120 a second over 0.02 s.
        float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
        float step = glm::radians(_angularSpeed) * dt;
        float yaw = current + std::clamp(turn, -step, step);
        turned = glm::angleAxis(yaw, Vec3(0.0f, 1.0f, 0.0f));
    }
    if (_drivesPosition && state->state == DT_CROWDAGENT_STATE_WALKING) {
        Vec3 position = FromDt(state->npos) + Vec3(0.0f, ScaledBaseOffset(transform), 0.0f);
        if (turned)
            transform.SetPositionAndRotation(position, *turned);
        else
            transform.SetPosition(position);
        _written = transform.Position();
    } else if (turned) {
        // Off the mesh the agent may still turn, but its place is left alone.
        transform.SetRotation(*turned);
    }
}

void NavMeshAgent::FetchStep() const
{
    // Only loads are started: the transform as a whole (its place, turn and marks), and the crowd's record where the
    // agent last found it (a stale address is only fetched, never read).
    const auto* transform = reinterpret_cast<const char*>(&GetTransform());
    for (std::size_t offset = 0; offset < sizeof(Transform) + 63; offset += 64)
        __builtin_prefetch(transform + offset);
    // These are the parts of the record that BeforeCrowd and AfterCrowd go on to read.
    if (const dtCrowdAgent* state = _state) {
        __builtin_prefetch(&state->state);
        __builtin_prefetch(state->npos);
        __builtin_prefetch(state->vel);
        __builtin_prefetch(&state->params);
        __builtin_prefetch(&state->ncorners);
        __builtin_prefetch(&state->targetState);
    }
}

// Brings the object to the agent's place in the crowd without waiting for the next step. State
// finds the new slot by its generation if the crowd was rebuilt.
void NavMeshAgent::AfterBake()
{
    WriteTransform();
}

}  // namespace Engine
