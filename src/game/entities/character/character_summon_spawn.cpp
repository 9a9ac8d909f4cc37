// The summon record's life on the network: spawning its monster beside the summoner and taking it back.

#include "game/character/character_summon.h"

#include "game/assets/remote_assets_manager.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/character_item.h"
#include "game/character/custom_summon_manager.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"
#include "game/rules/caches/record_caches.h"
#include "game/rules/character_item_stacking.h"

#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/scene_object.h"

namespace Korvane {

namespace character_summon_spawn {

/// An unspawned copy of the summon's template, the template registered with the network first when it is not yet.
Engine::Ref<Engine::NetworkIdentity> InstantiateSummon(Engine::NetworkManager& manager,
                                                       const Engine::Ref<BaseMonsterCharacterEntity>& prefab,
                                                       const AssetReference* remotePrefab, Engine::Vec3 position,
                                                       Engine::Quat rotation)
{
    Engine::Ref<Engine::SceneObject> templateObject;
    std::int32_t hashAssetId = 0;
    // A networked asset reference takes precedence; the direct prefab is used only when the remote
    // one is null or of another type.
    if (const auto* networked = dynamic_cast<const AssetReferenceBaseMonsterCharacterEntity*>(remotePrefab)) {
        hashAssetId = networked->HashAssetId();
        // When the id is already known to the manager, this returns at once and the template is
        // never loaded. An empty result is not yet a failure: the template is loaded and
        // registered below.
        if (Engine::Ref<Engine::NetworkIdentity> identity =
                manager.InstantiateSpawnable(hashAssetId, position, rotation))
            return identity;
        templateObject = RemoteAssetsManager::GetOrLoadObject<Engine::SceneObject>(*networked);
    } else if (prefab) {
        templateObject = Engine::Ref<Engine::SceneObject>(prefab->Owner());
    }
    if (!templateObject)
        return {};
    Engine::Ref<Engine::NetworkIdentity> templateIdentity = templateObject->GetComponent<Engine::NetworkIdentity>();
    if (!templateIdentity)
        return {};
    // A template keeps an id of its own and borrows the reference's only when it has none. For a
    // direct prefab the borrowed id is still 0, so such a template must bring its own or the next
    // check gives up.
    if (templateIdentity->hashAssetId == 0)
        templateIdentity->hashAssetId = hashAssetId;
    if (templateIdentity->hashAssetId == 0)
        return {};
    // Registering has to come before the second attempt, which finds the template by id. For a
    // reference with id 42 not yet registered, the first attempt gives nothing, a loaded template
    // with id 0 takes 42, and this attempt asks for 42 again.
    manager.RegisterSpawnable(*templateObject);
    return manager.InstantiateSpawnable(templateIdentity->hashAssetId, position, rotation);
}

// An empty id counts as blank too, since the search finds no other character and returns npos; "
// a" finds one at index 1 and does not.
bool IsBlank(const std::string& id)
{
    return id.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace character_summon_spawn

// The live monster answers first and the stored field is only the fallback while no entity is
// cached. The three getters below follow the same rule, so the stored fields may lag behind a
// living summon.
int32_t CharacterSummon::Level() const
{
    const Engine::Ref<BaseMonsterCharacterEntity> entity = CacheEntity();
    return entity ? entity->Level() : level;
}

int32_t CharacterSummon::Exp() const
{
    const Engine::Ref<BaseMonsterCharacterEntity> entity = CacheEntity();
    return entity ? entity->Exp() : exp;
}

int32_t CharacterSummon::CurrentHp() const
{
    const Engine::Ref<BaseMonsterCharacterEntity> entity = CacheEntity();
    return entity ? entity->CurrentHp() : currentHp;
}

int32_t CharacterSummon::CurrentMp() const
{
    const Engine::Ref<BaseMonsterCharacterEntity> entity = CacheEntity();
    return entity ? entity->CurrentMp() : currentMp;
}

const CalculatedBuff* CharacterSummon::GetBuff() const
{
    return MemoryManager::CharacterSummons().GetBuff(*this);
}

bool CharacterSummon::GetPrefab(Engine::Ref<BaseMonsterCharacterEntity>& prefab,
                                const AssetReference*& remotePrefab) const
{
    return MemoryManager::CharacterSummons().GetPrefab(*this, prefab, remotePrefab);
}

namespace character_summon_spawn {

/// The steps of a summon; false when no instance resulted, and then the record is as it was.
bool Spawn(CharacterSummon& summon, BaseCharacterEntity& summoner, int32_t summonLevel, float duration,
           bool isPermanentDuration)
{
    if (IsBlank(summon.id))
        return false;
    Engine::Ref<BaseMonsterCharacterEntity> prefab;
    const AssetReference* remotePrefab = nullptr;
    // Gives up only when the lookup reports failure and also left no prefab. A successful lookup
    // may leave `prefab` empty, because the remote reference can supply the template instead.
    if (!summon.GetPrefab(prefab, remotePrefab) && !prefab)
        return false;
    const Engine::Ref<BaseGameplayRule> rule = summoner.CurrentGameplayRule();
    const Engine::Ref<Engine::NetworkManager> manager = summoner.Manager();
    if (!rule || !manager)
        return false;
    const Engine::Vec3 position = rule->GetSummonPosition(summoner);
    const Engine::Quat rotation = rule->GetSummonRotation(summoner);
    const Engine::Ref<Engine::NetworkIdentity> identity =
        InstantiateSummon(*manager, prefab, remotePrefab, position, rotation);
    if (!identity)
        return false;
    const Engine::Ref<BaseMonsterCharacterEntity> entity = identity->GetComponent<BaseMonsterCharacterEntity>();
    if (!entity) {
        // The instance has not been spawned yet, so it is handed back to the manager rather than
        // removed with `UnSummon`.
        manager->Discard(*identity);
        return false;
    }
    // Every step that can fail comes before the first write to the record. This order is what
    // leaves the record untouched when the result is false.
    if (!manager->Spawn(*identity))
        return false;
    summon.SetCacheEntity(entity);
    entity->Summon(Engine::Ref<BaseCharacterEntity>(summoner), summon.type, summonLevel);
    summon.summonRemainsDuration = duration;
    summon.isLivePermanently = isPermanentDuration;
    // Read after the network spawn has succeeded, so the record never takes an id from an instance
    // that failed to spawn.
    summon.objectId = identity->GetObjectId();
    summon.level = summonLevel;
    return true;
}

}  // namespace character_summon_spawn

// The result is dropped, so a caller sees a failure only in the unchanged record. On success this
// overload leaves the stored exp, HP and MP as they were.
void CharacterSummon::Summon(BaseCharacterEntity& summoner, int32_t summonLevel, float duration,
                             bool isPermanentDuration)
{
    character_summon_spawn::Spawn(*this, summoner, summonLevel, duration, isPermanentDuration);
}

void CharacterSummon::Summon(BaseCharacterEntity& summoner, int32_t summonLevel, float duration, int32_t summonExp,
                             bool isPermanentDuration)
{
    if (!character_summon_spawn::Spawn(*this, summoner, summonLevel, duration, isPermanentDuration))
        return;
    // Set after the spawn steps, so this value replaces whatever exp the entity got while it was
    // being summoned.
    if (const Engine::Ref<BaseMonsterCharacterEntity> entity = CacheEntity())
        entity->SetExp(summonExp);
    // The record keeps its own copy, which `Exp()` returns once no entity is cached.
    exp = summonExp;
}

// Restores a summon with saved vitals. Entity and record receive the same three values, so the
// getters agree whether or not the entity is there; after a failed spawn neither is touched.
void CharacterSummon::Summon(BaseCharacterEntity& summoner, int32_t summonLevel, float duration, int32_t summonExp,
                             int32_t summonCurrentHp, int32_t summonCurrentMp, bool isPermanentDuration)
{
    if (!character_summon_spawn::Spawn(*this, summoner, summonLevel, duration, isPermanentDuration))
        return;
    if (const Engine::Ref<BaseMonsterCharacterEntity> entity = CacheEntity()) {
        entity->SetExp(summonExp);
        entity->SetCurrentHp(summonCurrentHp);
        entity->SetCurrentMp(summonCurrentMp);
    }
    exp = summonExp;
    currentHp = summonCurrentHp;
    currentMp = summonCurrentMp;
}

// The type decides what is handed back first, and the entity is taken away last for every type.
// The record itself is const here and stays as it is, so dropping it is up to the caller.
void CharacterSummon::UnSummon(BaseCharacterEntity& summoner) const
{
    if (type == SummonType::Custom) {
        // With no manager installed there is nobody to hand it to: it is only taken off the network.
        if (const Engine::Ref<ICustomSummonManager>& custom = GameInstance::CustomSummonManager())
            custom->UnSummon(*this);
    }
    if (type == SummonType::PetItem) {
        const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
        // Level, exp and HP come through the getters, so the returned item carries the live
        // monster's state. This must happen before the entity is unsummoned below.
        CharacterItem pet = CharacterItem::Create(dataId, Level(), 1);
        pet.exp = Exp();
        if (instance)
            pet.Lock(CurrentHp() < 1 ? instance->petDeadLockDuration : instance->petUnSummonLockDuration);
        CharacterDataExtensions::AddOrSetNonEquipItems(summoner, pet);
    }
    if (const Engine::Ref<BaseMonsterCharacterEntity> entity = CacheEntity())
        entity->UnSummon();
}

}  // namespace Korvane
