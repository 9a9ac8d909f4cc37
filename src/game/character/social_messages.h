#pragma once

#include "engine/base/binary.h"
#include "game/rules/social_character_data.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

enum class UITextKeys : uint16_t;
enum class UIFormatKeys : uint16_t;

enum class ChatChannel : int32_t { Local = 0, Global = 1, Whisper = 2, Party = 3, Guild = 4, System = 5 };

/// One chat line. `guildName` travels only for a sender in a guild, `channelId` only on the party and guild channels;
/// a field that does not travel keeps what the reading record held.
struct ChatMessage {
    ChatChannel channel = ChatChannel::Local;
    std::string message;
    std::string senderUserId;
    std::string senderId;
    std::string senderName;
    std::string receiverUserId;
    std::string receiverId;
    std::string receiverName;
    int32_t guildId = 0;
    std::string guildName;
    int32_t channelId = 0;  ///< The sender's party or guild id on those channels.
    bool sendByServer = false;
    int64_t timestamp = 0;  ///< Unix milliseconds.

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const ChatMessage&) const = default;
};

/// A notice of one fixed text.
struct GameMessage {
    UITextKeys message{};

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const GameMessage&) const = default;
};

/// A notice of a format text and the arguments for its placeholders.
struct FormattedGameMessage {
    UIFormatKeys format{};
    std::vector<std::string> args;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const FormattedGameMessage&) const = default;
};

/// A guild role's name and rights.
struct GuildRoleData {
    std::string roleName;
    bool canInvite = false;
    bool canKick = false;
    bool canUseStorage = false;
    uint8_t shareExpPercentage = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const GuildRoleData&) const = default;
};

/// A change to a guild; only the fields of its kind travel.
struct UpdateGuildMessage {
    enum class UpdateType : uint8_t {
        Create = 0,
        ChangeLeader = 1,
        SetGuildMessage = 2,
        SetGuildMessage2 = 3,  ///< The second message travels in guildMessage.
        SetGuildRole = 4,
        SetGuildMemberRole = 5,
        SetSkillLevel = 6,
        LevelExpSkillPoint = 7,
        Terminate = 8,
        SetSoftCurrency = 9,
        SetScore = 10,
        SetOptions = 11,
        SetAutoAcceptRequests = 12,
        SetRank = 13,
        UpdateStorage = 14,
        Member = 15,
    };

    UpdateType type = UpdateType::Create;
    int32_t id = 0;
    std::string guildName;
    std::string guildMessage;
    std::string characterId;
    uint8_t guildRole = 0;
    GuildRoleData guildRoleData;
    int32_t level = 0;
    int32_t exp = 0;
    int32_t skillPoint = 0;
    int64_t currency = 0;
    int32_t contribution = 0;  ///< Never travels.
    int32_t score = 0;
    std::string options;
    bool autoAcceptRequests = false;
    int32_t rank = 0;
    int32_t dataId = 0;  ///< A guild skill.

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const UpdateGuildMessage&) const = default;
};

/// A change to a party; the id always takes four bytes.
struct UpdatePartyMessage {
    enum class UpdateType : uint8_t { Create = 0, ChangeLeader = 1, Setting = 2, Terminate = 3, Member = 4 };

    UpdateType type = UpdateType::Create;
    int32_t id = 0;
    bool shareExp = false;
    bool shareItem = false;
    std::string characterId;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const UpdatePartyMessage&) const = default;
};

/// A change to one member of a party or guild. A removal carries only the member's id; a clear carries nothing.
struct UpdateSocialMemberMessage {
    enum class UpdateType : uint8_t { Add = 0, Update = 1, Remove = 2, Clear = 3 };

    UpdateType type = UpdateType::Add;
    int32_t socialId = 0;
    SocialCharacterData character;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const UpdateSocialMemberMessage&) const = default;
};

/// Every member of a party or guild at once.
struct UpdateSocialMembersMessage {
    int32_t id = 0;
    std::vector<SocialCharacterData> members;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const UpdateSocialMembersMessage&) const = default;
};

enum class GuildListFieldOptions : int32_t {
    None = 0,
    GuildMessage = 1,
    GuildMessage2 = 2,
    Score = 4,
    Options = 8,
    AutoAcceptRequests = 16,
    Rank = 32,
    CurrentMembers = 64,
    MaxMembers = 128,
    All = 255,
};

constexpr GuildListFieldOptions operator|(GuildListFieldOptions a, GuildListFieldOptions b)
{
    return static_cast<GuildListFieldOptions>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}

namespace GuildListFieldOptionsExtensions {
/// Every bit of `flag` set in `options`; None is always present.
bool Has(GuildListFieldOptions options, GuildListFieldOptions flag);
}  // namespace GuildListFieldOptionsExtensions

/// A row of the guild list; only the fields its options flag travel (the low eight bits select).
struct GuildListEntry {
    int32_t Id = 0;
    std::string GuildName;
    int32_t Level = 0;
    GuildListFieldOptions FieldOptions = GuildListFieldOptions::None;
    std::string GuildMessage;
    std::string GuildMessage2;
    int32_t Score = 0;
    std::string Options;
    bool AutoAcceptRequests = false;
    int32_t Rank = 0;
    int32_t CurrentMembers = 0;
    int32_t MaxMembers = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const GuildListEntry&) const = default;
};

/// An invitation of the party match-making room.
struct PartyMatchMakingInvitationMessage {
    std::string inviterId;
    std::string inviterName;
    int32_t inviterLevel = 0;
    std::string inviteeId;
    std::string roomId;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
    bool operator==(const PartyMatchMakingInvitationMessage&) const = default;
};

}  // namespace Korvane
