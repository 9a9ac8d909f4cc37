#pragma once

#include "game/character/player_value_records.h"
#include "game/models/tps/tps_animator_character_model.h"
#include "game/models/tps/tps_state.h"

#include "engine/base/ref.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace Engine {
class AimChain;
class Animator;
class HandReach;
class Transform;
}  // namespace Engine

namespace Korvane {

class IWeaponItem;
class Recoil;
class SwayNBob;

/// The first-person hands and weapon in front of the camera. Like the third-person model it only sets animator
/// parameters for attacks and reloads (the controller's behaviours clear them and time the actions) and places the
/// weapon hand with its IK components after the animator has run, adding sway-and-bob and recoil. Weapon swaps wait
/// for the unequip and equip states to clear their flags. An attack index outside the current attack list plays
/// nothing: the hands' list may be shorter than the third-person one the index was drawn for.
class FpsHandCharacterModel : public TpsAnimatorCharacterModel {
public:
    static const int PARAM_RELOAD_STATE;
    static const int PARAM_ATTACK_STATE;
    static const int PARAM_IS_SPRINT;
    static const int PARAM_ATTACK_SPEED;
    static const int PARAM_IS_EQUIPPING_WEAPON;
    static const int PARAM_IS_UNEQUIPPING_WEAPON;

    Engine::Ref<TpsCharacterModelSettings> settings;
    Engine::Ref<Engine::HandReach> fullBodyBipedIk;
    Engine::Ref<Engine::AimChain> aimIk;
    glm::vec3 handNonAdsPosOffsets{0.0f};
    Engine::Ref<Engine::Transform> adsHandTransform;
    glm::vec3 supportHandRotOffsets{0.0f, 0.0f, 90.0f};
    bool isAimming = false;
    bool isAttacking = false;
    bool isReloading = false;
    bool isWeaponChanging = false;

    FpsHandCharacterModel();
    ~FpsHandCharacterModel() override;

    /// Starts the equip routine and does not wait for it.
    Engine::Task<> SetEquipItems(std::vector<CharacterItem> equipItems, std::vector<EquipWeapons> selectableWeaponSets,
                                 uint8_t equipWeaponSet, bool isWeaponsSheathed) override;

    void UpdateDataByCurrentState();

    float CurrentMainHandWeight() const { return _currentMainHandWeight; }
    float CurrentSupportHandWeight() const { return _currentSupportHandWeight; }
    float CurrentAimWeight() const { return _currentAimWeight; }
    float CurrentSwayNBobWeight() const { return _currentSwayNBobWeight; }

    /// Zoom ability events: only the playing character's hands aim.
    void OnZoomActivated();
    void OnZoomDeactivated();
    bool IsPlayingCharacterModel() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Task<> SetEquipItemsRoutine(std::vector<CharacterItem> equipItems,
                                        std::vector<EquipWeapons> selectableWeaponSets, uint8_t equipWeaponSet,
                                        bool isWeaponsSheathed);
    Engine::Task<> WaitWhileFlagSet(int parameter);
    void SelectState(const std::vector<EquipWeapons>& selectableWeaponSets, uint8_t equipWeaponSet,
                     bool isWeaponsSheathed);
    void UpdateIk();

    Engine::Ref<Engine::Transform> _bonePreparer;
    float _currentMainHandWeight = 0, _targetMainHandWeight = 0;
    float _currentSupportHandWeight = 0, _targetSupportHandWeight = 0;
    float _currentAimWeight = 0, _targetAimWeight = 0;
    float _currentSwayNBobWeight = 1, _targetSwayNBobWeight = 1;
    std::optional<bool> _dirtyIsAimming;
    glm::vec3 _currentHandIkPosition{0.0f}, _targetHandIkPosition{0.0f};
    glm::quat _currentHandIkRotation{1, 0, 0, 0}, _targetHandIkRotation{1, 0, 0, 0};
    std::optional<EquipWeapons> _oldEquipWeapons;
};

}  // namespace Korvane
