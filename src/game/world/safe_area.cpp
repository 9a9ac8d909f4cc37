/*
 * Marks trigger volumes and tells damageable entities when they enter or leave a safe one. The 3D
 * and 2D physics callbacks both pass the collider's owner to one enter and one exit method, so the
 * area behaves the same with either kind of collider.
 */
#include "game/world/safe_area.h"

#include "game/entities/combat/damageable_entity.h"
#include "game/world/physic_layers.h"

#include "engine/base/describe.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_2d.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

void SafeArea::Awake()
{
    // Areas only mark volumes: rays pass through them.
    Owner().SetLayer(PhysicLayers::IgnoreRaycast);
}

void SafeArea::TriggerEnter(Engine::SceneObject& other)
{
    if (Engine::Ref<IDamageableEntity> damageable = other.GetComponent<IDamageableEntity>())
        damageable->SetSafeArea(Engine::Ref<SafeArea>(*this));
}

void SafeArea::TriggerExit(Engine::SceneObject& other)
{
    Engine::Ref<IDamageableEntity> damageable = other.GetComponent<IDamageableEntity>();
    // Clears the record only if it still names this area. Walking from A into an overlapping B
    // records B, and the later exit from A must not wipe that.
    if (damageable && damageable->SafeArea().Get() == this)
        damageable->SetSafeArea(nullptr);
}

void SafeArea::OnTriggerEnter(Engine::Collider& other)
{
    TriggerEnter(other.Owner());
}

void SafeArea::OnTriggerExit(Engine::Collider& other)
{
    TriggerExit(other.Owner());
}

void SafeArea::OnTriggerEnter2D(Engine::Collider2D& other)
{
    TriggerEnter(other.Owner());
}

void SafeArea::OnTriggerExit2D(Engine::Collider2D& other)
{
    TriggerExit(other.Owner());
}

void NoConstructionArea::Awake()
{
    Owner().SetLayer(PhysicLayers::IgnoreRaycast);
}

DESCRIBE(SafeArea, Engine::Component);
DESCRIBE(NoConstructionArea, Engine::Component);

}  // namespace Korvane
