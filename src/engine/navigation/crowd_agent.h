#pragma once

#include "engine/base/ref.h"
#include "engine/base/vector.h"
#include "engine/scene/component.h"

namespace Engine {

class NavMeshAgent;
class NavigationScene;

/// How a crowd agent gets about; replaced as a whole.
struct AgentLocomotion {
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;  ///< Degrees a second.
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
};

/// The size of a crowd agent, beside it on the same object.
class CrowdAgentCylinder : public Component {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

/// Binds a crowd agent on the same object to the navigation mesh while enabled. Disable it for free flight: the
/// agent then flies straight at its destination, in three dimensions.
class CrowdAgentNavMesh : public Component {};

/// A simple agent: give it a destination and it goes there. With its mesh binding enabled it plans a path over the
/// navigation mesh at its next update (also when the destination changes every frame) and walks it through the
/// NavMeshAgent it keeps on its object; without it, it flies. A stopped agent halts and stays until it gets a new
/// destination. A position written to the transform by hand is where it goes on from.
class CrowdAgent : public Component {
public:
    const AgentLocomotion& Locomotion() const { return _locomotion; }
    void SetLocomotion(const AgentLocomotion& locomotion);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 Destination() const { return _destination; }
    void SetDestination(Vec3 destination);
    bool IsStopped() const { return _stopped; }
    /// Halts and forgets the destination.
    void Stop();
    /// A destination is being followed (planned, or flown to).
    bool HasPath() const;

protected:
    void AddRequiredComponents() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationScene;

    void Detach() { _world = nullptr; }
    /// Before a change of what the write of the crowd's move reads or writes: that write comes first.
    void SettleStep() const;
    bool OnMesh() const;
    /// The siblings this agent works through, found once and kept while they live (a destroyed one is looked up
    /// again, so one added later is found). Null when the object has none.
    NavMeshAgent* MeshAgent() const;
    CrowdAgentNavMesh* Binding() const;
    CrowdAgentCylinder* Cylinder() const;
    void BeforeCrowd(float dt);
    void AfterCrowd(float dt);
    /// Starts the loads that BeforeCrowd makes of the siblings and the transform; changes nothing.
    void FetchStep() const;
    void Fly(float dt);
    void ApplyLocomotion(NavMeshAgent& agent) const;

    AgentLocomotion _locomotion;
    Vec3 _destination{0.0f};
    Vec3 _velocity{0.0f};  ///< While flying.
    bool _hasDestination = false;
    bool _plan = false;
    bool _stopped = true;
    bool _locomotionDirty = true;
    /// Whether the crowd's move of this frame leaves the agent to fly: the binding as the move began.
    bool _flies = false;
    Vec3 _appliedScale{0.0f};  ///< The object's scale when the locomotion was last handed on.
    float _cylinderRadius = -1.0f;
    float _cylinderHeight = -1.0f;
    Ref<NavigationScene> _world;
    mutable Ref<NavMeshAgent> _meshAgent;
    mutable Ref<CrowdAgentNavMesh> _binding;
    mutable Ref<CrowdAgentCylinder> _cylinder;
};

namespace AgentNav {
/// Sets only the speed of the agent's locomotion.
void SetAgentSpeed(CrowdAgent& agent, float speed);
}  // namespace AgentNav

}  // namespace Engine
