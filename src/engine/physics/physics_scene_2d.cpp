#include "engine/physics/physics_scene_2d.h"

#include "engine/base/log.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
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
Pose2D PoseOf2D(const Transform& transform);
}  // namespace Detail

namespace physics_scene_2d {

struct ContactCalls2D : Component {
    static constexpr auto triggerEnter = &ContactCalls2D::OnTriggerEnter2D;
    static constexpr auto triggerStay = &ContactCalls2D::OnTriggerStay2D;
    static constexpr auto triggerExit = &ContactCalls2D::OnTriggerExit2D;
    static constexpr auto collisionEnter = &ContactCalls2D::OnCollisionEnter2D;
    static constexpr auto collisionStay = &ContactCalls2D::OnCollisionStay2D;
    static constexpr auto collisionExit = &ContactCalls2D::OnCollisionExit2D;
};

struct Registry2D : Object {
    std::unordered_map<const Scene*, PhysicsScene2D*> scenes;
    std::vector<PhysicsScene2D*> order;
    bool hooked = false;
};

Registry2D*& TheRegistry2D()
{
    static Registry2D* registry = nullptr;
    return registry;
}

void OnSceneUnloaded2D(Scene& scene)
{
    Registry2D* registry = TheRegistry2D();
    if (registry == nullptr)
        return;
    auto found = registry->scenes.find(&scene);
    if (found == registry->scenes.end())
        return;
    PhysicsScene2D* world = found->second;
    registry->scenes.erase(found);
    std::erase(registry->order, world);
    Dispose(*world);
}

void StepAll2D()
{
    Registry2D* registry = TheRegistry2D();
    if (registry == nullptr)
        return;
    std::vector<PhysicsScene2D*> worlds = registry->order;
    float dt = Time::FixedDeltaTime();
    for (PhysicsScene2D* world : worlds)
        if (std::find(registry->order.begin(), registry->order.end(), world) != registry->order.end())
            world->Step(dt);
}

Registry2D& Hooked2D()
{
    Registry2D*& registry = TheRegistry2D();
    if (registry == nullptr)
        registry = new Registry2D();
    if (!registry->hooked) {
        registry->hooked = true;
        FrameLoop::AddPhaseHandler(Phase::Physics, *registry, &StepAll2D);
        SceneManager::SceneUnloaded().AddListener(&OnSceneUnloaded2D);
    }
    return *registry;
}

void Reset2D()
{
    Registry2D*& registry = TheRegistry2D();
    if (registry == nullptr)
        return;
    std::vector<PhysicsScene2D*> worlds = registry->order;
    registry->scenes.clear();
    registry->order.clear();
    for (PhysicsScene2D* world : worlds)
        Dispose(*world);
    FrameLoop::RemovePhaseHandlers(*registry);
    SceneManager::SceneUnloaded().RemoveListener(&OnSceneUnloaded2D);
    registry->hooked = false;
}

const ProcessReset::Registration registration2D{"physics scenes 2D", &Reset2D, ProcessReset::LateOrder - 1};

template <class Argument>
void Call2D(SceneObject& object, void (Component::*method)(Argument), Argument argument, std::string_view where)
{
    std::vector<Ref<Component>> components = object.GetComponents<Component>();
    for (const Ref<Component>& component : components) {
        if (!component || !component->IsActiveAndEnabled())
            continue;
        try {
            ((*component).*method)(argument);
        } catch (...) {
            Log::Exception(component.Get(), where);
        }
    }
}

}  // namespace physics_scene_2d

class PhysicsScene2D::Contacts final : public ContactListener {
public:
    void OnTrigger(ContactPhase phase, ColliderId, void* userA, ColliderId, void* userB) override
    {
        Ref<Collider2D> a(*static_cast<Collider2D*>(userA));
        Ref<Collider2D> b(*static_cast<Collider2D*>(userB));
        auto method = phase == ContactPhase::Enter  ? physics_scene_2d::ContactCalls2D::triggerEnter
                      : phase == ContactPhase::Stay ? physics_scene_2d::ContactCalls2D::triggerStay
                                                    : physics_scene_2d::ContactCalls2D::triggerExit;
        const char* where = phase == ContactPhase::Enter  ? "OnTriggerEnter2D"
                            : phase == ContactPhase::Stay ? "OnTriggerStay2D"
                                                          : "OnTriggerExit2D";
        physics_scene_2d::Call2D<Collider2D&>(a->Owner(), method, *b, where);
        if (a && b)
            physics_scene_2d::Call2D<Collider2D&>(b->Owner(), method, *a, where);
    }

    void OnCollision(ContactPhase phase, ColliderId, void* userA, ColliderId, void* userB,
                     std::span<const WorldContactPoint> points, Vec3 impulse, Vec3 relativeVelocity) override
    {
        Ref<Collider2D> a(*static_cast<Collider2D*>(userA));
        Ref<Collider2D> b(*static_cast<Collider2D*>(userB));
        auto method = phase == ContactPhase::Enter  ? physics_scene_2d::ContactCalls2D::collisionEnter
                      : phase == ContactPhase::Stay ? physics_scene_2d::ContactCalls2D::collisionStay
                                                    : physics_scene_2d::ContactCalls2D::collisionExit;
        const char* where = phase == ContactPhase::Enter  ? "OnCollisionEnter2D"
                            : phase == ContactPhase::Stay ? "OnCollisionStay2D"
                                                          : "OnCollisionExit2D";
        Fill(*b, *a, impulse, relativeVelocity, points, 1.0f);
        physics_scene_2d::Call2D<const Collision2D&>(a->Owner(), method, _collision, where);
        if (!a || !b)
            return;
        Fill(*a, *b, impulse, -relativeVelocity, points, -1.0f);
        physics_scene_2d::Call2D<const Collision2D&>(b->Owner(), method, _collision, where);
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

    Collision2D _collision;
};

PhysicsScene2D::PhysicsScene2D(Scene& scene) : _contacts(std::make_unique<Contacts>()), _scene(&scene)
{
    _world.SetContactListener(_contacts.get());
}

PhysicsScene2D::~PhysicsScene2D()
{
    for (Collider2D* collider : _colliders)
        collider->_id = 0;
    for (Rigidbody2D* body : _bodies)
        body->_id = 0;
}

PhysicsScene2D& PhysicsScene2D::Of(Scene& scene)
{
    physics_scene_2d::Registry2D& registry = physics_scene_2d::Hooked2D();
    auto found = registry.scenes.find(&scene);
    if (found != registry.scenes.end())
        return *found->second;
    auto* world = new PhysicsScene2D(scene);
    registry.scenes.emplace(&scene, world);
    registry.order.push_back(world);
    return *world;
}

PhysicsScene2D* PhysicsScene2D::Find(const Scene* scene)
{
    physics_scene_2d::Registry2D* registry = physics_scene_2d::TheRegistry2D();
    if (registry == nullptr || scene == nullptr)
        return nullptr;
    auto found = registry->scenes.find(scene);
    return found != registry->scenes.end() ? found->second : nullptr;
}

std::string PhysicsScene2D::DebugName() const
{
    return "2D physics of " + _scene->Name();
}

void PhysicsScene2D::Add(Collider2D& collider)
{
    _colliders.push_back(&collider);
}

void PhysicsScene2D::Remove(Collider2D& collider)
{
    std::erase(_colliders, &collider);
}

void PhysicsScene2D::Add(Rigidbody2D& body)
{
    _bodies.push_back(&body);
}

void PhysicsScene2D::Remove(Rigidbody2D& body)
{
    std::erase(_bodies, &body);
}

void PhysicsScene2D::SyncTransforms()
{
    std::vector<Transform*>& synced = _synced;
    synced.clear();
    for (Rigidbody2D* body : _bodies) {
        Transform& transform = body->GetTransform();
        if (!transform.HasChanged() || body->_id == 0)
            continue;
        Pose2D pose = Detail::PoseOf2D(transform);
        _world.SetBodyPose(body->_id, pose.position, pose.angle);
        synced.push_back(&transform);
    }
    for (Collider2D* collider : _colliders) {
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
        // One on its own object's body moves with the body; others (and rescaled ones) are placed.
        Ref<Rigidbody2D> body = collider->GetComponent<Rigidbody2D>();
        bool carried = body && body->_id != 0 && std::find(synced.begin(), synced.end(), &transform) != synced.end();
        if (!carried || Detail::PoseOf2D(transform).scale != Vec2(1.0f))
            collider->SyncPose();
        synced.push_back(&transform);
    }
    for (Transform* transform : synced)
        transform->SetHasChanged(false);
}

void PhysicsScene2D::Step(float dt)
{
    if (_autoSync)
        SyncTransforms();
    _world.Step(dt);
    for (Rigidbody2D* body : _bodies) {
        if (body->_id == 0 || body->IsKinematic())
            continue;
        Transform& transform = body->GetTransform();
        Vec2 position = _world.BodyPosition(body->_id);
        float angle = _world.BodyAngle(body->_id);
        transform.SetPositionAndRotation(Vec3(position, transform.Position().z),
                                         glm::angleAxis(angle, Vec3(0.0f, 0.0f, 1.0f)));
        transform.SetHasChanged(false);
    }
    SyncTransforms();
}

}  // namespace Engine
