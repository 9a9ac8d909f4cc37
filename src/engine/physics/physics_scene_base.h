#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "engine/base/ref_list.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/component_class.h"

#include <cstdint>

#include <vector>

namespace Engine {

class Scene;
class SceneObject;
class Transform;

class PhysicsWorld;
class PhysicsWorld2D;

namespace Detail {
/// A scene loaded additively lives in the physics of the scene it was loaded beside (one world, many scenes): the
/// share rule of the 3D and the 2D physics services.
Scene* PhysicsSharedWith(Scene& scene);
/// Whether anything on the object may want trigger or collision callbacks of one family (3D or 2D): a component
/// beyond its transform and the physics components, unless its class is known to leave all three phases empty.
struct ContactInterest {
    bool triggers = false;
    bool collisions = false;
    /// The layers of the other colliders that the trigger listeners care for (see TriggerLayerFilter).
    std::uint32_t triggerLayers = 0;
};
ContactInterest ObjectContactInterest(const SceneObject& object, bool is2D);
/// Either kind, in 2D.
bool ObjectListensForContacts(const SceneObject& object);
/// Tells the world what the collider's object listens to now.
void ApplyContactInterest(PhysicsWorld& world, ColliderId id, const SceneObject& object);
void ApplyContactInterest(PhysicsWorld2D& world, ColliderId id, const SceneObject& object);
}  // namespace Detail

/// What the 3D and the 2D physics of a scene share: the world, the active colliders and bodies (held by Ref: one
/// destroyed without leaving is skipped), the automatic sync switch, and telling the world when a collider's object
/// changed layer or components. Colliders and bodies add themselves in OnEnable and remove themselves in OnDisable.
template <class WorldT, class ColliderT, class BodyT>
class PhysicsSceneBase : public Object {
public:
    WorldT& World() { return _world; }
    const WorldT& World() const { return _world; }

    bool AutoSyncTransforms() const { return _autoSync; }
    void SetAutoSyncTransforms(bool sync) { _autoSync = sync; }

    void Add(ColliderT& collider) { _colliders.Add(collider); }
    void Remove(ColliderT& collider) { _colliders.Remove(collider); }
    void Add(BodyT& body) { _bodies.Add(body); }
    void Remove(BodyT& body) { _bodies.Remove(body); }

protected:
    explicit PhysicsSceneBase(Scene& scene) : _scene(scene) {}
    ~PhysicsSceneBase() override
    {
        // Whoever outlives the world must not reach into it.
        _colliders.ForEach([](ColliderT& collider) { collider._id = 0; });
        _bodies.ForEach([](BodyT& body) { body._id = 0; });
    }

    /// Tells the world of a change of the collider's layer, or of its object's components, since it last looked.
    /// `knowledge` is ComponentClass::ContactKnowledge(), read once for a whole walk.
    void RefreshFlags(ColliderT& collider, std::uint64_t knowledge)
    {
        const auto& object = collider.Owner();  // the scene object, complete where this is instantiated
        if (object.Layer() != collider._layer) {
            collider._layer = object.Layer();
            _world.SetLayer(collider._id, object.Layer());
        }
        // Listening is decided again when components come or go, or when some class is found to use no callbacks.
        if (object.ComponentCount() != collider._componentCount || knowledge != collider._contactKnowledge) {
            collider._componentCount = object.ComponentCount();
            collider._contactKnowledge = knowledge;
            Detail::ApplyContactInterest(_world, collider._id, object);
        }
    }

    WorldT _world;
    Ref<Scene> _scene;
    bool _autoSync = true;
    RefList<ColliderT> _colliders;
    RefList<BodyT> _bodies;
    std::vector<Transform*> _synced;  ///< Scratch of one sync, reused so that a step allocates nothing.
};

}  // namespace Engine
