#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"

#include <tsl/ordered_map.h>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine {
class OverrideController;
}

namespace Korvane {

class BaseItem;
class WeaponType;

/// What a character looks like while holding one kind of weapon: the override controller that supplies the weapon's
/// clips, which IK corrections run, and optional local poses for the weapon object and its support-hand point.
/// Copies share the attack state lists, which are derived once from the controller on first read.
/// Pitfall: the lists are not rebuilt when the controller's overrides change later.
class TpsState {
public:
    TpsState();

    const Engine::Ref<Engine::OverrideController>& AnimatorController() const { return animatorController; }
    void SetAnimatorController(Engine::Ref<Engine::OverrideController> value);
    bool EnableMainHandIk() const { return enableMainHandIk; }
    void SetEnableMainHandIk(bool value) { enableMainHandIk = value; }
    bool EnableSupportHandIk() const { return enableSupportHandIk; }
    void SetEnableSupportHandIk(bool value) { enableSupportHandIk = value; }
    bool EnableAimIk() const { return enableAimIk; }
    void SetEnableAimIk(bool value) { enableAimIk = value; }
    bool EnableLookAtIk() const { return enableLookAtIk; }
    void SetEnableLookAtIk(bool value) { enableLookAtIk = value; }
    bool EnableSwayNBob() const { return enableSwayNBob; }
    void SetEnableSwayNBob(bool value) { enableSwayNBob = value; }
    bool IsOverrideWeaponTransform() const { return isOverrideWeaponTransform; }
    void SetIsOverrideWeaponTransform(bool value) { isOverrideWeaponTransform = value; }
    glm::vec3 OverrideWeaponLocalPosition() const { return overrideWeaponLocalPosition; }
    void SetOverrideWeaponLocalPosition(glm::vec3 value) { overrideWeaponLocalPosition = value; }
    glm::vec3 OverrideWeaponLocalEulerAngles() const { return overrideWeaponLocalEulerAngles; }
    void SetOverrideWeaponLocalEulerAngles(glm::vec3 value) { overrideWeaponLocalEulerAngles = value; }
    bool IsOverrideSupportHandTransform() const { return isOverrideSupportHandTransform; }
    void SetIsOverrideSupportHandTransform(bool value) { isOverrideSupportHandTransform = value; }
    glm::vec3 OverrideSupportHandLocalPosition() const { return overrideSupportHandLocalPosition; }
    void SetOverrideSupportHandLocalPosition(glm::vec3 value) { overrideSupportHandLocalPosition = value; }
    glm::vec3 OverrideSupportHandLocalEulerAngles() const { return overrideSupportHandLocalEulerAngles; }
    void SetOverrideSupportHandLocalEulerAngles(glm::vec3 value) { overrideSupportHandLocalEulerAngles = value; }

    /// Ascending numbers k in 1..5 whose "A_<STANCE>_ATTACK_0k" clip the controller overrides.
    const std::vector<int>& StandAttackStates() const;
    const std::vector<int>& CrouchAttackStates() const;
    const std::vector<int>& ProneAttackStates() const;
    /// True when the controller maps `name` to a clip of another name; a missing mapping is not an override.
    bool HasOverridedClip(std::string_view name) const;

    Engine::Ref<Engine::OverrideController> animatorController;
    bool enableMainHandIk = false;
    bool enableSupportHandIk = false;
    bool enableAimIk = false;
    bool enableLookAtIk = false;
    bool enableSwayNBob = false;
    bool isOverrideWeaponTransform = false;
    glm::vec3 overrideWeaponLocalPosition{0.0f};
    glm::vec3 overrideWeaponLocalEulerAngles{0.0f};
    bool isOverrideSupportHandTransform = false;
    glm::vec3 overrideSupportHandLocalPosition{0.0f};
    glm::vec3 overrideSupportHandLocalEulerAngles{0.0f};

private:
    struct AttackStates;

    std::shared_ptr<AttackStates> _attackStates;
};

class TpsStateByWeaponItem : public TpsState {
public:
    Engine::Ref<BaseItem> Item() const { return item; }
    void SetItem(Engine::Ref<BaseItem> value) { item = std::move(value); }

    Engine::Ref<BaseItem> item;
};

class TpsStateByWeaponType : public TpsState {
public:
    Engine::Ref<WeaponType> Type() const { return type; }
    void SetType(Engine::Ref<WeaponType> value) { type = std::move(value); }

    Engine::Ref<WeaponType> type;
};

/// The states per weapon and the damping constants of the third-person and first-person hands models.
/// Pitfall: the two cached maps are rebuilt on every read; read each once per use.
class TpsCharacterModelSettings : public Engine::DataAsset {
public:
    TpsState defaultTpsState;
    std::vector<TpsStateByWeaponItem> tpsStateByItems;
    std::vector<TpsStateByWeaponType> tpsStateByTypes;
    float mainHandWeightDamp = 20;
    float supportHandWeightDamp = 20;
    float mainHandBendWeightMultiplier = 1;
    float supportHandBendWeightMultiplier = 1;
    float aimWeightDamp = 20;
    float lookAtWeightDamp = 20;
    float swayNBobWeightDamp = 20;
    float aimSwitchingDamp = 20;
    float lookAtDamp = 20;
    float standDamp = 5;
    float crouchDamp = 5;
    float crawlDamp = 5;
    float swimDamp = 5;
    float poseLayerDamp = 20;
    float targetMainHandWeightWhileReloading = 0;
    float targetAimWeightWhileReloading = 0;
    float targetLookAtWeightWhileReloading = 0;

    /// Item data id → state, and the id hash of the item's "<id>_BOUND" variant → the same state.
    const tsl::ordered_map<int32_t, TpsState>& CachedTpsStateByItems();
    /// Weapon type data id → state.
    const tsl::ordered_map<int32_t, TpsState>& CachedTpsStateByTypes();

private:
    tsl::ordered_map<int32_t, TpsState> _cachedTpsStateByItems;
    tsl::ordered_map<int32_t, TpsState> _cachedTpsStateByTypes;
};

}  // namespace Korvane
