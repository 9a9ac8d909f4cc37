#pragma once

#include "engine/physics/physics_scene_base.h"
#include "engine/physics/physics_world_2d.h"

#include <memory>
#include <vector>

namespace Engine {

class Collider2D;
class Rigidbody2D;
class Scene;
class Transform;

/// The 2D physics of one loaded scene, the twin of PhysicsScene (shared the same way by the scenes loaded beside
/// it): made when the first 2D collider or body of those scenes wakes, dropped when the last of them unloads, stepped
/// at each fixed step (sync moved transforms when AutoSyncTransforms, simulate, write bodies back, report contacts to
/// both objects' components). Pitfall: the moved flag of a transform is shared with the 3D side; give an object
/// colliders of one kind.
class PhysicsScene2D final : public PhysicsSceneBase<PhysicsWorld2D, Collider2D, Rigidbody2D> {
public:
    explicit PhysicsScene2D(Scene& scene);
    ~PhysicsScene2D() override;

    static PhysicsScene2D& Of(Scene& scene);
    static PhysicsScene2D* Find(const Scene* scene);

    void SyncTransforms();
    void Step(float dt);

    std::string DebugName() const override;

private:
    class Contacts;

    std::unique_ptr<Contacts> _contacts;
};

}  // namespace Engine
