#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Collider;
class Collider2D;
class Rigidbody;
class Rigidbody2D;
}  // namespace Engine

namespace Korvane {

class BuildingArea;
class BuildingEntity;

/// An extra test that a building area runs before it accepts a preview.
class BaseBuildConditionForBuildingArea : public Engine::Component {
public:
    virtual bool AllowToBuild(const BuildingArea& sourceArea, const BuildingEntity& newBuilding) const = 0;
};

/// A surface or socket that accepts buildings of one type. An area on a building accepts only previews of that
/// building's creator, and lets damage through (it is marked unhittable). An area of the world has no building.
class BuildingArea : public Engine::Component {
public:
    Engine::Ref<BuildingEntity> entity;  ///< Looked up among the parents at start when unset.
    std::string buildingType;
    bool snapBuildingObject = false;
    bool allowRotateInSocket = false;
    std::vector<Engine::Ref<BaseBuildConditionForBuildingArea>> buildConditions;

    Engine::Ref<Engine::Collider> CacheCollider;
    Engine::Ref<Engine::Rigidbody> CacheRigidbody;
    Engine::Ref<Engine::Collider2D> CacheCollider2D;
    Engine::Ref<Engine::Rigidbody2D> CacheRigidbody2D;

    virtual bool AllowToBuild(const BuildingEntity& newBuilding) const;
    bool IsPartOfBuildingEntity(const BuildingEntity* other) const;
    /// What the controller sends as the parent object id; 0 without a building.
    uint32_t GetEntityObjectId() const;

protected:
    void Start() override;
    void OnDestroy() override;
};

/// Passes when a ray cast straight down from the area (plus an offset) meets another area whose type the new
/// building accepts; the source area itself is skipped.
class AllowToBuildOnSameAreaBelow : public BaseBuildConditionForBuildingArea {
public:
    glm::vec3 raycastOriginOffsets{0.0f, 1.0f, 0.0f};
    float raycastDistance = 10;
    uint32_t layerMask = 1;

    bool AllowToBuild(const BuildingArea& sourceArea, const BuildingEntity& newBuilding) const override;
};

}  // namespace Korvane
