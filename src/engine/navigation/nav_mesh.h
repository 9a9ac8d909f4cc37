#pragma once

#include "engine/navigation/nav_mesh_types.h"

namespace Engine {

class Scene;

/// Queries against the navigation mesh of the active scene (or of `scene` where given), baked from its static
/// colliders. Non-finite input is refused with a logged error and finds nothing.
namespace NavMesh {

inline constexpr int AllAreas = NavMeshAreas::allAreas;

/// The nearest walkable point within `maxDistance` (from 5 to 100 is the useful range) on an area in `areaMask`.
bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance, int areaMask, Scene& scene);
/// A path now, its first corner being the start on the mesh. False (status invalid) when an end is off the mesh;
/// an unreachable target gives a partial path.
bool CalculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path);
bool CalculatePath(Vec3 source, Vec3 target, int areaMask, NavMeshPath& path, Scene& scene);

}  // namespace NavMesh
}  // namespace Engine
