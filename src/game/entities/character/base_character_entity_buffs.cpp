/*
 * Applies buffs to a character on the server and carries out the changes that buffs make to its
 * hit points, mana, stamina, food and water. A buff is stored as a record of type, data id and
 * level, and CharacterBuffData::Find resolves that record to its definition whenever the
 * definition is needed. ApplyBuff either extends a matching record or passes a new one through
 * chance, tag restrictions and removals before storing it. The recovery and decrease handlers
 * share one sequence: floor the amount, change the value, show combat text, raise the event.
 */
#include "game/entities/character/base_character_entity.h"
#include "game/entities/character/character_buff_data.h"
#include "game/entities/character/character_recovery_data.h"

#include "game/data/buff.h"
#include "game/data/buff_removal.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/status_effect.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/calculated_buff.h"

#include "engine/base/random.h"

#include <algorithm>
#include <memory>

namespace Korvane {

namespace base_character_entity_buffs {

// An unknown id yields an empty reference, and the lookup never adds an entry to the registry.
template <class T>
Engine::Ref<T> FindData(DataRegistry<T>& registry, int32_t dataId)
{
    auto found = registry.find(dataId);
    return found != registry.end() ? found->second : Engine::Ref<T>{};
}

}  // namespace base_character_entity_buffs

// Returns a pointer the caller does not own, or null when the id is unknown or the entry carries
// no such buff. For guild skills and status effects it points into the registered object itself,
// so it must not outlive that object.
const Buff* CharacterBuffData::Find(BuffType type, int32_t dataId)
{
    using base_character_entity_buffs::FindData;
    switch (type) {
        case BuffType::SkillBuff:
        case BuffType::SkillDebuff: {
            Engine::Ref<BaseSkill> skill = FindData(GameInstance::Skills(), dataId);
            if (!skill)
                return nullptr;
            return type == BuffType::SkillBuff ? skill->TryGetBuff() : skill->TryGetDebuff();
        }
        case BuffType::PotionBuff: {
            Engine::Ref<BaseItem> item = FindData(GameInstance::Items(), dataId);
            // Two conditions must hold: the item is of the potion type, and its class implements
            // IItemWithBuffData. The cast gives null when the second fails.
            if (!item || item->ItemType() != ItemType::Potion)
                return nullptr;
            const auto* withBuff = dynamic_cast<const IItemWithBuffData*>(item.Get());
            return withBuff != nullptr ? &withBuff->BuffData() : nullptr;
        }
        case BuffType::GuildSkillBuff: {
            Engine::Ref<GuildSkill> guildSkill = FindData(GameInstance::GuildSkills(), dataId);
            return guildSkill ? &guildSkill->buff : nullptr;
        }
        case BuffType::StatusEffect: {
            Engine::Ref<StatusEffect> statusEffect = FindData(GameInstance::StatusEffects(), dataId);
            return statusEffect ? &statusEffect->buff : nullptr;
        }
    }
    // Reached only for a type value that matches none of the cases.
    return nullptr;
}

namespace base_character_entity_buffs {

float CalculatedDuration(const CharacterBuff& record)
{
    CalculatedBuff calculated(CharacterBuffData::Find(record.type, record.dataId), record.level);
    return calculated.GetDuration();
}

}  // namespace base_character_entity_buffs

// Type and data id together identify a buff. A matching entry is refreshed and the call ends
// there, so a refresh skips the chance roll, the tag check, the removals and OnApplyBuff.
void BaseCharacterEntity::ApplyBuff(int32_t dataId, BuffType type, int32_t level, const EntityInfo& buffApplier,
                                    const CharacterItem& buffApplierWeapon)
{
    using namespace base_character_entity_buffs;
    if (!IsServer() || CurrentHp() < 1)
        return;

    // This count also serves the tag loop further down, which is valid because nothing is added to
    // or removed from the list between the two.
    const int32_t count = buffs.Count();
    for (int32_t i = 0; i < count; ++i) {
        CharacterBuff entry = buffs.Get(i);
        if (entry.type != type || entry.dataId != dataId)
            continue;
        // The time added is the duration at the level the entry had before this refresh.
        const float addedDuration = CalculatedDuration(entry);
        if (entry.level < level)
            entry.level = level;
        // Time is added to what remains, not reset. If level 1 lasts 10 seconds and 4 are left, a
        // level 3 refresh leaves 14 seconds at level 3; a lower level adds time but does not lower
        // the entry.
        entry.buffRemainsDuration += addedDuration;
        entry.SetApplier(buffApplier, buffApplierWeapon);
        // The entry is a local copy, so the changes above take effect only through this write.
        buffs.Set(i, entry);
        return;
    }

    const Buff* buffData = CharacterBuffData::Find(type, dataId);
    if (buffData == nullptr)
        return;
    // The chance is scaled by the level of the character receiving the buff, not by the level of
    // the buff.
    if (buffData->enableApplyChance && Engine::Random::Value() > buffData->applyChance.GetAmount(Level()))
        return;

    // The member list is scratch space that gathers the tags blocked by all present buffs. It must
    // be emptied first, or tags from an earlier call would still block. Duplicates do no harm, as
    // it is only searched.
    _restrictBuffTags.clear();
    for (int32_t i = 0; i < count; ++i) {
        const CharacterBuff present = buffs.Get(i);
        if (const Buff* presentData = CharacterBuffData::Find(present.type, present.dataId))
            _restrictBuffTags.insert(_restrictBuffTags.end(), presentData->restrictTags.begin(),
                                     presentData->restrictTags.end());
    }
    // A buff without a tag cannot be restricted by others.
    if (!buffData->tag.empty() &&
        std::find(_restrictBuffTags.begin(), _restrictBuffTags.end(), buffData->tag) != _restrictBuffTags.end())
        return;

    CharacterBuff record = CharacterBuff::Create(type, dataId, level);
    CalculatedBuff calculated(buffData, level);

    const BuffRemovalMap& removals = calculated.GetBuffRemovals();
    if (!removals.empty() && buffs.Count() > 0) {
        for (const auto& [removal, totalChance] : removals) {
            if (!removal.IsValid())
                continue;
            const std::string removalId = removal.GetId();
            // Walking backwards keeps the indexes still to be visited valid, since RemoveAt shifts
            // only the entries behind the removed one.
            for (int32_t i = buffs.Count() - 1; i >= 0; --i) {
                const CharacterBuff present = buffs.Get(i);
                if (present.GetKey() != removalId || !removal.RandomRemoveOccurs(totalChance, present.level))
                    continue;
                // Listeners are told while the buff is still in the list.
                OnRemoveBuff(present, BuffRemoveReasons::RemoveByOtherBuffs);
                buffs.RemoveAt(i);
            }
            if (buffs.Count() == 0)
                break;
        }
    }

    // Applier and duration are filled in before OnApplyBuff so that its listeners receive a
    // complete record; the record itself joins the list only after they have run.
    record.SetApplier(buffApplier, buffApplierWeapon);
    record.buffRemainsDuration = calculated.GetDuration();
    OnApplyBuff(record);
    buffs.Add(record);

    if (calculated.GetDuration() <= 0) {
        // An instant buff has no time to spread its amounts over: they land at once, whole.
        CharacterRecoveryData recovery{Engine::Ref<BaseCharacterEntity>(*this)};
        recovery.SetupByBuff(record, calculated);
        recovery.Apply(1);
    }
}

void BaseCharacterEntity::OnApplyBuff(const CharacterBuff& characterBuff)
{
    onApplyBuff.Invoke(characterBuff);
}

void BaseCharacterEntity::OnRemoveBuff(const CharacterBuff& characterBuff, BuffRemoveReasons reason)
{
    onRemoveBuff.Invoke(characterBuff, reason);
}

namespace base_character_entity_buffs {

void ShowAmount(BaseCharacterEntity& character, CombatAmountType type, int32_t amount)
{
    character.CallRpcAppendCombatText(type, HitEffectsSourceType::None, 0, amount);
}

}  // namespace base_character_entity_buffs

// A negative amount counts as 0, so a recovery cannot take hit points away. No upper limit is
// applied here: at 95 of 100, an amount of 10 asks for 105, and ValidateRecovery is the step that
// brings such values back into range.
void BaseCharacterEntity::OnBuffHpRecovery(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentHp(CurrentHp() + amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::HpRecovery, amount);
    onBuffHpRecovery.Invoke(causer, amount);
}

// The difference may fall below zero, as 5 minus 8 asks for -3. Death is not decided here but in
// ValidateRecovery, which tests the hit points.
void BaseCharacterEntity::OnBuffHpDecrease(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentHp(CurrentHp() - amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::HpDecrease, amount);
    onBuffHpDecrease.Invoke(causer, amount);
}

void BaseCharacterEntity::OnBuffMpRecovery(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentMp(CurrentMp() + amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::MpRecovery, amount);
    onBuffMpRecovery.Invoke(causer, amount);
}

// Running out of mana has no consequence of its own in ValidateRecovery, which only raises the
// value to 0.
void BaseCharacterEntity::OnBuffMpDecrease(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentMp(CurrentMp() - amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::MpDecrease, amount);
    onBuffMpDecrease.Invoke(causer, amount);
}

void BaseCharacterEntity::OnBuffStaminaRecovery(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentStamina(CurrentStamina() + amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::StaminaRecovery, amount);
    onBuffStaminaRecovery.Invoke(causer, amount);
}

// Combat text and event carry the floored request, not the change achieved: taking 10 from a
// stamina of 3 still reports 10.
void BaseCharacterEntity::OnBuffStaminaDecrease(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentStamina(CurrentStamina() - amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::StaminaDecrease, amount);
    onBuffStaminaDecrease.Invoke(causer, amount);
}

// The event comes last, after the setter, so a listener is called once the new value has been
// handed over.
void BaseCharacterEntity::OnBuffFoodRecovery(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentFood(CurrentFood() + amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::FoodRecovery, amount);
    onBuffFoodRecovery.Invoke(causer, amount);
}

void BaseCharacterEntity::OnBuffFoodDecrease(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentFood(CurrentFood() - amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::FoodDecrease, amount);
    onBuffFoodDecrease.Invoke(causer, amount);
}

void BaseCharacterEntity::OnBuffWaterRecovery(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentWater(CurrentWater() + amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::WaterRecovery, amount);
    onBuffWaterRecovery.Invoke(causer, amount);
}

// An amount of 0 is not filtered out; it still sends combat text and raises the event.
void BaseCharacterEntity::OnBuffWaterDecrease(const EntityInfo& causer, int32_t amount)
{
    amount = std::max(amount, 0);
    SetCurrentWater(CurrentWater() - amount);
    base_character_entity_buffs::ShowAmount(*this, CombatAmountType::WaterDecrease, amount);
    onBuffWaterDecrease.Invoke(causer, amount);
}

}  // namespace Korvane
