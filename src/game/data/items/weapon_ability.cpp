/*
 * Keeps the controller and the weapon record an ability works with, and describes the ability
 * types.
 */
#include "game/data/items/weapon_ability.h"

#include "engine/base/describe.h"

namespace Korvane {

void BaseWeaponAbility::Setup(Engine::Ref<IWeaponAbilityController> controller, const CharacterItem& weapon)
{
    _controller = std::move(controller);
    // Held by value, so a changed record needs another Setup.
    _weapon = weapon;
}

DESCRIBE_ENUM(WeaponAbilityState, Deactivated, Activated, Deactivating, Activating);
DESCRIBE_ENUM(ShooterControllerViewMode, Tps, Fps, Shoulder);
DESCRIBE(BaseWeaponAbility, BaseGameData);

}  // namespace Korvane
