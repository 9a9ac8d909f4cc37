#include "engine/physics/physics_scene.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <unordered_map>

namespace Engine {

namespace Detail {
bool ObjectListensForContacts(const SceneObject& object);
}

namespace physics_scene {

/// Reaches the protected contact callbacks of any component: a pointer to a member named through a derived class
/// is a pointer to Component's member.
struct ContactCalls : Component {
    static constexpr auto triggerEnter = &ContactCalls::OnTriggerEnter;
    static constexpr auto triggerStay = &ContactCalls::OnTriggerStay;
    static constexpr auto triggerExit = &ContactCalls::OnTriggerExit;
    static constexpr auto collisionEnter = &ContactCalls::OnCollisionEnter;
    static constexpr auto collisionStay = &ContactCalls::OnCollisionStay;
    static constexpr auto collisionExit = &ContactCalls::OnCollisionExit;
};

struct Registry : Object {
    std::unordered_map<const Scene*, PhysicsScene*> scenes;
    std::vector<PhysicsScene*> order;
    bool hooked = false;
};

Registry*& TheRegistry()
{
    static Registry* registry = nullptr;
    return registry;
}

void DropScene(const Scene* scene)
{
    Registry* registry = TheRegistry();
    if (registry == nullptr)
        return;
    auto found = registry->scenes.find(scene);
    if (found == registry->scenes.end())
        return;
    PhysicsScene* world = found->second;
    registry->scenes.erase(found);
    std::erase(registry->order, world);
    Dispose(*world);
}

void OnSceneUnloaded(Scene& scene)
{
    DropScene(&scene);
}

void StepAll()
{
    Registry* registry = TheRegistry();
    if (registry == nullptr)
        return;
    std::vector<PhysicsScene*> worlds = registry->order;
    float dt = Time::FixedDeltaTime();
    for (PhysicsScene* world : worlds)
        if (std::find(registry->order.begin(), registry->order.end(), world) != registry->order.end())
            world->Step(dt);
}

Registry& Hooked()
{
    Registry*& registry = TheRegistry();
    if (registry == nullptr)
        registry = new Registry();
    if (!registry->hooked) {
        registry->hooked = true;
        FrameLoop::AddPhaseHandler(Phase::Physics, *registry, &StepAll);
        SceneManager::SceneUnloaded().AddListener(&OnSceneUnloaded);
    }
    return *registry;
}

void Reset()
{
    Registry*& registry = TheRegistry();
    if (registry == nullptr)
        return;
    std::vector<PhysicsScene*> worlds = registry->order;
    registry->scenes.clear();
    registry->order.clear();
    for (PhysicsScene* world : worlds)
        Dispose(*world);
    FrameLoop::RemovePhaseHandlers(*registry);
    SceneManager::SceneUnloaded().RemoveListener(&OnSceneUnloaded);
    registry->hooked = false;
}

const ProcessReset::Registration registration{"physics scenes", &Reset, ProcessReset::LateOrder - 1};

/// Whether anything on the object may want contact callbacks: any component beyond its transform and the physics
/// components themselves.
}  // namespace physics_scene

bool Detail::ObjectListensForContacts(const SceneObject& object)
{
    for (std::size_t i = 1; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (dynamic_cast<Collider*>(&component) == nullptr && dynamic_cast<Rigidbody*>(&component) == nullptr &&
            dynamic_cast<Collider2D*>(&component) == nullptr && dynamic_cast<Rigidbody2D*>(&component) == nullptr)
            return true;
    }
    return false;
}

namespace physics_scene {

void Call(SceneObject& object, void (Component::*method)(Collider&), Collider& other, std::string_view where)
{
    std::vector<Ref<Component>> components = object.GetComponents<Component>();
    for (const Ref<Component>& component : components) {
        if (!component || !component->IsActiveAndEnabled())
            continue;
        try {
            ((*component).*method)(other);
        } catch (...) {
            Log::Exception(component.Get(), where);
        }
    }
}

void Call(SceneObject& object, void (Component::*method)(const Collision&), const Collision& collision,
          std::string_view where)
{
    std::vector<Ref<Component>> components = object.GetComponents<Component>();
    for (const Ref<Component>& component : components) {
        if (!component || !component->IsActiveAndEnabled())
            continue;
        try {
            ((*component).*method)(collision);
        } catch (...) {
            Log::Exception(component.Get(), where);
        }
    }
}

}  // namespace physics_scene

class PhysicsScene::Contacts final : public ContactListener {
public:
    void OnTrigger(ContactPhase phase, ColliderId, void* userA, ColliderId, void* userB) override
    {
        Ref<Collider> a(*static_cast<Collider*>(userA));
        Ref<Collider> b(*static_cast<Collider*>(userB));
        auto method = phase == ContactPhase::Enter  ? physics_scene::ContactCalls::triggerEnter
                      : phase == ContactPhase::Stay ? physics_scene::ContactCalls::triggerStay
                                                    : physics_scene::ContactCalls::triggerExit;
        const char* where = phase == ContactPhase::Enter  ? "OnTriggerEnter"
                            : phase == ContactPhase::Stay ? "OnTriggerStay"
                                                          : "OnTriggerExit";
        physics_scene::Call(a->Owner(), method, *b, where);
        if (a && b)
            physics_scene::Call(b->Owner(), method, *a, where);
    }

    void OnCollision(ContactPhase phase, ColliderId, void* userA, ColliderId, void* userB,
                     std::span<const WorldContactPoint> points, Vec3 impulse, Vec3 relativeVelocity) override
    {
        Ref<Collider> a(*static_cast<Collider*>(userA));
        Ref<Collider> b(*static_cast<Collider*>(userB));
        auto method = phase == ContactPhase::Enter  ? physics_scene::ContactCalls::collisionEnter
                      : phase == ContactPhase::Stay ? physics_scene::ContactCalls::collisionStay
                                                    : physics_scene::ContactCalls::collisionExit;
        const char* where = phase == ContactPhase::Enter  ? "OnCollisionEnter"
                            : phase == ContactPhase::Stay ? "OnCollisionStay"
                                                          : "OnCollisionExit";
        Fill(_collision, *b, *a, impulse, relativeVelocity);
        for (const WorldContactPoint& point : points)
            _collision.contacts.push_back({point.point, point.normal, point.separation});
        physics_scene::Call(a->Owner(), method, _collision, where);
        if (!a || !b)
            return;
        Fill(_collision, *a, *b, impulse, -relativeVelocity);
        for (const WorldContactPoint& point : points)
            _collision.contacts.push_back({point.point, -point.normal, point.separation});
        physics_scene::Call(b->Owner(), method, _collision, where);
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

PhysicsScene::PhysicsScene(Scene& scene) : _contacts(std::make_unique<Contacts>()), _scene(&scene)
{
    _world.SetContactListener(_contacts.get());
}

PhysicsScene::~PhysicsScene()
{
    for (Collider* collider : _colliders)
        collider->_id = 0;
    for (Rigidbody* body : _bodies)
        body->_id = 0;
}

PhysicsScene& PhysicsScene::Of(Scene& scene)
{
    physics_scene::Registry& registry = physics_scene::Hooked();
    auto found = registry.scenes.find(&scene);
    if (found != registry.scenes.end())
        return *found->second;
    auto* world = new PhysicsScene(scene);
    registry.scenes.emplace(&scene, world);
    registry.order.push_back(world);
    return *world;
}

PhysicsScene* PhysicsScene::Find(const Scene* scene)
{
    physics_scene::Registry* registry = physics_scene::TheRegistry();
    if (registry == nullptr || scene == nullptr)
        return nullptr;
    auto found = registry->scenes.find(scene);
    return found != registry->scenes.end() ? found->second : nullptr;
}

std::string PhysicsScene::DebugName() const
{
    return "physics of " + _scene->Name();
}

void PhysicsScene::Add(Collider& collider)
{
    _colliders.push_back(&collider);
}

void PhysicsScene::Remove(Collider& collider)
{
    std::erase(_colliders, &collider);
}

void PhysicsScene::Add(Rigidbody& body)
{
    _bodies.push_back(&body);
}

void PhysicsScene::Remove(Rigidbody& body)
{
    std::erase(_bodies, &body);
}

void PhysicsScene::SyncTransforms()
{
    std::vector<Transform*>& synced = _synced;
    synced.clear();
    for (Rigidbody* body : _bodies) {
        Transform& transform = body->GetTransform();
        if (!transform.HasChanged() || body->_id == 0)
            continue;
        _world.SetBodyPose(body->_id, transform.Position(), transform.Rotation());
        synced.push_back(&transform);
    }
    for (Collider* collider : _colliders) {
        const SceneObject& object = collider->Owner();
        if (object.Layer() != collider->_layer) {
            collider->_layer = object.Layer();
            _world.SetLayer(collider->_id, object.Layer());
        }
        if (object.ComponentCount() != collider->_componentCount) {
            collider->_componentCount = object.ComponentCount();
            _world.SetListens(collider->_id, Detail::ObjectListensForContacts(object));
        }
        Transform& transform = collider->GetTransform();
        if (!transform.HasChanged())
            continue;
        collider->SyncPose();
        synced.push_back(&transform);
    }
    for (Transform* transform : synced)
        transform->SetHasChanged(false);
}

void PhysicsScene::Step(float dt)
{
    if (_autoSync)
        SyncTransforms();
    _world.Step(dt);
    for (Rigidbody* body : _bodies) {
        if (body->_id == 0 || body->IsKinematic())
            continue;
        Transform& transform = body->GetTransform();
        transform.SetPositionAndRotation(_world.BodyPosition(body->_id), _world.BodyRotation(body->_id));
        transform.SetHasChanged(false);
    }
    // Colliders below a moved body follow it now, so that queries in this frame see them there.
    SyncTransforms();
}

}  // namespace Engine
