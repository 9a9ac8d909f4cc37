#pragma once

#include "engine/base/binary.h"
#include "game/entities/entity_forward.h"

#include <cstdint>
#include <string>

namespace Korvane {

class IPlayerCharacterData;
struct UserHandleData;

/// The summary of a character in parties, guilds, friend, online and match-making lists: a plain value, keyed in
/// groups by `id`. A summary made from a saved record has no user id and no maximum HP and MP.
struct SocialCharacterData {
    std::string id;
    std::string userId;
    std::string characterName;
    std::int32_t dataId = 0;
    std::int32_t level = 0;
    std::int32_t factionId = 0;
    std::int32_t partyId = 0;
    std::int32_t guildId = 0;
    std::uint8_t guildRole = 0;
    std::int32_t currentHp = 0;
    std::int32_t maxHp = 0;
    std::int32_t currentMp = 0;
    std::int32_t maxMp = 0;
    std::int32_t iconDataId = 0;
    std::int32_t frameDataId = 0;
    std::int32_t titleDataId = 0;
    bool isUserHandle = false;

    /// From a live player character, HP and MP maxima included.
    static SocialCharacterData Create(const BasePlayerCharacterEntity& playerCharacter);
    static SocialCharacterData Create(const IPlayerCharacterData& playerCharacter);
    /// An account handle stands in for a character: id and user id are the handle id.
    static SocialCharacterData Create(const UserHandleData& userHandle);

    /// Identity, names, ids and flags, then current and maximum HP and MP.
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    /// The same without the four HP and MP values; reader and writer must agree on the form.
    void SerializeWithoutHpMp(Engine::BinaryWriter& writer) const;
    void DeserializeWithoutHpMp(Engine::BinaryReader& reader);

    bool operator==(const SocialCharacterData&) const = default;
};

}  // namespace Korvane
