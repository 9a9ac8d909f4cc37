/*
 * Finds which attack clips a weapon's override controller replaces, and builds the lookup tables
 * from item or weapon type to state. Attack lists are derived on first read by probing clip names,
 * and kept in a block that copies of a state share. The tables hold such copies, so refilling them
 * does not lose lists already derived. The controller has to be set before a list is first read,
 * since nothing here clears a filled list.
 */
#include "game/models/tps/tps_state.h"

#include "game/core/generic_utils.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"

#include "engine/animation/animation_controller.h"
#include "engine/base/describe.h"

#include <fmt/core.h>

#include <array>
#include <optional>

namespace Korvane {

// An unset optional means not derived yet; an empty vector means derived with no attack clip
// overridden, and is not probed again.
struct TpsState::AttackStates {
    std::optional<std::vector<int>> stand;
    std::optional<std::vector<int>> crouch;
    std::optional<std::vector<int>> prone;
};

namespace tps_state_cpp {
// With clips 1 and 3 overridden, the stance "STAND" matches A_STAND_ATTACK_01 and
// A_STAND_ATTACK_03 and gives {1, 3}.
std::vector<int> OverriddenAttackStates(const TpsState& state, std::string_view stance)
{
    std::vector<int> result;
    for (int k = 1; k <= 5; ++k) {
        if (state.HasOverridedClip(fmt::format("A_{}_ATTACK_0{}", stance, k)))
            result.push_back(k);
    }
    return result;
}
}  // namespace tps_state_cpp

TpsState::TpsState() : _attackStates(std::make_shared<AttackStates>()) {}

void TpsState::SetAnimatorController(Engine::Ref<Engine::OverrideController> value)
{
    animatorController = std::move(value);
}

// The first call fills the shared block although the method is const. The reference points into
// that block, so it stays valid while some copy of the state lives.
const std::vector<int>& TpsState::StandAttackStates() const
{
    auto& list = _attackStates->stand;
    if (!list)
        list = tps_state_cpp::OverriddenAttackStates(*this, "STAND");
    return *list;
}

const std::vector<int>& TpsState::CrouchAttackStates() const
{
    auto& list = _attackStates->crouch;
    if (!list)
        list = tps_state_cpp::OverriddenAttackStates(*this, "CROUCH");
    return *list;
}

const std::vector<int>& TpsState::ProneAttackStates() const
{
    auto& list = _attackStates->prone;
    if (!list)
        list = tps_state_cpp::OverriddenAttackStates(*this, "PRONE");
    return *list;
}

bool TpsState::HasOverridedClip(std::string_view name) const
{
    // Without a controller no clip counts as overridden, so the attack lists come out empty.
    return animatorController && animatorController->HasOverride(name);
}

const tsl::ordered_map<int32_t, TpsState>& TpsCharacterModelSettings::CachedTpsStateByItems()
{
    // Clearing invalidates references to entries taken from an earlier call.
    _cachedTpsStateByItems.clear();
    for (const TpsStateByWeaponItem& entry : tpsStateByItems) {
        if (!entry.item)
            continue;
        // The assignment keeps just the TpsState part of the entry, and the last of several
        // entries for one item wins.
        _cachedTpsStateByItems[entry.item->DataId()] = entry;
        _cachedTpsStateByItems[GenericUtils::GenerateHashId(entry.item->Id() + "_BOUND")] = entry;
    }
    return _cachedTpsStateByItems;
}

const tsl::ordered_map<int32_t, TpsState>& TpsCharacterModelSettings::CachedTpsStateByTypes()
{
    _cachedTpsStateByTypes.clear();
    for (const TpsStateByWeaponType& entry : tpsStateByTypes) {
        if (entry.type)
            _cachedTpsStateByTypes[entry.type->DataId()] = entry;
    }
    return _cachedTpsStateByTypes;
}

}  // namespace Korvane

DESCRIBE_RECORD(Korvane::TpsState,
                FIELDS(animatorController, enableMainHandIk, enableSupportHandIk, enableAimIk, enableLookAtIk,
                       enableSwayNBob, isOverrideWeaponTransform, overrideWeaponLocalPosition,
                       overrideWeaponLocalEulerAngles, isOverrideSupportHandTransform, overrideSupportHandLocalPosition,
                       overrideSupportHandLocalEulerAngles));
DESCRIBE(Korvane::TpsStateByWeaponItem, Korvane::TpsState, FIELDS(item));
DESCRIBE(Korvane::TpsStateByWeaponType, Korvane::TpsState, FIELDS(type));
DESCRIBE(Korvane::TpsCharacterModelSettings, Engine::DataAsset,
         FIELDS(defaultTpsState, tpsStateByItems, tpsStateByTypes, mainHandWeightDamp, supportHandWeightDamp,
                mainHandBendWeightMultiplier, supportHandBendWeightMultiplier, aimWeightDamp, lookAtWeightDamp,
                swayNBobWeightDamp, aimSwitchingDamp, lookAtDamp, standDamp, crouchDamp, crawlDamp, swimDamp,
                poseLayerDamp, targetMainHandWeightWhileReloading, targetAimWeightWhileReloading,
                targetLookAtWeightWhileReloading));
