#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/character/character_buff.h"
#include "game/character/character_item.h"
#include "game/character/character_summon.h"
#include "game/entities/entity_info.h"
#include "game/rules/caches/calculated_buff.h"
#include "game/rules/caches/calculated_item_buff.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <memory>
#include <string>

namespace Korvane {

class BaseSkill;
class BaseMonsterCharacterEntity;
class GuildSkill;
class IPetItem;
class StatusEffect;
class AssetReference;

/// What a buff record refers to, kept under the record's id so that every copy of the record finds it: the
/// calculated buff, rebuilt when type, data id or level change.
class CharacterBuffCacheData {
public:
    CharacterBuffCacheData& Prepare(const CharacterBuff& record);
    void Clear();

    Engine::Ref<BaseSkill> GetSkill() const;
    Engine::Ref<BaseItem> GetItem() const;
    Engine::Ref<GuildSkill> GetGuildSkill() const;
    Engine::Ref<StatusEffect> GetStatusEffect() const;
    /// Valid until the entry is prepared for another level or dropped; read it at once.
    const CalculatedBuff& GetBuff();
    const std::string& GetKey() const { return _cacheKey; }

    float touchedTime = 0;
    /// Who applied the buff and with which weapon; defaults until SetApplier, and again once the entry is dropped.
    EntityInfo buffApplier;
    CharacterItem buffApplierWeapon;

private:
    BuffType _type = BuffType::SkillBuff;
    std::int32_t _dataId = 0;
    std::int32_t _level = 0;
    bool _prepared = false;
    std::string _cacheKey;
    std::unique_ptr<CalculatedBuff> _cacheBuff;
    bool _recachingBuff = false;
};

/// What an item record refers to: its calculated item buff, rebuilt when data id, level, seed or version change.
class CharacterItemCacheData {
public:
    CharacterItemCacheData& Prepare(const CharacterItem& record);
    void Clear();
    /// Valid until the entry is prepared for other values or dropped; read it at once.
    const CalculatedItemBuff& GetBuff();

    float touchedTime = 0;

private:
    CharacterItem _record;
    bool _prepared = false;
    std::unique_ptr<CalculatedItemBuff> _cacheBuff;
    bool _recachingBuff = false;
};

/// Entries keyed by record id, dropped by OnUpdate after `cacheLifeTime` seconds of unscaled time untouched. A blank
/// id has no entry. Main thread only.
template <class Record, class Data>
class BaseCacheManager {
public:
    float cacheLifeTime = 30;

    /// The entry for `id`, prepared with `record`; null for a blank id. Valid until the next sweep or Clear.
    Data* GetOrMakeCache(const std::string& id, const Record& record);
    void OnUpdate();
    void Clear();
    std::size_t Count() const { return _caches.size(); }

private:
    tsl::ordered_map<std::string, std::unique_ptr<Data>> _caches;
};

class CharacterBuffCacheManager : public BaseCacheManager<CharacterBuff, CharacterBuffCacheData> {
public:
    Engine::Ref<BaseSkill> GetSkill(const CharacterBuff& record);
    Engine::Ref<BaseItem> GetItem(const CharacterBuff& record);
    Engine::Ref<GuildSkill> GetGuildSkill(const CharacterBuff& record);
    Engine::Ref<StatusEffect> GetStatusEffect(const CharacterBuff& record);
    /// Null for a blank id. Read at once: the next query of another level rebuilds it.
    const CalculatedBuff* GetBuff(const CharacterBuff& record);
    std::string GetKey(const CharacterBuff& record);
    /// Stores nothing for a blank id.
    void SetApplier(const CharacterBuff& record, const EntityInfo& applier, const CharacterItem& weapon);
    /// Defaults for a blank id or an entry never given an applier.
    EntityInfo GetBuffApplier(const CharacterBuff& record);
    CharacterItem GetBuffApplierWeapon(const CharacterBuff& record);
};

class CharacterItemCacheManager : public BaseCacheManager<CharacterItem, CharacterItemCacheData> {
public:
    /// Null for a blank id. Read at once: the next query of other values rebuilds it.
    const CalculatedItemBuff* GetBuff(const CharacterItem& record);
};

/// What a summon record refers to: the spawned monster (set by its spawner, not owned: a destroyed one reads as
/// empty) and the summoner buff of its monster at the summon level, rebuilt when type, data id or level change.
class CharacterSummonCacheData {
public:
    CharacterSummonCacheData& Prepare(const CharacterSummon& record);
    void Clear();

    Engine::Ref<BaseSkill> GetSkill() const;
    Engine::Ref<IPetItem> GetPetItem() const;
    /// Where the summoned monster's template comes from; both outputs are cleared first. A custom summon answers
    /// false while no custom summon manager is installed.
    bool GetPrefab(Engine::Ref<BaseMonsterCharacterEntity>& prefab, const AssetReference*& remoteReference) const;
    /// Loads the monster template at once when it is remote. Read it at once, as the buff entry's.
    const CalculatedBuff& GetBuff();

    float touchedTime = 0;
    Engine::Ref<BaseMonsterCharacterEntity> cacheEntity;

private:
    SummonType _type = SummonType::None;
    std::int32_t _dataId = 0;
    std::int32_t _level = 0;
    bool _prepared = false;
    std::unique_ptr<CalculatedBuff> _cacheBuff;
    bool _recachingBuff = false;
};

class CharacterSummonCacheManager : public BaseCacheManager<CharacterSummon, CharacterSummonCacheData> {
public:
    Engine::Ref<BaseMonsterCharacterEntity> GetEntity(const CharacterSummon& record);
    /// Stores nothing for a blank id.
    void SetEntity(const CharacterSummon& record, Engine::Ref<BaseMonsterCharacterEntity> entity);
    Engine::Ref<BaseSkill> GetSkill(const CharacterSummon& record);
    Engine::Ref<IPetItem> GetPetItem(const CharacterSummon& record);
    bool GetPrefab(const CharacterSummon& record, Engine::Ref<BaseMonsterCharacterEntity>& prefab,
                   const AssetReference*& remoteReference);
    /// Null for a blank id.
    const CalculatedBuff* GetBuff(const CharacterSummon& record);
};

/// Drives the ageing of the process-wide record caches: the one "_MemoryManager" object, made by the first accessor
/// call while the game runs and kept across scene loads, sweeps them every `updateDelay` seconds of unscaled time.
/// The caches outlive it; when it is destroyed it empties them, and the next accessor call makes a new one. Main
/// thread only.
class MemoryManager : public Engine::Component {
public:
    float updateDelay = 10;

    /// The manager object, made when missing (none while the application quits).
    static Engine::Ref<MemoryManager> Instance();
    static void PrepareInstance();
    static CharacterBuffCacheManager& CharacterBuffs();
    static CharacterItemCacheManager& CharacterItems();
    static CharacterSummonCacheManager& CharacterSummons();
    /// Drops every entry of every record cache.
    static void ClearCaches();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    double _lastUpdateTime = 0;
};

}  // namespace Korvane
