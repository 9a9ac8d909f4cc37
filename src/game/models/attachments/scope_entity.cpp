#include "game/models/attachments/scope_entity.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

namespace Korvane {

void ScopeEntity::SetAdsOn(bool isOn)
{
    if (Optic)
        Optic->SetActive(!isOn);
    if (Lens && Lens->ActiveSelf() != isOn)
        Lens->SetActive(isOn);
    for (const Engine::Ref<Engine::SceneObject>& hidden : ObjectsToHide())
        if (hidden)
            hidden->SetActive(!isOn);
}

std::vector<Engine::Ref<Engine::SceneObject>> ScopeEntity::ObjectsToHide() const
{
    // TODO(game/models): extended (in a new list) by the objectsToHideWhenAttachedScopeOn of the EquipmentEntity found
    // in the parents (cached), once that class exists.
    return OptionalObjectHide;
}

void ScopeEntity::OnEnable()
{
    SetAdsOn(false);
    // TODO(game/models): look up the nearest EquipmentEntity in the parents when none is cached; log
    // "EquipmentEntity not found in parent hierarchy." when there is none, else register as its scopeEntity.
}

DESCRIBE(ScopeEntity, Engine::Component, FIELDS(Optic, Lens, OptionalObjectHide, adsTransform));

}  // namespace Korvane
