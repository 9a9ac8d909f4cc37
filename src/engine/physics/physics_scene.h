#pragma once

#include "engine/physics/physics_scene_base.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_changes.h"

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

    /// Joining and leaving, which also tell the transforms to list their moves for the sync.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);

    /// Pushes every moved transform into the world now, so that queries see hand-moved colliders.
    void SyncTransforms();
    /// One fixed step: sync (when automatic), simulate, write back, report contacts.
    void Step(float dt);

    std::string DebugName() const override;

private:
    class Contacts;

    /// A transform that carries colliders or bodies of this scene, under its slot. They are listed from joining to
    /// leaving (a component leaves before it goes), so the sync reaches them without testing handles; the handle to
    /// the transform serves only the walks that are not by the moved list.
    struct Watched {
        Ref<Transform> transform;
        Collider* collider = nullptr;  ///< The first to join; the others follow in joining order.
        Rigidbody* body = nullptr;
        std::vector<Collider*> moreColliders;
        std::vector<Rigidbody*> moreBodies;

        bool Empty() const noexcept { return collider == nullptr && body == nullptr; }
    };

    Watched* FindWatched(const Transform& transform);
    Watched& WatchedOf(Transform& transform);
    std::uint32_t* FindUnlisted(const Transform& transform);
    void Forget(Transform& transform);
    void Sync(Watched& watched, Transform& transform);
    /// Tells the world of the layer and component changes of the colliders whose objects changed since the last
    /// sync, in the order they joined, as a walk of all colliders would.
    void RefreshChanged(std::uint64_t knowledge);

    std::unique_ptr<Contacts> _contacts;
    std::vector<Watched> _watched;
    /// Lists the watched transforms that moved since the last sync.
    Detail::MovedList _moved;
    /// Slots of transforms another scene's list watches (an object moved to another scene keeps its colliders
    /// where they joined): each sync looks at them all.
    std::vector<std::uint32_t> _unlisted;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _released;  ///< Since the last sync; still in the list, so not yet free.
    /// The contact knowledge as the last sync began: while it stays the same, only the objects the moved list noted
    /// (and those of the unlisted transforms) can have changed what the world was told.
    std::uint64_t _seenKnowledge = 0;
    bool _walked = false;
    std::uint64_t _joins = 0;
    std::vector<Collider*> _refreshing;  ///< Scratch of RefreshChanged.
};

}  // namespace Engine
