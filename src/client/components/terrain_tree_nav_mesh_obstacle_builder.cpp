/*
 * Rebuilds a hierarchy of obstacle objects beneath this one from the trees of the scene's
 * terrains. Build clears its children, then walks the terrains, their trees and the colliders of
 * each tree's template. CollidersOf gathers those colliders, PlaceObstacle gives each new object
 * its pose, and Build then copies the collider's shape onto the obstacle. A tree without a
 * template or colliders is logged and passed over, so the rest are still built.
 */
#include "client/components/terrain_tree_nav_mesh_obstacle_builder.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/base/rotation.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/terrain.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"

#include <cmath>
#include <numbers>

DESCRIBE(Korvane::TerrainTreeNavMeshObstacleBuilder, Engine::Component, FIELDS(buildOnStart), METHODS(Build));

namespace Korvane {
namespace terrain_tree_nav_mesh_obstacle_builder {

constexpr std::string_view LogTag = "TerrainTreeNavMeshObstacleBuilder";

/// The colliders of a tree template: on the template itself and on its active children, in order.
std::vector<Engine::Ref<Engine::Collider>> CollidersOf(const Engine::SceneObject& tree)
{
    // The template's own colliders come first, then those of its descendants; this order gives the
    // collider number in the obstacle names.
    std::vector<Engine::Ref<Engine::Collider>> colliders = tree.GetComponents<Engine::Collider>();
    tree.GetTransform().VisitDescendants(false, [&](const Engine::SceneObject& child) {
        for (const Engine::Ref<Engine::Collider>& collider : child.GetComponents<Engine::Collider>())
            colliders.push_back(collider);
        return true;
    });
    return colliders;
}

void PlaceObstacle(Engine::SceneObject& obstacleObject, const Engine::Terrain& terrain,
                   const Engine::TreeInstance& tree, const Engine::SceneObject& treeTemplate,
                   const Engine::Collider& collider)
{
    const Engine::TerrainData& data = terrain.Data();
    const Engine::Transform& colliderTransform = collider.GetTransform();
    Engine::Transform& transform = obstacleObject.GetTransform();
    // The tree position is a fraction of the terrain size: size (400, 100, 400) and position (0.5,
    // 0.25, 0.5) give an offset of (200, 25, 200), to which the terrain's position and the
    // collider's local offset are added.
    transform.SetPosition(terrain.GetPosition() + data.size * tree.position + colliderTransform.LocalPosition());
    // The tree's turn is in radians while the rotation is built from degrees: pi / 2 becomes 90.
    const float yawDegrees = tree.rotation * 180.0f / std::numbers::pi_v<float>;
    const glm::vec3 treeEuler = Engine::Rotation::EulerAngles(Engine::Rotation::AngleAxis(yawDegrees, {0, 1, 0}));
    // Adds the two sets of angles axis by axis: a tree yaw of 90 and a local y angle of 30 give
    // 120.
    transform.SetRotation(Engine::Rotation::Euler(treeEuler + colliderTransform.LocalEulerAngles()));
    transform.SetLocalScale(treeTemplate.GetTransform().LocalScale() * colliderTransform.LocalScale());
}

}  // namespace terrain_tree_nav_mesh_obstacle_builder

void TerrainTreeNavMeshObstacleBuilder::Start()
{
    if (buildOnStart)
        Build();
}

void TerrainTreeNavMeshObstacleBuilder::Build()
{
    namespace builder = terrain_tree_nav_mesh_obstacle_builder;
    // Every child of this object goes, whoever made it, so keep nothing else under it. The
    // children are listed first, so destroying them does not disturb the loop.
    const std::vector<Engine::Ref<Engine::Transform>> children = GetTransform().Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (*child)
            Engine::Destroy((*child)->Owner());
    for (const Engine::Ref<Engine::Terrain>& terrain : Engine::FindObjectsOfType<Engine::Terrain>()) {
        // Made before the trees are looked at, so a terrain without usable trees still gets an
        // empty container.
        Engine::SceneObject& terrainObstacles =
            Engine::CreateObject("TreeObstacles_" + terrain->Owner().Name(), GetTransform());
        const std::vector<Engine::TreeInstance> trees = terrain->Data().treeInstances;
        for (std::size_t treeIndex = 0; treeIndex < trees.size(); ++treeIndex) {
            const Engine::Ref<Engine::SceneObject> treeTemplate = terrain->TreePrototype(trees[treeIndex]);
            if (!treeTemplate) {
                Engine::Log::Error(builder::LogTag, "No tree prefab");
                continue;
            }
            const std::vector<Engine::Ref<Engine::Collider>> colliders = builder::CollidersOf(*treeTemplate);
            if (colliders.empty()) {
                Engine::Log::Error(builder::LogTag, "There is no colliders attached to '{}' please add one of them.",
                                   treeTemplate->Name());
                continue;
            }
            for (std::size_t colliderIndex = 0; colliderIndex < colliders.size(); ++colliderIndex) {
                const Engine::Collider& collider = *colliders[colliderIndex];
                // Skipped trees still use up an index, so the tree number in the name is the
                // tree's place in the terrain's list, and the numbers can have gaps.
                Engine::SceneObject& obstacleObject = Engine::CreateObject(
                    fmt::format("Obstacle_{}_{}", treeIndex, colliderIndex), terrainObstacles.GetTransform());
                builder::PlaceObstacle(obstacleObject, *terrain, trees[treeIndex], *treeTemplate, collider);
                auto& obstacle = obstacleObject.AddComponent<Engine::NavMeshObstacle>();
                // The collider's actual type picks the shape. Its centre and dimensions are copied
                // unscaled, because PlaceObstacle has already put the scale on the object's
                // transform.
                if (const auto* capsule = dynamic_cast<const Engine::CapsuleCollider*>(&collider)) {
                    obstacle.SetShape(Engine::NavMeshObstacleShape::Capsule);
                    obstacle.SetCenter(capsule->Center());
                    obstacle.SetRadius(capsule->Radius());
                    obstacle.SetHeight(capsule->Height());
                } else if (const auto* box = dynamic_cast<const Engine::BoxCollider*>(&collider)) {
                    obstacle.SetShape(Engine::NavMeshObstacleShape::Box);
                    obstacle.SetCenter(box->Center());
                    obstacle.SetSize(box->Size());
                } else {
                    Engine::Log::Error(
                        builder::LogTag,
                        "There is no capsule collider or box collider attached to '{}' please add one of them.",
                        treeTemplate->Name());
                }
            }
        }
    }
}

}  // namespace Korvane
