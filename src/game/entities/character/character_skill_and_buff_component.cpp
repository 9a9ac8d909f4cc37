/*
 * Advances everything timed on a character on the server: the vehicle's buff, summons, buffs and
 * skill cooldowns, in that order. EntityUpdate gathers time and starts a Tick once the update
 * interval is reached; the steps all read the same _updatingTime. Each timed source owns an entry
 * in _recoveryBuffs, keyed by its id, which holds its amounts and fractions. Applying an effect
 * can kill the character or change the lists being walked, so the steps watch _deathCount and
 * check indexes again. The On... methods work outside the tick and remove buffs by chance.
 */
#include "game/entities/character/character_skill_and_buff_component.h"

#include "game/character/character_summon.h"
#include "game/data/buff.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_buff_data.h"
#include "game/entities/player/vehicle_entity_interface.h"
#include "game/network/base_game_network_manager.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/character_data_cache.h"

#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"

#include <algorithm>
#include <unordered_set>

namespace Korvane {

namespace character_skill_and_buff_component {

// The parts that differ between the events that can remove a buff. All four must belong to the
// same event, or RemoveByChance would test one event's flag and clear another's.
struct ChanceTrigger {
    bool (CharacterDataCache::*hasChance)() const;
    void (CharacterDataCache::*clearChance)();
    float (CalculatedBuff::*chance)() const;
    BuffRemoveReasons reason;
};

// Only status effects can deal their full amount on every tick; other buff types ignore the
// setting, and so does a buff whose data was not found.
bool IsEveryTickDamage(const CharacterBuff& buff, const Buff* data)
{
    return buff.type == BuffType::StatusEffect && data != nullptr && data->willDamageEverySeconds;
}

}  // namespace character_skill_and_buff_component

void CharacterSkillAndBuffComponent::EntityAwake()
{
    SetAlwaysUpdate(true);
}

void CharacterSkillAndBuffComponent::EntityStart()
{
    _recoveryBuffs.clear();
    // Counting deaths catches what HP alone would miss: a character that dies and is revived
    // within one step has HP above zero again, yet the count has moved.
    if (Engine::Ref<BaseCharacterEntity> character = Entity())
        character->onDead.AddListener(*this, [this]() { ++_deathCount; });
}

void CharacterSkillAndBuffComponent::EntityUpdate()
{
    Engine::Ref<BaseCharacterEntity> character = Entity();
    if (!character || !character->IsServer())
        return;
    if (Engine::Ref<BaseGameNetworkManager> manager = character->CurrentGameManager(); manager && manager->IsLobby())
        return;
    _deltaTime = Engine::Time::UnscaledDeltaTime();
    // Time is added before the checks below, so it keeps growing while the character is dead or
    // recaching, and the next tick receives all of it at once.
    _updatingTime += _deltaTime;
    if (character->IsRecaching() || character->CurrentHp() <= 0 || _updatingTime < SKILL_BUFF_UPDATE_DURATION)
        return;
    Tick(*character);
    // Reset only after Tick, because every step in it reads this value as the elapsed time.
    _updatingTime = 0;
}

// Returns whether the character lived through the tick. The chain stops at the first death, so
// effects still waiting in that tick are not applied to a dead or just revived character.
bool CharacterSkillAndBuffComponent::Tick(BaseCharacterEntity& character)
{
    const int32_t deathsBefore = _deathCount;
    const auto died = [&]() { return _deathCount != deathsBefore || character.CurrentHp() <= 0; };
    UpdateVehicleBuff(character);
    if (!died() && UpdateSummons(character) && !died() && UpdateBuffs(character) && !died())
        UpdateSkillUsages(character);
    // Runs after a death as well, since whatever removed buffs or summons during the tick may have
    // left their recovery data behind.
    DropStaleRecoveryData(character);
    return !died();
}

// Creates the entry when it is absent, so callers must test contains first to learn whether
// SetupByBuff is still due. The map holds pointers, so the returned reference survives a rehash
// but not the erasure of its entry.
CharacterRecoveryData& CharacterSkillAndBuffComponent::RecoveryDataFor(const std::string& key)
{
    auto found = _recoveryBuffs.find(key);
    if (found != _recoveryBuffs.end())
        return *found.value();
    auto data = std::make_unique<CharacterRecoveryData>(Entity());
    CharacterRecoveryData& result = *data;
    _recoveryBuffs.insert({key, std::move(data)});
    return result;
}

void CharacterSkillAndBuffComponent::UpdateVehicleBuff(BaseCharacterEntity& character)
{
    Engine::Ref<IVehicleEntity> vehicle = character.PassengingVehicleEntity();
    if (vehicle != _vehicleOfBuff || !vehicle) {
        // A new vehicle brings its own amounts, so the old data must not carry over.
        _recoveryBuffs.erase(KEY_VEHICLE_BUFF);
        _vehicleOfBuff = vehicle;
    }
    if (!vehicle)
        return;
    const CalculatedBuff& calculated = vehicle->GetBuff();
    const float duration = calculated.GetDuration();
    if (duration <= 0)
        return;
    const bool isNew = !_recoveryBuffs.contains(KEY_VEHICLE_BUFF);
    CharacterRecoveryData& recovery = RecoveryDataFor(KEY_VEHICLE_BUFF);
    if (isNew)
        recovery.SetupByBuff(CharacterBuff::Empty, calculated);
    // The share is not capped, so the amounts repeat for as long as the ride lasts: with a
    // duration of 10 s, a 0.5 s tick applies 0.05, and 20 s of riding gives the full amounts
    // twice.
    recovery.Apply(_updatingTime / duration);
}

bool CharacterSkillAndBuffComponent::UpdateSummons(BaseCharacterEntity& character)
{
    const int32_t deathsBefore = _deathCount;
    IRecordList<CharacterSummon>& summons = character.Summons();
    // Walks backwards so that removing an entry does not shift those still to come. The index is
    // checked again because an effect may have shortened the list by more than one.
    for (int32_t i = summons.Count() - 1; i >= 0; --i) {
        if (i >= summons.Count())
            continue;
        CharacterSummon summon = summons.Get(i);
        if (summon.ShouldRemove()) {
            _recoveryBuffs.erase(summon.id);
            summons.RemoveAt(i);
            // Works on the local copy, after both the record and its recovery data are gone.
            summon.UnSummon(character);
        } else {
            summon.Update(_updatingTime);
            // The update changed only a copy, so it has to be written back.
            summons.Set(i, summon);
            // A dismissed summon gives nothing more: its share was spread over the ticks of its life.
            ApplySummonBuff(summon);
        }
        if (_deathCount != deathsBefore || character.CurrentHp() <= 0)
            return false;
    }
    return true;
}

// Data is set up on the first tick that sees this summon and reused afterwards, which keeps the
// drawn damage total and the fractions. Having no buff or no positive duration means there is
// nothing to share out.
void CharacterSkillAndBuffComponent::ApplySummonBuff(const CharacterSummon& summon)
{
    const CalculatedBuff* calculated = summon.GetBuff();
    if (calculated == nullptr)
        return;
    const float duration = calculated->GetDuration();
    if (duration <= 0)
        return;
    const bool isNew = !_recoveryBuffs.contains(summon.id);
    CharacterRecoveryData& recovery = RecoveryDataFor(summon.id);
    if (isNew)
        recovery.SetupByBuff(CharacterBuff::Empty, *calculated);
    recovery.Apply(_updatingTime / duration);
}

// Returns false as soon as the character has died, leaving the remaining buffs untouched. A buff
// is removed on the tick after its time runs out: with 0.2 s left, a 0.5 s tick pays the last
// share and stores -0.3, and the next tick removes it.
bool CharacterSkillAndBuffComponent::UpdateBuffs(BaseCharacterEntity& character)
{
    using character_skill_and_buff_component::IsEveryTickDamage;
    const int32_t deathsBefore = _deathCount;
    IRecordList<CharacterBuff>& buffs = character.Buffs();
    for (int32_t i = buffs.Count() - 1; i >= 0; --i) {
        if (i >= buffs.Count())
            continue;
        CharacterBuff buff = buffs.Get(i);
        if (buff.buffRemainsDuration <= 0) {
            _recoveryBuffs.erase(buff.id);
            character.OnRemoveBuff(buff, BuffRemoveReasons::Timeout);
            // OnRemoveBuff may already have changed the list, so the record is compared first;
            // otherwise a different buff that moved to this index would be removed.
            if (i < buffs.Count() && buffs.Get(i) == buff)
                buffs.RemoveAt(i);
            if (_deathCount != deathsBefore || character.CurrentHp() <= 0)
                return false;
            continue;
        }
        // Kept from before the subtraction, because BuffTickRate limits the share to the time that
        // was really left.
        const float remainsBefore = buff.buffRemainsDuration;
        buff.buffRemainsDuration -= _updatingTime;
        // Stored before the effect is applied: Apply can change the list, and a later write to
        // this index could overwrite another buff.
        buffs.Set(i, buff);

        const Buff* data = CharacterBuffData::Find(buff.type, buff.dataId);
        CalculatedBuff calculated(data, buff.level);
        const float duration = calculated.GetDuration();
        if (duration > 0) {
            const bool isNew = !_recoveryBuffs.contains(buff.id);
            CharacterRecoveryData& recovery = RecoveryDataFor(buff.id);
            if (isNew)
                recovery.SetupByBuff(buff, calculated);
            recovery.Apply(BuffTickRate(_updatingTime, remainsBefore, duration, IsEveryTickDamage(buff, data)));
        }
        if (_deathCount != deathsBefore || character.CurrentHp() <= 0)
            return false;
    }
    return true;
}

void CharacterSkillAndBuffComponent::UpdateSkillUsages(BaseCharacterEntity& character)
{
    IRecordList<CharacterSkillUsage>& usages = character.SkillUsages();
    for (int32_t i = usages.Count() - 1; i >= 0; --i) {
        if (i >= usages.Count())
            continue;
        CharacterSkillUsage usage = usages.Get(i);
        // As with buffs, a cooldown that runs out is stored at zero or below and removed on the
        // following tick.
        if (usage.coolDownRemainsDuration <= 0) {
            usages.RemoveAt(i);
            continue;
        }
        usage.coolDownRemainsDuration -= _updatingTime;
        usages.Set(i, usage);
    }
}

// Erases recovery data whose buff or summon is no longer in the character's lists, whichever way
// it was removed. The vehicle's entry has no record in either list, so it is exempt here and
// managed by UpdateVehicleBuff.
void CharacterSkillAndBuffComponent::DropStaleRecoveryData(BaseCharacterEntity& character)
{
    std::unordered_set<std::string> alive;
    for (int32_t i = 0; i < character.Buffs().Count(); ++i)
        alive.insert(character.Buffs().Get(i).id);
    for (int32_t i = 0; i < character.Summons().Count(); ++i)
        alive.insert(character.Summons().Get(i).id);
    for (auto it = _recoveryBuffs.begin(); it != _recoveryBuffs.end();) {
        if (it->first != KEY_VEHICLE_BUFF && !alive.contains(it->first))
            it = _recoveryBuffs.erase(it);
        else
            ++it;
    }
}

namespace character_skill_and_buff_component {

// The cached flag spares the scan when no buff reacts to the event. Otherwise each buff with a
// chance above zero gets one draw of its own, so a single event can remove several.
void RemoveByChance(BaseCharacterEntity& character, const ChanceTrigger& trigger)
{
    Engine::Ref<CharacterDataCache> cache = character.CachedData;
    if (!cache || !((*cache).*trigger.hasChance)())
        return;
    bool anyChanceRemains = false;
    IRecordList<CharacterBuff>& buffs = character.Buffs();
    for (int32_t i = buffs.Count() - 1; i >= 0; --i) {
        if (i >= buffs.Count())
            continue;
        const CharacterBuff buff = buffs.Get(i);
        CalculatedBuff calculated(CharacterBuffData::Find(buff.type, buff.dataId), buff.level);
        const float chance = (calculated.*trigger.chance)();
        if (chance <= 0)
            continue;
        // With a chance of 0.3, a draw of 0.7 keeps the buff and a draw of 0.2 removes it. A
        // survivor means the flag must stay set for the next event.
        if (chance < Engine::Random::Value()) {
            anyChanceRemains = true;
            continue;
        }
        character.OnRemoveBuff(buff, trigger.reason);
        if (i < buffs.Count() && buffs.Get(i) == buff)
            buffs.RemoveAt(i);
    }
    // The flag is cleared only when no buff with a chance survived. The cache is read from the
    // character again, as the removals may have replaced or dropped it.
    if (!anyChanceRemains && character.CachedData)
        ((*character.CachedData).*trigger.clearChance)();
}

}  // namespace character_skill_and_buff_component

void CharacterSkillAndBuffComponent::OnAttack()
{
    if (Engine::Ref<BaseCharacterEntity> character = Entity())
        character_skill_and_buff_component::RemoveByChance(
            *character,
            {&CharacterDataCache::HavingChanceToRemoveBuffWhenAttack,
             &CharacterDataCache::ClearChanceToRemoveBuffWhenAttack, &CalculatedBuff::GetRemoveBuffWhenAttackChance,
             BuffRemoveReasons::RemoveByAttackRemoveChance});
}

void CharacterSkillAndBuffComponent::OnAttacked()
{
    if (Engine::Ref<BaseCharacterEntity> character = Entity())
        character_skill_and_buff_component::RemoveByChance(
            *character,
            {&CharacterDataCache::HavingChanceToRemoveBuffWhenAttacked,
             &CharacterDataCache::ClearChanceToRemoveBuffWhenAttacked, &CalculatedBuff::GetRemoveBuffWhenAttackedChance,
             BuffRemoveReasons::RemoveByAttackedRemoveChance});
}

void CharacterSkillAndBuffComponent::OnUseSkill()
{
    if (Engine::Ref<BaseCharacterEntity> character = Entity())
        character_skill_and_buff_component::RemoveByChance(
            *character,
            {&CharacterDataCache::HavingChanceToRemoveBuffWhenUseSkill,
             &CharacterDataCache::ClearChanceToRemoveBuffWhenUseSkill, &CalculatedBuff::GetRemoveBuffWhenUseSkillChance,
             BuffRemoveReasons::RemoveByUseSkillRemoveChance});
}

void CharacterSkillAndBuffComponent::OnUseItem()
{
    if (Engine::Ref<BaseCharacterEntity> character = Entity())
        character_skill_and_buff_component::RemoveByChance(
            *character,
            {&CharacterDataCache::HavingChanceToRemoveBuffWhenUseItem,
             &CharacterDataCache::ClearChanceToRemoveBuffWhenUseItem, &CalculatedBuff::GetRemoveBuffWhenUseItemChance,
             BuffRemoveReasons::RemoveByUseItemRemoveChance});
}

void CharacterSkillAndBuffComponent::OnPickupItem()
{
    if (Engine::Ref<BaseCharacterEntity> character = Entity())
        character_skill_and_buff_component::RemoveByChance(
            *character, {&CharacterDataCache::HavingChanceToRemoveBuffWhenPickupItem,
                         &CharacterDataCache::ClearChanceToRemoveBuffWhenPickupItem,
                         &CalculatedBuff::GetRemoveBuffWhenPickupItemChance, BuffRemoveReasons::RemoveByPickupChance});
}

// The death listener captures this component, so it is taken off before the rest is released.
// _deathCount may keep its value, since it is only ever compared within one tick.
void CharacterSkillAndBuffComponent::Clean()
{
    if (Engine::Ref<BaseCharacterEntity> character = Entity())
        character->onDead.RemoveListeners(*this);
    _recoveryBuffs.clear();
    _vehicleOfBuff.Reset();
    BaseGameEntityComponent::Clean();
}

}  // namespace Korvane

DESCRIBE(Korvane::CharacterSkillAndBuffComponent, Engine::Component);
