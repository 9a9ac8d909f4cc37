/*
 * Tries each status effect of a list on one target: a roll against the target's resistance may
 * skip it, otherwise it lands as a buff and the effect's own apply step follows. A null list or a
 * level below 1 does nothing.
 */
#include "game/character/character_use_checks.h"

#include "game/data/amounts.h"
#include "game/data/buff_type.h"
#include "game/data/status_effect.h"
#include "game/entities/character/base_character_entity.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"

namespace Korvane {

void CharacterDataExtensions::ApplyStatusEffect(const std::vector<StatusEffectApplying>* statusEffects,
                                                std::int32_t level, const EntityInfo& applier,
                                                const CharacterItem& weapon,
                                                const Engine::Ref<BaseCharacterEntity>& target)
{
    if (level < 1 || statusEffects == nullptr)
        return;
    for (const StatusEffectApplying& entry : *statusEffects) {
        // Tested again on every pass, because applying one effect may leave no target for the
        // next.
        if (!target)
            return;
        const Engine::Ref<StatusEffect>& effect = entry.statusEffect;
        if (!effect)
            continue;
        // Looked up for each entry, so a cache replaced while an earlier effect was applied is not
        // read stale. Without any cache the resistance counts as 0.
        Engine::Ref<CharacterDataCache> cache = target->CachedData;
        if (!cache)
            cache = CharacterDataCacheManager::GetCaches(*target);
        const float resistance = cache ? cache->GetStatusEffectResistance(effect->DataId()) : 0.0f;
        if (effect->RandomResistOccurs(resistance, level))
            continue;
        const std::int32_t buffLevel = entry.buffLevel.GetAmount(level);
        target->ApplyBuff(effect->DataId(), BuffType::StatusEffect, buffLevel, applier, weapon);
        effect->OnApply(*target, applier, weapon, level, buffLevel);
    }
}

}  // namespace Korvane
