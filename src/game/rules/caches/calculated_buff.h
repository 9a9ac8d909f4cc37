#pragma once

#include "engine/base/object.h"
#include "engine/base/ref.h"
#include "game/data/character_stats.h"
#include "game/data/game_data_helpers.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvane {

struct Buff;
class BaseSkill;

/// A buff definition evaluated at a level into plain numbers and maps, or the sum of several skills' buffs. Owned by
/// whoever made it (a cache entry, an entity, a data object). Every build refills its own maps in place and resets
/// every number, so a reused object never keeps an earlier buff's values; the getters hand out those maps, which stay
/// valid until the next build and which callers only read.
class CalculatedBuff : public Engine::Object {
public:
    CalculatedBuff();
    CalculatedBuff(const CalculatedBuff&) = delete;
    CalculatedBuff& operator=(const CalculatedBuff&) = delete;
    CalculatedBuff(const Buff* buff, std::int32_t level);
    ~CalculatedBuff() override;

    /// One definition at a level, kept as a copy; without a definition (null) everything is zero and empty.
    void Build(const Buff* buff, std::int32_t level);
    /// The sum of the skills' buffs at their levels (pairs by position).
    void Build(std::vector<Engine::Ref<BaseSkill>> skills, std::vector<std::int32_t> levels);
    /// Empties the maps.
    void Clear();

    /// The evaluated definition, null before a build; valid until the next build.
    const Buff* GetBuff() const { return _buff.get(); }
    std::int32_t GetLevel() const { return _level; }
    float GetDuration() const { return _cacheDuration; }
    std::int32_t GetRecoveryHp() const { return _cacheRecoveryHp; }
    std::int32_t GetRecoveryMp() const { return _cacheRecoveryMp; }
    std::int32_t GetRecoveryStamina() const { return _cacheRecoveryStamina; }
    std::int32_t GetRecoveryFood() const { return _cacheRecoveryFood; }
    std::int32_t GetRecoveryWater() const { return _cacheRecoveryWater; }
    CharacterStats GetIncreaseStats() const { return _cacheIncreaseStats; }
    CharacterStats GetIncreaseStatsRate() const { return _cacheIncreaseStatsRate; }
    const AttributeMap& GetIncreaseAttributes() const { return _cacheIncreaseAttributes; }
    const AttributeMap& GetIncreaseAttributesRate() const { return _cacheIncreaseAttributesRate; }
    const DamageElementMap& GetIncreaseResistances() const { return _cacheIncreaseResistances; }
    const DamageElementMap& GetIncreaseArmors() const { return _cacheIncreaseArmors; }
    const DamageElementMap& GetIncreaseArmorsRate() const { return _cacheIncreaseArmorsRate; }
    const DamageMap& GetIncreaseDamages() const { return _cacheIncreaseDamages; }
    const DamageMap& GetIncreaseDamagesRate() const { return _cacheIncreaseDamagesRate; }
    const DamageMap& GetDamageOverTimes() const { return _cacheDamageOverTimes; }
    const StatusEffectMap& GetIncreaseStatusEffectResistances() const { return _cacheIncreaseStatusEffectResistances; }
    const BuffRemovalMap& GetBuffRemovals() const { return _cacheBuffRemovals; }
    float GetRemoveBuffWhenAttackChance() const { return _cacheRemoveBuffWhenAttackChance; }
    float GetRemoveBuffWhenAttackedChance() const { return _cacheRemoveBuffWhenAttackedChance; }
    float GetRemoveBuffWhenUseSkillChance() const { return _cacheRemoveBuffWhenUseSkillChance; }
    float GetRemoveBuffWhenUseItemChance() const { return _cacheRemoveBuffWhenUseItemChance; }
    float GetRemoveBuffWhenPickupItemChance() const { return _cacheRemoveBuffWhenPickupItemChance; }
    std::int32_t MaxStack() const { return _cacheMaxStack; }

private:
    std::unique_ptr<Buff> _buff;
    std::int32_t _level = 0;
    float _cacheDuration = 0;
    std::int32_t _cacheRecoveryHp = 0;
    std::int32_t _cacheRecoveryMp = 0;
    std::int32_t _cacheRecoveryStamina = 0;
    std::int32_t _cacheRecoveryFood = 0;
    std::int32_t _cacheRecoveryWater = 0;
    CharacterStats _cacheIncreaseStats;
    CharacterStats _cacheIncreaseStatsRate;
    AttributeMap _cacheIncreaseAttributes;
    AttributeMap _cacheIncreaseAttributesRate;
    DamageElementMap _cacheIncreaseResistances;
    DamageElementMap _cacheIncreaseArmors;
    DamageElementMap _cacheIncreaseArmorsRate;
    DamageMap _cacheIncreaseDamages;
    DamageMap _cacheIncreaseDamagesRate;
    StatusEffectMap _cacheIncreaseStatusEffectResistances;
    BuffRemovalMap _cacheBuffRemovals;
    DamageMap _cacheDamageOverTimes;
    float _cacheRemoveBuffWhenAttackChance = 0;
    float _cacheRemoveBuffWhenAttackedChance = 0;
    float _cacheRemoveBuffWhenUseSkillChance = 0;
    float _cacheRemoveBuffWhenUseItemChance = 0;
    float _cacheRemoveBuffWhenPickupItemChance = 0;
    std::int32_t _cacheMaxStack = 0;
    std::vector<Engine::Ref<BaseSkill>> _cacheSkills;
    std::vector<std::int32_t> _levels;
};

/// Set by an extension to adjust every calculated buff once it is built (with or without definition). Cleared by
/// the process reset.
namespace GameExtensionInstance {
using CalculatedBuffHook = void (*)(CalculatedBuff& buff);
extern CalculatedBuffHook onBuildCalculatedBuff;
}  // namespace GameExtensionInstance

}  // namespace Korvane
