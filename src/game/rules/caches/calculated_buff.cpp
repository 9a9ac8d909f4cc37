/*
 * Turns a buff definition plus a level, or a list of skills with their levels, into plain numbers
 * and maps kept in the object, so that readers use stored results instead of evaluating the
 * definition again. Both build paths empty the maps, call the BuffExtensions getters to fill the
 * fields, and end by handing the object to one process-wide hook. The single path assigns each
 * number, while the skill path adds up one contribution per usable skill. Getters reflect the last
 * build, so a changed level or definition shows only after another one.
 */
#include "game/rules/caches/calculated_buff.h"

#include "engine/base/process_reset.h"
#include "game/data/buff.h"
#include "game/data/buff_extensions.h"
#include "game/data/skills/base_skill.h"

#include <algorithm>

namespace Korvane {

namespace GameExtensionInstance {
// Shared by all instances and read at the end of each build; setting it does not touch objects
// already built. Null means no extension step.
CalculatedBuffHook onBuildCalculatedBuff = nullptr;
}  // namespace GameExtensionInstance

namespace calculated_buff {

void ResetHook()
{
    GameExtensionInstance::onBuildCalculatedBuff = nullptr;
}

// A namespace-scope object, so the reset callback is registered during static initialisation
// without any explicit call.
const Engine::ProcessReset::Registration registration{"CalculatedBuff hook", &ResetHook};

}  // namespace calculated_buff

CalculatedBuff::CalculatedBuff() = default;

// Delegates to Build, so the hook already runs during construction; by then every member has its
// initial value.
CalculatedBuff::CalculatedBuff(const Buff* buff, std::int32_t level)
{
    Build(buff, level);
}

// Defined here, where Buff is a complete type: the header only forward-declares it, and unique_ptr
// needs the full type to delete it.
CalculatedBuff::~CalculatedBuff() = default;

// Touches only the maps; the numbers, level, definition copy and skill lists stay as they are.
// References given out by the map getters remain bound to the same maps but now see them empty.
void CalculatedBuff::Clear()
{
    _cacheIncreaseAttributes.clear();
    _cacheIncreaseAttributesRate.clear();
    _cacheIncreaseResistances.clear();
    _cacheIncreaseArmors.clear();
    _cacheIncreaseArmorsRate.clear();
    _cacheIncreaseDamages.clear();
    _cacheIncreaseDamagesRate.clear();
    _cacheIncreaseStatusEffectResistances.clear();
    _cacheBuffRemovals.clear();
    _cacheDamageOverTimes.clear();
}

void CalculatedBuff::Build(const Buff* buff, std::int32_t level)
{
    // Passing the object's own GetBuff() keeps the present copy, which allows a rebuild at another
    // level without copying. Any other pointer replaces the copy, which ends the life of pointers
    // obtained earlier from GetBuff().
    if (buff != _buff.get())
        _buff = buff ? std::make_unique<Buff>(*buff) : nullptr;
    _level = level;
    Clear();
    // A reused object must not keep an earlier buff's numbers when this one has no definition.
    _cacheDuration = 0;
    _cacheRecoveryHp = 0;
    _cacheRecoveryMp = 0;
    _cacheRecoveryStamina = 0;
    _cacheRecoveryFood = 0;
    _cacheRecoveryWater = 0;
    _cacheIncreaseStats = CharacterStats{};
    _cacheIncreaseStatsRate = CharacterStats{};
    _cacheRemoveBuffWhenAttackChance = 0;
    _cacheRemoveBuffWhenAttackedChance = 0;
    _cacheRemoveBuffWhenUseSkillChance = 0;
    _cacheRemoveBuffWhenUseItemChance = 0;
    _cacheRemoveBuffWhenPickupItemChance = 0;
    _cacheMaxStack = 0;
    if (_buff) {
        // Values are read from the owned copy, so later edits to the caller's definition have no
        // effect until the next build. The level is passed on as given, with no range check here.
        const Buff& source = *_buff;
        _cacheDuration = BuffExtensions::GetDuration(source, level);
        _cacheRecoveryHp = BuffExtensions::GetRecoveryHp(source, level);
        _cacheRecoveryMp = BuffExtensions::GetRecoveryMp(source, level);
        _cacheRecoveryStamina = BuffExtensions::GetRecoveryStamina(source, level);
        _cacheRecoveryFood = BuffExtensions::GetRecoveryFood(source, level);
        _cacheRecoveryWater = BuffExtensions::GetRecoveryWater(source, level);
        _cacheIncreaseStats = BuffExtensions::GetIncreaseStats(source, level);
        _cacheIncreaseStatsRate = BuffExtensions::GetIncreaseStatsRate(source, level);
        // The map getters write into the maps passed to them, which is why Clear has to run before
        // this point.
        BuffExtensions::GetIncreaseAttributes(source, level, _cacheIncreaseAttributes);
        BuffExtensions::GetIncreaseAttributesRate(source, level, _cacheIncreaseAttributesRate);
        BuffExtensions::GetIncreaseResistances(source, level, _cacheIncreaseResistances);
        BuffExtensions::GetIncreaseArmors(source, level, _cacheIncreaseArmors);
        BuffExtensions::GetIncreaseArmorsRate(source, level, _cacheIncreaseArmorsRate);
        BuffExtensions::GetIncreaseDamages(source, level, _cacheIncreaseDamages);
        BuffExtensions::GetIncreaseDamagesRate(source, level, _cacheIncreaseDamagesRate);
        BuffExtensions::GetIncreaseStatusEffectResistances(source, level, _cacheIncreaseStatusEffectResistances);
        BuffExtensions::GetBuffRemovals(source, level, _cacheBuffRemovals);
        BuffExtensions::GetDamageOverTimes(source, level, _cacheDamageOverTimes);
        _cacheRemoveBuffWhenAttackChance = BuffExtensions::GetRemoveBuffWhenAttackChance(source, level);
        _cacheRemoveBuffWhenAttackedChance = BuffExtensions::GetRemoveBuffWhenAttackedChance(source, level);
        _cacheRemoveBuffWhenUseSkillChance = BuffExtensions::GetRemoveBuffWhenUseSkillChance(source, level);
        _cacheRemoveBuffWhenUseItemChance = BuffExtensions::GetRemoveBuffWhenUseItemChance(source, level);
        _cacheRemoveBuffWhenPickupItemChance = BuffExtensions::GetRemoveBuffWhenPickupItemChance(source, level);
        _cacheMaxStack = BuffExtensions::GetMaxStack(source, level);
    }
    // Comes last so that the hook sees finished values. A hook that calls Build on the same object
    // would enter itself again.
    if (GameExtensionInstance::onBuildCalculatedBuff)
        GameExtensionInstance::onBuildCalculatedBuff(*this);
}

void CalculatedBuff::Build(std::vector<Engine::Ref<BaseSkill>> skills, std::vector<std::int32_t> levels)
{
    // Keeps the lists in the object; the parameters are moved from, so the loop below must read
    // the members.
    _cacheSkills = std::move(skills);
    _levels = std::move(levels);
    // An empty definition stands in here, so GetBuff() is not null after this build, but it holds
    // none of the summed values.
    _buff = std::make_unique<Buff>();
    Clear();
    // Surplus entries on either side are ignored: three skills with two levels give two pairs.
    const std::size_t count = std::min(_cacheSkills.size(), _levels.size());
    for (std::size_t i = 0; i < count; ++i) {
        const BaseSkill* skill = _cacheSkills[i].Get();
        // Skipping a null skill or one without a buff does not shift the pairing, since both lists
        // are read at the same index.
        if (!skill)
            continue;
        const Buff* buff = skill->TryGetBuff();
        if (!buff)
            continue;
        const std::int32_t level = _levels[i];
        _cacheDuration += BuffExtensions::GetDuration(*buff, level);
        _cacheRecoveryHp += BuffExtensions::GetRecoveryHp(*buff, level);
        _cacheRecoveryMp += BuffExtensions::GetRecoveryMp(*buff, level);
        _cacheRecoveryStamina += BuffExtensions::GetRecoveryStamina(*buff, level);
        _cacheRecoveryFood += BuffExtensions::GetRecoveryFood(*buff, level);
        _cacheRecoveryWater += BuffExtensions::GetRecoveryWater(*buff, level);
        _cacheIncreaseStats = _cacheIncreaseStats + BuffExtensions::GetIncreaseStats(*buff, level);
        _cacheIncreaseStatsRate = _cacheIncreaseStatsRate + BuffExtensions::GetIncreaseStatsRate(*buff, level);
        // The same maps go to the getters for every skill and are not cleared in between, so the
        // sum relies on the getters adding to existing entries.
        BuffExtensions::GetIncreaseAttributes(*buff, level, _cacheIncreaseAttributes);
        BuffExtensions::GetIncreaseAttributesRate(*buff, level, _cacheIncreaseAttributesRate);
        BuffExtensions::GetIncreaseResistances(*buff, level, _cacheIncreaseResistances);
        BuffExtensions::GetIncreaseArmors(*buff, level, _cacheIncreaseArmors);
        BuffExtensions::GetIncreaseArmorsRate(*buff, level, _cacheIncreaseArmorsRate);
        BuffExtensions::GetIncreaseDamages(*buff, level, _cacheIncreaseDamages);
        BuffExtensions::GetIncreaseDamagesRate(*buff, level, _cacheIncreaseDamagesRate);
        BuffExtensions::GetIncreaseStatusEffectResistances(*buff, level, _cacheIncreaseStatusEffectResistances);
        BuffExtensions::GetBuffRemovals(*buff, level, _cacheBuffRemovals);
        BuffExtensions::GetDamageOverTimes(*buff, level, _cacheDamageOverTimes);
        // Chances are plainly added, with no cap here: skills with 0.6 and 0.7 contribute 1.3
        // together.
        _cacheRemoveBuffWhenAttackChance += BuffExtensions::GetRemoveBuffWhenAttackChance(*buff, level);
        _cacheRemoveBuffWhenAttackedChance += BuffExtensions::GetRemoveBuffWhenAttackedChance(*buff, level);
        _cacheRemoveBuffWhenUseSkillChance += BuffExtensions::GetRemoveBuffWhenUseSkillChance(*buff, level);
        _cacheRemoveBuffWhenUseItemChance += BuffExtensions::GetRemoveBuffWhenUseItemChance(*buff, level);
        _cacheRemoveBuffWhenPickupItemChance += BuffExtensions::GetRemoveBuffWhenPickupItemChance(*buff, level);
        _cacheMaxStack += BuffExtensions::GetMaxStack(*buff, level);
    }
    // Runs once for the whole sum, not per skill, and also when no skill contributed.
    if (GameExtensionInstance::onBuildCalculatedBuff)
        GameExtensionInstance::onBuildCalculatedBuff(*this);
}

}  // namespace Korvane
