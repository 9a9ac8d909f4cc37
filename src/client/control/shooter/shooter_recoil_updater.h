/*
 * Holds the tuning for shot recoil: a rate for each way of moving and a scale for each camera
 * axis, with Trigger virtual so that a subclass can replace the kick.
 */
#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace Korvane {

class BasePlayerCharacterEntity;
class BaseSkill;
class ShooterPlayerCharacterController;
struct CharacterItem;
struct CrosshairSetting;

/// Kicks the shooter's gameplay camera on every shot, scaled by how the character moves and by its recoil stat.
class ShooterRecoilUpdater : public Engine::Component {
public:
    Engine::Ref<ShooterPlayerCharacterController> Controller;
    float recoilRateWhileSwimming = 1.5f;
    float recoilRateWhileSprinting = 2;
    float recoilRateWhileWalking = 0.5f;
    // The other rates read against this one: by default sprinting doubles it and crouching halves
    // it.
    float recoilRateWhileMoving = 1;
    float recoilRateWhileCrouching = 0.5f;
    float recoilRateWhileCrawling = 0.5f;
    float recoilPitchScale = 1;
    float recoilYawScale = 1;
    float recoilRollScale = 1;

    Engine::Ref<BasePlayerCharacterEntity> PlayingCharacterEntity() const;
    // Returned by value from a type that is only forward-declared here, so a caller has to include
    // its definition.
    CrosshairSetting CurrentCrosshairSetting() const;

    virtual void Trigger(bool isLeftHand, const CharacterItem& weapon, int32_t simulateSeed, uint8_t triggerIndex,
                         uint8_t spreadIndex, Engine::Ref<BaseSkill> skill, int32_t skillLevel);
};

}  // namespace Korvane
