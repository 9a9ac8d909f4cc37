/*
 * Turns saved character data into a networked player entity and then brings it into play.
 * InstantiatePlayerCharacter builds, fills and spawns the entity; StartPlayerCharacter then
 * settles whether it is dead or alive and restores its mount and summons. SummonBuffsOf produces
 * the buff list that StartPlayerCharacter takes back, and the two are tied together by an index
 * prefix in each buff id.
 */
#include "game/network/base_game_network_manager.h"

#include "engine/base/log.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_buff.h"
#include "game/character/character_summon.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/data/world/player_character.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/character_item_stacking.h"

namespace Korvane {

// The saved angles are in degrees and glm expects radians, so 90 becomes about 1.571. Outside 3D,
// or without a game instance, the saved angles are ignored and the identity rotation (w = 1) is
// used.
glm::quat BaseGameNetworkManager::PlayerRotationOf(glm::vec3 eulerDegrees)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->DimensionType() == DimensionType::Dimension3D)
        return glm::quat(glm::radians(eulerDegrees));
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

Engine::Ref<BasePlayerCharacterEntity> BaseGameNetworkManager::InstantiatePlayerCharacter(
    Engine::ConnectionId owner, const PlayerCharacterData& data, bool ignoreDataCheck)
{
    std::int32_t metaDataId = 0;
    const std::int32_t hashAssetId = GameInstance::GetPlayerCharacterEntityHashAssetId(data.EntityId(), metaDataId);
    // Zero stands for no matching entity. With ignoreDataCheck set, the attempt goes on and the
    // check on the created entity decides.
    if (!ignoreDataCheck && hashAssetId == 0) {
        Engine::Log::Error(LogTag, "Cannot find player character with entity Id: {}", data.EntityId());
        return {};
    }
    const Engine::Ref<Engine::NetworkIdentity> identity =
        InstantiateSpawnable(hashAssetId, data.CurrentPosition(), PlayerRotationOf(data.CurrentRotation()));
    const Engine::Ref<BasePlayerCharacterEntity> entity =
        identity ? identity->Owner().GetComponent<BasePlayerCharacterEntity>()
                 : Engine::Ref<BasePlayerCharacterEntity>();
    if (!entity) {
        // An object was created but has no player character component, so it is discarded here
        // before the error is reported; otherwise it would be left behind unspawned.
        if (identity)
            Discard(*identity);
        Engine::Log::Error(LogTag, "Cannot find player character with entity Id: {}", data.EntityId());
        return {};
    }
    // Meta data is applied first, then the saved data, and the spawn comes last, so the entity is
    // already filled in when it goes onto the network.
    GameInstance::SetupByMetaData(entity.Get(), metaDataId);
    PlayerCharacterDataExtensions::CloneTo(data, *entity);
    Spawn(*identity, 0, owner);
    return entity;
}

void BaseGameNetworkManager::StartPlayerCharacter(BasePlayerCharacterEntity& entity,
                                                  const std::vector<CharacterBuff>& summonBuffs)
{
    entity.ForceMakeCaches();
    CharacterDataExtensions::FillEmptySlots(entity, false);
    // A character saved with less than 1 HP starts dead, and neither its mount nor its summons are
    // restored in this call.
    if (entity.CurrentHp() < 1) {
        entity.CallRpcOnDead();
        return;
    }
    entity.CallRpcOnRespawn();
    const auto& vehicles = GameInstance::RemoteVehicleEntities();
    if (auto it = vehicles.find(entity.MountDataId()); it != vehicles.end())
        entity.MountTemplate(it->second.HashAssetId()).Forget();
    for (int i = 0; i < entity.Summons().Count(); ++i) {
        // This is a local copy. Summon works on the copy, so the Set at the end of the loop is
        // needed to put the result back in the list.
        CharacterSummon summon = entity.Summons().Get(i);
        summon.Summon(entity, summon.level, summon.summonRemainsDuration, summon.exp, summon.currentHp,
                      summon.currentMp, summon.isLivePermanently);
        // The underscore keeps indexes apart: prefix "1_" matches "1_0" but not "10_0" or "11_2".
        const std::string prefix = std::to_string(i) + "_";
        if (const Engine::Ref<BaseMonsterCharacterEntity> summoned = summon.CacheEntity())
            for (const CharacterBuff& buff : summonBuffs)
                if (buff.id.starts_with(prefix))
                    summoned->Buffs().Add(buff);
        entity.Summons().Set(i, summon);
    }
}

std::vector<CharacterBuff> BaseGameNetworkManager::SummonBuffsOf(const std::vector<CharacterSummon>& summons)
{
    // The list index and buff index form the id. If summon 0 has no body and summon 1 has two
    // buffs, the ids are "1_0" and "1_1". The summons must be restored in this same order, or
    // buffs land on the wrong one.
    std::vector<CharacterBuff> saved;
    // The index prefix is how a respawned summon finds its buffs again, so summons without a body still count.
    for (std::size_t j = 0; j < summons.size(); ++j) {
        const Engine::Ref<BaseMonsterCharacterEntity> summoned = summons[j].CacheEntity();
        if (!summoned)
            continue;
        const std::vector<CharacterBuff> buffs = summoned->Buffs().ToVector();
        for (std::size_t i = 0; i < buffs.size(); ++i) {
            CharacterBuff buff;
            buff.id = fmt::format("{}_{}", j, i);
            buff.type = buffs[i].type;
            buff.dataId = buffs[i].dataId;
            buff.level = buffs[i].level;
            buff.buffRemainsDuration = buffs[i].buffRemainsDuration;
            saved.push_back(std::move(buff));
        }
    }
    return saved;
}

}  // namespace Korvane
