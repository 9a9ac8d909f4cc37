/*
 * Shows on a building's renderers whether a preview may be placed, and feeds the preview with the
 * objects that block it. Setup registers the material with its building, remembers the normal look
 * and, in build mode, attaches a handler. The handler's trigger callbacks go through Examine,
 * which filters each touching object and reports blockers to the building. The building's
 * UpdatePreview answers by calling SetCurrentState, which swaps materials or tints, or brings back
 * the remembered look.
 */
#include "game/world/building_material.h"

#include "game/entities/base_game_entity.h"
#include "game/world/building_area.h"
#include "game/world/building_entity.h"
#include "game/world/physic_layers.h"
#include "game/world/safe_area.h"

#include "engine/base/describe.h"
#include "engine/navigation/nav_mesh_obstacle.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/tilemap_renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>

namespace Korvane {

namespace building_material {

// Preview meshes neither cast nor receive shadows; SetupRenderersByState puts the remembered
// shadow settings back for the default state.
void ApplyMesh(Engine::BaseMeshRenderer& renderer, const std::vector<Engine::Ref<Engine::MaterialAsset>>& materials)
{
    renderer.materials = materials;
    renderer.shadowCastingMode = Engine::ShadowCasting::Off;
    renderer.receiveShadows = false;
}

}  // namespace building_material

void BuildingMaterial::SetCurrentState(State value)
{
    // UpdatePreview calls this for each update, so the early return avoids assigning the same
    // materials again and again.
    if (_currentState == value)
        return;
    _currentState = value;
    SetupRenderersByState(value);
}

// Has to run while the renderers still show their normal look, because whatever they show now is
// stored as the default to return to.
void BuildingMaterial::Setup(uint8_t index)
{
    DamageableHitBox::Setup(index);
    Engine::Ref<Korvane::DamageableEntity> owner = DamageableEntity();
    // The member BuildingEntity hides the class of the same name inside this scope, hence the
    // qualified type. A hit box whose owner is not a building stops here, unregistered and with no
    // remembered look.
    BuildingEntity = owner.As<Korvane::BuildingEntity>();
    if (!BuildingEntity)
        return;
    BuildingEntity->RegisterMaterial(Engine::Ref<BuildingMaterial>(*this));
    CacheNavMeshObstacle = Owner().GetComponent<Engine::NavMeshObstacle>();
    if (!meshRenderer)
        meshRenderer = Owner().GetComponent<Engine::BaseMeshRenderer>();
    if (!spriteRenderer)
        spriteRenderer = Owner().GetComponent<Engine::SpriteRenderer>();
    if (!tilemap)
        tilemap = Owner().GetComponent<Engine::TilemapRenderer>();

    // Emptied first so that a repeated Setup does not append a second set and shift the indexes.
    _defaultColorForExtraRenderers.clear();
    _defaultShadowCastingModeForExtraRenderers.clear();
    _defaultReceiveShadowsForExtraRenderers.clear();
    if (meshRenderer) {
        _defaultMaterials = meshRenderer->materials;
        _defaultShadowCastingMode = static_cast<int>(meshRenderer->shadowCastingMode);
        _defaultReceiveShadows = meshRenderer->receiveShadows;
        // A missing extra still gets an entry, which keeps position i here in line with position i
        // in extraMeshRenderers. The same holds for the sprite and tile map lists below.
        for (const Engine::Ref<Engine::BaseMeshRenderer>& extra : extraMeshRenderers) {
            _defaultShadowCastingModeForExtraRenderers.push_back(extra ? static_cast<int>(extra->shadowCastingMode)
                                                                       : 1);
            _defaultReceiveShadowsForExtraRenderers.push_back(extra ? extra->receiveShadows : true);
        }
    } else if (spriteRenderer) {
        _defaultColor = spriteRenderer->color;
        for (const Engine::Ref<Engine::SpriteRenderer>& extra : extraSpriteRenderers)
            _defaultColorForExtraRenderers.push_back(extra ? extra->color : glm::vec4(1.0f));
    } else if (tilemap) {
        _defaultColor = tilemap->color;
        for (const Engine::Ref<Engine::TilemapRenderer>& extra : extraTilemaps)
            _defaultColorForExtraRenderers.push_back(extra ? extra->color : glm::vec4(1.0f));
    }
    // Passing through Unknow makes the step to Default count as a change. On a repeated Setup the
    // state could already be Default, and SetCurrentState would then return without touching the
    // renderers.
    SetCurrentState(State::Unknow);
    SetCurrentState(State::Default);

    // A preview should not act as an obstacle for navigation, and only a preview needs the handler
    // that reports touching objects. An existing handler is reused, so a repeated Setup does not
    // add another.
    if (BuildingEntity->IsBuildMode) {
        if (CacheNavMeshObstacle)
            CacheNavMeshObstacle->SetEnabled(false);
        Engine::Ref<BuildingMaterialBuildModeHandler> handler =
            Owner().GetComponent<BuildingMaterialBuildModeHandler>();
        if (!handler)
            handler =
                Engine::Ref<BuildingMaterialBuildModeHandler>(Owner().AddComponent<BuildingMaterialBuildModeHandler>());
        handler->Setup(Engine::Ref<BuildingMaterial>(*this));
    }
}

void BuildingMaterial::SetupRenderersByState(State state)
{
    if (state == State::Unknow)
        return;
    const bool preview = state == State::CanBuild || state == State::CannotBuild;
    if (meshRenderer) {
        // For the default state this picks the forbidden set as well, but the value is read only
        // when preview is true.
        const auto& shown = state == State::CanBuild ? canBuildMaterials : cannotBuildMaterials;
        if (preview) {
            building_material::ApplyMesh(*meshRenderer, shown);
        } else {
            meshRenderer->materials = _defaultMaterials;
            meshRenderer->shadowCastingMode = static_cast<Engine::ShadowCasting>(_defaultShadowCastingMode);
            meshRenderer->receiveShadows = _defaultReceiveShadows;
        }
        for (std::size_t i = 0; i < extraMeshRenderers.size(); ++i) {
            const Engine::Ref<Engine::BaseMeshRenderer>& extra = extraMeshRenderers[i];
            if (!extra)
                continue;
            if (preview) {
                building_material::ApplyMesh(*extra, shown);
            } else {
                extra->materials = _defaultMaterials;
                // Extras added to the list after Setup have no remembered entry. One size check
                // covers both lists because Setup fills them in pairs.
                if (i < _defaultShadowCastingModeForExtraRenderers.size()) {
                    extra->shadowCastingMode =
                        static_cast<Engine::ShadowCasting>(_defaultShadowCastingModeForExtraRenderers[i]);
                    extra->receiveShadows = _defaultReceiveShadowsForExtraRenderers[i];
                }
            }
        }
        return;
    }
    // As with the mesh materials, the tint matters only in the two preview states.
    const glm::vec4 tint = state == State::CanBuild ? canBuildColor : cannotBuildColor;
    if (spriteRenderer) {
        spriteRenderer->color = preview ? tint : _defaultColor;
        for (std::size_t i = 0; i < extraSpriteRenderers.size(); ++i)
            if (extraSpriteRenderers[i])
                extraSpriteRenderers[i]->color =
                    preview ? tint
                            : (i < _defaultColorForExtraRenderers.size() ? _defaultColorForExtraRenderers[i]
                                                                         : glm::vec4(1.0f));
        return;
    }
    if (tilemap) {
        tilemap->color = preview ? tint : _defaultColor;
        for (std::size_t i = 0; i < extraTilemaps.size(); ++i)
            if (extraTilemaps[i])
                extraTilemaps[i]->color =
                    preview ? tint
                            : (i < _defaultColorForExtraRenderers.size() ? _defaultColorForExtraRenderers[i]
                                                                         : glm::vec4(1.0f));
    }
}

// Searches with a box fitted to this material's collider and looks for other among the hits. The
// 3D collider has precedence; with neither kind of collider the answer is false.
bool BuildingMaterial::OverlapsWhilePlacing(const Engine::SceneObject& other) const
{
    const Engine::Transform& transform = GetTransform();
    // Limits the query to the layer of the object in question: layer 8 gives a mask of 256. The
    // layer must be below 32 for the shift to be valid.
    const uint32_t mask = 1u << static_cast<uint32_t>(other.Layer());
    if (CacheCollider()) {
        const Engine::Vec3 center = transform.TransformPoint(BoundsOffset());
        // The 3D query takes half extents. A size of 2 at scale 1 and rate 0.9 gives 0.9, a box
        // 1.8 wide, so neighbours that merely touch do not count as overlapping. The absolute
        // value below handles mirrored, negative scales.
        const Engine::Vec3 half = BoundsSize() * transform.LossyScale() * 0.5f * boundsSizeRateWhilePlacing;
        std::array<Engine::Ref<Engine::Collider>, 32> found;
        const int count = Engine::Physics::OverlapBoxNonAlloc(center, glm::abs(half), found, transform.Rotation(), mask,
                                                              Engine::Physics::Triggers::Ignore);
        for (int i = 0; i < count; ++i)
            if (found[i] && &found[i]->Owner() == &other)
                return true;
        return false;
    }
    if (CacheCollider2D()) {
        const Engine::Vec3 center = transform.TransformPoint(BoundsOffset());
        // Unlike the 3D branch this keeps the full size, so there is no factor of one half, and
        // the rotation is reduced to its angle around z in degrees.
        const Engine::Vec3 size = BoundsSize() * transform.LossyScale() * boundsSizeRateWhilePlacing;
        const float angle = glm::degrees(glm::eulerAngles(transform.Rotation()).z);
        std::array<Engine::Ref<Engine::Collider2D>, 32> found;
        const int count = Engine::Physics2D::OverlapBoxNonAlloc(
            Engine::Vec2(center.x, center.y), glm::abs(Engine::Vec2(size.x, size.y)), angle, found, mask);
        for (int i = 0; i < count; ++i)
            if (found[i] && &found[i]->Owner() == &other)
                return true;
    }
    return false;
}

// The order of the tests matters, since the first one that matches decides. Objects on the ignored
// layer and the area being built on are dropped before anything can report them.
void BuildingMaterialBuildModeHandler::Examine(Engine::SceneObject& other, bool isTrigger)
{
    if (!buildingMaterial || !buildingMaterial->BuildingEntity)
        return;
    Korvane::BuildingEntity& building = *buildingMaterial->BuildingEntity;
    if (other.Layer() == PhysicLayers::TransparentFX)
        return;
    if (building.BuildingArea && &building.BuildingArea->Owner() == &other)
        return;
    // Checked without regard to isTrigger, so a no-construction zone blocks even though its
    // collider is a trigger. It also precedes the BuildingArea test, so an object carrying both
    // components blocks.
    if (other.GetComponent<NoConstructionArea>()) {
        building.AddTriggeredObject(&other);
        return;
    }
    if (other.GetComponent<Engine::TilemapCollider2D>()) {
        building.AddTriggeredObject(&other);
        return;
    }
    // Other building areas are places to build on and do not block.
    if (other.GetComponent<Korvane::BuildingArea>())
        return;
    Engine::Ref<BaseGameEntity> entity = other.GetComponent<BaseGameEntity>();
    // An object that is only part of an entity is traced to that entity, so the report names the
    // entity's own object.
    if (!entity) {
        if (Engine::Ref<IGameEntity> part = other.GetComponent<IGameEntity>())
            entity = part->Entity();
    }
    // Parts of buildings skip this branch and get the finer overlap test below; otherwise a wall
    // set flush against another would be refused.
    if (entity && !other.GetComponent<BuildingMaterial>()) {
        building.AddTriggeredEntity(entity);
        return;
    }
    // Triggers are left out here, which also drops the preview's own parts, as SetupAsBuildMode
    // has made their colliders triggers.
    if (!isTrigger && buildingMaterial->OverlapsWhilePlacing(other))
        building.AddTriggeredObject(&other);
}

// Uses the stay event because the building forgets its blockers when reports cease; a single
// report on entry would soon be lost.
void BuildingMaterialBuildModeHandler::OnTriggerStay(Engine::Collider& other)
{
    Examine(other.Owner(), other.IsTrigger());
}

void BuildingMaterialBuildModeHandler::OnTriggerStay2D(Engine::Collider2D& other)
{
    Examine(other.Owner(), other.IsTrigger());
}

DESCRIBE_ENUM(BuildingMaterial::State, Unknow, Default, CanBuild, CannotBuild);
DESCRIBE(BuildingMaterial, DamageableHitBox,
         FIELDS(canBuildMaterials, cannotBuildMaterials, canBuildColor, cannotBuildColor, meshRenderer, spriteRenderer,
                tilemap, extraMeshRenderers, extraSpriteRenderers, extraTilemaps, boundsSizeRateWhilePlacing));
DESCRIBE(BuildingMaterialBuildModeHandler, Engine::Component);

}  // namespace Korvane
