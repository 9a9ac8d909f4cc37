/*
 * Keeps the visual effects on a character in step with its buffs. SetBuffs works out which effect
 * keys should exist, starts loads for those neither shown nor loading, and ends the rest. Loads
 * run as coroutines, so a result may arrive after its buff has gone; the serial kept in
 * loadingEffects decides whether LoadBuffEffect stores the result in the shared caches or destroys
 * it.
 */
#include "game/models/base_character_model.h"

#include "game/character/character_buff.h"
#include "game/data/buff.h"
#include "game/instance/game_instance.h"
#include "game/models/base_character_model_caches.h"
#include "game/models/effects/game_effect.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/record_caches.h"

#include <algorithm>

namespace Korvane {

void BaseCharacterModel::SetBuffs(std::vector<CharacterBuff> buffs)
{
    *_buffs = std::move(buffs);
    SharedCaches& caches = Caches();
    std::vector<std::string> wanted;
    // The first request for a key wins: two stunning buffs both ask for "Stun", but only one set
    // is started. A key is recorded even when its effect list is empty, so whatever is already
    // shown under it stays.
    auto want = [&](const std::string& key, const std::vector<AssetReferenceGameEffect>& effects) {
        if (std::find(wanted.begin(), wanted.end(), key) != wanted.end())
            return;
        wanted.push_back(key);
        WantBuffEffect(key, effects);
    };
    Engine::Ref<GameInstance> gameInstance = CurrentGameInstance();
    for (const CharacterBuff& buff : *_buffs) {
        const CalculatedBuff* calculated = MemoryManager::CharacterBuffs().GetBuff(buff);
        const Buff* data = calculated ? calculated->GetBuff() : nullptr;
        if (!data)
            continue;
        want(buff.GetKey(), data->remoteEffects);
        const std::vector<AssetReferenceGameEffect> none;
        switch (data->ailment) {
            case AilmentPresets::Stun:
                want("Stun", gameInstance ? gameInstance->RemoteStunEffects() : none);
                break;
            case AilmentPresets::Mute:
                want("Mute", gameInstance ? gameInstance->RemoteMuteEffects() : none);
                break;
            case AilmentPresets::Freeze:
                want("Freeze", gameInstance ? gameInstance->RemoteFreezeEffects() : none);
                break;
            default:
                break;
        }
    }
    // DestroyCacheEffect erases from caches.effects, so the keys are copied before the walk.
    std::vector<std::string> shown;
    for (const auto& [key, effects] : caches.effects)
        shown.push_back(key);
    for (const std::string& key : shown)
        if (std::find(wanted.begin(), wanted.end(), key) == wanted.end())
            DestroyCacheEffect(key);
    std::vector<std::string> loading;
    for (const auto& [key, serial] : caches.loadingEffects)
        loading.push_back(key);
    // Dropping the entry is enough to call off a load: LoadBuffEffect then finds no matching
    // serial and destroys what it loaded.
    for (const std::string& key : loading)
        if (std::find(wanted.begin(), wanted.end(), key) == wanted.end())
            caches.loadingEffects.erase(key);
}

void BaseCharacterModel::WantBuffEffect(const std::string& key, const std::vector<AssetReferenceGameEffect>& effects)
{
    SharedCaches& caches = Caches();
    if (caches.effects.contains(key) || caches.loadingEffects.contains(key))
        return;
    InstantiateBuffEffect(key, effects);
}

void BaseCharacterModel::InstantiateBuffEffect(const std::string& buffId,
                                               const std::vector<Engine::Ref<GameEffect>>& buffEffects)
{
    if (!buffEffects.empty())
        CreateCacheEffect(buffId, InstantiateEffect(buffEffects));
}

void BaseCharacterModel::InstantiateBuffEffect(const std::string& buffId,
                                               const std::vector<AssetReferenceGameEffect>& buffEffects)
{
    if (buffEffects.empty())
        return;
    SharedCaches& caches = Caches();
    // Tells apart loads for the same key. If a buff ends during load 3 and returns as load 4, the
    // finishing load 3 sees 4 in the map, destroys its own effects and leaves the entry for load
    // 4.
    const uint64_t serial = ++caches.loadSerial;
    caches.loadingEffects.insert_or_assign(buffId, serial);
    LoadBuffEffect(*this, buffId, buffEffects, serial).Forget();
}

Engine::Task<> BaseCharacterModel::LoadBuffEffect(Engine::Ref<BaseCharacterModel> self, std::string buffId,
                                                  std::vector<AssetReferenceGameEffect> buffEffects, uint64_t serial)
{
    std::optional<std::vector<Engine::Ref<GameEffect>>> effects = co_await self->InstantiateEffect(buffEffects);
    // The model may have gone during the await, so self is tested before its caches are touched.
    // The answer is worked out before the entry is erased, since it depends on the serial stored
    // there.
    bool wanted = false;
    if (self) {
        SharedCaches& caches = self->Caches();
        auto loading = caches.loadingEffects.find(buffId);
        wanted =
            loading != caches.loadingEffects.end() && loading->second == serial && !caches.effects.contains(buffId);
        if (loading != caches.loadingEffects.end() && loading->second == serial)
            caches.loadingEffects.erase(buffId);
    }
    if (wanted) {
        self->CreateCacheEffect(buffId, std::move(effects));
        co_return;
    }
    // A duplicate, or its buff ended while it loaded: nobody would ever end it.
    if (effects)
        for (const auto& effect : *effects)
            if (effect)
                effect->DestroyEffect();
}

void BaseCharacterModel::CreateCacheEffect(const std::string& buffId,
                                           std::optional<std::vector<Engine::Ref<GameEffect>>> effects)
{
    SharedCaches& caches = Caches();
    // An empty optional stores nothing. A key already present keeps its first set, which is why
    // LoadBuffEffect looks for one beforehand and destroys a duplicate itself.
    if (effects && !caches.effects.contains(buffId))
        caches.effects.emplace(buffId, std::move(*effects));
}

void BaseCharacterModel::DestroyCacheEffect(const std::string& buffId)
{
    SharedCaches& caches = Caches();
    // Comes before the early return, so a load still running under this key is called off even
    // when nothing is shown yet.
    caches.loadingEffects.erase(buffId);
    auto found = caches.effects.find(buffId);
    if (buffId.empty() || found == caches.effects.end())
        return;
    for (const auto& effect : found->second)
        if (effect)
            effect->DestroyEffect();
    caches.effects.erase(buffId);
}

void BaseCharacterModel::DestroyCacheEffects()
{
    std::vector<std::string> keys;
    for (const auto& [key, effects] : Caches().effects)
        keys.push_back(key);
    for (const std::string& key : keys)
        DestroyCacheEffect(key);
}

}  // namespace Korvane
