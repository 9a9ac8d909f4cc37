/*
 * Hands out positions and facings for an area. GetRandomPosition first asks NextAuthoredPosition
 * and draws a RandomCandidate only when the authored list is empty. In 3D that candidate goes
 * through FindGroundedPosition, which searches the navigation mesh or the physics ground, and the
 * result is tested against the area again because grounding may move it. Callers must check the
 * returned flag, since a 3D search can fail.
 */
#include "game/world/game_area.h"

#include "game/core/physic_utils.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/rotation.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/physics_types.h"
#include "engine/scene/transform.h"

#include <array>
#include <cmath>

namespace Korvane {

namespace game_area {

// Shared by the raycast searches of all areas: the contents last only until the next search, and
// searches must not overlap on different threads.
std::array<Engine::RaycastHit, 10>& GroundHits()
{
    static std::array<Engine::RaycastHit, 10> hits;
    return hits;
}

bool Is2D()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance && instance->DimensionType() == DimensionType::Dimension2D;
}

}  // namespace game_area

bool GameArea::NextAuthoredPosition(const std::vector<Engine::Vec3>& positions, Engine::Vec3& position)
{
    if (positions.empty())
        return false;
    // The lists can be edited and the 2D and 3D ones share this index, so it may lie past the end
    // of the list given now; it then starts over.
    if (_indexOfRandomPosition < 0 || _indexOfRandomPosition >= static_cast<int32_t>(positions.size()))
        _indexOfRandomPosition = 0;
    position = positions[static_cast<std::size_t>(_indexOfRandomPosition)];
    ++_indexOfRandomPosition;
    // Wrapping here keeps the stored index valid for this list: with three positions, successive
    // calls give entries 0, 1, 2 and then 0 again.
    if (_indexOfRandomPosition >= static_cast<int32_t>(positions.size()))
        _indexOfRandomPosition = 0;
    return true;
}

Engine::Vec3 GameArea::RandomCandidate(bool is2D)
{
    const Engine::Transform& transform = GetTransform();
    const Engine::Vec3 origin = transform.Position();
    if (type == GameAreaType::Square) {
        // The factors reach half a side either way: with squareSizeX at 10, a dx of 0.5 lies 5
        // units from the centre, before the object's scale.
        const float dx = Engine::Random::Range(-0.5f, 0.5f);
        const float dz = Engine::Random::Range(-0.5f, 0.5f);
        const Engine::Vec3 local = is2D ? Engine::Vec3(dx * squareSizeX, dz * squareSizeZ, 0.0f)
                                        : Engine::Vec3(dx * squareSizeX, 0.0f, dz * squareSizeZ);
        return enableRotation ? transform.TransformPoint(local) : origin + local;
    }
    const float rx = Engine::Random::Range(-1.0f, 1.0f);
    const float rz = Engine::Random::Range(-1.0f, 1.0f);
    return is2D ? origin + Engine::Vec3(rx * randomRadius, rz * randomRadius, 0.0f)
                : origin + Engine::Vec3(rx * randomRadius, 0.0f, rz * randomRadius);
}

bool GameArea::GetRandomPosition(Engine::Vec3& position)
{
    if (game_area::Is2D()) {
        if (NextAuthoredPosition(randomedPosition2Ds, position))
            return true;
        position = RandomCandidate(true);
        return true;
    }
    // Authored positions are returned as stored; neither the ground search nor the inside test
    // runs on them.
    if (NextAuthoredPosition(randomedPosition3Ds, position))
        return true;
    const Engine::Vec3 candidate = RandomCandidate(false);
    Engine::Vec3 grounded = candidate;
    if (FindGroundedPosition(candidate, groundDetectionOffsets, grounded)) {
        bool inside = false;
        if (type == GameAreaType::Square) {
            inside = IsObjectInSquare(grounded, squareSizeX, squareSizeZ);
        } else {
            const Engine::Vec3 origin = GetTransform().Position();
            const float dx = grounded.x - origin.x;
            const float dz = grounded.z - origin.z;
            // Candidates are drawn per axis, so the distance has to be tested: with a radius of 5,
            // offsets of 4 and 4 lie about 5.66 out and fail. Height plays no part.
            inside = std::sqrt(dx * dx + dz * dz) <= randomRadius;
        }
        if (inside) {
            position = grounded;
            return true;
        }
    }
    // Reached both when no ground was found and when the ground found lies outside the area; the
    // candidate is then used ungrounded.
    if (stillUseRandomedPositionIfGroundNotFound) {
        position = candidate;
        return true;
    }
    return false;
}

Engine::Quat GameArea::GetRandomRotation()
{
    if (game_area::Is2D())
        return Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    // The integer range leaves out its upper end, so the turn is 0 to 359 degrees.
    return Engine::Rotation::AngleAxis(static_cast<float>(Engine::Random::Range(0, 360)), Engine::Vec3(0, 1, 0));
}

bool GameArea::FindGroundedPosition(Engine::Vec3 from, float findDistance, Engine::Vec3& result)
{
    // The area's own object is passed as the one to exclude, so that a collider on it is not taken
    // for ground.
    return FindGroundedPosition(groundFindingType, GroundLayerMask(), from, findDistance, result, &Owner(),
                                findGroundUpOffsetsRate);
}

bool GameArea::FindGroundedPosition(GameAreaGroundFindingType findingType, uint32_t mask, Engine::Vec3 from,
                                    float findDistance, Engine::Vec3& result,
                                    const Engine::SceneObject* excludingObject, float upOffsetsRate)
{
    // Set first so that a failed navigation mesh search leaves `from` in the result. That branch
    // uses neither the mask, the excluded object nor the offset rate.
    result = from;
    if (findingType == GameAreaGroundFindingType::NavMesh) {
        Engine::NavMeshHit hit;
        if (!Engine::NavMesh::SamplePosition(from, hit, findDistance, Engine::NavMesh::AllAreas))
            return false;
        result = hit.position;
        return true;
    }
    return PhysicUtils::FindGroundedPosition(from, game_area::GroundHits(), findDistance, mask, result, excludingObject,
                                             upOffsetsRate);
}

bool GameArea::IsObjectInSquare(Engine::Vec3 position, float sizeX, float sizeZ) const
{
    const Engine::Transform& transform = GetTransform();
    if (enableRotation) {
        // Local space undoes rotation and scale, matching TransformPoint in RandomCandidate: at
        // scale 2 with sizeX 10, a point 8 units along the area's x axis has a local x of 4 and is
        // inside.
        const Engine::Vec3 local = transform.InverseTransformPoint(position);
        return std::fabs(local.x) <= sizeX * 0.5f && std::fabs(local.z) <= sizeZ * 0.5f;
    }
    const Engine::Vec3 origin = transform.Position();
    return std::fabs(position.x - origin.x) <= sizeX * 0.5f && std::fabs(position.z - origin.z) <= sizeZ * 0.5f;
}

bool GameArea::IsRandomingPositionEligible(const std::vector<Engine::Vec3>& positions, Engine::Vec3 candidate,
                                           float spacing)
{
    if (spacing <= 0)
        return true;
    for (const Engine::Vec3& position : positions) {
        // A candidate exactly `spacing` away is accepted, and height counts towards the distance.
        if (glm::distance(position, candidate) < spacing)
            return false;
    }
    return true;
}

DESCRIBE_ENUM(GameAreaType, Radius, Square);
DESCRIBE_ENUM(GameAreaGroundFindingType, NavMesh, Raycast);
DESCRIBE(GameArea, Engine::Component,
         FIELDS(groundLayerMask, type, randomRadius, squareSizeX, squareSizeZ, enableRotation, groundFindingType,
                groundDetectionOffsets, findGroundUpOffsetsRate, stillUseRandomedPositionIfGroundNotFound,
                randomPositionAmount, randomPositionSeed, randomSpacing, randomedPosition3Ds, randomedPosition2Ds));

}  // namespace Korvane
