#pragma once

#include "game/entities/character/character_recovery_data.h"
#include "game/entities/game_entity_component.h"

#include "engine/base/ref.h"

#include <memory>
#include <string>

#include <tsl/ordered_map.h>

namespace Korvane {

class BaseCharacterEntity;
class IVehicleEntity;
struct CharacterSummon;

/// Counts down a character's buffs, skill summons and skill cool-downs once a second on the server, removes what
/// ran out and applies the recovery and damage over time of buffs, summons and the ridden vehicle. It also removes
/// buffs by chance on attack, being attacked, skill use, item use and pickup. Runs even when nobody observes.
/// Pitfall: a tick may kill the character and `Killed` may revive it at once; the walks end on any death.
class CharacterSkillAndBuffComponent : public BaseGameEntityComponent<BaseCharacterEntity> {
public:
    static constexpr float SKILL_BUFF_UPDATE_DURATION = 1.0f;
    static constexpr const char* KEY_VEHICLE_BUFF = "<VEHICLE_BUFF>";

    void EntityAwake() override;
    void EntityStart() override;
    void EntityUpdate() override;
    void Clean() override;

    void OnAttack();
    void OnAttacked();
    void OnUseSkill();
    void OnUseItem();
    void OnPickupItem();

    /// The share of a buff's totals one tick applies: the elapsed time, but no more than the time the record had
    /// left, over the duration; a full application when it damages every second.
    static float BuffTickRate(float updatingTime, float remainsBefore, float duration, bool willDamageEverySeconds);

    bool HasRecoveryData(const std::string& key) const { return _recoveryBuffs.contains(key); }

private:
    bool Tick(BaseCharacterEntity& character);
    void UpdateVehicleBuff(BaseCharacterEntity& character);
    bool UpdateSummons(BaseCharacterEntity& character);
    /// The summoned monster's summoner buff, spread over its duration like a buff's.
    void ApplySummonBuff(const CharacterSummon& summon);
    bool UpdateBuffs(BaseCharacterEntity& character);
    void UpdateSkillUsages(BaseCharacterEntity& character);
    void DropStaleRecoveryData(BaseCharacterEntity& character);
    CharacterRecoveryData& RecoveryDataFor(const std::string& key);

    float _updatingTime = 0;
    float _deltaTime = 0;
    tsl::ordered_map<std::string, std::unique_ptr<CharacterRecoveryData>> _recoveryBuffs;
    Engine::Ref<IVehicleEntity> _vehicleOfBuff;
    int32_t _deathCount = 0;
};

}  // namespace Korvane
