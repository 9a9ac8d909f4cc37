#pragma once

#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "game/core/physic_types.h"

#include <memory>
#include <vector>

namespace Engine {
class Camera;
class Component;
class SceneObject;
}  // namespace Engine

namespace Korvane {

/// A query object with its own hit and collider buffers, so that code for 3D and 2D games asks the same questions
/// and reads the last results by index. Results stay valid until the next query of the same kind on this object;
/// indexes must lie below the count that query returned (they are not checked). Queries allocate nothing.
class IPhysicFunctions {
public:
    virtual ~IPhysicFunctions() = default;

    /// The nearest hit between two points.
    virtual bool SingleRaycast(Engine::Vec3 start, Engine::Vec3 end, PhysicRaycastResult& result, uint32_t layerMask,
                               TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) = 0;
    /// The nearest hit along `direction` (not normalised) up to distance.
    virtual bool SingleRaycast(Engine::Vec3 origin, Engine::Vec3 direction, PhysicRaycastResult& result, float distance,
                               uint32_t layerMask,
                               TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) = 0;
    virtual int Raycast(Engine::Vec3 start, Engine::Vec3 end, uint32_t layerMask,
                        TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) = 0;
    virtual int Raycast(Engine::Vec3 origin, Engine::Vec3 direction, float distance, uint32_t layerMask,
                        TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) = 0;
    /// Through the screen point; raycastPosition receives where the query started.
    virtual int RaycastPickObjects(Engine::Camera& camera, Engine::Vec2 mousePosition, uint32_t layerMask,
                                   float distance, Engine::Vec3& raycastPosition,
                                   TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) = 0;
    /// Straight down from half the distance above the position, sorted by distance to the position.
    virtual int RaycastDown(Engine::Vec3 position, uint32_t layerMask, float distance = 100.0f,
                            TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) = 0;
    virtual bool GetRaycastIsTrigger(int index) const = 0;
    virtual Engine::Vec3 GetRaycastPoint(int index) const = 0;
    virtual Engine::Vec3 GetRaycastNormal(int index) const = 0;
    virtual Engine::Bounds GetRaycastColliderBounds(int index) const = 0;
    virtual float GetRaycastDistance(int index) const = 0;
    virtual Engine::Ref<Engine::Transform> GetRaycastTransform(int index) const = 0;
    virtual Engine::Ref<Engine::SceneObject> GetRaycastObject(int index) const = 0;
    virtual Engine::Vec3 GetRaycastColliderClosestPoint(int index, Engine::Vec3 position) const = 0;
    /// Sorted by pivot distance when `sort`.
    virtual int OverlapObjects(Engine::Vec3 position, float radius, uint32_t layerMask, bool sort = false,
                               TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) = 0;
    virtual Engine::Ref<Engine::SceneObject> GetOverlapObject(int index) const = 0;
    /// Readies the unsorted OverlapObjects of these arguments to be worked out ahead (see
    /// Engine::Physics::SphereOverlapAhead): the object to run, or null where this form has none. A later
    /// OverlapObjects of the same arguments in the same frame takes that answer while it stands.
    virtual Engine::Physics::SphereOverlapAhead* PrepareOverlapAhead(Engine::Vec3, float, uint32_t, TriggerInteraction)
    {
        return nullptr;
    }
    /// False only when an overlap sphere cannot meet any collider on `object` itself (as the world last placed it),
    /// so that a query looking for that object alone can be left out; true when it may.
    virtual bool MayOverlapObject(Engine::Vec3, float, const Engine::SceneObject&) const { return true; }
    virtual Engine::Vec3 GetOverlapColliderClosestPoint(int index, Engine::Vec3 position) const = 0;
    /// A ray against overlap collider `index` alone. On a miss: point origin + direction * maxDistance, normal
    /// -direction (both unnormalised), distance maxDistance, no transform; false.
    virtual bool GetOverlapColliderRaycast(int index, Engine::Vec3 origin, Engine::Vec3 direction, Engine::Vec3& point,
                                           Engine::Vec3& normal, float& distance,
                                           Engine::Ref<Engine::Transform>& transform, float maxDistance) = 0;
};

/// The 3D physics form.
class PhysicFunctions final : public IPhysicFunctions {
public:
    /// Both buffers hold `allocSize` entries; they are the emptied buffers of a cleaned or destroyed object of that
    /// size where there is one (every monster that dies drops a pair and every one that respawns makes a pair).
    explicit PhysicFunctions(int allocSize);
    ~PhysicFunctions() override;

    using IPhysicFunctions::Raycast;
    using IPhysicFunctions::SingleRaycast;

    bool SingleRaycast(Engine::Vec3 start, Engine::Vec3 end, PhysicRaycastResult& result, uint32_t layerMask,
                       TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    bool SingleRaycast(Engine::Vec3 origin, Engine::Vec3 direction, PhysicRaycastResult& result, float distance,
                       uint32_t layerMask,
                       TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    int Raycast(Engine::Vec3 start, Engine::Vec3 end, uint32_t layerMask,
                TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    int Raycast(Engine::Vec3 origin, Engine::Vec3 direction, float distance, uint32_t layerMask,
                TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    int RaycastPickObjects(Engine::Camera& camera, Engine::Vec2 mousePosition, uint32_t layerMask, float distance,
                           Engine::Vec3& raycastPosition,
                           TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    int RaycastDown(Engine::Vec3 position, uint32_t layerMask, float distance = 100.0f,
                    TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    bool GetRaycastIsTrigger(int index) const override;
    Engine::Vec3 GetRaycastPoint(int index) const override;
    Engine::Vec3 GetRaycastNormal(int index) const override;
    Engine::Bounds GetRaycastColliderBounds(int index) const override;
    float GetRaycastDistance(int index) const override;
    Engine::Ref<Engine::Transform> GetRaycastTransform(int index) const override;
    Engine::Ref<Engine::SceneObject> GetRaycastObject(int index) const override;
    Engine::Vec3 GetRaycastColliderClosestPoint(int index, Engine::Vec3 position) const override;
    int OverlapObjects(Engine::Vec3 position, float radius, uint32_t layerMask, bool sort = false,
                       TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    Engine::Ref<Engine::SceneObject> GetOverlapObject(int index) const override;
    Engine::Physics::SphereOverlapAhead* PrepareOverlapAhead(Engine::Vec3 position, float radius, uint32_t layerMask,
                                                             TriggerInteraction queryTriggerInteraction) override;
    /// By the world's boxes of the object's colliders.
    bool MayOverlapObject(Engine::Vec3 position, float radius, const Engine::SceneObject& object) const override;
    Engine::Vec3 GetOverlapColliderClosestPoint(int index, Engine::Vec3 position) const override;
    bool GetOverlapColliderRaycast(int index, Engine::Vec3 origin, Engine::Vec3 direction, Engine::Vec3& point,
                                   Engine::Vec3& normal, float& distance, Engine::Ref<Engine::Transform>& transform,
                                   float maxDistance) override;

    /// Drops both buffers; a cleaned object is not queried again.
    void Clean();

private:
    /// The colliders of the object last asked about in MayOverlapObject (a chase asks about its target every frame);
    /// gathered again once the object's last component or its number of components is another.
    const std::vector<Engine::Ref<Engine::Collider>>& CollidersOf(const Engine::SceneObject& object) const;

    std::vector<Engine::RaycastHit> _raycasts;
    std::vector<Engine::Ref<Engine::Collider>> _overlapColliders;
    /// Made at the first overlap readied ahead.
    std::unique_ptr<Engine::Physics::SphereOverlapAhead> _overlapAhead;
    mutable std::vector<Engine::Ref<Engine::Collider>> _objectColliders;
    mutable Engine::Ref<Engine::Component> _objectCollidersLast;
    mutable std::size_t _objectCollidersCount = 0;
};

/// The 2D physics form: queries in the x-y plane, points and normals with z = 0, trigger handling ignored. Rays
/// between two points take the x and y of the 3D direction and the 3D length, so a difference in z shortens the
/// direction and lengthens the query. Picking and RaycastDown report what lies at the point itself.
class PhysicFunctions2D final : public IPhysicFunctions {
public:
    explicit PhysicFunctions2D(int allocSize);

    using IPhysicFunctions::Raycast;
    using IPhysicFunctions::SingleRaycast;

    bool SingleRaycast(Engine::Vec3 start, Engine::Vec3 end, PhysicRaycastResult& result, uint32_t layerMask,
                       TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    bool SingleRaycast(Engine::Vec3 origin, Engine::Vec3 direction, PhysicRaycastResult& result, float distance,
                       uint32_t layerMask,
                       TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    int Raycast(Engine::Vec3 start, Engine::Vec3 end, uint32_t layerMask,
                TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    int Raycast(Engine::Vec3 origin, Engine::Vec3 direction, float distance, uint32_t layerMask,
                TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    int RaycastPickObjects(Engine::Camera& camera, Engine::Vec2 mousePosition, uint32_t layerMask, float distance,
                           Engine::Vec3& raycastPosition,
                           TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    int RaycastDown(Engine::Vec3 position, uint32_t layerMask, float distance = 100.0f,
                    TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    bool GetRaycastIsTrigger(int index) const override;
    Engine::Vec3 GetRaycastPoint(int index) const override;
    Engine::Vec3 GetRaycastNormal(int index) const override;
    Engine::Bounds GetRaycastColliderBounds(int index) const override;
    float GetRaycastDistance(int index) const override;
    Engine::Ref<Engine::Transform> GetRaycastTransform(int index) const override;
    Engine::Ref<Engine::SceneObject> GetRaycastObject(int index) const override;
    Engine::Vec3 GetRaycastColliderClosestPoint(int index, Engine::Vec3 position) const override;
    int OverlapObjects(Engine::Vec3 position, float radius, uint32_t layerMask, bool sort = false,
                       TriggerInteraction queryTriggerInteraction = TriggerInteraction::UseGlobal) override;
    Engine::Ref<Engine::SceneObject> GetOverlapObject(int index) const override;
    Engine::Vec3 GetOverlapColliderClosestPoint(int index, Engine::Vec3 position) const override;
    /// The 2D ray starts at the overlap collider's own position and leaves it along (direction.x, direction.y);
    /// `origin` only places a miss.
    bool GetOverlapColliderRaycast(int index, Engine::Vec3 origin, Engine::Vec3 direction, Engine::Vec3& point,
                                   Engine::Vec3& normal, float& distance, Engine::Ref<Engine::Transform>& transform,
                                   float maxDistance) override;

    void Clean();

private:
    std::vector<Engine::RaycastHit2D> _raycasts2D;
    std::vector<Engine::Ref<Engine::Collider2D>> _overlapColliders2D;
};

}  // namespace Korvane
