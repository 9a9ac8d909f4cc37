#pragma once

#include <cstdint>
#include <string>

namespace Korvane {

/// A character as the map's ally and enemy tests see it: the acting entity, or the snapshot of a target. The
/// character entities implement it; a map keeps none, so every pointer it answers is for the length of one call.
class IMapRelationEntity {
public:
    enum class Kind : std::uint8_t { Player, Monster, Other };

    virtual ~IMapRelationEntity() = default;

    virtual std::string Id() const = 0;
    /// A target's kind is the type named in its snapshot, whether or not the entity still exists.
    virtual Kind EntityKind() const = 0;
    /// The snapshot still resolves to a spawned entity of its kind.
    virtual bool IsSpawned() const = 0;
    virtual std::uint32_t ObjectId() const = 0;
    virtual std::int32_t DataId() const = 0;
    virtual std::int32_t FactionId() const = 0;
    virtual std::int32_t PartyId() const = 0;
    virtual std::int32_t GuildId() const = 0;
    // Players only: the duel with another player, and that player's object id (0 for none).
    virtual bool DuelingStarting() const = 0;
    virtual bool DuelingStarted() const = 0;
    virtual std::uint32_t DuelingCharacterObjectId() const = 0;
    /// The summoner of a summoned monster, null for a character that nobody summoned.
    virtual const IMapRelationEntity* Summoner() const = 0;
};

}  // namespace Korvane
