#pragma once

#include "game/character/social_messages.h"
#include "game/network/records/base_response_message.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

class GuildData;
struct SocialCharacterData;

// The records of the guild requests. Responses carry their key alone unless declared here with more fields; the
// gated ones stop after an error key. LeaveGuild and GuildRequestNotification send the empty record.

struct RequestCreateGuildMessage {
    std::string guildName;
    WIRE_OPERATIONS;
};
struct ResponseCreateGuildMessage : BaseResponseMessage {};

/// The request of ChangeGuildLeader and KickMemberFromGuild alike.
struct RequestChangeGuildLeaderMessage {
    std::string memberId;
    WIRE_OPERATIONS;
};
struct ResponseChangeGuildLeaderMessage : BaseResponseMessage {};

/// Sent for the first guild message (ChangeGuildMessage) and the second (ChangeGuildMessage2): only the request id
/// tells them apart. `message` is the new text.
struct RequestChangeGuildMessageMessage {
    std::string message;
    WIRE_OPERATIONS;
};
struct ResponseChangeGuildMessageMessage : BaseResponseMessage {};

struct RequestChangeGuildRoleMessage {
    uint8_t guildRole = 0;
    GuildRoleData guildRoleData;
    WIRE_OPERATIONS;
};
struct ResponseChangeGuildRoleMessage : BaseResponseMessage {};

struct RequestChangeMemberGuildRoleMessage {
    std::string memberId;
    uint8_t guildRole = 0;
    WIRE_OPERATIONS;
};
struct ResponseChangeMemberGuildRoleMessage : BaseResponseMessage {};

struct RequestSendGuildInvitationMessage {
    std::string inviteeId;
    WIRE_OPERATIONS;
};
struct ResponseSendGuildInvitationMessage : BaseResponseMessage {};

/// The request of AcceptGuildInvitation and DeclineGuildInvitation alike.
struct RequestAcceptGuildInvitationMessage {
    int32_t guildId = 0;
    std::string inviterId;
    WIRE_OPERATIONS;
};
struct ResponseAcceptGuildInvitationMessage : BaseResponseMessage {};

struct RequestDeclineGuildInvitationMessage : RequestAcceptGuildInvitationMessage {};
struct ResponseDeclineGuildInvitationMessage : BaseResponseMessage {};

struct RequestKickMemberFromGuildMessage : RequestChangeGuildLeaderMessage {};
struct ResponseKickMemberFromGuildMessage : BaseResponseMessage {};

struct ResponseLeaveGuildMessage : BaseResponseMessage {};

/// The request of IncreaseGuildSkillLevel.
struct RequestIncreaseGuildSkillLevelMessage {
    int32_t dataId = 0;
    WIRE_OPERATIONS;
};
struct ResponseIncreaseGuildSkillLevelMessage : BaseResponseMessage {};

struct RequestSendGuildRequestMessage {
    int32_t guildId = 0;
    WIRE_OPERATIONS;
};
struct ResponseSendGuildRequestMessage : BaseResponseMessage {};

/// The request of AcceptGuildRequest and DeclineGuildRequest alike.
struct RequestAcceptGuildRequestMessage {
    std::string requesterId;
    WIRE_OPERATIONS;
};
struct ResponseAcceptGuildRequestMessage : BaseResponseMessage {};

struct RequestDeclineGuildRequestMessage : RequestAcceptGuildRequestMessage {};
struct ResponseDeclineGuildRequestMessage : BaseResponseMessage {};

/// Paging of a list request: GetGuildRequests, GetFriends, GetFriendRequests.
struct RequestGetGuildRequestsMessage {
    int32_t skip = 0;
    int32_t limit = 0;
    WIRE_OPERATIONS;
};
/// Gated.
struct ResponseGetGuildRequestsMessage {
    UITextKeys message{};
    std::vector<SocialCharacterData> guildRequests;
    WIRE_OPERATIONS;
};

struct RequestFindGuildsMessage {
    std::string guildName;
    int32_t skip = 0;
    int32_t limit = 0;
    GuildListFieldOptions fieldOptions = GuildListFieldOptions::None;
    WIRE_OPERATIONS;
};
/// Gated.
struct ResponseFindGuildsMessage {
    UITextKeys message{};
    std::vector<GuildListEntry> guilds;
    WIRE_OPERATIONS;
};

struct RequestChangeGuildOptionsMessage {
    std::string options;
    WIRE_OPERATIONS;
};
struct ResponseChangeGuildOptionsMessage : BaseResponseMessage {};

struct RequestChangeGuildAutoAcceptRequestsMessage {
    bool autoAcceptRequests = false;
    WIRE_OPERATIONS;
};
struct ResponseChangeGuildAutoAcceptRequestsMessage : BaseResponseMessage {};

struct RequestGetGuildInfoMessage {
    int32_t guildId = 0;
    WIRE_OPERATIONS;
};
/// Gated; after a success key the entry follows with no presence byte.
struct ResponseGetGuildInfoMessage {
    UITextKeys message{};
    GuildListEntry guild;
    WIRE_OPERATIONS;
};

/// Gated: the answer of every notification count request (guild requests, friend requests, mails).
struct ResponseGuildRequestNotificationMessage {
    UITextKeys message{};
    int32_t notificationCount = 0;
    WIRE_OPERATIONS;
};

/// A whole guild, with no key: a presence byte, then the guild's own form when present.
struct ResponseGetGuildMessage {
    std::shared_ptr<GuildData> guild;
    WIRE_OPERATIONS;
};

}  // namespace Korvane
