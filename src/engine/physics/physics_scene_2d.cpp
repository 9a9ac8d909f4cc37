/*
 * Keeps a 2D physics world in step with a scene's transforms, advancing it once for each fixed
 * step. A step pushes hand-moved transforms into the world when automatic sync is on, simulates,
 * writes the bodies that are not kinematic back to their transforms, then syncs again for whatever
 * moved meanwhile. The transforms' changed flags carry the state between these stages, so the
 * order in which they are read and cleared matters. Contacts reach the world's listener, which
 * calls the component callbacks on both objects of a pair.
 */
#include "engine/physics/physics_scene_2d.h"

#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/contact_handlers.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_services.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Engine {

namespace Detail {
Pose2D PoseOf2D(const Transform& transform);
}  // namespace Detail

namespace physics_scene_2d {

// Deriving from Component lets the protected callbacks be named here; each table lists enter, stay
// and exit in that order, followed by the class-level flag of the enter callback.
struct ContactCalls2D : Component {
    static constexpr ContactHandlers<Collider2D&> triggers{&ContactCalls2D::OnTriggerEnter2D,
                                                           &ContactCalls2D::OnTriggerStay2D,
                                                           &ContactCalls2D::OnTriggerExit2D,
                                                           "OnTriggerEnter2D",
                                                           "OnTriggerStay2D",
                                                           "OnTriggerExit2D",
                                                           Detail::ComponentClass::Contact::TriggerEnter2D};
    static constexpr ContactHandlers<const Collision2D&> collisions{&ContactCalls2D::OnCollisionEnter2D,
                                                                    &ContactCalls2D::OnCollisionStay2D,
                                                                    &ContactCalls2D::OnCollisionExit2D,
                                                                    "OnCollisionEnter2D",
                                                                    "OnCollisionStay2D",
                                                                    "OnCollisionExit2D",
                                                                    Detail::ComponentClass::Contact::CollisionEnter2D};
};

void StepOne2D(PhysicsScene2D& world)
{
    world.Step(Time::FixedDeltaTime());
}

SceneServices<PhysicsScene2D>& Services2D()
{
    // The object is allocated and not deleted, so no destructor runs at process exit while other
    // statics may still use it; Reset2D empties it instead.
    static SceneServices<PhysicsScene2D>& services =
        *new SceneServices<PhysicsScene2D>(Phase::Physics, &StepOne2D, nullptr, &Detail::PhysicsSharedWith);
    return services;
}

void Reset2D()
{
    Services2D().Reset();
}

const ProcessReset::Registration registration2D{"physics scenes 2D", &Reset2D, ProcessReset::LateOrder - 1};

}  // namespace physics_scene_2d

class PhysicsScene2D::Contacts final : public ContactListener {
public:
    // Each side receives the other's collider. The first callback may destroy either object, so
    // both handles are tested again before the second.
    void OnTrigger(ContactPhase phase, ColliderId, void* userA, ColliderId, void* userB) override
    {
        Ref<Collider2D> a(*static_cast<Collider2D*>(userA));
        Ref<Collider2D> b(*static_cast<Collider2D*>(userB));
        physics_scene_2d::ContactCalls2D::triggers.Raise(phase, a->Owner(), *b);
        if (a && b)
            physics_scene_2d::ContactCalls2D::triggers.Raise(phase, b->Owner(), *a);
    }

    void OnCollision(ContactPhase phase, ColliderId, void* userA, ColliderId, void* userB,
                     std::span<const WorldContactPoint> points, Vec3 impulse, Vec3 relativeVelocity) override
    {
        Ref<Collider2D> a(*static_cast<Collider2D*>(userA));
        Ref<Collider2D> b(*static_cast<Collider2D*>(userB));
        Fill(*b, *a, impulse, relativeVelocity, points, 1.0f);
        physics_scene_2d::ContactCalls2D::collisions.Raise(phase, a->Owner(), _collision);
        if (!a || !b)
            return;
        // The second side sees the same contact mirrored: a normal of (0, 1) becomes (0, -1) and a
        // relative velocity of (3, 0) becomes (-3, 0), while the impulse is passed unchanged.
        Fill(*a, *b, impulse, -relativeVelocity, points, -1.0f);
        physics_scene_2d::ContactCalls2D::collisions.Raise(phase, b->Owner(), _collision);
    }

private:
    void Fill(Collider2D& other, Collider2D& self, Vec3 impulse, Vec3 relativeVelocity,
              std::span<const WorldContactPoint> points, float side)
    {
        _collision.collider = Ref<Collider2D>(other);
        _collision.otherCollider = Ref<Collider2D>(self);
        _collision.transform = Ref<Transform>(other.GetTransform());
        _collision.rigidbody = other.AttachedRigidbody();
        _collision.impulse = Vec2(impulse);
        _collision.relativeVelocity = Vec2(relativeVelocity);
        _collision.contacts.clear();
        for (const WorldContactPoint& point : points)
            _collision.contacts.push_back({Vec2(point.point), Vec2(point.normal) * side, point.separation});
    }

    // Refilled for each side of each contact, so what a callback reads through its reference holds
    // only until the next Fill.
    Collision2D _collision;
};

PhysicsScene2D::PhysicsScene2D(Scene& scene) : PhysicsSceneBase(scene), _contacts(std::make_unique<Contacts>())
{
    _world.SetContactListener(_contacts.get());
}

// Defaulted here, where Contacts is a complete type, as deleting it requires.
PhysicsScene2D::~PhysicsScene2D() = default;

PhysicsScene2D& PhysicsScene2D::Of(Scene& scene)
{
    return physics_scene_2d::Services2D().Of(scene);
}

PhysicsScene2D* PhysicsScene2D::Find(const Scene* scene)
{
    return physics_scene_2d::Services2D().Find(scene);
}

std::string PhysicsScene2D::DebugName() const
{
    return _scene ? "2D physics of " + _scene->Name() : std::string("2D physics of a scene that is gone");
}

void PhysicsScene2D::SyncTransforms()
{
    // The poses mirrored are the ones the put-off moves leave.
    Detail::PendingMoves::Settle();
    std::vector<Transform*>& synced = _synced;
    synced.clear();
    const std::uint64_t knowledge = Detail::ComponentClass::ContactKnowledge();
    // Bodies go first, so the collider walk can tell which transforms a body has already placed.
    // Flags stay set during both walks, because colliders on the same transform must still see the
    // change.
    _bodies.ForEach([&](Rigidbody2D& body) {
        Transform& transform = body.GetTransform();
        if (!transform.HasChanged() || body._id == 0)
            return;
        Pose2D pose = Detail::PoseOf2D(transform);
        _world.SetBodyPose(body._id, pose.position, pose.angle);
        synced.push_back(&transform);
    });
    _colliders.ForEach([&](Collider2D& collider) {
        // Comes before the changed test because layer and listening can change without the
        // transform moving.
        RefreshFlags(collider, knowledge);
        Transform& transform = collider.GetTransform();
        if (!transform.HasChanged())
            return;
        // One on its own object's body moves with the body; others (and rescaled ones) are placed.
        Ref<Rigidbody2D> body = collider.GetComponent<Rigidbody2D>();
        bool carried = body && body->_id != 0 && std::find(synced.begin(), synced.end(), &transform) != synced.end();
        // With a synced body and scale (1, 1) the body's pose is enough; at scale (2, 1) the
        // collider is placed as well.
        if (!carried || Detail::PoseOf2D(transform).scale != Vec2(1.0f))
            collider.SyncPose();
        synced.push_back(&transform);
    });
    // A transform may be listed more than once; clearing its flag again does no harm.
    for (Transform* transform : synced)
        transform->SetHasChanged(false);
}

void PhysicsScene2D::Step(float dt)
{
    if (_autoSync)
        SyncTransforms();
    _world.Step(dt);
    _bodies.ForEach([&](Rigidbody2D& body) {
        if (body._id == 0 || body.IsKinematic())
            return;
        Transform& transform = body.GetTransform();
        Vec2 position = _world.BodyPosition(body._id);
        float angle = _world.BodyAngle(body._id);
        // The world knows only x, y and an angle in radians, so z is kept from the transform: a
        // body at (3, 4) with z 5 lands at (3, 4, 5). The rotation is replaced by one about z.
        transform.SetPositionAndRotation(Vec3(position, transform.Position().z),
                                         glm::angleAxis(angle, Vec3(0.0f, 0.0f, 1.0f)));
        // Otherwise the sync below would push the pose just read straight back into the world.
        transform.SetHasChanged(false);
    });
    // Runs even when automatic sync is off, so colliders below moved bodies, and those moved by
    // callbacks, are up to date for queries after the step.
    SyncTransforms();
}

}  // namespace Engine
