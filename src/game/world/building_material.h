#pragma once

#include "game/entities/combat/damageable_hit_box.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class BaseMeshRenderer;
class MaterialAsset;
class NavMeshObstacle;
class SpriteRenderer;
class TilemapRenderer;
}  // namespace Engine

namespace Korvane {

class BuildingEntity;
class BuildingMaterialBuildModeHandler;

/// A hit box of a building that also recolours its renderers while the building is a placement preview: green
/// materials or tint where it may be placed, red where not, and its remembered look otherwise. Only the first main
/// renderer present counts, in the order mesh, sprite, tile map; extra renderers of that kind follow it.
class BuildingMaterial : public DamageableHitBox {
public:
    enum class State : uint8_t { Unknow = 0, Default = 1, CanBuild = 2, CannotBuild = 3 };

    std::vector<Engine::Ref<Engine::MaterialAsset>> canBuildMaterials;
    std::vector<Engine::Ref<Engine::MaterialAsset>> cannotBuildMaterials;
    glm::vec4 canBuildColor{0.0f, 1.0f, 0.0f, 1.0f};
    glm::vec4 cannotBuildColor{1.0f, 0.0f, 0.0f, 1.0f};
    Engine::Ref<Engine::BaseMeshRenderer> meshRenderer;
    Engine::Ref<Engine::SpriteRenderer> spriteRenderer;
    Engine::Ref<Engine::TilemapRenderer> tilemap;
    std::vector<Engine::Ref<Engine::BaseMeshRenderer>> extraMeshRenderers;
    std::vector<Engine::Ref<Engine::SpriteRenderer>> extraSpriteRenderers;
    std::vector<Engine::Ref<Engine::TilemapRenderer>> extraTilemaps;
    float boundsSizeRateWhilePlacing = 0.9f;

    Engine::Ref<Korvane::BuildingEntity> BuildingEntity;
    Engine::Ref<Engine::NavMeshObstacle> CacheNavMeshObstacle;

    State CurrentState() const { return _currentState; }
    /// Re-renders only on a change.
    void SetCurrentState(State value);

    void Setup(uint8_t index) override;
    virtual void SetupRenderersByState(State state);

    /// Whether `other` overlaps this material's collider box shrunk by boundsSizeRateWhilePlacing.
    bool OverlapsWhilePlacing(const Engine::SceneObject& other) const;

private:
    State _currentState = State::Unknow;
    std::vector<Engine::Ref<Engine::MaterialAsset>> _defaultMaterials;
    int _defaultShadowCastingMode = 1;
    bool _defaultReceiveShadows = true;
    glm::vec4 _defaultColor{1.0f};
    std::vector<glm::vec4> _defaultColorForExtraRenderers;
    std::vector<int> _defaultShadowCastingModeForExtraRenderers;
    std::vector<bool> _defaultReceiveShadowsForExtraRenderers;
};

/// Added to each material of a preview: reports what stays inside the material's triggers to its building.
class BuildingMaterialBuildModeHandler : public Engine::Component {
public:
    Engine::Ref<BuildingMaterial> buildingMaterial;

    void Setup(Engine::Ref<BuildingMaterial> material) { buildingMaterial = std::move(material); }
    /// The examination of one object that touches the preview.
    void Examine(Engine::SceneObject& other, bool isTrigger);

protected:
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerStay2D(Engine::Collider2D& other) override;
};

}  // namespace Korvane
