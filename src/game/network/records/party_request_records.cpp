/*
 * Gives the party requests their wire fields through WIRE, and writes the party reply by hand
 * because its PartyData pointer may be null.
 */
#include "game/network/records/party_request_records.h"

#include "game/network/records/wire_define.h"
#include "game/rules/party_data.h"

namespace Korvane {

WIRE(RequestCreatePartyMessage, (shareExp, Bool), (shareItem, Bool));
WIRE(RequestChangePartyLeaderMessage, (memberId, String));
WIRE(RequestSendPartyInvitationMessage, (inviteeId, String));
WIRE(RequestAcceptPartyInvitationMessage, (partyId, PackedInt), (inviterId, String));
WIRE(RequestKickMemberFromPartyMessage, (memberId, String));

void ResponseGetPartyMessage::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutBool(party != nullptr);
    if (party)
        party->Serialize(writer);
}

void ResponseGetPartyMessage::Deserialize(Engine::BinaryReader& reader)
{
    // Dropped first, so a reused record that reads false ends with no party instead of the earlier
    // one.
    party.reset();
    if (!reader.GetBool())
        return;
    // Stored only once filled, so a read that throws leaves party null.
    auto read = std::make_shared<PartyData>();
    read->Deserialize(reader);
    party = std::move(read);
}

}  // namespace Korvane
