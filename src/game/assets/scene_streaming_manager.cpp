/*
 * Update finds the player's transform and passes its position to the listed nodes, which decide
 * for themselves whether to load or unload. Passes are limited by a countdown and by the distance
 * moved since the last pass. The two static functions are independent of that state: one measures
 * a scene by walking its objects recursively, the other rebuilds its solid colliders as new
 * objects under a given parent.
 */
#include "game/assets/scene_streaming_manager.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/assets/scene_streaming_node.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

#include <glm/geometric.hpp>

#include <optional>

DESCRIBE(Korvane::SceneStreamingManager, Engine::Component,
         FIELDS(nodes, playerTransform, updateThreshold, updateDelay));

namespace Korvane {
namespace scene_streaming_manager_cpp {

// Compares the squared diagonal, so 1e-10 stands for a length of 0.00001. A box that is flat on
// one axis still counts as having size.
bool HasSize(const Engine::Bounds& bounds)
{
    const glm::vec3 size = bounds.Size();
    return glm::dot(size, size) >= 1e-10f;
}

/// An empty box at the origin when nothing was found, as the bounds of an object with nothing to show.
Engine::Bounds BoundsOf(const Engine::SceneObject& object)
{
    // The optional tells "nothing found yet" from a real box, so the first box replaces the empty
    // value instead of being merged with a point at the origin.
    std::optional<Engine::Bounds> found;
    if (const auto renderer = object.GetComponent<Engine::BaseMeshRenderer>())
        found = renderer->WorldBounds();
    if (const auto collider = object.GetComponent<Engine::Collider>()) {
        if (found)
            found->Encapsulate(collider->GetBounds());
        else
            found = collider->GetBounds();
    }
    for (const Engine::Ref<Engine::Transform>& child : object.GetTransform().Children()) {
        if (!child)
            continue;
        const Engine::Bounds childBounds = BoundsOf(child->Owner());
        // A child with nothing to show returns an empty box at the origin; merging it would
        // stretch the result to the world origin.
        if (!HasSize(childBounds))
            continue;
        // An own box without size is replaced by the child's box rather than extended, so a
        // degenerate renderer or collider adds no stray point.
        if (found && HasSize(*found))
            found->Encapsulate(childBounds);
        else
            found = childBounds;
    }
    return found.value_or(Engine::Bounds());
}

// Adds a collider of the concrete class C and copies what the handled kinds share; the caller then
// fills in the dimensions of that shape.
template <class C>
C& CopyShape(Engine::SceneObject& clone, const C& source)
{
    C& made = clone.AddComponent<C>();
    made.SetIsTrigger(source.IsTrigger());
    made.SetMaterialName(source.MaterialName());
    return made;
}

void CloneCollider(const Engine::Collider& collider, Engine::Transform& parent)
{
    Engine::SceneObject& clone = Engine::CreateObject("CLONED_" + collider.Owner().Name(), parent);
    const Engine::Transform& from = collider.Owner().GetTransform();
    clone.GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    // The world scale is written as a local scale, so the clone has the source's size when the
    // parent itself is unscaled.
    clone.GetTransform().SetLocalScale(from.LossyScale());
    if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(&collider)) {
        auto& made = CopyShape(clone, *box);
        made.SetCenter(box->Center());
        made.SetSize(box->Size());
    } else if (const auto* sphere = dynamic_cast<const Engine::SphereCollider*>(&collider)) {
        auto& made = CopyShape(clone, *sphere);
        made.SetCenter(sphere->Center());
        made.SetRadius(sphere->Radius());
    } else if (const auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(&collider)) {
        auto& made = CopyShape(clone, *capsule);
        made.SetCenter(capsule->Center());
        made.SetRadius(capsule->Radius());
        made.SetHeight(capsule->Height());
        made.SetDirection(capsule->Direction());
    } else if (const auto* mesh = dynamic_cast<const Engine::MeshCollider*>(&collider)) {
        auto& made = CopyShape(clone, *mesh);
        made.SetConvex(mesh->Convex());
        // The mesh source takes precedence, and the direct mesh is copied only when there is no
        // source.
        if (mesh->MeshSource())
            made.SetMeshSource(mesh->MeshSource());
        else
            made.SetMesh(mesh->Mesh());
    } else {
        // Other kinds keep only the trigger flag and material, on a collider of the same class.
        const Engine::TypeInfo& type = Engine::TypeOf(static_cast<const Engine::Object&>(collider));
        // The component is created from the runtime type of the source, which is what makes the
        // cast to Collider valid.
        auto& made = static_cast<Engine::Collider&>(clone.AddComponent(type));
        made.SetIsTrigger(collider.IsTrigger());
        made.SetMaterialName(collider.MaterialName());
    }
}

}  // namespace scene_streaming_manager_cpp

void SceneStreamingManager::Update()
{
    if (!playerTransform) {
        if (const Engine::Ref<BasePlayerCharacterEntity> player = GameInstance::PlayingCharacterEntity()) {
            playerTransform = Engine::RefTo(player->Owner().GetTransform());
            // Clearing both values lets a newly found player skip the delay and distance checks
            // below and get its pass in this same frame.
            _loadedOnce = false;
            _updateCountDown = 0.0f;
        }
    }
    if (!playerTransform) {
        _loadedOnce = false;
        _updateCountDown = 0.0f;
        return;
    }
    // Unscaled time keeps the countdown running when the game's time scale is slowed or zero.
    _updateCountDown -= Engine::Time::UnscaledDeltaTime();
    const glm::vec3 position = playerTransform->Position();
    if (_loadedOnce) {
        if (_updateCountDown > 0.0f)
            return;
        // The countdown is not restarted here. With a delay of 10 and a threshold of 1, a player
        // who has moved 0.4 after 10 seconds is checked again each frame, and the pass runs as
        // soon as the distance reaches 1.
        if (glm::distance(_prevPlayerPosition, position) < updateThreshold)
            return;
    }
    // Iterates over a copy, so a change to the public list during a node's call cannot invalidate
    // the loop.
    const std::vector<Engine::Ref<SceneStreamingNode>> driven = nodes;
    for (const Engine::Ref<SceneStreamingNode>& node : driven)
        if (node)
            node->UpdateToLoadOrUnload(position);
    _prevPlayerPosition = position;
    _loadedOnce = true;
    _updateCountDown = updateDelay;
}

Engine::Bounds SceneStreamingManager::CalculateBoundsForScene(const Engine::Scene& scene)
{
    Engine::Bounds bounds;
    // Needed because a default box cannot be told from a measured one; the first root with size
    // sets the box and later ones extend it.
    bool found = false;
    for (const Engine::Ref<Engine::SceneObject>& root : scene.RootObjects()) {
        if (!root)
            continue;
        const Engine::Bounds rootBounds = scene_streaming_manager_cpp::BoundsOf(*root);
        if (!scene_streaming_manager_cpp::HasSize(rootBounds))
            continue;
        if (found)
            bounds.Encapsulate(rootBounds);
        else
            bounds = rootBounds;
        found = true;
    }
    return bounds;
}

void SceneStreamingManager::CloneCollidersFromScene(const Engine::Scene& scene, Engine::Transform& parent)
{
    for (const Engine::Ref<Engine::SceneObject>& root : scene.RootObjects()) {
        if (!root)
            continue;
        for (const Engine::Ref<Engine::Collider>& collider : root->GetComponentsInChildren<Engine::Collider>(true))
            if (collider && !collider->IsTrigger())
                scene_streaming_manager_cpp::CloneCollider(*collider, parent);
    }
}

}  // namespace Korvane
