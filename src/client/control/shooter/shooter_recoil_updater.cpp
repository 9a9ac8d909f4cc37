/*
 * Turns a weapon launch into a camera kick. Trigger takes the weapon's recoil, scales it by how
 * the character is moving and by the character's own recoil rate, splits it into pitch, yaw and
 * roll, and passes these to the controller's gameplay camera. Character and camera are both
 * reached through Controller at the time of the call, so nothing is cached here.
 */
#include "client/control/shooter/shooter_recoil_updater.h"

#include "client/control/camera/camera_controller_interfaces.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "game/character/character_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/items/weapon_settings.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/rules/caches/character_data_cache.h"

namespace Korvane {

Engine::Ref<BasePlayerCharacterEntity> ShooterRecoilUpdater::PlayingCharacterEntity() const
{
    return Controller ? Controller->PlayingCharacterEntity() : nullptr;
}

// Falls back to a default-constructed setting while there is no character, so callers needn't
// check for one.
CrosshairSetting ShooterRecoilUpdater::CurrentCrosshairSetting() const
{
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    return character ? character->GetCrosshairSetting() : CrosshairSetting{};
}

// Only the weapon matters here; the unnamed parameters are ignored. A non-null character also
// proves that Controller is set, which the later uses of Controller rely on.
void ShooterRecoilUpdater::Trigger(bool, const CharacterItem& weapon, int32_t, uint8_t, uint8_t, Engine::Ref<BaseSkill>,
                                   int32_t)
{
    Engine::Ref<IWeaponItem> weaponItem = weapon.GetWeaponItem();
    Engine::Ref<BasePlayerCharacterEntity> character = PlayingCharacterEntity();
    if (!weaponItem || !character)
        return;
    float recoil = weaponItem->Recoil();
    const MovementState movementState = character->MovementState();
    const ExtraMovementState extraMovementState = character->ExtraMovementState();
    constexpr MovementState moving =
        MovementState::Forward | MovementState::Backward | MovementState::Left | MovementState::Right;
    // Only the four horizontal directions count as moving, so swimming straight up or down doesn't
    // get the swimming rate. The crouch and crawl rates apply only without such movement, and
    // standing still leaves the recoil unscaled.
    if ((movementState & moving) != MovementState::None) {
        if (HasFlag(movementState, MovementState::IsUnderWater))
            recoil *= recoilRateWhileSwimming;
        else if (extraMovementState == ExtraMovementState::IsSprinting)
            recoil *= recoilRateWhileSprinting;
        else if (extraMovementState == ExtraMovementState::IsWalking)
            recoil *= recoilRateWhileWalking;
        else
            recoil *= recoilRateWhileMoving;
    } else if (extraMovementState == ExtraMovementState::IsCrouching) {
        recoil *= recoilRateWhileCrouching;
    } else if (extraMovementState == ExtraMovementState::IsCrawling) {
        recoil *= recoilRateWhileCrawling;
    }
    // The character's rate is a bonus on top of 1. Recoil 2 with a moving rate of 1.5, a pitch
    // scale of 1 and a bonus of 0.25 gives 2 * 1.5 * 1 * 1.25 = 3.75 pitch.
    const float rate = 1.0f + (character->CachedData ? character->CachedData->RecoilRate() : 0.0f);
    const float pitch = recoil * recoilPitchScale * rate;
    const float yaw = recoil * recoilYawScale * rate;
    const float roll = recoil * recoilRollScale * rate;
    if (pitch <= 0 && yaw <= 0 && roll <= 0)
        return;
    if (!Controller->CacheGameplayCameraController)
        return;
    // Pitch always kicks the same way at full strength, while yaw and roll are drawn at random
    // from a range centred on zero.
    Controller->CacheGameplayCameraController->Recoil(-pitch, Engine::Random::Range(-yaw, yaw),
                                                      Engine::Random::Range(-roll, roll));
}

}  // namespace Korvane

DESCRIBE(Korvane::ShooterRecoilUpdater, Engine::Component,
         FIELDS(recoilRateWhileSwimming, recoilRateWhileSprinting, recoilRateWhileWalking, recoilRateWhileMoving,
                recoilRateWhileCrouching, recoilRateWhileCrawling, recoilPitchScale, recoilYawScale, recoilRollScale));
