/*
 * Points a muzzle's weapon launch effects at one transform by writing it into the container of
 * each pooled entry.
 */
#include "game/models/attachments/muzzle_entity.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"

namespace Korvane {

void MuzzleEntity::SetContainerOfEffects(Engine::Ref<Engine::Transform> container)
{
    for (GameEffectPoolContainer& effect : poolingWeaponLaunchEffects)
        effect.container = container;
}

DESCRIBE(MuzzleEntity, Engine::Component, FIELDS(poolingWeaponLaunchEffects));

}  // namespace Korvane
