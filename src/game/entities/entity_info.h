#pragma once

#include "engine/base/ref.h"
#include "engine/net/network_types.h"

#include <cstdint>
#include <string>

namespace Korvane {

class BaseCharacterEntity;
class BaseGameEntity;

/// Who an entity is and which side it is on, copied by value so that an attack's instigator can be judged after the
/// attacker moved, died or despawned. Only one level of summoner is kept.
struct EntityInfo {
    std::string Type;
    Engine::ObjectId ObjectId = 0;
    std::string Id;
    int32_t DataId = 0;
    int32_t FactionId = 0;
    int32_t PartyId = 0;
    int32_t GuildId = 0;
    bool IsInSafeArea = false;
    bool HasSummoner = false;
    std::string SummonerType;
    Engine::ObjectId SummonerObjectId = 0;
    std::string SummonerId;
    int32_t SummonerDataId = 0;
    int32_t SummonerFactionId = 0;
    int32_t SummonerPartyId = 0;
    int32_t SummonerGuildId = 0;
    bool SummonerIsInSafeArea = false;

    EntityInfo() = default;
    EntityInfo(std::string type, Engine::ObjectId objectId, std::string id, int32_t dataId, int32_t factionId,
               int32_t partyId, int32_t guildId, bool isInSafeArea);
    /// Copies the summoner's own snapshot (without its summoner) when the summoner lives.
    EntityInfo(std::string type, Engine::ObjectId objectId, std::string id, int32_t dataId, int32_t factionId,
               int32_t partyId, int32_t guildId, bool isInSafeArea, const Engine::Ref<BaseCharacterEntity>& summoner);

    static const EntityInfo Empty;

    /// The summoner's facts as a snapshot of their own (no summoner).
    EntityInfo Summoner() const;

    /// The live entity under ObjectId when it is a T; empty otherwise (despawned or another class).
    template <class T>
    bool TryGetEntity(Engine::Ref<T>& entity) const
    {
        entity = FindEntity().template As<T>();
        return static_cast<bool>(entity);
    }

    bool operator==(const EntityInfo&) const = default;

private:
    Engine::Ref<BaseGameEntity> FindEntity() const;
};

}  // namespace Korvane
