#pragma once

#include "engine/base/ref.h"
#include "engine/net/net_types.h"
#include "game/network/server/server_request_frame.h"

#include <cstdint>
#include <string>

namespace Korvane {

class IPlayerCharacterData;
class IServerGameMessageHandlers;

/// What the LAN party and guild handlers look up about the players of a request.
namespace LanRpgSocialRequests {

/// The connection's character; with `liveEntity` only a spawned player character entity counts.
Engine::Ref<IPlayerCharacterData> FindRequester(Engine::ConnectionId connectionId, bool liveEntity);
/// An online character by character id, and its connection; false when either is missing.
bool FindOnline(const std::string& characterId, Engine::Ref<IPlayerCharacterData>& character,
                Engine::ConnectionId& connectionId);
/// The game message services, or empty.
const Engine::Ref<IServerGameMessageHandlers>& MessageHandlers();

/// The requester and the services a party or guild request needs. `Begin` answers the request with
/// UI_ERROR_NOT_LOGGED_IN and returns false when the requester or a service is missing. The pointers are only good
/// for the handler's own call: the game instance owns the services.
template <class Groups>
struct Request {
    Engine::Ref<IPlayerCharacterData> player;
    Groups* groups = nullptr;
    IServerGameMessageHandlers* messages = nullptr;

    template <class Response>
    bool Begin(Engine::ConnectionId connectionId, bool liveEntity, const Engine::Ref<Groups>& groupHandlers,
               const Engine::RequestResponder<Response>& result)
    {
        player = FindRequester(connectionId, liveEntity);
        const Engine::Ref<IServerGameMessageHandlers>& messageHandlers = MessageHandlers();
        if (!player || !groupHandlers || !messageHandlers) {
            ServerRequestFrame::Answer(result, false, UITextKeys::UI_ERROR_NOT_LOGGED_IN);
            return false;
        }
        groups = &*groupHandlers;
        messages = &*messageHandlers;
        return true;
    }
};

/// Answers a failed validation with its message; false when it passed.
template <class Validation, class Response>
bool Refused(const Validation& validation, const Engine::RequestResponder<Response>& result)
{
    if (validation.IsSuccess())
        return false;
    ServerRequestFrame::Answer(result, false, validation.GameMessage());
    return true;
}

/// Finds the online character an invitation is for; answers UI_ERROR_CHARACTER_NOT_FOUND and returns false when it
/// is not online.
template <class Response>
bool FindInvitee(const std::string& inviteeId, Engine::Ref<IPlayerCharacterData>& invitee,
                 Engine::ConnectionId& inviteeConnection, const Engine::RequestResponder<Response>& result)
{
    if (FindOnline(inviteeId, invitee, inviteeConnection))
        return true;
    ServerRequestFrame::Answer(result, false, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    return false;
}

/// Fills the inviter's fields of a party or guild invitation.
template <class Invitation, class Character>
void SetInviter(Invitation& invitation, const Character& inviter)
{
    invitation.InviterId = inviter.Id();
    invitation.InviterName = inviter.CharacterName();
    invitation.InviterLevel = inviter.Level();
}

/// Clears an online member's group with `clear` and tells its connection with `notify`; offline members keep their
/// id.
template <class Clear, class Notify>
void ClearOnlineMember(const std::string& characterId, Clear clear, Notify notify)
{
    Engine::Ref<IPlayerCharacterData> member;
    Engine::ConnectionId connectionId = 0;
    if (!FindOnline(characterId, member, connectionId))
        return;
    clear(*member);
    notify(connectionId);
}

}  // namespace LanRpgSocialRequests

}  // namespace Korvane
