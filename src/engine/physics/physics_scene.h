#pragma once

#include "engine/base/object.h"
#include "engine/base/ref_list.h"
#include "engine/physics/physics_world.h"

#include <memory>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Scene;
class Transform;

/// The 3D physics of one loaded scene (one game world). Made when the first collider or body of that scene wakes,
/// dropped when the scene unloads. Each fixed step of the frame loop it synchronises moved transforms (when
/// AutoSyncTransforms), steps, writes moved bodies back and reports contacts to the components of both objects.
class PhysicsScene final : public Object {
public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene() override;

    /// The physics of `scene`, made on first use.
    static PhysicsScene& Of(Scene& scene);
    /// The physics of the object's scene; null for a template's object.
    static PhysicsScene* Find(const Scene* scene);

    PhysicsWorld& World() { return _world; }
    const PhysicsWorld& World() const { return _world; }

    bool AutoSyncTransforms() const { return _autoSync; }
    void SetAutoSyncTransforms(bool sync) { _autoSync = sync; }
    /// Pushes every moved transform into the world now, so that queries see hand-moved colliders.
    void SyncTransforms();
    /// One fixed step: sync (when automatic), simulate, write back, report contacts.
    void Step(float dt);

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    std::string DebugName() const override;

private:
    class Contacts;

    PhysicsWorld _world;
    std::unique_ptr<Contacts> _contacts;
    Ref<Scene> _scene;
    bool _autoSync = true;
    /// Active ones; each removes itself in OnDisable, which runs before it can be destroyed.
    RefList<Collider> _colliders;
    RefList<Rigidbody> _bodies;
    std::vector<Transform*> _synced;  ///< Scratch of one sync, reused so that a step allocates nothing.
};

}  // namespace Engine
