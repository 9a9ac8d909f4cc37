/*
 * Builds snapshots of an entity's identity, with its summoner's facts flattened into plain fields
 * because a struct cannot hold itself by value. Summoner() turns those fields back into a
 * snapshot.
 */
#include "game/entities/entity_info.h"

#include "game/entities/character/base_character_entity.h"
#include "game/entities/monster/base_monster_character_entity.h"
#include "game/entities/player/base_player_character_entity.h"

namespace Korvane {

const EntityInfo EntityInfo::Empty{};

EntityInfo::EntityInfo(std::string type, Engine::ObjectId objectId, std::string id, int32_t dataId, int32_t factionId,
                       int32_t partyId, int32_t guildId, bool isInSafeArea)
    : Type(std::move(type)),
      ObjectId(objectId),
      Id(std::move(id)),
      DataId(dataId),
      FactionId(factionId),
      PartyId(partyId),
      GuildId(guildId),
      IsInSafeArea(isInSafeArea)
{}

EntityInfo::EntityInfo(std::string type, Engine::ObjectId objectId, std::string id, int32_t dataId, int32_t factionId,
                       int32_t partyId, int32_t guildId, bool isInSafeArea,
                       const Engine::Ref<BaseCharacterEntity>& summoner)
    : EntityInfo(std::move(type), objectId, std::move(id), dataId, factionId, partyId, guildId, isInSafeArea)
{
    // Leaves HasSummoner false and the summoner fields at their defaults.
    if (!summoner)
        return;
    // The info is a local copy, so its strings can be moved out. If A summoned B and B summoned C,
    // C's snapshot names B and drops A.
    EntityInfo info = summoner->GetInfo();
    HasSummoner = true;
    SummonerType = std::move(info.Type);
    SummonerObjectId = info.ObjectId;
    SummonerId = std::move(info.Id);
    SummonerDataId = info.DataId;
    SummonerFactionId = info.FactionId;
    SummonerPartyId = info.PartyId;
    SummonerGuildId = info.GuildId;
    SummonerIsInSafeArea = info.IsInSafeArea;
}

EntityInfo EntityInfo::Summoner() const
{
    // Without a summoner the result equals Empty, so HasSummoner is what tells whether there was
    // one.
    return EntityInfo(SummonerType, SummonerObjectId, SummonerId, SummonerDataId, SummonerFactionId, SummonerPartyId,
                      SummonerGuildId, SummonerIsInSafeArea);
}

}  // namespace Korvane
