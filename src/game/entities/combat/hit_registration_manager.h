#pragma once

#include "engine/base/ref.h"

#include <cstdint>
#include <vector>

namespace Korvane {

class ActionDamageAmounts;
class BaseGameEntity;
class BaseSkill;
class DamageInfo;
class HitValidateData;
struct CharacterItem;
struct HitRegisterData;

/// Checks and applies the hits that owning clients report for their attackers. A single component on the network
/// manager's object; entities find it there.
class IHitRegistrationManager {
public:
    virtual ~IHitRegistrationManager() = default;

    /// The record of (attacker, seed), or none.
    virtual Engine::Ref<HitValidateData> GetHitValidateData(BaseGameEntity& attacker, int32_t simulateSeed) = 0;
    /// Records what one action may do. A second preparation under the same (attacker, seed) keeps the hits
    /// already accepted.
    virtual void PrepareHitRegValidation(BaseGameEntity& attacker, int32_t simulateSeed,
                                         const std::vector<float>& triggerDurations, uint8_t fireSpread,
                                         const Engine::Ref<DamageInfo>& damageInfo,
                                         const Engine::Ref<ActionDamageAmounts>& damageAmounts, bool isLeftHand,
                                         const CharacterItem& weapon, const Engine::Ref<BaseSkill>& skill,
                                         int32_t skillLevel) = 0;
    /// Server: true when the report was accepted and its damage handed to the hit box.
    virtual bool PerformValidation(const Engine::Ref<BaseGameEntity>& attacker, const HitRegisterData& hitData) = 0;
    virtual void ClearData() = 0;
};

}  // namespace Korvane
