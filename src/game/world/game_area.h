#pragma once

#include "engine/base/vector.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Korvane {

enum class GameAreaType : int32_t { Radius = 0, Square = 1 };
enum class GameAreaGroundFindingType : int32_t { NavMesh = 0, Raycast = 1 };

/// A disc or a rectangle of the map that hands out random positions (grounded in 3D) and facings. Authored positions,
/// when there are any, are handed out in order and cycle; the index is shared by the 2D and the 3D list.
/// Pitfall: with the default search (100 up from the candidate) ground below the area's own height is never found.
class GameArea : public Engine::Component {
public:
    uint32_t groundLayerMask = 0xffffffffu;
    GameAreaType type = GameAreaType::Radius;
    float randomRadius = 5;
    float squareSizeX = 10;
    float squareSizeZ = 10;
    /// A square area follows the object's rotation and scale.
    bool enableRotation = true;
    GameAreaGroundFindingType groundFindingType = GameAreaGroundFindingType::NavMesh;
    float groundDetectionOffsets = 100;
    float findGroundUpOffsetsRate = 1;
    bool stillUseRandomedPositionIfGroundNotFound = false;
    // Settings of the authoring step that fills the lists below.
    int32_t randomPositionAmount = 20;
    int32_t randomPositionSeed = 123456;
    float randomSpacing = 0.5f;
    std::vector<Engine::Vec3> randomedPosition3Ds;
    std::vector<Engine::Vec3> randomedPosition2Ds;

    /// False when no position was found.
    virtual bool GetRandomPosition(Engine::Vec3& position);
    /// A whole-degree turn about the up axis in 3D; identity in 2D.
    virtual Engine::Quat GetRandomRotation();
    virtual uint32_t GroundLayerMask() const { return groundLayerMask; }

    bool FindGroundedPosition(Engine::Vec3 from, float findDistance, Engine::Vec3& result);
    bool FindGroundedPosition(Engine::Vec3 from, Engine::Vec3& result)
    {
        return FindGroundedPosition(from, groundDetectionOffsets, result);
    }
    static bool FindGroundedPosition(GameAreaGroundFindingType findingType, uint32_t mask, Engine::Vec3 from,
                                     float findDistance, Engine::Vec3& result,
                                     const Engine::SceneObject* excludingObject, float upOffsetsRate);
    bool IsObjectInSquare(Engine::Vec3 position, float sizeX, float sizeZ) const;
    static bool IsRandomingPositionEligible(const std::vector<Engine::Vec3>& positions, Engine::Vec3 candidate,
                                            float spacing);

protected:
    bool NextAuthoredPosition(const std::vector<Engine::Vec3>& positions, Engine::Vec3& position);
    Engine::Vec3 RandomCandidate(bool is2D);

private:
    int32_t _indexOfRandomPosition = 0;
};

}  // namespace Korvane
