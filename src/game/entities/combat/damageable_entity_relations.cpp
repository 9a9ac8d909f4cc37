/*
 * Answers whether this entity counts another as an ally or an enemy by handing two snapshots to
 * the rules of the current map. IsAlly and IsEnemy wrap GetInfo() and the given EntityInfo in
 * adapters that live for one call, so the map sees identity, faction, party, guild and summoner as
 * they were captured. Spawn and duel state are the exception: they go through TryGetEntity to the
 * live entity at the moment they are asked for.
 */
#include "game/entities/combat/damageable_entity.h"

#include "game/data/world/map_info.h"
#include "game/data/world/map_relation_entity.h"
#include "game/entities/base_game_entity.h"
#include "game/entities/entity_info.h"
#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_dueling_component.h"
#include "game/network/base_game_network_manager.h"

#include <memory>

namespace Korvane {

namespace damageable_entity_relations {

/// A snapshot judged by the map's ally and enemy rules; it resolves to the live entity only to tell whether it is
/// still spawned.
class InfoRelation : public IMapRelationEntity {
public:
    explicit InfoRelation(EntityInfo info) : _info(std::move(info))
    {
        // Wraps the summoner's own snapshot in the same way, so a summon of a summon gives a chain
        // that ends at the first info without a summoner. It reads _info because the parameter has
        // already been moved from.
        if (_info.HasSummoner)
            _summoner = std::make_unique<InfoRelation>(_info.Summoner());
    }

    std::string Id() const override { return _info.Id; }
    Kind EntityKind() const override
    {
        if (_info.Type == EntityTypes::Player)
            return Kind::Player;
        if (_info.Type == EntityTypes::Monster)
            return Kind::Monster;
        return Kind::Other;
    }
    bool IsSpawned() const override
    {
        Engine::Ref<BaseGameEntity> entity;
        return _info.TryGetEntity(entity);
    }
    std::uint32_t ObjectId() const override { return _info.ObjectId; }
    std::int32_t DataId() const override { return _info.DataId; }
    std::int32_t FactionId() const override { return _info.FactionId; }
    std::int32_t PartyId() const override { return _info.PartyId; }
    std::int32_t GuildId() const override { return _info.GuildId; }
    bool DuelingStarting() const override { return Dueling() && Dueling()->DuelingStarting(); }
    bool DuelingStarted() const override { return Dueling() && Dueling()->DuelingStarted(); }
    std::uint32_t DuelingCharacterObjectId() const override
    {
        // The answer is 0 when the snapshot does not resolve to a player character or that
        // character has no duel component.
        return Dueling() ? Dueling()->DuelingCharacterObjectId : 0;
    }
    // Null without a summoner. The adapter owns what this points to, so the pointer must not be
    // kept beyond the call to the map.
    const IMapRelationEntity* Summoner() const override { return _summoner.get(); }

private:
    Engine::Ref<PlayerCharacterDuelingComponent> Dueling() const
    {
        Engine::Ref<BasePlayerCharacterEntity> player;
        return _info.TryGetEntity(player) ? player->Dueling : Engine::Ref<PlayerCharacterDuelingComponent>();
    }

    EntityInfo _info;
    std::unique_ptr<InfoRelation> _summoner;
};

}  // namespace damageable_entity_relations

// Without map information nobody is an ally or an enemy: everyone is neutral.
bool DamageableEntity::IsAlly(const EntityInfo& entityInfo) const
{
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    if (!map)
        return false;
    const damageable_entity_relations::InfoRelation self(GetInfo());
    return map->IsAlly(&self, damageable_entity_relations::InfoRelation(entityInfo));
}

bool DamageableEntity::IsEnemy(const EntityInfo& entityInfo) const
{
    const Engine::Ref<BaseMapInfo>& map = BaseGameNetworkManager::CurrentMapInfo();
    if (!map)
        return false;
    const damageable_entity_relations::InfoRelation self(GetInfo());
    return map->IsEnemy(&self, damageable_entity_relations::InfoRelation(entityInfo));
}

}  // namespace Korvane
