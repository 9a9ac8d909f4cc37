#pragma once

#include "engine/physics/physics_types.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

struct PhysicsColliderRec;
struct PhysicsBodyRec;

enum class ContactPhase : std::uint8_t { Enter, Stay, Exit };

/// Receives the contacts of one step, after it. Triggers report any overlap; solid pairs report touching points
/// with the impulse of the step. Only pairs in which at least one collider listens are tracked.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnTrigger(ContactPhase phase, ColliderId a, void* userA, ColliderId b, void* userB) = 0;
    virtual void OnCollision(ContactPhase phase, ColliderId a, void* userA, ColliderId b, void* userB,
                             std::span<const WorldContactPoint> points, Vec3 impulse, Vec3 relativeVelocity) = 0;
};

struct ColliderSettings {
    ShapeDesc shape;
    Pose pose;
    int layer = 0;
    bool trigger = false;
    /// Whether anyone on the collider's side wants its collision callbacks, and its trigger callbacks: a trigger pair
    /// (one of the two a trigger) is tracked when either side listens to triggers, a solid pair when either listens
    /// to collisions.
    bool listens = false;
    bool listensToTriggers = false;
    /// The layers of the other colliders whose trigger contacts the listeners on this side care for; a trigger pair
    /// is tracked for this side's sake only when the other collider (or, for a body, one of its colliders) lies on
    /// one of them.
    std::uint32_t triggerLayers = LayerMask::everything;
    /// Moved by hand or by a kinematic body: pairs with static colliders are then tracked too.
    bool moving = false;
    void* user = nullptr;
};

struct BodySettings {
    Pose pose;
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    float bounciness = 0.0f;
    float friction = 0.6f;
};

/// Axes a body may not move along or turn about, as bits.
enum RigidbodyConstraints : std::uint32_t {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

enum class ForceMode : std::uint8_t { Force, Impulse, VelocityChange, Acceleration };

/// One 3D simulation: colliders, bodies, the layer table and the queries. It owns everything made in it; ids of
/// destroyed things are never reused, so a stale id is simply not found.
/// Non-finite positions, rotations, sizes or directions are refused with a logged error and never reach the library.
/// Queries allocate nothing; the forms taking a vector grow it (reuse one to stay allocation-free).
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    /// Advances bodies by `dt` and then reports contacts to the listener.
    void Step(float dt);
    void SetContactListener(ContactListener* listener) { _listener = listener; }

    /// Global answer of queries asked with UseGlobal (default true).
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    /// The layers that `layer` collides with by the layer table; everything for a layer out of range.
    std::uint32_t LayerCollisionMask(int layer) const;
    void IgnoreCollision(ColliderId a, ColliderId b, bool ignore = true);
    bool GetIgnoreCollision(ColliderId a, ColliderId b) const;

    /// 0 when refused (logged).
    ColliderId CreateCollider(const ColliderSettings& settings);
    void DestroyCollider(ColliderId id);
    bool Exists(ColliderId id) const;
    bool SetShape(ColliderId id, const ShapeDesc& shape);
    const ShapeDesc* Shape(ColliderId id) const;
    void SetTrigger(ColliderId id, bool trigger);
    bool IsTrigger(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    void SetListens(ColliderId id, bool listensToTriggers, bool listensToCollisions,
                    std::uint32_t triggerLayers = LayerMask::everything);
    void SetMoving(ColliderId id, bool moving);
    /// A disabled collider takes no part in queries or contacts (its pairs end without an exit).
    void SetColliderEnabled(ColliderId id, bool enabled);
    /// What stands behind an id, for the calls a component makes every step: they then need not find the id. Valid
    /// while the id is (until the collider or body is destroyed, or the world); empty for an id not found.
    struct ColliderHandle {
        PhysicsColliderRec* rec = nullptr;
    };
    struct BodyHandle {
        PhysicsBodyRec* rec = nullptr;
    };
    ColliderHandle ColliderHandleOf(ColliderId id) const;
    BodyHandle BodyHandleOf(BodyId id) const;
    /// Start fetching what placing a body or collider reads, for a walk that places many: first the record, then,
    /// once that has arrived (an item or two later), the library's object behind it.
    static void PrefetchRecord(BodyHandle body) noexcept;
    static void PrefetchRecord(ColliderHandle collider) noexcept;
    static void PrefetchObject(BodyHandle body) noexcept;
    static void PrefetchObject(ColliderHandle collider) noexcept;
    /// Then, an item later again, the object's entry in the broadphase, and after that the entry's node in its tree.
    static void PrefetchEntry(BodyHandle body) noexcept;
    static void PrefetchEntry(ColliderHandle collider) noexcept;
    static void PrefetchNode(BodyHandle body) noexcept;
    static void PrefetchNode(ColliderHandle collider) noexcept;

    /// What SetPose made of a pose.
    enum class PoseTaken : std::uint8_t {
        Refused,  ///< Not a collider of this world, or not finite (logged).
        Placed,   ///< The collider stands there now.
        /// The collider is attached to a body, which places it: only its scale was taken. Until it is detached, or
        /// its scale changes, the caller need not give it its poses.
        CarriedByBody,
    };
    /// Moves the collider at once: queries see it before the next step. An attached collider goes where its body
    /// goes (see SetBodyPose).
    PoseTaken SetPose(ColliderId id, const Pose& pose);
    PoseTaken SetPose(ColliderHandle collider, const Pose& pose);
    /// Where the collider stands: an attached one where its body places it, with its own scale.
    Pose GetPose(ColliderId id) const;
    void* User(ColliderId id) const;
    /// World-space box around the collider as it stands now.
    Bounds GetBounds(ColliderId id) const;
    /// The point of the collider nearest to `point`; `point` itself when inside.
    Vec3 ClosestPoint(ColliderId id, Vec3 point) const;
    bool RaycastCollider(ColliderId id, Vec3 origin, Vec3 direction, float maxDistance, WorldHit& hit) const;

    /// A rigid body moves its attached solid colliders; triggers and other colliders of its object are moved by
    /// the caller from the body's pose. 0 when refused.
    BodyId CreateBody(const BodySettings& settings);
    void DestroyBody(BodyId id);
    /// Attaches a collider with its pose relative to the body; it leaves the world's static set.
    void AttachCollider(BodyId body, ColliderId collider, Vec3 localPosition, Quat localRotation);
    void DetachCollider(ColliderId collider);
    bool SetBodyPose(BodyId id, Vec3 position, Quat rotation);
    bool SetBodyPose(BodyHandle body, Vec3 position, Quat rotation);
    Vec3 BodyPosition(BodyId id) const;
    Quat BodyRotation(BodyId id) const;
    void SetKinematic(BodyId id, bool kinematic);
    void SetUseGravity(BodyId id, bool useGravity);
    void SetMass(BodyId id, float mass);
    float Mass(BodyId id) const;
    void SetBounciness(BodyId id, float bounciness);
    void SetConstraints(BodyId id, std::uint32_t constraints);
    Vec3 Velocity(BodyId id) const;
    void SetVelocity(BodyId id, Vec3 velocity);
    Vec3 AngularVelocity(BodyId id) const;
    void SetAngularVelocity(BodyId id, Vec3 velocity);
    void AddForce(BodyId id, Vec3 force, ForceMode mode = ForceMode::Force);
    /// The pairs the broadphase hands to the narrow phase: what the contact work of a step grows with.
    std::size_t OverlappingPairCount() const;
    /// Makes every step visit each object for its bounds and each kinematic body for its speeds, as the library's
    /// own step does, rather than only those that may need it. The steps come out the same; this serves to show it.
    void SetWalkEveryObject(bool walk);
    /// Whether some body is dynamic (in the simulation or not): without one, a step moves no body.
    bool HasDynamicBodies() const { return _dynamicBodies > 0; }
    /// Bodies that moved in the last step, to write back to their transforms.
    template <class Visit>
    void VisitMovedBodies(Visit&& visit) const
    {
        for (BodyId id : _movedBodies)
            visit(id);
    }

    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, WorldHit& hit, std::uint32_t mask,
                 QueryTriggerInteraction triggers) const;
    /// Into `hits`, at most its size, keeping the nearest when more are found; unsorted. Returns the count.
    int RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::span<WorldHit> hits, std::uint32_t mask,
                   QueryTriggerInteraction triggers) const;
    void RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, std::vector<WorldHit>& hits, std::uint32_t mask,
                    QueryTriggerInteraction triggers) const;

    /// A swept convex shape. Capsule ends `pointA` and `pointB` are the centres of its caps.
    struct CastShape {
        ShapeType type = ShapeType::Sphere;
        Vec3 center{0.0f};
        Vec3 halfExtents{0.5f};
        Quat orientation{1.0f, 0.0f, 0.0f, 0.0f};
        float radius = 0.5f;
        Vec3 pointA{0.0f};
        Vec3 pointB{0.0f};
    };
    /// The objects whose bounds meet a box, gathered at once, so that several queries inside that box (a
    /// character's moves) look at them alone; such a query gives what the whole world would. Good while nothing in
    /// the world moves or changes; a query reaching out of the box asks the whole world.
    struct Nearby {
        Vec3 low{0.0f};
        Vec3 high{0.0f};
        std::vector<const void*> objects;
    };
    /// The lines of memory that a gathering read (the broadphase's nodes and entries on its way, and the gathered
    /// objects' parts that a move's queries read), kept by its caller for its next gathering near the same place (a
    /// character's next move). They lie far apart and a walk of the tree reads each only once the one before it has
    /// come, so fetching them all at once ahead of that gathering (PrefetchTrail) saves most of the waiting. A hint
    /// only: what is gathered does not depend on it, and lines since freed or reused are merely fetched for nothing.
    struct GatherTrail {
        std::vector<const void*> lines;
    };
    /// With a trail, lays it anew.
    void GatherNearby(Vec3 low, Vec3 high, Nearby& nearby, GatherTrail* trail = nullptr) const;
    static void PrefetchTrail(const GatherTrail& trail) noexcept;

    bool Cast(const CastShape& shape, Vec3 direction, float maxDistance, WorldHit& hit, std::uint32_t mask,
              QueryTriggerInteraction triggers, ColliderId ignore = 0, const Nearby* nearby = nullptr) const;
    int CastAll(const CastShape& shape, Vec3 direction, float maxDistance, std::span<WorldHit> hits, std::uint32_t mask,
                QueryTriggerInteraction triggers) const;
    void CastAll(const CastShape& shape, Vec3 direction, float maxDistance, std::vector<WorldHit>& hits,
                 std::uint32_t mask, QueryTriggerInteraction triggers) const;
    /// Colliders overlapping the shape (sphere, box or capsule of CastShape); one entry per collider, capped.
    int Overlap(const CastShape& shape, std::span<ColliderId> found, std::uint32_t mask,
                QueryTriggerInteraction triggers) const;
    /// As above, with each found collider's user (as User gives it) beside its id in `users`, which has room for as
    /// many as `found`.
    int Overlap(const CastShape& shape, std::span<ColliderId> found, std::span<void*> users, std::uint32_t mask,
                QueryTriggerInteraction triggers) const;
    void Overlap(const CastShape& shape, std::vector<ColliderId>& found, std::uint32_t mask,
                 QueryTriggerInteraction triggers) const;
    /// A sphere's Overlap with users for threads that ask at once while nothing changes the world: false, with
    /// nothing found, where the answer needs the library's own contact test (a shape other than a sphere, box or
    /// capsule among the candidates), which is not safe to run from several threads.
    bool OverlapSphereShared(Vec3 centre, float radius, std::span<ColliderId> found, std::span<void*> users, int& count,
                             std::uint32_t mask, QueryTriggerInteraction triggers) const;
    /// Grows with every collider made or destroyed, enabled or disabled, attached or detached, and every change of a
    /// shape, layer or trigger flag: an overlap's answer taken at one count still holds the same colliders, filtered
    /// alike, at the same count (only their poses may have moved).
    std::uint64_t ColliderSetSerial() const noexcept;
    bool CheckOverlap(const CastShape& shape, std::uint32_t mask, QueryTriggerInteraction triggers,
                      ColliderId ignore = 0) const;
    /// Penetration of a capsule with solid colliders (not triggers, not `ignore`): the summed push that separates it.
    Vec3 CapsulePenetration(const CastShape& capsule, std::uint32_t mask, ColliderId ignore,
                            const Nearby* nearby = nullptr) const;

    /// A convex collider among collected geometry: its vertices are [firstVertex, firstVertex + vertexCount).
    struct SolidRange {
        std::uint32_t firstVertex = 0;
        std::uint32_t vertexCount = 0;
    };
    /// Appends the world-space surface of every enabled solid collider that nothing moves (no body, not moved by
    /// hand, not a trigger) on a layer in `mask`, as triangles (three indices each, into `vertices`), and names the
    /// convex ones in `solids` (their insides are solid, not only their surfaces). Round shapes come out as their
    /// hulls. For baking level geometry; allocates.
    void CollectStaticTriangles(std::vector<Vec3>& vertices, std::vector<std::uint32_t>& indices,
                                std::vector<SolidRange>& solids, std::uint32_t mask = LayerMask::everything) const;

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    ContactListener* _listener = nullptr;
    bool _queriesHitTriggers = true;
    std::vector<BodyId> _movedBodies;
    std::size_t _dynamicBodies = 0;
};

}  // namespace Engine
