/*
 * Carries out the party requests of the connected players. Each handler first resolves the
 * requester and the services through PartyRequest, then asks a validator, and returns at once when
 * either stops it; both are given the responder, and the handler adds no answer of its own. After
 * that it changes the party, stores it again, tells the players concerned and answers the
 * requester last. Membership is held twice, as the party id on the character and as a member in
 * the party record, so joining and leaving must change both.
 */
#include "services/lanhost/lan_rpg_server_party_message_handlers.h"

#include "services/lanhost/lan_rpg_social_requests.h"

#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/instance/game_instance.h"
#include "game/network/server/server_game_message_handlers_extensions.h"
#include "game/network/server/server_party_handlers_extensions.h"
#include "game/network/server/server_request_frame.h"
#include "game/network/server_handlers.h"
#include "game/rules/party_data.h"

#include <memory>

namespace Korvane {

namespace lan_rpg_server_party_message_handlers_cpp {

using ServerRequestFrame::Answer;
namespace Rules = ServerPartyHandlersExtensions;
namespace Senders = ServerGameMessageHandlersExtensions;

/// The requester and the services a party request needs.
struct PartyRequest : LanRpgSocialRequests::Request<IServerPartyHandlers> {
    // Supplies the game instance's party handlers, so that the handlers below pass only what
    // differs between them. When it returns false the caller has to return too, because player,
    // groups and messages are dereferenced right after it without another check. Sending,
    // accepting and declining an invitation pass true for liveEntity; the other requests pass
    // false.
    template <class Response>
    bool Begin(Engine::ConnectionId connectionId, bool liveEntity, const Engine::RequestResponder<Response>& result)
    {
        // The qualifier is needed: this method hides the base one of the same name, and an
        // unqualified call with four arguments would not compile.
        return Request::Begin(connectionId, liveEntity, GameInstance::ServerPartyHandlers(), result);
    }
};

using LanRpgSocialRequests::Refused;

// Clears the party on the member's character and sends that member the clear message, through the
// helper shared with other social requests. It leaves the party record alone, so the caller still
// has to remove the member or the whole party. The second callback captures by reference and
// therefore has to run before this function returns.
void ClearOnlinePartyMember(IServerGameMessageHandlers& messages, const std::string& characterId, std::int32_t partyId)
{
    LanRpgSocialRequests::ClearOnlineMember(
        characterId, [](IPlayerCharacterData& member) { PlayerCharacterDataExtensions::ClearParty(member); },
        [&](Engine::ConnectionId connectionId) { messages.SendClearPartyData(connectionId, partyId); });
}

}  // namespace lan_rpg_server_party_message_handlers_cpp

void LanRpgServerPartyMessageHandlers::HandleRequestCreateParty(
    Engine::RequestHandlerData& requestHandler, const RequestCreatePartyMessage& request,
    Engine::RequestResponder<ResponseCreatePartyMessage> result)
{
    using namespace lan_rpg_server_party_message_handlers_cpp;
    PartyRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    if (Refused(Rules::CanCreateParty(*r.player), result))
        return;
    // The id is raised only after the validator has agreed, so a refused request uses none up.
    // Starting from 0, the first party gets 1 and the next 2, and 0 is not given out.
    const std::int32_t partyId = ++Id;
    auto party = std::make_shared<PartyData>(partyId, request.shareExp, request.shareItem,
                                             SocialCharacterData::Create(*r.player));
    // The party is stored before the character points to it, so the character's party id does not
    // name a party that the handlers do not know yet.
    r.groups->SetParty(partyId, party);
    r.player->SetPartyId(partyId);
    Senders::SendSetFullPartyData(*r.messages, requestHandler.connectionId, party);
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerPartyMessageHandlers::HandleRequestChangePartyLeader(
    Engine::RequestHandlerData& requestHandler, const RequestChangePartyLeaderMessage& request,
    Engine::RequestResponder<ResponseChangePartyLeaderMessage> result)
{
    using namespace lan_rpg_server_party_message_handlers_cpp;
    PartyRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    // The request names only the new leader. The party comes back in the validator's result, so a
    // client cannot pick another party by sending its id.
    const ValidatePartyRequestResult v = Rules::CanChangePartyLeader(*r.groups, *r.player, request.memberId);
    if (Refused(v, result))
        return;
    // The sender below is given only the party and no leader id, so the new leader has to be set
    // before the members are told.
    v.Party()->SetLeader(request.memberId);
    r.groups->SetParty(v.PartyId(), v.Party());
    Senders::SendSetPartyLeaderToMembers(*r.messages, v.Party());
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerPartyMessageHandlers::HandleRequestChangePartySetting(
    Engine::RequestHandlerData& requestHandler, const RequestChangePartySettingMessage& request,
    Engine::RequestResponder<ResponseChangePartySettingMessage> result)
{
    using namespace lan_rpg_server_party_message_handlers_cpp;
    PartyRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidatePartyRequestResult v = Rules::CanChangePartySetting(*r.groups, *r.player);
    if (Refused(v, result))
        return;
    // Both settings are overwritten together, so a client that wants to change one must send the
    // current value of the other along with it.
    v.Party()->Setting(request.shareExp, request.shareItem);
    r.groups->SetParty(v.PartyId(), v.Party());
    Senders::SendSetPartySettingToMembers(*r.messages, v.Party());
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerPartyMessageHandlers::HandleRequestSendPartyInvitation(
    Engine::RequestHandlerData& requestHandler, const RequestSendPartyInvitationMessage& request,
    Engine::RequestResponder<ResponseSendPartyInvitationMessage> result)
{
    using namespace lan_rpg_server_party_message_handlers_cpp;
    PartyRequest r;
    if (!r.Begin(requestHandler.connectionId, true, result))
        return;
    Engine::Ref<IPlayerCharacterData> invitee;
    Engine::ConnectionId inviteeConnection = 0;
    // On success this fills both the invitee and its connection; the character is needed by the
    // validator and the connection by the notice.
    if (!LanRpgSocialRequests::FindInvitee(request.inviteeId, invitee, inviteeConnection, result))
        return;
    const ValidatePartyRequestResult v = Rules::CanSendPartyInvitation(*r.groups, *r.player, *invitee);
    if (Refused(v, result))
        return;
    // The invitation is recorded under the party id and the invitee's id before the notice goes
    // out, so a quick reply finds it. Accepting and declining remove it under the same pair.
    r.groups->AppendPartyInvitation(v.PartyId(), request.inviteeId);
    PartyInvitationData invitation;
    LanRpgSocialRequests::SetInviter(invitation, *r.player);
    invitation.PartyId = v.PartyId();
    // The notice carries the sharing settings as they are now; a later change of the party does
    // not alter an invitation already sent.
    invitation.ShareExp = v.Party()->shareExp;
    invitation.ShareItem = v.Party()->shareItem;
    r.messages->SendNotifyPartyInvitation(inviteeConnection, invitation);
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerPartyMessageHandlers::HandleRequestAcceptPartyInvitation(
    Engine::RequestHandlerData& requestHandler, const RequestAcceptPartyInvitationMessage& request,
    Engine::RequestResponder<ResponseAcceptPartyInvitationMessage> result)
{
    using namespace lan_rpg_server_party_message_handlers_cpp;
    PartyRequest r;
    if (!r.Begin(requestHandler.connectionId, true, result))
        return;
    // Here the party id comes from the client, so the validator has to judge it together with the
    // player before anything is changed.
    const ValidatePartyRequestResult v = Rules::CanAcceptPartyInvitation(*r.groups, request.partyId, *r.player);
    if (Refused(v, result))
        return;
    const std::shared_ptr<PartyData>& party = v.Party();
    // The id is set before the member record is created from the character, so whatever the record
    // copies already reflects the new party.
    r.player->SetPartyId(request.partyId);
    const SocialCharacterData member = SocialCharacterData::Create(*r.player);
    party->AddMember(member);
    r.groups->SetParty(request.partyId, party);
    // The invitation is used up by joining; left in place, it would still be on record after the
    // player had left the party again.
    r.groups->RemovePartyInvitation(request.partyId, r.player->Id());
    // The newcomer gets the whole party before the notice of the added member, which goes to the
    // members, a list it has joined by now.
    Senders::SendSetFullPartyData(*r.messages, requestHandler.connectionId, party);
    Senders::SendAddPartyMemberToMembers(*r.messages, party, member);
    Senders::SendGameMessageByCharacterId(*r.messages, request.inviterId, UITextKeys::UI_PARTY_INVITATION_ACCEPTED);
    Answer(result, true, UITextKeys::UI_PARTY_INVITATION_ACCEPTED);
}

void LanRpgServerPartyMessageHandlers::HandleRequestDeclinePartyInvitation(
    Engine::RequestHandlerData& requestHandler, const RequestDeclinePartyInvitationMessage& request,
    Engine::RequestResponder<ResponseDeclinePartyInvitationMessage> result)
{
    using namespace lan_rpg_server_party_message_handlers_cpp;
    PartyRequest r;
    if (!r.Begin(requestHandler.connectionId, true, result))
        return;
    const ValidatePartyRequestResult v = Rules::CanDeclinePartyInvitation(*r.groups, request.partyId, *r.player);
    if (Refused(v, result))
        return;
    // Declining removes only the invitation; neither the party nor the player's party id changes.
    r.groups->RemovePartyInvitation(request.partyId, r.player->Id());
    Senders::SendGameMessageByCharacterId(*r.messages, request.inviterId, UITextKeys::UI_PARTY_INVITATION_DECLINED);
    Answer(result, true, UITextKeys::UI_PARTY_INVITATION_DECLINED);
}

void LanRpgServerPartyMessageHandlers::HandleRequestKickMemberFromParty(
    Engine::RequestHandlerData& requestHandler, const RequestKickMemberFromPartyMessage& request,
    Engine::RequestResponder<ResponseKickMemberFromPartyMessage> result)
{
    using namespace lan_rpg_server_party_message_handlers_cpp;
    PartyRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidatePartyRequestResult v = Rules::CanKickMemberFromParty(*r.groups, *r.player, request.memberId);
    if (Refused(v, result))
        return;
    // The kicked player has to be told here, because the removal notice below goes to the members
    // left after RemoveMember. The record is changed whether or not this call reached the player.
    ClearOnlinePartyMember(*r.messages, request.memberId, v.PartyId());
    v.Party()->RemoveMember(request.memberId);
    r.groups->SetParty(v.PartyId(), v.Party());
    Senders::SendRemovePartyMemberToMembers(*r.messages, v.Party(), request.memberId);
    Answer(result, true, UITextKeys::NONE);
}

void LanRpgServerPartyMessageHandlers::HandleRequestLeaveParty(
    Engine::RequestHandlerData& requestHandler, const EmptyMessage&,
    Engine::RequestResponder<ResponseLeavePartyMessage> result)
{
    using namespace lan_rpg_server_party_message_handlers_cpp;
    PartyRequest r;
    if (!r.Begin(requestHandler.connectionId, false, result))
        return;
    const ValidatePartyRequestResult v = Rules::CanLeaveParty(*r.groups, *r.player);
    if (Refused(v, result))
        return;
    // Party and id are taken before any change, since clearing the player's party data must not
    // affect the id that the later messages need.
    const std::shared_ptr<PartyData> party = v.Party();
    const std::int32_t partyId = v.PartyId();
    // When the leader leaves, the party ends for everyone. With leader A and members B and C, each
    // listed id is cleared and then the party is removed; the leader is cleared by the same loop,
    // as one of the member ids. No new leader is chosen.
    if (r.player->Id() == party->leaderId) {
        for (const std::string& memberId : party->GetMemberIds())
            ClearOnlinePartyMember(*r.messages, memberId, partyId);
        r.groups->RemoveParty(partyId);
    } else {
        PlayerCharacterDataExtensions::ClearParty(*r.player);
        party->RemoveMember(r.player->Id());
        r.groups->SetParty(partyId, party);
        Senders::SendRemovePartyMemberToMembers(*r.messages, party, r.player->Id());
        // The leaver is no longer in the member list that the notice above goes to, so it gets its
        // own message to drop the party.
        r.messages->SendClearPartyData(requestHandler.connectionId, partyId);
    }
    Answer(result, true, UITextKeys::NONE);
}

}  // namespace Korvane
