/*
 * Runs the placement preview of a building: it turns the colliders into triggers that cannot move,
 * collects what touches them and decides whether the building may stand at its present spot. Touch
 * reports come in through the AddTriggered methods and gather in _triggerObjects. UpdatePreview
 * then snaps the building to its area, asks CanBuild, hands the answer to the registered materials
 * and drops reports that have gone stale. SetupAsBuildMode has to come first, since CanBuild
 * refuses while no builder is set.
 */
#include "game/world/building_entity.h"

#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/world/building_area.h"
#include "game/world/building_material.h"

#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_2d.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace Korvane {

void BuildingEntity::SetupAsBuildMode(Engine::Ref<BasePlayerCharacterEntity> builder)
{
    for (const Engine::Ref<Engine::Collider>& collider : GetComponentsInChildren<Engine::Collider>(true)) {
        collider->SetIsTrigger(true);
        Engine::SceneObject& object = collider->Owner();
        Engine::Ref<Engine::Rigidbody> body = object.GetComponent<Engine::Rigidbody>();
        if (!body)
            body = Engine::Ref<Engine::Rigidbody>(object.AddComponent<Engine::Rigidbody>());
        // With no gravity, kinematic motion and frozen axes, the body neither falls nor gets
        // pushed while the preview is moved through its transform.
        body->SetUseGravity(false);
        body->SetIsKinematic(true);
        body->SetConstraints(Engine::FreezeAll);
    }
    for (const Engine::Ref<Engine::Collider2D>& collider : GetComponentsInChildren<Engine::Collider2D>(true)) {
        collider->SetIsTrigger(true);
        Engine::SceneObject& object = collider->Owner();
        Engine::Ref<Engine::Rigidbody2D> body = object.GetComponent<Engine::Rigidbody2D>();
        if (!body)
            body = Engine::Ref<Engine::Rigidbody2D>(object.AddComponent<Engine::Rigidbody2D>());
        body->SetGravityScale(0);
        body->SetIsKinematic(true);
        body->SetConstraints(Engine::FreezeAll2D);
    }
    // BuildingMaterial::Setup reads this flag to attach its touch handler, so a Setup call made
    // before this point attaches none.
    IsBuildMode = true;
    Builder = std::move(builder);
}

bool BuildingEntity::IsPositionInBuildDistance(Engine::Vec3 builderPosition, Engine::Vec3 placePosition) const
{
    return glm::distance(builderPosition, placePosition) <= buildDistance;
}

bool BuildingEntity::CanBuild() const
{
    if (!Builder)
        return false;
    if (!IsPositionInBuildDistance(Builder->EntityTransform().Position(), GetTransform().Position()))
        return false;
    if (!_triggerObjects.empty())
        return false;
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    // Without a game instance the game counts as 3D, so the slope limit still applies.
    const bool is3D = !instance || instance->DimensionType() == DimensionType::Dimension3D;
    if (is3D && limitSurfaceHitNormalAngle) {
        // The angle is that of the normal in the XY plane: (0, 1, 0) gives 90 and (1, 0, 0) gives
        // 0. Both limits are inclusive, and the negated test also refuses a NaN.
        const float pitch = glm::degrees(std::atan2(HitSurfaceNormal.y, HitSurfaceNormal.x));
        if (!(pitch >= limitSurfaceHitNormalAngleMin && pitch <= limitSurfaceHitNormalAngleMax))
            return false;
    }
    // A building area decides alone; canBuildOnAnySurface and HitSurface count only when there is
    // none.
    if (BuildingArea)
        return BuildingArea->AllowToBuild(*this);
    return canBuildOnAnySurface && HitSurface;
}

bool BuildingEntity::AddTriggeredEntity(const Engine::Ref<BaseGameEntity>& entity)
{
    if (!entity || &entity->Owner() == &Owner())
        return false;
    return AddTriggeredObject(&entity->Owner());
}

bool BuildingEntity::AddTriggeredComponent(const Engine::Ref<Engine::Component>& component)
{
    if (!component)
        return false;
    return AddTriggeredObject(&component->Owner());
}

bool BuildingEntity::AddTriggeredObject(Engine::SceneObject* object)
{
    if (!object)
        return false;
    Engine::Ref<Engine::SceneObject> ref(*object);
    if (std::find(_triggerObjects.begin(), _triggerObjects.end(), ref) == _triggerObjects.end())
        _triggerObjects.push_back(ref);
    // The frame is stamped for a known object too, because UpdatePreview keeps the list only while
    // reports continue.
    _lastAddedTriggerObjectFrame = Engine::Time::FrameCount();
    return true;
}

void BuildingEntity::RegisterMaterial(const Engine::Ref<BuildingMaterial>& material)
{
    if (material &&
        std::find(_buildingMaterials.begin(), _buildingMaterials.end(), material) == _buildingMaterials.end())
        _buildingMaterials.push_back(material);
}

void BuildingEntity::UpdatePreview()
{
    if (BuildingArea && BuildingArea->snapBuildingObject) {
        Engine::Transform& transform = GetTransform();
        // Snapping comes before CanBuild, which measures the distance from this transform. The
        // rotation is set afresh on each call, so a BuildYRotation of 90 stays 90 and does not add
        // up.
        transform.SetPositionAndRotation(BuildingArea->GetTransform().Position(),
                                         BuildingArea->GetTransform().Rotation());
        if (BuildingArea->allowRotateInSocket)
            transform.SetLocalRotation(transform.LocalRotation() *
                                       glm::angleAxis(glm::radians(BuildYRotation), Engine::Vec3(0.0f, 1.0f, 0.0f)));
    }
    const bool ok = CanBuild();
    for (const Engine::Ref<BuildingMaterial>& material : _buildingMaterials)
        if (material)
            material->SetCurrentState(ok ? BuildingMaterial::State::CanBuild : BuildingMaterial::State::CannotBuild);
    // Clearing follows the check, so an object last reported in frame 10 still blocks an update in
    // frame 11, which then empties the list; frame 12 is free unless a new report arrives.
    if (_lastAddedTriggerObjectFrame < Engine::Time::FrameCount())
        _triggerObjects.clear();
}

}  // namespace Korvane
