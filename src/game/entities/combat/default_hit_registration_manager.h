#pragma once

#include "game/entities/combat/hit_registration_manager.h"

#include "engine/net/network_types.h"
#include "engine/scene/component.h"

#include <cstddef>

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

namespace Korvane {

class DamageableHitBox;

/// The stock hit registration. Its records are shared by every manager of the process: at most 16 per attacker
/// (the oldest go first), and all of an attacker's records go when its entity is destroyed. A report is accepted
/// at most once per (trigger, spread, object), only for a trigger and a spread index that the action has, and only
/// when the hit point lies near where the struck box was half the attacker's round trip ago.
class DefaultHitRegistrationManager : public Engine::Component, public virtual IHitRegistrationManager {
public:
    static constexpr std::size_t MAX_VALIDATE_QUEUE_SIZE = 16;

    /// Metres of tolerance around the rewound box.
    float hitValidationBuffer = 2.0f;

    Engine::Ref<HitValidateData> GetHitValidateData(BaseGameEntity& attacker, int32_t simulateSeed) override;
    void PrepareHitRegValidation(BaseGameEntity& attacker, int32_t simulateSeed,
                                 const std::vector<float>& triggerDurations, uint8_t fireSpread,
                                 const Engine::Ref<DamageInfo>& damageInfo,
                                 const Engine::Ref<ActionDamageAmounts>& damageAmounts, bool isLeftHand,
                                 const CharacterItem& weapon, const Engine::Ref<BaseSkill>& skill,
                                 int32_t skillLevel) override;
    bool PerformValidation(const Engine::Ref<BaseGameEntity>& attacker, const HitRegisterData& hitData) override;
    void ClearData() override;

    /// Forgets every record of one attacker.
    static void RemoveAttacker(Engine::ObjectId attackerObjectId);
    /// Forgets the records of attackers whose entity is gone.
    static void RemoveDepartedAttackers();
    /// Records kept in the process, for checks.
    static std::size_t RecordCount();

    /// The highest spread index that a record's action launches at one trigger: the weapon's fire spread plus the
    /// rounded-up bonus of the attacker's cached stats, clamped to a byte; 0 for skills.
    static int32_t MaxSpreadIndex(const HitValidateData& record);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool IsHit(const BaseGameEntity& attacker, const HitRegisterData& hitData, const DamageableHitBox& hitBox);

    Engine::Ref<Engine::SceneObject> _hitBoxObject;
    Engine::Ref<Engine::Transform> _hitBoxTransform;
};

}  // namespace Korvane
