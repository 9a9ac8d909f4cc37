#pragma once

#include "engine/base/binary.h"
#include "engine/base/ref.h"
#include "game/entities/entity_forward.h"
#include "game/rules/social_character_data.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Korvane {

class SocialSystemSetting;
struct UpdateSocialMemberMessage;

/// Answers whether a character is online, as this client's online-player list knows it.
using CharacterOnlineQuery = std::function<bool(const std::string& characterId)>;

/// A party or guild: an id, a leader and the members by character id, in the order they joined. The server keeps
/// the authoritative record; clients keep copies updated by member messages. The leader is expected to be a member,
/// but a client copy may lack it after a clear or a removal.
class SocialGroupData {
public:
    std::int32_t id = 0;
    std::string leaderId;
    tsl::ordered_map<std::string, SocialCharacterData> members;

    SocialGroupData() = default;
    explicit SocialGroupData(std::int32_t id);
    /// Adds a member entry that holds only the leader's id.
    SocialGroupData(std::int32_t id, const std::string& leaderId);
    virtual ~SocialGroupData() = default;

    /// The game instance's social settings; empty without a game instance.
    static Engine::Ref<SocialSystemSetting> SystemSetting();

    static SocialCharacterData CreateMemberData(const BasePlayerCharacterEntity& playerCharacter);
    void AddMember(const BasePlayerCharacterEntity& playerCharacter);
    void UpdateMember(const BasePlayerCharacterEntity& playerCharacter);

    /// A new id is added whole; for a present id only the name, data id and level change.
    virtual void AddMember(const SocialCharacterData& memberData);
    /// Replaces a present member's entry whole; nothing for anyone else.
    virtual void UpdateMember(const SocialCharacterData& memberData);
    virtual bool RemoveMember(const std::string& characterId);
    /// The leader id stays.
    virtual void ClearMembers();
    /// Only a member becomes leader.
    virtual void SetLeader(const std::string& characterId);
    virtual void Serialize(Engine::BinaryWriter& writer) const;
    /// Replaces the members.
    virtual void Deserialize(Engine::BinaryReader& reader);

    bool IsMember(const std::string& characterId) const { return members.contains(characterId); }
    bool ContainsMemberId(const std::string& characterId) const { return IsMember(characterId); }
    std::int32_t CountMember() const { return static_cast<std::int32_t>(members.size()); }
    std::vector<std::string> GetMemberIds() const;
    std::vector<SocialCharacterData> GetMembers() const;
    bool TryGetMember(const std::string& characterId, SocialCharacterData& entry) const;
    /// Throws std::out_of_range for an id that is no member.
    const SocialCharacterData& GetMember(const std::string& characterId) const;
    bool IsLeader(const std::string& characterId) const { return characterId == leaderId; }
    /// Throws std::out_of_range when the leader is no member.
    const SocialCharacterData& GetLeader() const { return GetMember(leaderId); }

    /// False for a message of another group; else applies it (an unknown type changes nothing) and answers true.
    bool UpdateSocialGroupMember(const UpdateSocialMemberMessage& message);

    /// Asks this client's online-player list; nobody is online without one.
    static CharacterOnlineQuery ClientCharacterOnline();

protected:
    /// The leader first when it is a member, then the online members, then the others, each in member order.
    std::vector<const SocialCharacterData*> SortedMemberOrder(const CharacterOnlineQuery& isCharacterOnline) const;
};

/// A player's invitation into a party.
struct PartyInvitationData {
    std::string InviterId;
    std::string InviterName;
    std::int32_t InviterLevel = 0;
    std::int32_t PartyId = 0;
    bool ShareExp = false;
    bool ShareItem = false;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const PartyInvitationData&) const = default;
};

}  // namespace Korvane
