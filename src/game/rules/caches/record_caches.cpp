/*
 * Keeps what buff, item and summon records refer to in three process-wide maps, so the calculated
 * buff of a record is built once and reused. A query passes its record to GetOrMakeCache, which
 * finds or creates the entry for the id, lets Prepare compare the record with the stored values
 * and refresh the touch time, and returns the entry for the real lookup. Prepare only marks a buff
 * as outdated; the next GetBuff rebuilds it. The MemoryManager component sweeps the maps from
 * Update, while the maps live in a static beside it and so do not depend on its lifetime.
 */
#include "game/rules/caches/record_caches.h"

#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/scene/application.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/custom_summon_manager.h"
#include "game/character/record_ids.h"
#include "game/data/buff.h"
#include "game/data/items/base_item.h"
#include "game/data/items/item_interfaces.h"
#include "game/data/skills/base_skill.h"
#include "game/data/skills/guild_skill.h"
#include "game/data/skills/skill.h"
#include "game/data/status_effect.h"
#include "game/data/world/monster_character.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"

#include <fmt/core.h>

#include <vector>

// Lists updateDelay alone; _lastUpdateTime is running state and is left out.
DESCRIBE(Korvane::MemoryManager, Engine::Component, FIELDS(updateDelay));

namespace Korvane {

namespace record_caches {

// Narrowed to float to match the touchedTime fields it is stored in and compared with.
float Now()
{
    return static_cast<float>(Engine::Time::UnscaledSeconds());
}

// An unknown id gives an empty Ref and leaves the registry unchanged, so callers need a single
// test for "nothing there".
template <class T>
Engine::Ref<T> Find(const DataRegistry<T>& registry, std::int32_t dataId)
{
    auto it = registry.find(dataId);
    return it == registry.end() ? Engine::Ref<T>{} : it->second;
}

// The maps sit beside the component reference and not inside the component, so an accessor can
// hand them out even when no manager object exists.
struct Managers {
    CharacterBuffCacheManager buffs;
    CharacterItemCacheManager items;
    CharacterSummonCacheManager summons;
    Engine::Ref<MemoryManager> instance;
};

// A function-local static is built on first use, so the maps exist however early the first caller
// runs.
Managers& State()
{
    static Managers managers;
    return managers;
}

// Empties the maps before letting go of the manager; the next accessor call then finds no instance
// and makes one.
void Reset()
{
    State().buffs.Clear();
    State().items.Clear();
    State().summons.Clear();
    State().instance = {};
}

const Engine::ProcessReset::Registration registration{"record caches", &Reset};

}  // namespace record_caches

// Runs on every query, so merely reading an entry postpones its removal. Unchanged type, data id
// and level leave the calculated buff alone; going from level 3 to 4 marks it for a rebuild. The
// applier fields are not touched here and survive such a change.
CharacterBuffCacheData& CharacterBuffCacheData::Prepare(const CharacterBuff& record)
{
    touchedTime = record_caches::Now();
    if (_prepared && record.type == _type && record.dataId == _dataId && record.level == _level)
        return *this;
    _prepared = true;
    _type = record.type;
    _dataId = record.dataId;
    _level = record.level;
    // Type number and data id joined by an underscore: type number 2 with data id 45 gives "2_45".
    // The level is not part of it, so levels of one buff share a key.
    _cacheKey = fmt::format("{}_{}", static_cast<unsigned>(_type), _dataId);
    _recachingBuff = true;
    return *this;
}

// Forgets the applier as well as the buff. With _prepared off, the next Prepare takes over the
// record even if its values are the same as before.
void CharacterBuffCacheData::Clear()
{
    buffApplier = {};
    buffApplierWeapon = {};
    _cacheKey.clear();
    _cacheBuff.reset();
    _prepared = false;
}

// Both skill buff types look in the same registry; any other type answers empty, because its data
// id belongs to another registry.
Engine::Ref<BaseSkill> CharacterBuffCacheData::GetSkill() const
{
    if (_type != BuffType::SkillBuff && _type != BuffType::SkillDebuff)
        return {};
    return record_caches::Find(GameInstance::Skills(), _dataId);
}

Engine::Ref<BaseItem> CharacterBuffCacheData::GetItem() const
{
    return _type == BuffType::PotionBuff ? record_caches::Find(GameInstance::Items(), _dataId)
                                         : Engine::Ref<BaseItem>{};
}

Engine::Ref<GuildSkill> CharacterBuffCacheData::GetGuildSkill() const
{
    return _type == BuffType::GuildSkillBuff ? record_caches::Find(GameInstance::GuildSkills(), _dataId)
                                             : Engine::Ref<GuildSkill>{};
}

Engine::Ref<StatusEffect> CharacterBuffCacheData::GetStatusEffect() const
{
    return _type == BuffType::StatusEffect ? record_caches::Find(GameInstance::StatusEffects(), _dataId)
                                           : Engine::Ref<StatusEffect>{};
}

// Builds lazily: the object is allocated once and then refilled in place by Build, so a reference
// taken earlier shows the new values after a rebuild.
const CalculatedBuff& CharacterBuffCacheData::GetBuff()
{
    if (!_cacheBuff)
        _cacheBuff = std::make_unique<CalculatedBuff>();
    if (!_recachingBuff)
        return *_cacheBuff;
    _recachingBuff = false;
    // Stays null when the id is unknown or the source has no such buff. Build is called all the
    // same, so a failed lookup is not repeated on each query, only after Prepare marks the entry
    // again.
    const Buff* definition = nullptr;
    switch (_type) {
        case BuffType::SkillBuff:
            if (Engine::Ref<BaseSkill> skill = GetSkill())
                definition = skill->TryGetBuff();
            break;
        case BuffType::SkillDebuff:
            if (Engine::Ref<BaseSkill> skill = GetSkill())
                definition = skill->TryGetDebuff();
            break;
        // The item registry holds items of every kind, so the cast filters out an id that names
        // something other than a potion.
        case BuffType::PotionBuff:
            if (Engine::Ref<BaseItem> item = GetItem())
                if (auto* potion = dynamic_cast<const IPotionItem*>(item.Get()))
                    definition = &potion->BuffData();
            break;
        case BuffType::GuildSkillBuff:
            if (Engine::Ref<GuildSkill> guildSkill = GetGuildSkill())
                definition = &guildSkill->buff;
            break;
        case BuffType::StatusEffect:
            if (Engine::Ref<StatusEffect> statusEffect = GetStatusEffect())
                definition = &statusEffect->buff;
            break;
    }
    _cacheBuff->Build(definition, _level);
    return *_cacheBuff;
}

// Compares just the four values that decide the calculated buff. A change in any other field of
// the record, such as its amount, neither refreshes the stored copy nor triggers a rebuild.
CharacterItemCacheData& CharacterItemCacheData::Prepare(const CharacterItem& record)
{
    touchedTime = record_caches::Now();
    if (_prepared && record.dataId == _record.dataId && record.level == _record.level &&
        record.randomSeed == _record.randomSeed && record.version == _record.version)
        return *this;
    _prepared = true;
    _record = record;
    _recachingBuff = true;
    return *this;
}

void CharacterItemCacheData::Clear()
{
    _cacheBuff.reset();
    _prepared = false;
}

// Works from the copy stored by Prepare, so it must follow a Prepare call; GetOrMakeCache sees to
// that.
const CalculatedItemBuff& CharacterItemCacheData::GetBuff()
{
    if (!_cacheBuff)
        _cacheBuff = std::make_unique<CalculatedItemBuff>();
    if (_recachingBuff) {
        _recachingBuff = false;
        _cacheBuff->Build(_record.GetEquipmentItem(), _record.level, _record.randomSeed, _record.version);
    }
    return *_cacheBuff;
}

// Same scheme as the buff entry: touch, compare, mark. The spawned entity is kept when the values
// change, since only SetEntity writes it.
CharacterSummonCacheData& CharacterSummonCacheData::Prepare(const CharacterSummon& record)
{
    touchedTime = record_caches::Now();
    if (_prepared && record.type == _type && record.dataId == _dataId && record.level == _level)
        return *this;
    _prepared = true;
    _type = record.type;
    _dataId = record.dataId;
    _level = record.level;
    _recachingBuff = true;
    return *this;
}

void CharacterSummonCacheData::Clear()
{
    _cacheBuff.reset();
}

// A skill that summons nothing counts as no skill, so callers may use TryGetSummon on the result
// without a null test, as GetPrefab does.
Engine::Ref<BaseSkill> CharacterSummonCacheData::GetSkill() const
{
    if (_type != SummonType::Skill)
        return {};
    Engine::Ref<BaseSkill> skill = record_caches::Find(GameInstance::Skills(), _dataId);
    return skill && skill->TryGetSummon() != nullptr ? skill : Engine::Ref<BaseSkill>{};
}

// Empty for another summon type, an unknown id, or an item that is not a pet.
Engine::Ref<IPetItem> CharacterSummonCacheData::GetPetItem() const
{
    if (_type != SummonType::PetItem)
        return {};
    Engine::Ref<BaseItem> item = record_caches::Find(GameInstance::Items(), _dataId);
    if (auto* pet = item ? dynamic_cast<IPetItem*>(item.Get()) : nullptr)
        return Engine::Ref<IPetItem>(*pet);
    return {};
}

// On success exactly where to look depends on the type: pets and skills fill only remoteReference,
// while a custom manager may fill either output.
bool CharacterSummonCacheData::GetPrefab(Engine::Ref<BaseMonsterCharacterEntity>& prefab,
                                         const AssetReference*& remoteReference) const
{
    prefab = {};
    remoteReference = nullptr;
    switch (_type) {
        case SummonType::PetItem:
            if (Engine::Ref<IPetItem> pet = GetPetItem())
                if (AssetReferenceUtils::IsDataValid(pet->RemoteMonsterCharacterEntity())) {
                    // The pointer leads into the item's own data and not into a copy, so it is
                    // usable only as long as that definition lives.
                    remoteReference = &pet->RemoteMonsterCharacterEntity();
                    return true;
                }
            return false;
        case SummonType::Skill:
            if (Engine::Ref<BaseSkill> skill = GetSkill())
                if (AssetReferenceUtils::IsDataValid(skill->TryGetSummon()->remoteMonsterCharacterEntity)) {
                    remoteReference = &skill->TryGetSummon()->remoteMonsterCharacterEntity;
                    return true;
                }
            return false;
        case SummonType::Custom: {
            const Engine::Ref<ICustomSummonManager>& custom = GameInstance::CustomSummonManager();
            if (!custom)
                return false;
            // The entry does not keep the record itself, so one is put together from the three
            // stored values; its id and other fields have their defaults here.
            CharacterSummon summon;
            summon.type = _type;
            summon.dataId = _dataId;
            summon.level = _level;
            return custom->GetPrefab(summon, prefab, remoteReference);
        }
        default:
            return false;
    }
}

// Can be costly on the first call after a change, because finding the summoner buff needs the
// monster template and may load it. Later calls return the stored result until Prepare marks the
// entry again.
const CalculatedBuff& CharacterSummonCacheData::GetBuff()
{
    if (!_cacheBuff)
        _cacheBuff = std::make_unique<CalculatedBuff>();
    if (!_recachingBuff)
        return *_cacheBuff;
    _recachingBuff = false;
    Engine::Ref<BaseMonsterCharacterEntity> entity;
    const AssetReference* remoteReference = nullptr;
    // A custom summon may hand over its template directly, with no remote reference.
    if (GetPrefab(entity, remoteReference) && remoteReference)
        entity = RemoteAssetsManager::GetOrLoadAsset<BaseMonsterCharacterEntity>(*remoteReference);
    // No template, or a template without character data, leaves this null, and Build runs with
    // null.
    const Buff* definition = nullptr;
    if (entity && entity->characterDatabase)
        definition = &entity->characterDatabase->summonerBuff;
    _cacheBuff->Build(definition, _level);
    return *_cacheBuff;
}

// The one way into the maps for the typed queries below. Each entry is held through a unique_ptr,
// so the returned pointer stays good when the map grows, until that entry is erased.
template <class Record, class Data>
Data* BaseCacheManager<Record, Data>::GetOrMakeCache(const std::string& id, const Record& record)
{
    if (RecordIds::IsBlank(id))
        return nullptr;
    auto it = _caches.find(id);
    if (it == _caches.end())
        it = _caches.emplace(id, std::make_unique<Data>()).first;
    // The map's iterators expose values as const; value() gives the writable one.
    Data& data = *it.value();
    data.Prepare(record);
    return &data;
}

// Drops entries by age. With a lifetime of 30, an entry last touched at 100 stays in a sweep at
// 129 and goes in one at 130 or later.
template <class Record, class Data>
void BaseCacheManager<Record, Data>::OnUpdate()
{
    if (_caches.empty())
        return;
    const float now = record_caches::Now();
    // Keys are copied first because erasing from the ordered map shifts elements and invalidates
    // iterators; each key is then looked up afresh.
    std::vector<std::string> keys;
    keys.reserve(_caches.size());
    for (const auto& [key, data] : _caches)
        keys.push_back(key);
    for (const std::string& key : keys) {
        auto it = _caches.find(key);
        if (now - it->second->touchedTime < cacheLifeTime)
            continue;
        it.value()->Clear();
        _caches.erase(it);
    }
}

template <class Record, class Data>
void BaseCacheManager<Record, Data>::Clear()
{
    for (auto& [key, data] : _caches)
        data->Clear();
    _caches.clear();
}

// The member templates are defined in this source file, so each record type needs its
// instantiation here; without it, users in other files would fail to link.
template class BaseCacheManager<CharacterBuff, CharacterBuffCacheData>;
template class BaseCacheManager<CharacterItem, CharacterItemCacheData>;
template class BaseCacheManager<CharacterSummon, CharacterSummonCacheData>;

Engine::Ref<BaseSkill> CharacterBuffCacheManager::GetSkill(const CharacterBuff& record)
{
    CharacterBuffCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->GetSkill() : Engine::Ref<BaseSkill>{};
}

Engine::Ref<BaseItem> CharacterBuffCacheManager::GetItem(const CharacterBuff& record)
{
    CharacterBuffCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->GetItem() : Engine::Ref<BaseItem>{};
}

Engine::Ref<GuildSkill> CharacterBuffCacheManager::GetGuildSkill(const CharacterBuff& record)
{
    CharacterBuffCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->GetGuildSkill() : Engine::Ref<GuildSkill>{};
}

Engine::Ref<StatusEffect> CharacterBuffCacheManager::GetStatusEffect(const CharacterBuff& record)
{
    CharacterBuffCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->GetStatusEffect() : Engine::Ref<StatusEffect>{};
}

const CalculatedBuff* CharacterBuffCacheManager::GetBuff(const CharacterBuff& record)
{
    CharacterBuffCacheData* data = GetOrMakeCache(record.id, record);
    return data ? &data->GetBuff() : nullptr;
}

std::string CharacterBuffCacheManager::GetKey(const CharacterBuff& record)
{
    CharacterBuffCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->GetKey() : std::string{};
}

// Creates the entry if needed. The applier lives only in the entry, so once the buff goes
// unqueried for the cache lifetime it is forgotten and the getters below return defaults.
void CharacterBuffCacheManager::SetApplier(const CharacterBuff& record, const EntityInfo& applier,
                                           const CharacterItem& weapon)
{
    if (CharacterBuffCacheData* data = GetOrMakeCache(record.id, record)) {
        data->buffApplier = applier;
        data->buffApplierWeapon = weapon;
    }
}

// Returned by value, so the result stays usable after the entry is swept.
EntityInfo CharacterBuffCacheManager::GetBuffApplier(const CharacterBuff& record)
{
    CharacterBuffCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->buffApplier : EntityInfo{};
}

CharacterItem CharacterBuffCacheManager::GetBuffApplierWeapon(const CharacterBuff& record)
{
    CharacterBuffCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->buffApplierWeapon : CharacterItem{};
}

Engine::Ref<BaseMonsterCharacterEntity> CharacterSummonCacheManager::GetEntity(const CharacterSummon& record)
{
    CharacterSummonCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->cacheEntity : Engine::Ref<BaseMonsterCharacterEntity>{};
}

// Like the applier, the entity is known only to the entry: after a sweep removes it, GetEntity
// makes a fresh entry and answers empty.
void CharacterSummonCacheManager::SetEntity(const CharacterSummon& record,
                                            Engine::Ref<BaseMonsterCharacterEntity> entity)
{
    if (CharacterSummonCacheData* data = GetOrMakeCache(record.id, record))
        data->cacheEntity = std::move(entity);
}

Engine::Ref<BaseSkill> CharacterSummonCacheManager::GetSkill(const CharacterSummon& record)
{
    CharacterSummonCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->GetSkill() : Engine::Ref<BaseSkill>{};
}

Engine::Ref<IPetItem> CharacterSummonCacheManager::GetPetItem(const CharacterSummon& record)
{
    CharacterSummonCacheData* data = GetOrMakeCache(record.id, record);
    return data ? data->GetPetItem() : Engine::Ref<IPetItem>{};
}

// Clears the outputs itself, since the early returns never reach the entry's own GetPrefab.
bool CharacterSummonCacheManager::GetPrefab(const CharacterSummon& record,
                                            Engine::Ref<BaseMonsterCharacterEntity>& prefab,
                                            const AssetReference*& remoteReference)
{
    prefab = {};
    remoteReference = nullptr;
    if (RecordIds::IsBlank(record.id))
        return false;  // a record without id has no entry, of any type
    // Custom summons bypass the map, so the custom manager sees the caller's complete record and
    // no entry is made or touched.
    if (record.type == SummonType::Custom) {
        // With no custom summon manager installed, a custom summon has no template.
        const Engine::Ref<ICustomSummonManager>& custom = GameInstance::CustomSummonManager();
        return custom && custom->GetPrefab(record, prefab, remoteReference);
    }
    CharacterSummonCacheData* data = GetOrMakeCache(record.id, record);
    return data && data->GetPrefab(prefab, remoteReference);
}

const CalculatedBuff* CharacterSummonCacheManager::GetBuff(const CharacterSummon& record)
{
    CharacterSummonCacheData* data = GetOrMakeCache(record.id, record);
    return data ? &data->GetBuff() : nullptr;
}

const CalculatedItemBuff* CharacterItemCacheManager::GetBuff(const CharacterItem& record)
{
    CharacterItemCacheData* data = GetOrMakeCache(record.id, record);
    return data ? &data->GetBuff() : nullptr;
}

Engine::Ref<MemoryManager> MemoryManager::Instance()
{
    PrepareInstance();
    return record_caches::State().instance;
}

// Does nothing when a manager exists, so every accessor can call it first. During quitting no
// object is created, yet the accessors still return the maps; they are just not swept.
void MemoryManager::PrepareInstance()
{
    record_caches::Managers& state = record_caches::State();
    if (state.instance || Engine::Application::IsQuitting())
        return;
    Engine::SceneObject& object = Engine::CreateObject("_MemoryManager");
    state.instance = Engine::RefTo(object.AddComponent<MemoryManager>());
    Engine::SceneManager::KeepAcrossLoads(object);
}

CharacterBuffCacheManager& MemoryManager::CharacterBuffs()
{
    PrepareInstance();
    return record_caches::State().buffs;
}

CharacterItemCacheManager& MemoryManager::CharacterItems()
{
    PrepareInstance();
    return record_caches::State().items;
}

CharacterSummonCacheManager& MemoryManager::CharacterSummons()
{
    PrepareInstance();
    return record_caches::State().summons;
}

void MemoryManager::ClearCaches()
{
    record_caches::State().buffs.Clear();
    record_caches::State().items.Clear();
    record_caches::State().summons.Clear();
}

// Called per frame but sweeps only after updateDelay has passed. With a lifetime of 30 and a delay
// of 10, an unused entry therefore goes roughly 30 to 40 seconds after its last query.
void MemoryManager::Update()
{
    const double now = Engine::Time::UnscaledSeconds();
    if (now - _lastUpdateTime < updateDelay)
        return;
    record_caches::State().buffs.OnUpdate();
    record_caches::State().items.OnUpdate();
    record_caches::State().summons.OnUpdate();
    // Counted from the actual sweep, not from a fixed grid: a sweep at 10.3 puts the next at 20.3
    // or later.
    _lastUpdateTime = now;
}

void MemoryManager::OnDestroy()
{
    ClearCaches();
}

}  // namespace Korvane
