/*
 * Decides whether a building may be placed on an area. AllowToBuild checks the creator, then the
 * type, then the attached conditions, and the first failure ends the test. Start has to run before
 * the creator check can cover an area whose building was not assigned, since it finds that
 * building among the parents. The ray condition reuses the type check on areas it hits below.
 */
#include "game/world/building_area.h"

#include "game/entities/player/base_player_character_entity.h"
#include "game/world/activatable_objects.h"
#include "game/world/building_entity.h"

#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <algorithm>
#include <array>

namespace Korvane {

namespace building_area {

bool AcceptsType(const BuildingEntity& building, const std::string& type)
{
    const std::vector<std::string>& types = building.BuildingTypes();
    return std::find(types.begin(), types.end(), type) != types.end();
}

}  // namespace building_area

bool BuildingArea::AllowToBuild(const BuildingEntity& newBuilding) const
{
    // With an owning building, a preview without a builder is refused as well as one from another
    // player. An area without a building skips this check.
    if (entity && (!newBuilding.Builder || !entity->IsCreator(newBuilding.Builder.Get())))
        return false;
    if (!building_area::AcceptsType(newBuilding, buildingType))
        return false;
    // Conditions are joined by AND; empty slots are skipped, so an empty list accepts.
    for (const Engine::Ref<BaseBuildConditionForBuildingArea>& condition : buildConditions)
        if (condition && !condition->AllowToBuild(*this, newBuilding))
            return false;
    return true;
}

bool BuildingArea::IsPartOfBuildingEntity(const BuildingEntity* other) const
{
    return entity && other && entity->GetObjectId() == other->GetObjectId();
}

uint32_t BuildingArea::GetEntityObjectId() const
{
    return entity ? entity->GetObjectId() : 0;
}

void BuildingArea::Start()
{
    if (!entity)
        entity = GetComponentInParent<BuildingEntity>(true);
    // An area of the world stops here, so it gets neither the UnHittable mark nor a changed
    // rigidbody.
    if (!entity)
        return;
    if (!Owner().GetComponent<UnHittable>())
        Owner().AddComponent<UnHittable>();
    CacheCollider = Owner().GetComponent<Engine::Collider>();
    // The 3D collider wins: the 2D one is looked up only when there is none. An existing rigidbody
    // is reused, but its gravity and kinematic settings are overwritten so that physics does not
    // move the area off its building.
    if (CacheCollider) {
        CacheRigidbody = Owner().GetComponent<Engine::Rigidbody>();
        if (!CacheRigidbody)
            CacheRigidbody = Engine::Ref<Engine::Rigidbody>(Owner().AddComponent<Engine::Rigidbody>());
        CacheRigidbody->SetUseGravity(false);
        CacheRigidbody->SetIsKinematic(true);
        return;
    }
    CacheCollider2D = Owner().GetComponent<Engine::Collider2D>();
    if (CacheCollider2D) {
        CacheRigidbody2D = Owner().GetComponent<Engine::Rigidbody2D>();
        if (!CacheRigidbody2D)
            CacheRigidbody2D = Engine::Ref<Engine::Rigidbody2D>(Owner().AddComponent<Engine::Rigidbody2D>());
        CacheRigidbody2D->SetGravityScale(0);
        CacheRigidbody2D->SetIsKinematic(true);
    }
}

void BuildingArea::OnDestroy()
{
    entity = nullptr;
    CacheCollider = nullptr;
    CacheRigidbody = nullptr;
    CacheCollider2D = nullptr;
    CacheRigidbody2D = nullptr;
}

bool AllowToBuildOnSameAreaBelow::AllowToBuild(const BuildingArea& sourceArea, const BuildingEntity& newBuilding) const
{
    std::array<Engine::RaycastHit, 32> hits;
    // With the default offset and distance, an area at height 5 casts from height 6 down to -4.
    // Starting above the area means the ray can meet the area itself, hence the skip below.
    const Engine::Vec3 origin = sourceArea.GetTransform().Position() + raycastOriginOffsets;
    const int count =
        Engine::Physics::RaycastNonAlloc(origin, Engine::Vec3(0.0f, -1.0f, 0.0f), hits, raycastDistance, layerMask);
    // Only the first count entries were filled by the raycast, so the sort and the loop stop
    // there. The buffer caps the hits considered at 32.
    std::stable_sort(hits.begin(), hits.begin() + count,
                     [](const Engine::RaycastHit& a, const Engine::RaycastHit& b) { return a.distance < b.distance; });
    for (int i = 0; i < count; ++i) {
        if (!hits[i].collider)
            continue;
        Engine::SceneObject& hitObject = hits[i].collider->Owner();
        if (&hitObject == &sourceArea.Owner())
            continue;
        Engine::Ref<BuildingArea> area = hitObject.GetComponent<BuildingArea>();
        // A nearer object or area that does not match is passed over and does not block a match
        // further down.
        if (area && building_area::AcceptsType(newBuilding, area->buildingType))
            return true;
    }
    return false;
}

DESCRIBE(BaseBuildConditionForBuildingArea, Engine::Component);
// The cached physics references are left out; Start fills them at run time.
DESCRIBE(BuildingArea, Engine::Component,
         FIELDS(entity, buildingType, snapBuildingObject, allowRotateInSocket, buildConditions));
DESCRIBE(AllowToBuildOnSameAreaBelow, BaseBuildConditionForBuildingArea,
         FIELDS(raycastOriginOffsets, raycastDistance, layerMask));

}  // namespace Korvane
