#pragma once

#include "game/network/records/base_response_message.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Korvane {

class PartyData;

// The records of the party requests. Every response carries its key alone; LeaveParty sends the empty record.

/// The request of CreateParty and ChangePartySetting alike.
struct RequestCreatePartyMessage {
    bool shareExp = false;
    bool shareItem = false;
    WIRE_OPERATIONS;
};
struct ResponseCreatePartyMessage : BaseResponseMessage {};

struct RequestChangePartyLeaderMessage {
    std::string memberId;
    WIRE_OPERATIONS;
};
struct ResponseChangePartyLeaderMessage : BaseResponseMessage {};

struct RequestChangePartySettingMessage : RequestCreatePartyMessage {};
struct ResponseChangePartySettingMessage : BaseResponseMessage {};

struct RequestSendPartyInvitationMessage {
    std::string inviteeId;
    WIRE_OPERATIONS;
};
struct ResponseSendPartyInvitationMessage : BaseResponseMessage {};

/// The request of AcceptPartyInvitation and DeclinePartyInvitation alike.
struct RequestAcceptPartyInvitationMessage {
    int32_t partyId = 0;
    std::string inviterId;
    WIRE_OPERATIONS;
};
struct ResponseAcceptPartyInvitationMessage : BaseResponseMessage {};

struct RequestDeclinePartyInvitationMessage : RequestAcceptPartyInvitationMessage {};
struct ResponseDeclinePartyInvitationMessage : BaseResponseMessage {};

struct RequestKickMemberFromPartyMessage {
    std::string memberId;
    WIRE_OPERATIONS;
};
struct ResponseKickMemberFromPartyMessage : BaseResponseMessage {};

struct ResponseLeavePartyMessage : BaseResponseMessage {};

/// A whole party, with no key: a presence byte, then the party's own form when present.
struct ResponseGetPartyMessage {
    std::shared_ptr<PartyData> party;
    WIRE_OPERATIONS;
};

}  // namespace Korvane
