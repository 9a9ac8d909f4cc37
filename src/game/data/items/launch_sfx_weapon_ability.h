#pragma once

#include "game/data/audio_clip_with_volume_settings.h"
#include "game/data/items/weapon_ability.h"

namespace Korvane {

/// Replaces the firing sound of the weapon that carries it: the attack plays this clip instead of the weapon's
/// own. It has nothing to activate and stays Deactivated.
class LaunchSfxWeaponAbility : public BaseWeaponAbility {
public:
    static constexpr const char* KEY = "LAUNCH_SFX_WEAPON_ABILITY";

    AudioClipWithVolumeSettings launchClip;

    const AudioClipWithVolumeSettings& LaunchClip() const { return launchClip; }
    std::string AbilityKey() const override { return KEY; }
    void OnPreActivate() override {}
    WeaponAbilityState UpdateActivation(WeaponAbilityState, float) override { return WeaponAbilityState::Deactivated; }
    void OnPreDeactivate() override {}
};

}  // namespace Korvane
