/*
 * Points pooled launch effects at a container and switches a sight's objects between aiming and
 * not aiming. Enabling a scope first puts it in the not-aiming state, then stores it in the
 * equipment object found above it.
 */
#include "game/models/equipment/weapon_parts.h"

#include "game/models/equipment/base_equipment_entity.h"

#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

namespace weapon_parts_cpp {
// Skips null references and objects already in the wanted state, so the per-frame call from
// UpdateIk changes something only when aiming starts or ends.
void SetActiveIfDiffers(const Engine::Ref<Engine::SceneObject>& object, bool isActive)
{
    if (object && object->ActiveSelf() != isActive)
        object->SetActive(isActive);
}
}  // namespace weapon_parts_cpp

void MuzzleEntity::SetContainerOfEffects(Engine::Ref<Engine::Transform> container)
{
    // Iterates by reference so the stored entries change, not copies of them.
    for (GameEffectPoolContainer& effect : poolingWeaponLaunchEffects)
        effect.container = container;
}

void ScopeEntity::SetAdsOn(bool isOn)
{
    namespace detail = weapon_parts_cpp;
    detail::SetActiveIfDiffers(Lens, isOn);
    detail::SetActiveIfDiffers(Optic, !isOn);
    for (const auto& object : OptionalObjectHide)
        detail::SetActiveIfDiffers(object, !isOn);
    // The weapon's own objects to hide are read from the equipment object above, found once and then kept.
    if (!_equipmentEntity)
        _equipmentEntity = GetComponentInParent<BaseEquipmentEntity>(true);
    if (_equipmentEntity)
        for (const auto& object : _equipmentEntity->objectsToHideWhenAttachedScopeOn)
            detail::SetActiveIfDiffers(object, !isOn);
}

void ScopeEntity::OnEnable()
{
    // Comes before the early return below, so the lens and optic are reset even when no equipment
    // object is found.
    SetAdsOn(false);
    if (!_equipmentEntity)
        _equipmentEntity = GetComponentInParent<BaseEquipmentEntity>(true);
    if (!_equipmentEntity) {
        Engine::Log::Error("models", "EquipmentEntity not found in parent hierarchy.");
        return;
    }
    _equipmentEntity->scopeEntity = *this;
}

}  // namespace Korvane

DESCRIBE(Korvane::MuzzleEntity, Engine::Component, FIELDS(poolingWeaponLaunchEffects));
DESCRIBE(Korvane::ScopeEntity, Engine::Component, FIELDS(Optic, Lens, OptionalObjectHide, adsTransform));
