#pragma once

// Inside the physics module only: the Bullet side of PhysicsWorld.

#include "engine/physics/contact_ledger.h"
#include "engine/physics/physics_world.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

struct PhysicsBodyRec;
class PhysicsBroadphase;

/// What the broadphase's pair filter asks of one of its objects (a collider's own or a body's), summed up whenever
/// what it sums up changes, so that judging a pair reads two of these rather than walking the colliders behind each.
struct PairTraits {
    bool valid = false;            ///< Some collider stands behind the object.
    bool moving = false;           ///< A body, a collider on one, or a collider moved by something other than editing.
    bool trigger = false;          ///< The object makes no contact response.
    bool dynamic = false;          ///< A body that the simulation moves.
    int layer = 0;                 ///< The layer that the collision matrix goes by.
    std::uint32_t layers = 0;      ///< The layers of its colliders.
    std::uint32_t listensFor = 0;  ///< The layers some collider of it listens to triggers for.
};

/// A shared triangle mesh turned into Bullet's tree once, for every collider that uses it.
struct PhysicsMeshData {
    std::shared_ptr<const TriangleMesh> source;
    std::unique_ptr<btTriangleIndexVertexArray> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> tree;
};

struct PhysicsColliderRec {
    ColliderId id = 0;
    void* user = nullptr;
    ShapeDesc desc;
    Pose pose;
    int layer = 0;
    bool trigger = false;
    bool listens = false;  ///< To collisions.
    bool listensToTriggers = false;
    std::uint32_t triggerLayers = LayerMask::everything;  ///< See ColliderSettings.
    bool moving = false;
    bool enabled = true;
    /// The shape at the current scale, centred (the centre offset is in `offset`).
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<PhysicsMeshData> mesh;
    std::vector<float> heights;  ///< Bullet reads the height field from here.
    btTransform offset = btTransform::getIdentity();
    /// Own object when not part of a body.
    std::unique_ptr<btCollisionObject> object;
    PhysicsBodyRec* body = nullptr;
    btTransform local = btTransform::getIdentity();  ///< Pose relative to the body.
    int child = -1;
    PairTraits traits;  ///< Of its own object, set as it joins the broadphase.
};

/// A body's shapes, whose box around its children in the body's own space the body keeps a copy of.
class PhysicsCompound final : public btCompoundShape {
public:
    /// The half size and centre of that box, the margin included, as the library's bounds start from them.
    void LocalBox(btVector3& half, btVector3& centre) const
    {
        half = btScalar(0.5) * (m_localAabbMax - m_localAabbMin);
        centre = btScalar(0.5) * (m_localAabbMax + m_localAabbMin);
        if (getNumChildShapes() == 0) {
            half.setValue(0.0f, 0.0f, 0.0f);
            centre.setValue(0.0f, 0.0f, 0.0f);
        }
        half += btVector3(getMargin(), getMargin(), getMargin());
    }
};

struct PhysicsBodyRec {
    BodyId id = 0;
    BodySettings settings;
    std::uint32_t constraints = 0;
    std::unique_ptr<PhysicsCompound> compound;
    std::unique_ptr<btRigidBody> body;
    /// The compound's box in the body's space (see PhysicsCompound), kept here as the shapes are set, so that placing
    /// the body reads its bounds from this record rather than from the compound's.
    btVector3 boxHalf{0.0f, 0.0f, 0.0f};
    btVector3 boxCentre{0.0f, 0.0f, 0.0f};
    std::vector<PhysicsColliderRec*> children;  ///< Every attached collider.
    std::vector<PhysicsColliderRec*> byChild;   ///< The ones in the compound, by child index.
    bool inWorld = false;
    bool listedDynamic = false;    ///< In the world's list of dynamic bodies.
    bool listedKinematic = false;  ///< In that of kinematic ones.
    /// In the dynamics world's list of kinematic bodies whose speeds the next step works out (see
    /// PhysicsDynamicsWorld::OweSpeeds); beside the mark above, as placing the body reads both.
    bool speedsDue = false;
    /// Whether some attached collider may have an object of its own (a trigger beside solids) to move with it.
    bool mayHaveFollowers = false;
    int layer = 0;
    PairTraits traits;  ///< Set as it joins the broadphase.
    /// A kinematic body of triggers makes no contact, so nothing in a step reads its speeds: they are worked out
    /// when read, from the pose it stood at before the last step that moved it and that step's length.
    btTransform speedsFrom = btTransform::getIdentity();
    float speedsStep = 0.0f;
    bool speedsOwed = false;
    /// Such a body is not visited in the step after the one that moved it either: the number of that moving step
    /// (see PhysicsDynamicsWorld::SettleSpeeds), or 0 once the step after it has been accounted for.
    std::uint64_t movedInStep = 0;
};

/// The library's world, whose own swept-sphere clamping serves only bodies of one convex shape, with the same for
/// our bodies (compounds): a dynamic body that would move farther in a step than its swept sphere's radius (set per
/// body in RebuildBody) stops where that sphere first meets a solid it collides with, short of passing it unseen.
/// A body of triggers that listens is swept too, so that it meets what it would skip; the meeting is kept for the
/// step's reports. What a body already touches is not swept against, so it can leave it.
class PhysicsDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    struct Meeting {
        ColliderId trigger = 0;
        ColliderId other = 0;
    };

    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    PhysicsWorld::Impl* impl = nullptr;
    std::vector<Meeting> meetings;  ///< Met by bodies of triggers in the last step.
    /// Whether each step visits every object for its bounds and every kinematic body for its speeds, as the library
    /// does, rather than only those that can need it; both give the same steps.
    bool walkEveryObject = false;

    /// Sets the object's bounds in the broadphase from its pose now.
    void PlaceBounds(btCollisionObject& object);
    /// The library's update of one object's bounds; false where it leaves them as they were (bounds too large to be
    /// right, of an object neither static nor a kinematic body: it stops simulating a dynamic one). Such an object
    /// passes to the broadphase's tree of resting ones as the library's walk of every object leaves it out of the
    /// current stage, so from then on every step walks them all, as the library does.
    bool UpdateBounds(btCollisionObject& object);
    /// The same for a kinematic body in the world, its bounds worked out from the box it keeps as the library works
    /// them out from its compound, to the bit.
    void PlaceBodyBounds(PhysicsBodyRec& body);
    /// The library sets every object's bounds again each step. Only we move static and kinematic objects, and
    /// each placement sets their bounds, so for them that gives what they hold: such an object is only kept among
    /// the broadphase's moving ones, as that update would, unless it was placed since the last step. One not yet
    /// set with the contact margin (just added or made again) is set in full.
    ///
    /// Keeping them there is all the library's update does for the others, and the broadphase keeps them there by
    /// itself (see PhysicsBroadphase::HoldStages), so the step visits only the dynamic bodies and the objects added
    /// since, in the world's order.
    void updateAabbs() override;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* object) override;
    void removeRigidBody(btRigidBody* body) override;
    void refreshBroadphaseProxy(btCollisionObject* object) override;
    /// As the library's, for the kinematic bodies that may need it: a body that stood still since the last time its
    /// speeds were worked out from its standing still would get the same speeds again.
    void saveKinematicState(btScalar timeStep) override;
    /// Lists a kinematic body in the world for the next step's speeds: it was placed, had its speeds set by hand,
    /// changed kind or joined. Bodies out of that list stand where the last step found them, with speeds worked out
    /// from standing there.
    void OweSpeeds(PhysicsBodyRec& body);
    /// Takes the body off that list, as it leaves the world's kinematic bodies.
    void DropSpeeds(PhysicsBodyRec& body);
    /// Speeds set by hand on a kinematic body: the next step works them out again.
    void ForgetKinematicState(PhysicsBodyRec& body)
    {
        body.body->setUserIndex3(0);
        OweSpeeds(body);
    }
    /// Works out the speeds that a kinematic body of triggers still owes (see PhysicsBodyRec), as the library would
    /// have in the step; to be called before its speeds are read or set, or it changes kind.
    ///
    /// Where such a body was not placed again after the step that moved it, the next step would only find it
    /// standing there and work out the speeds of standing still over that step; this is done here once that step
    /// has come, or at the body's next visit, to the same bits. A step of another length than the one before works
    /// out at once those whose standing step it is, so that a body still owing one owes it for a step as long as
    /// the one that moved it.
    void SettleSpeeds(PhysicsBodyRec& body) const;

protected:
    void integrateTransforms(btScalar timeStep) override;
    /// The library's pass gives every static and kinematic object the same marks of belonging to no island each
    /// step. While the world holds nothing else, no constraint and no predicted contact, and a pass has found it so,
    /// another would write what the objects hold: it is left out then, and only those that joined since get them.
    void calculateSimulationIslands() override;

private:
    /// True when the body was stopped short; `predicted` is where it would have gone.
    bool Sweep(btRigidBody& body, const btTransform& predicted, btScalar timeStep);

    /// Sets the bounds of one object as the library's update of all of them would.
    void UpdateAabb(btCollisionObject& object, PhysicsBroadphase& broadphase);
    /// Works out a kinematic body's speeds for the step as the library would, unless they would come out the same.
    /// True when the next step would change nothing unless the body is placed again: it stands where it stood with
    /// the speeds of standing there, or it is a body of triggers that moved (see SettleSpeeds).
    bool SaveSpeeds(PhysicsBodyRec& rec, btScalar timeStep) const;
    /// Accounts for the step after the one that moved a body of triggers, if that step has come and did not visit it:
    /// the speeds of standing still over a step of `length`.
    static void SettleStanding(PhysicsBodyRec& rec, btScalar length);

    btAlignedObjectArray<btRigidBody*> _unswept;
    /// Counts the bounds updates of the steps. An object's index 2 holds the number of the update in which its
    /// bounds were last set in full (before or during it), or -1 while they were not.
    int _boundsStep = 0;
    /// The objects in the world that the simulation moves, and the static and kinematic ones added (or made again)
    /// since the last update of the bounds: the objects that update must visit.
    std::vector<btCollisionObject*> _simulated;
    std::vector<btCollisionObject*> _fresh;
    std::vector<btCollisionObject*> _visiting;  ///< Scratch of updateAabbs.
    /// The library left some object's bounds as they were (see UpdateBounds).
    bool _strayBounds = false;
    /// The last update of the bounds left the static and kinematic objects in the stages they held (see
    /// PhysicsBroadphase::HoldStages) rather than where the library's walk leaves them. Until the next update, an
    /// object whose bounds the library leaves as they were must be put where that walk would have left it, even once
    /// another such object has made every later step walk them all.
    bool _stagesHeld = false;
    std::vector<PhysicsBodyRec*> _speedsDue;  ///< See OweSpeeds.
    /// The last islands' pass found only static and kinematic objects (and the broadphase has not been made again
    /// since); and those that joined since it.
    bool _islandsSettled = false;
    std::vector<btCollisionObject*> _islandsJoined;
    /// The steps whose speeds were worked out so far, and the length of the last of them.
    std::uint64_t _speedSteps = 0;
    btScalar _lastStepLength = 0.0f;
};

/// The summary of the collider or body behind a broadphase object; null for an object of none of ours.
const PairTraits* TraitsOf(const btCollisionObject& object);

/// The library's tree broadphase, whose boxes of moved objects reach ahead of them (see the world's set-up). A box
/// query, or a ray or sweep, names only the objects whose own bounds it meets, in the tree's order, not those whose
/// tree box alone it meets: nothing can touch the others, and they would each be tested for nothing.
///
/// A pair is kept only when one side is a dynamic body or listens to triggers for the other's layer (see the pair
/// filter). So an object of one layer that is neither, whose box outgrew its tree box, looks for pairs among those
/// few objects alone rather than walking both trees through everything near it (the crowd's hit boxes and capsules
/// near each other): the pairs offered to the filter that it can accept are the same. What makes an object one of
/// those few changes only as it joins the broadphase.
class PhysicsBroadphase final : public btDbvtBroadphase {
public:
    btBroadphaseProxy* createProxy(const btVector3& low, const btVector3& high, int shapeType, void* user, int group,
                                   int mask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& low, const btVector3& high,
                 btDispatcher* dispatcher) override;
    void aabbTest(const btVector3& low, const btVector3& high, btBroadphaseAabbCallback& callback) override;
    /// `low` and `high` are the bounds of a swept shape around the ray's point (zero for a ray).
    void rayTest(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback, const btVector3& low,
                 const btVector3& high) override;
    /// What the library does for bounds that the proxy's tree box still holds: it joins the current stage.
    void KeepCurrent(btDbvtProxy& proxy);
    /// Moves the proxy to the stage that the next pair search sends to the tree of resting ones.
    void KeepForResting(btDbvtProxy& proxy);
    /// Every step, the library moves the objects whose bounds were not set in the step before to the tree of
    /// resting ones. The world sets the bounds of every object each step (of a static or kinematic one, by keeping
    /// it in the current stage: see PhysicsDynamicsWorld::updateAabbs), so none ever goes there. Called in a step in
    /// place of keeping each in turn, the next pair search keeps all in their stages: the stage due to go to the
    /// resting tree becomes the current one, holding what it held, as if each object in it had been kept there.
    /// Nothing reads the order of a stage's list but that move, which then meets an empty list, as it would have.
    void HoldStages() { _holdStages = true; }
    void calculateOverlappingPairs(btDispatcher* dispatcher) override;

    std::uint64_t boundsSet = 0;  ///< Counts the calls of setAabb.

private:
    /// Above this many partners the trees are walked as the library does.
    static constexpr std::size_t partnerLimit = 64;

    void MoveToStage(btDbvtProxy& proxy, int stage);
    /// The summary of a proxy on one layer whose pairs all need a partner; null for any other.
    static const PairTraits* Partnered(const btDbvtProxy& proxy);
    /// The library's update of a moved proxy's tree box; true when it outgrew the old one and should look for pairs.
    bool UpdateTreeBox(btDbvtProxy& proxy, const btVector3& low, const btVector3& high);
    void Offer(btDbvtProxy& proxy, const std::vector<btDbvtProxy*>& partners);

    std::vector<btDbvtProxy*> _dynamic;
    std::array<std::vector<btDbvtProxy*>, LayerMask::layerCount> _listeners;  ///< By the layer they listen for.
    /// Where each partner was listed: the layers it listens for, as it joined, and whether it is dynamic.
    struct Listing {
        std::uint32_t listensFor = 0;
        bool dynamic = false;
    };
    std::unordered_map<const btBroadphaseProxy*, Listing> _listed;
    bool _holdStages = false;
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    PhysicsBroadphase tree;
    btDbvtBroadphase& broadphase{tree};
    btSequentialImpulseConstraintSolver solver;
    PhysicsDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    struct PairFilter : btOverlapFilterCallback {
        Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    } filter;

    std::uint32_t layerIgnore[LayerMask::layerCount] = {};
    std::unordered_set<std::uint64_t> ignoredPairs;
    std::unordered_map<ColliderId, std::unique_ptr<PhysicsColliderRec>> colliders;
    std::unordered_map<BodyId, std::unique_ptr<PhysicsBodyRec>> bodies;
    /// The dynamic bodies in the world, which alone the step moves, and the kinematic ones, whose speeds it works
    /// out from their moves.
    std::vector<PhysicsBodyRec*> dynamicBodies;
    std::vector<PhysicsBodyRec*> kinematicBodies;
    std::unordered_map<const TriangleMesh*, std::weak_ptr<PhysicsMeshData>> meshes;
    ColliderId nextCollider = 1;
    /// Grows with every change of which colliders the world holds or of what a query's filter reads of them.
    std::uint64_t colliderSetSerial = 0;
    BodyId nextBody = 1;

    ContactLedger<4> contacts;

    Impl();

    PhysicsColliderRec* Find(ColliderId id) const;
    PhysicsBodyRec* FindBody(BodyId id) const;
    /// The collider behind a hit on `object` (child index for a body's compound).
    PhysicsColliderRec* ColliderOf(const btCollisionObject* object, int childIndex) const;
    bool BuildShape(PhysicsColliderRec& rec);
    void RebuildBody(PhysicsBodyRec& body);
    /// Puts the body in `dynamicBodies` or `kinematicBodies`, or takes it out, by what it is now and whether it is
    /// in the world.
    void ListBody(PhysicsBodyRec& body);
    /// Gives a dynamic body a swept sphere inside its shapes, and a motion past which it is swept; none otherwise.
    void SetSweep(PhysicsBodyRec& body);
    /// Takes a body out of the broadphase and back, keeping its state, so that its pairs are chosen again.
    void RejoinBody(PhysicsBodyRec& body);
    static void SumUp(PhysicsColliderRec& rec);
    static void SumUp(PhysicsBodyRec& body);
    void AddObject(PhysicsColliderRec& rec);
    void RemoveObject(PhysicsColliderRec& rec);
    void PlaceObject(PhysicsColliderRec& rec);
    /// Moves the attached colliders that have their own objects (triggers beside solids) to the body's pose.
    void PlaceFollowers(PhysicsBodyRec& body);
    /// Where an attached collider's body places it (its position and rotation; the scale is left as it is).
    static void TakeBodyPose(Pose& pose, const PhysicsColliderRec& rec);
    /// Where the collider's shape stands: from its pose, or for an attached one from its body.
    btTransform WorldTransformOf(const PhysicsColliderRec& rec) const;
    bool Accepts(const PhysicsColliderRec& rec, std::uint32_t mask, bool hitTriggers) const;
    static std::uint64_t PairKey(ColliderId a, ColliderId b) { return ContactLedger<4>::Key(a, b); }
};

inline btVector3 ToBt(Vec3 v)
{
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q)
{
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q)
{
    return {q.w(), q.x(), q.y(), q.z()};
}

}  // namespace Engine
