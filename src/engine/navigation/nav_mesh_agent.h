#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/navigation/nav_mesh_types.h"
#include "engine/scene/component.h"

struct dtCrowdAgent;

namespace Engine {

class NavigationScene;
class Transform;

/// Walks its object over the navigation mesh of its scene as one of the scene's crowd, steering round the others.
/// SetDestination plans over the next frames (PathPending until then); SetPath follows a path computed at once.
/// Each frame, after the scripts' Update, the agent moves and (when DrivesPosition) writes its transform; a
/// position written to the transform by hand is taken up at the next frame, keeping the destination. The agent
/// stands on the mesh and the transform sits BaseOffset above it. Pitfall: the mesh is baked for one agent size
/// (the scene's build settings); Radius and Height here only steer the crowd.
class NavMeshAgent : public Component {
public:
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    /// Degrees a second that the object turns toward where it goes (when DrivesRotation).
    float AngularSpeed() const { return _angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    /// Slows down before the end of the path; without it the agent arrives at full speed.
    bool AutoBraking() const { return _autoBraking; }
    void SetAutoBraking(bool brake) { _autoBraking = brake; }
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    float BaseOffset() const { return _baseOffset; }
    void SetBaseOffset(float offset);
    int AreaMask() const { return _areaMask; }
    void SetAreaMask(int mask);
    AvoidanceQuality ObstacleAvoidance() const { return _avoidance; }
    void SetObstacleAvoidance(AvoidanceQuality quality);

    bool DrivesPosition() const { return _drivesPosition; }
    void SetDrivesPosition(bool drive);
    bool DrivesRotation() const { return _drivesRotation; }
    void SetDrivesRotation(bool drive);
    /// Where the agent is on the mesh (also when it does not drive the transform).
    Vec3 NextPosition() const;

    bool IsOnNavMesh() const;
    /// A stopped agent keeps its path and slows to a halt; Move still works.
    bool IsStopped() const { return _stopped; }
    void SetIsStopped(bool stopped);
    Vec3 Velocity() const;
    /// Overrides the agent's velocity for this frame.
    void SetVelocity(Vec3 velocity);

    Vec3 Destination() const { return _destination; }
    /// False when the agent is off the mesh or no mesh is near the target.
    bool SetDestination(Vec3 target);
    /// Follows `path` (as from NavMesh::CalculatePath) as it is; false for an invalid one or off the mesh.
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    bool HasPath() const;
    bool PathPending() const;
    /// Corners still ahead, the first being the agent's position; status partial when the path ends short.
    NavMeshPath Path() const;
    /// Along the remaining corners; infinite while pending or without a path.
    float RemainingDistance() const;

    /// Moves by `offset` at once, sliding along the mesh's edges, also while stopped; nothing off the mesh.
    void Move(Vec3 offset);
    /// Puts the agent at the mesh point nearest `position` and drops its path; false when there is none near.
    bool Warp(Vec3 position);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationScene;

    void Join();
    void Leave();
    void Detach() { _id = 0, _world = nullptr, _stateGeneration = 0; }
    /// Before a change of what the write of the crowd's move reads: that write comes first.
    void SettleStep() const;
    /// The agent's place in the crowd, kept while no agent changed slot; null when it is in none.
    dtCrowdAgent* State() const;
    void PushParams();
    void BeforeCrowd();
    void AfterCrowd(float dt);
    /// Starts the loads that BeforeCrowd and AfterCrowd make of the transform and the crowd's record; changes nothing.
    void FetchStep() const;
    void AfterBake();
    /// Writes the agent's place to the transform (when it drives it).
    void WriteTransform();
    void WriteTransform(const dtCrowdAgent* state);
    Vec3 Foot() const;
    /// The base offset in world units (by the object's height scale).
    float ScaledBaseOffset(const Transform& transform) const;
    /// Speed the crowd may give the agent now: zero when stopped or arrived, less while braking for the end.
    float SpeedLimit(const dtCrowdAgent* state) const;

    float _speed = 3.5f;
    float _acceleration = 8.0f;
    float _angularSpeed = 120.0f;
    float _stoppingDistance = 0.0f;
    bool _autoBraking = true;
    float _radius = 0.5f;
    float _height = 2.0f;
    float _baseOffset = 0.0f;
    int _areaMask = NavMeshAreas::allAreas;
    AvoidanceQuality _avoidance = AvoidanceQuality::High;
    bool _drivesPosition = true;
    bool _drivesRotation = true;
    bool _stopped = false;
    bool _hasDestination = false;
    bool _paramsDirty = false;
    Vec3 _destination{0.0f};
    Vec3 _written{0.0f};  ///< Transform position last written, to notice writes by others.
    std::uint32_t _id = 0;
    Ref<NavigationScene> _world;
    mutable dtCrowdAgent* _state = nullptr;
    mutable std::uint32_t _stateGeneration = 0;  ///< The world's slot generation `_state` was found in; 0: none.
};

}  // namespace Engine
