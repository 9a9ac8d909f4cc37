#include "engine/physics/physics_scene.h"

#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision.h"
#include "engine/physics/contact_handlers.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/trigger_layers.h"
#include "engine/scene/component_class.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scene_services.h"
#include "engine/scene/transform.h"

#include <algorithm>

namespace Engine {

namespace physics_scene {

/// Reaches the protected contact callbacks of any component: a pointer to a member named through a derived class
/// is a pointer to Component's member.
struct ContactCalls : Component {
    static constexpr ContactHandlers<Collider&> triggers{&ContactCalls::OnTriggerEnter,
                                                         &ContactCalls::OnTriggerStay,
                                                         &ContactCalls::OnTriggerExit,
                                                         "OnTriggerEnter",
                                                         "OnTriggerStay",
                                                         "OnTriggerExit",
                                                         Detail::ComponentClass::Contact::TriggerEnter};
    static constexpr ContactHandlers<const Collision&> collisions{&ContactCalls::OnCollisionEnter,
                                                                  &ContactCalls::OnCollisionStay,
                                                                  &ContactCalls::OnCollisionExit,
                                                                  "OnCollisionEnter",
                                                                  "OnCollisionStay",
                                                                  "OnCollisionExit",
                                                                  Detail::ComponentClass::Contact::CollisionEnter};
};

void StepOne(PhysicsScene& world)
{
    world.Step(Time::FixedDeltaTime());
}

SceneServices<PhysicsScene>& Services()
{
    static SceneServices<PhysicsScene>& services =
        *new SceneServices<PhysicsScene>(Phase::Physics, &StepOne, nullptr, &Detail::PhysicsSharedWith);
    return services;
}

void Reset()
{
    Services().Reset();
}

const ProcessReset::Registration registration{"physics scenes", &Reset, ProcessReset::LateOrder - 1};

}  // namespace physics_scene

Scene* Detail::PhysicsSharedWith(Scene& scene)
{
    return scene.LoadedBeside().Get();
}

Detail::ContactInterest Detail::ObjectContactInterest(const SceneObject& object, bool is2D)
{
    using Contact = ComponentClass::Contact;
    using Overrides = ComponentClass::Overrides;
    const Contact trigger = is2D ? Contact::TriggerEnter2D : Contact::TriggerEnter;
    const Contact collision = is2D ? Contact::CollisionEnter2D : Contact::CollisionEnter;
    auto mayUse = [](const ComponentClass& componentClass, Contact enter) {
        for (int phase = 0; phase < 3; ++phase)
            if (componentClass.ContactOverridesOf(static_cast<Contact>(static_cast<int>(enter) + phase)) !=
                Overrides::No)
                return true;
        return false;
    };
    ContactInterest interest;
    for (std::size_t i = 1; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (dynamic_cast<Collider*>(&component) != nullptr || dynamic_cast<Rigidbody*>(&component) != nullptr ||
            dynamic_cast<Collider2D*>(&component) != nullptr || dynamic_cast<Rigidbody2D*>(&component) != nullptr)
            continue;
        const ComponentClass& componentClass = ComponentClass::Of(component);
        if (mayUse(componentClass, trigger)) {
            interest.triggers = true;
            const auto* filter = is2D ? nullptr : dynamic_cast<const TriggerLayerFilter*>(&component);
            interest.triggerLayers |= filter != nullptr ? filter->TriggerLayers() : LayerMask::everything;
        }
        interest.collisions = interest.collisions || mayUse(componentClass, collision);
    }
    return interest;
}

bool Detail::ObjectListensForContacts(const SceneObject& object)
{
    const ContactInterest interest = ObjectContactInterest(object, true);
    return interest.triggers || interest.collisions;
}

void Detail::ApplyContactInterest(PhysicsWorld& world, ColliderId id, const SceneObject& object)
{
    const ContactInterest interest = ObjectContactInterest(object, false);
    world.SetListens(id, interest.triggers, interest.collisions, interest.triggerLayers);
}

void Detail::ApplyContactInterest(PhysicsWorld2D& world, ColliderId id, const SceneObject& object)
{
    world.SetListens(id, ObjectListensForContacts(object));
}

class PhysicsScene::Contacts final : public ContactListener {
public:
    /// Whether a component's callback ran since this was last cleared: any of them may have moved something.
    bool raised = false;

    void OnTrigger(ContactPhase phase, ColliderId, void* userA, ColliderId, void* userB) override
    {
        Ref<Collider> a(*static_cast<Collider*>(userA));
        Ref<Collider> b(*static_cast<Collider*>(userB));
        raised |= physics_scene::ContactCalls::triggers.Raise(phase, a->Owner(), *b);
        if (a && b)
            raised |= physics_scene::ContactCalls::triggers.Raise(phase, b->Owner(), *a);
    }

    void OnCollision(ContactPhase phase, ColliderId, void* userA, ColliderId, void* userB,
                     std::span<const WorldContactPoint> points, Vec3 impulse, Vec3 relativeVelocity) override
    {
        Ref<Collider> a(*static_cast<Collider*>(userA));
        Ref<Collider> b(*static_cast<Collider*>(userB));
        Fill(_collision, *b, *a, impulse, relativeVelocity);
        for (const WorldContactPoint& point : points)
            _collision.contacts.push_back({point.point, point.normal, point.separation});
        raised |= physics_scene::ContactCalls::collisions.Raise(phase, a->Owner(), _collision);
        if (!a || !b)
            return;
        Fill(_collision, *a, *b, impulse, -relativeVelocity);
        for (const WorldContactPoint& point : points)
            _collision.contacts.push_back({point.point, -point.normal, point.separation});
        raised |= physics_scene::ContactCalls::collisions.Raise(phase, b->Owner(), _collision);
    }

private:
    static void Fill(Collision& collision, Collider& other, Collider& self, Vec3 impulse, Vec3 relativeVelocity)
    {
        collision.collider = Ref<Collider>(other);
        collision.thisCollider = Ref<Collider>(self);
        collision.transform = Ref<Transform>(other.GetTransform());
        collision.rigidbody = other.AttachedRigidbody();
        collision.impulse = impulse;
        collision.relativeVelocity = relativeVelocity;
        collision.contacts.clear();
    }

    Collision _collision;
};

PhysicsScene::PhysicsScene(Scene& scene) : PhysicsSceneBase(scene), _contacts(std::make_unique<Contacts>())
{
    _world.SetContactListener(_contacts.get());
}

// The moved list unwatches what it still watches as it goes.
PhysicsScene::~PhysicsScene() = default;

PhysicsScene& PhysicsScene::Of(Scene& scene)
{
    return physics_scene::Services().Of(scene);
}

PhysicsScene* PhysicsScene::Find(const Scene* scene)
{
    return physics_scene::Services().Find(scene);
}

std::string PhysicsScene::DebugName() const
{
    return _scene ? "physics of " + _scene->Name() : std::string("physics of a scene that is gone");
}

namespace physics_scene {

// The first joined stays in front while it lives; one that leaves from the front makes way for the next.
template <class T>
void Join(T*& first, std::vector<T*>& more, T& item)
{
    if (first == nullptr)
        first = &item;
    else
        more.push_back(&item);
}

template <class T>
void Leave(T*& first, std::vector<T*>& more, T& item)
{
    if (first != &item) {
        std::erase(more, &item);
        return;
    }
    first = more.empty() ? nullptr : more.front();
    if (!more.empty())
        more.erase(more.begin());
}

}  // namespace physics_scene

void PhysicsScene::Add(Collider& collider)
{
    PhysicsSceneBase::Add(collider);
    collider._joinedAs = ++_joins;
    Watched& watched = WatchedOf(collider.GetTransform());
    physics_scene::Join(watched.collider, watched.moreColliders, collider);
}

void PhysicsScene::Add(Rigidbody& body)
{
    PhysicsSceneBase::Add(body);
    Watched& watched = WatchedOf(body.GetTransform());
    physics_scene::Join(watched.body, watched.moreBodies, body);
}

void PhysicsScene::Remove(Collider& collider)
{
    PhysicsSceneBase::Remove(collider);
    Transform& transform = collider.GetTransform();
    Watched* watched = FindWatched(transform);
    if (watched == nullptr)
        return;
    physics_scene::Leave(watched->collider, watched->moreColliders, collider);
    if (watched->Empty())
        Forget(transform);
}

void PhysicsScene::Remove(Rigidbody& body)
{
    PhysicsSceneBase::Remove(body);
    Transform& transform = body.GetTransform();
    Watched* watched = FindWatched(transform);
    if (watched == nullptr)
        return;
    physics_scene::Leave(watched->body, watched->moreBodies, body);
    if (watched->Empty())
        Forget(transform);
}

std::uint32_t* PhysicsScene::FindUnlisted(const Transform& transform)
{
    for (std::uint32_t& slot : _unlisted)
        if (_watched[slot].transform.Get() == &transform)
            return &slot;
    return nullptr;
}

// A slot released goes free only once the list that may still hold it has been cleared, so that a listing never
// reaches the transform that took the slot next.
PhysicsScene::Watched* PhysicsScene::FindWatched(const Transform& transform)
{
    if (_moved.Watches(transform))
        return &_watched[Detail::MovedList::SlotOf(transform)];
    if (std::uint32_t* slot = FindUnlisted(transform))
        return &_watched[*slot];
    return nullptr;
}

PhysicsScene::Watched& PhysicsScene::WatchedOf(Transform& transform)
{
    if (Watched* watched = FindWatched(transform))
        return *watched;
    std::uint32_t slot;
    if (!_free.empty()) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_watched.size());
        _watched.emplace_back();
    }
    _moved.Reserve(_watched.size());
    _watched[slot].transform = Ref<Transform>(transform);
    if (!_moved.Watch(transform, slot))
        _unlisted.push_back(slot);
    return _watched[slot];
}

void PhysicsScene::Forget(Transform& transform)
{
    std::uint32_t slot;
    if (_moved.Watches(transform)) {
        slot = Detail::MovedList::SlotOf(transform);
        _moved.Unwatch(transform);
    } else if (std::uint32_t* unlisted = FindUnlisted(transform)) {
        slot = *unlisted;
        _unlisted.erase(_unlisted.begin() + (unlisted - _unlisted.data()));
    } else {
        return;
    }
    _watched[slot] = Watched{};
    _released.push_back(slot);
}

// Bodies first, so that a collider carried by its object's body has been placed with it.
void PhysicsScene::Sync(Watched& watched, Transform& transform)
{
    if (!transform.HasChanged())
        return;
    const auto place = [&](Rigidbody& body) {
        if (body._id != 0)
            _world.SetBodyPose(body._handle, transform.Position(), transform.Rotation());
    };
    if (watched.body != nullptr)
        place(*watched.body);
    for (Rigidbody* body : watched.moreBodies)
        place(*body);
    if (watched.collider != nullptr)
        watched.collider->SyncPose();
    for (Collider* collider : watched.moreColliders)
        collider->SyncPose();
    transform.SetHasChanged(false);
}

void PhysicsScene::RefreshChanged(std::uint64_t knowledge)
{
    _refreshing.clear();
    const auto gather = [&](const Watched& watched) {
        if (watched.collider != nullptr)
            _refreshing.push_back(watched.collider);
        _refreshing.insert(_refreshing.end(), watched.moreColliders.begin(), watched.moreColliders.end());
    };
    for (std::uint32_t slot : _moved.ObjectChanges())
        gather(_watched[slot]);
    // Another scene's list notes the changes of these.
    for (std::uint32_t slot : _unlisted)
        gather(_watched[slot]);
    if (_refreshing.empty())
        return;
    std::sort(_refreshing.begin(), _refreshing.end(),
              [](const Collider* a, const Collider* b) { return a->_joinedAs < b->_joinedAs; });
    for (Collider* collider : _refreshing)
        RefreshFlags(*collider, knowledge);
}

// The list's transforms lie apart in memory, each leading to its slot and that to its components, and those to the
// world's records, the library's objects, their broadphase entries and the entries' tree nodes: each link of that
// chain is fetched for an item a place further ahead than the next, while the present one is synced.
void PhysicsScene::SyncTransforms()
{
    Detail::PendingMoves::Settle();
    // Colliders and bodies that joined since the last walk took their pose, layer and listening as they joined.
    const std::uint64_t knowledge = Detail::ComponentClass::ContactKnowledge();
    if (!_walked || _seenKnowledge != knowledge) {
        _walked = true;
        _seenKnowledge = knowledge;
        _colliders.ForEach([&](Collider& collider) { RefreshFlags(collider, knowledge); });
    } else {
        RefreshChanged(knowledge);
    }
    _moved.ClearObjectChanges();
    constexpr std::size_t transformsAhead = 12;
    constexpr std::size_t slotsAhead = 8;
    constexpr std::size_t recordsAhead = 4;
    constexpr std::size_t objectsAhead = 3;
    constexpr std::size_t entriesAhead = 2;
    constexpr std::size_t nodesAhead = 1;
    const std::vector<Transform*>& listed = _moved.Listed();
    const auto ahead = [&](std::size_t at) -> const Watched* {
        return at < listed.size() && listed[at] != nullptr ? &_watched[Detail::MovedList::SlotOf(*listed[at])]
                                                           : nullptr;
    };
    for (std::size_t i = 0; i < listed.size(); ++i) {
        if (i + transformsAhead < listed.size() && listed[i + transformsAhead] != nullptr)
            Detail::MovedList::Prefetch(*listed[i + transformsAhead]);
        // A collider's sync reads its transform from the component's first fields and then its own, which sit
        // together after the component's (on one line or two); a body's sync reads only its own.
        if (const Watched* watched = ahead(i + slotsAhead)) {
            if (const Collider* collider = watched->collider) {
                __builtin_prefetch(collider);
                __builtin_prefetch(&collider->_id);
                __builtin_prefetch(&collider->_world);
            }
            if (const Rigidbody* body = watched->body) {
                __builtin_prefetch(&body->_id);
                __builtin_prefetch(&body->_handle);
            }
        }
        // A carried collider's pose goes through its body; only the others are placed themselves. The handles hold
        // only while the ids are set.
        const auto placedBody = [](const Watched& watched) {
            return watched.body != nullptr && watched.body->_id != 0;
        };
        const auto placedCollider = [](const Watched& watched) {
            return watched.collider != nullptr && watched.collider->_id != 0 && !watched.collider->_carried;
        };
        // One stage of the fetching ahead: `prefetch` is called with the placed body's and collider's handles.
        const auto fetch = [&](std::size_t at, const auto& prefetch) {
            if (const Watched* watched = ahead(at)) {
                if (placedBody(*watched))
                    prefetch(watched->body->_handle);
                if (placedCollider(*watched))
                    prefetch(watched->collider->_handle);
            }
        };
        fetch(i + recordsAhead, [](auto handle) { PhysicsWorld::PrefetchRecord(handle); });
        fetch(i + objectsAhead, [](auto handle) { PhysicsWorld::PrefetchObject(handle); });
        fetch(i + entriesAhead, [](auto handle) { PhysicsWorld::PrefetchEntry(handle); });
        fetch(i + nodesAhead, [](auto handle) { PhysicsWorld::PrefetchNode(handle); });
        Transform* transform = listed[i];
        if (transform == nullptr)
            continue;
        Detail::MovedList::TakeOff(*transform);
        Sync(_watched[Detail::MovedList::SlotOf(*transform)], *transform);
    }
    _moved.Clear();
    for (std::uint32_t slot : _unlisted)
        if (Transform* transform = _watched[slot].transform.Get())
            Sync(_watched[slot], *transform);
    _free.insert(_free.end(), _released.begin(), _released.end());
    _released.clear();
}

void PhysicsScene::Step(float dt)
{
    if (_autoSync)
        SyncTransforms();
    _contacts->raised = false;
    _world.Step(dt);
    bool wroteBack = false;
    // Kinematic bodies are where their transforms put them.
    if (_world.HasDynamicBodies())
        _bodies.ForEach([&](Rigidbody& body) {
            if (body._id == 0 || body.IsKinematic())
                return;
            Transform& transform = body.GetTransform();
            transform.SetPositionAndRotation(_world.BodyPosition(body._id), _world.BodyRotation(body._id));
            transform.SetHasChanged(false);
            wroteBack = true;
        });
    // Colliders below a moved body follow it now, so that queries in this frame see them there; so do colliders
    // that a contact callback moved. When the sync before the step left nothing moved, and neither happened,
    // nothing can have moved since.
    if (!_autoSync || wroteBack || _contacts->raised)
        SyncTransforms();
}

}  // namespace Engine
