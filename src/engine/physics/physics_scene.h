#pragma once

#include "engine/physics/physics_scene_base.h"
#include "engine/physics/physics_world.h"

#include <memory>
#include <vector>

namespace Engine {

class Collider;
class Rigidbody;
class Scene;
class Transform;

/// The 3D physics of one loaded scene (one game world), shared by the scenes loaded additively beside it. Made when
/// the first collider or body of those scenes wakes, dropped when the last of them unloads (an unloading scene's
/// colliders and bodies leave it as their objects go). Each fixed step of the frame loop it synchronises moved
/// transforms (when AutoSyncTransforms), steps, writes moved bodies back and reports contacts to the components of both
/// objects.
class PhysicsScene final : public PhysicsSceneBase<PhysicsWorld, Collider, Rigidbody> {
public:
    explicit PhysicsScene(Scene& scene);
    ~PhysicsScene() override;

    /// The physics of `scene`, made on first use.
    static PhysicsScene& Of(Scene& scene);
    /// The physics of the object's scene; null for a template's object.
    static PhysicsScene* Find(const Scene* scene);

    /// Pushes every moved transform into the world now, so that queries see hand-moved colliders.
    void SyncTransforms();
    /// One fixed step: sync (when automatic), simulate, write back, report contacts.
    void Step(float dt);

    std::string DebugName() const override;

private:
    class Contacts;

    std::unique_ptr<Contacts> _contacts;
    /// The scenes' change counts and the contact knowledge as the last sync began: while they stay the same, no
    /// transform has moved and no object has changed layer or components since, so a sync has nothing to do.
    std::uint32_t _seenMoves = 0;
    std::uint32_t _seenObjects = 0;
    std::uint64_t _seenKnowledge = 0;
    bool _walked = false;
};

}  // namespace Engine
