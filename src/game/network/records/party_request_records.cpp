#include "game/network/records/party_request_records.h"

#include "game/network/records/wire_define.h"

namespace Korvane {

WIRE(RequestCreatePartyMessage, (shareExp, Bool), (shareItem, Bool));
WIRE(RequestChangePartyLeaderMessage, (memberId, String));
WIRE(RequestSendPartyInvitationMessage, (inviteeId, String));
WIRE(RequestAcceptPartyInvitationMessage, (partyId, PackedInt), (inviterId, String));
WIRE(RequestKickMemberFromPartyMessage, (memberId, String));

}  // namespace Korvane
