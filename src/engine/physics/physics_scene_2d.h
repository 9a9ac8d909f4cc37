#pragma once

#include "engine/base/object.h"
#include "engine/base/ref_list.h"
#include "engine/physics/physics_world_2d.h"

#include <memory>
#include <vector>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Scene;
class Transform;

/// The 2D physics of one loaded scene, the twin of PhysicsScene: made when the first 2D collider or body of the
/// scene wakes, dropped when the scene unloads, stepped at each fixed step (sync moved transforms when
/// AutoSyncTransforms, simulate, write bodies back, report contacts to both objects' components).
/// Pitfall: the moved flag of a transform is shared with the 3D side; give an object colliders of one kind.
class PhysicsScene2D final : public Object {
public:
    explicit PhysicsScene2D(Scene& scene);
    ~PhysicsScene2D() override;

    static PhysicsScene2D& Of(Scene& scene);
    static PhysicsScene2D* Find(const Scene* scene);

    PhysicsWorld2D& World() { return _world; }
    const PhysicsWorld2D& World() const { return _world; }

    bool AutoSyncTransforms() const { return _autoSync; }
    void SetAutoSyncTransforms(bool sync) { _autoSync = sync; }
    void SyncTransforms();
    void Step(float dt);

    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);

    std::string DebugName() const override;

private:
    class Contacts;

    PhysicsWorld2D _world;
    std::unique_ptr<Contacts> _contacts;
    Ref<Scene> _scene;
    bool _autoSync = true;
    /// Active ones; each removes itself in OnDisable, which runs before it can be destroyed.
    RefList<Collider2D> _colliders;
    RefList<Rigidbody2D> _bodies;
    std::vector<Transform*> _synced;  ///< Scratch of one sync, reused so that a step allocates nothing.
};

}  // namespace Engine
