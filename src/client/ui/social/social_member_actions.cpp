/*
 * Carries out an action on one member of a social list, from the click to the server's answer. The
 * table of confirmations decides whether the action is sent at once or only after the player
 * agrees in the global dialog. Both ways meet in one switch, which builds the matching request and
 * picks the friend, party or guild sender. The answer first updates the client through its
 * response action, and the caller's success callback runs only if no error dialog was raised for
 * it.
 */
#include "client/ui/social/social_member_actions.h"

#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/format.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/party_request_records.h"
#include "game/rules/social_character_data.h"

#include <string>
#include <utility>

namespace Korvane {

namespace social_member_actions_cpp {

using Action = SocialMemberActions::Action;

/// Sends one request through its sender; the answer runs the response action, then the error dialog or `onSuccess`.
template <class Sender, class Request, class Response>
void Send(const Engine::Ref<Sender>& sender, bool (Sender::*request)(const Request&, Engine::ResponseHandler<Response>),
          const Request& message,
          void (*responseAction)(Engine::ResponseHandlerData&, Engine::ResponseCode, const Response&),
          std::function<void()> onSuccess)
{
    // Without a sender nothing is sent, and the success callback is not called either.
    if (!sender)
        return;
    (sender.Get()->*request)(
        message, [responseAction, onSuccess = std::move(onSuccess)](
                     Engine::ResponseHandlerData& data, Engine::ResponseCode code, const Response& response) {
            // The response action runs for failed answers too, because it comes before the error
            // test.
            responseAction(data, code, response);
            // True means the answer was reported to the player as an error, so the caller must not
            // go on as if the action had worked.
            if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
                return;
            if (onSuccess)
                onSuccess();
        });
}

// Builds the request of the action and passes it on with its response action. The id lands in a
// different field by action: the member is the requestee when a friend request is sent, the
// requester when one is answered, and the invitee or member for invitations and kicks.
void SendNow(Action action, const std::string& id, std::function<void()> onSuccess)
{
    const Engine::Ref<IClientFriendHandlers>& friends = GameInstance::ClientFriendHandlers();
    const Engine::Ref<IClientPartyHandlers>& parties = GameInstance::ClientPartyHandlers();
    const Engine::Ref<IClientGuildHandlers>& guilds = GameInstance::ClientGuildHandlers();
    // There is no default case: an action added to the enum sends nothing until it gets a case
    // here.
    switch (action) {
        case Action::AddFriend: {
            RequestAddFriendMessage request;
            request.friendId = id;
            Send(friends, &IClientFriendHandlers::RequestAddFriend, request, &ClientFriendActions::ResponseAddFriend,
                 std::move(onSuccess));
            return;
        }
        case Action::RemoveFriend: {
            RequestRemoveFriendMessage request;
            request.friendId = id;
            Send(friends, &IClientFriendHandlers::RequestRemoveFriend, request,
                 &ClientFriendActions::ResponseRemoveFriend, std::move(onSuccess));
            return;
        }
        case Action::SendFriendRequest: {
            RequestSendFriendRequestMessage request;
            request.requesteeId = id;
            Send(friends, &IClientFriendHandlers::RequestSendFriendRequest, request,
                 &ClientFriendActions::ResponseSendFriendRequest, std::move(onSuccess));
            return;
        }
        case Action::AcceptFriendRequest: {
            RequestAcceptFriendRequestMessage request;
            request.requesterId = id;
            Send(friends, &IClientFriendHandlers::RequestAcceptFriendRequest, request,
                 &ClientFriendActions::ResponseAcceptFriendRequest, std::move(onSuccess));
            return;
        }
        case Action::DeclineFriendRequest: {
            RequestDeclineFriendRequestMessage request;
            request.requesterId = id;
            Send(friends, &IClientFriendHandlers::RequestDeclineFriendRequest, request,
                 &ClientFriendActions::ResponseDeclineFriendRequest, std::move(onSuccess));
            return;
        }
        // Guild requests use the same requester field as friend requests but go through the guild
        // sender, so the two kinds cannot share a case.
        case Action::AcceptGuildRequest: {
            RequestAcceptGuildRequestMessage request;
            request.requesterId = id;
            Send(guilds, &IClientGuildHandlers::RequestAcceptGuildRequest, request,
                 &ClientGuildActions::ResponseAcceptGuildRequest, std::move(onSuccess));
            return;
        }
        case Action::DeclineGuildRequest: {
            RequestDeclineGuildRequestMessage request;
            request.requesterId = id;
            Send(guilds, &IClientGuildHandlers::RequestDeclineGuildRequest, request,
                 &ClientGuildActions::ResponseDeclineGuildRequest, std::move(onSuccess));
            return;
        }
        case Action::SendPartyInvitation: {
            RequestSendPartyInvitationMessage request;
            request.inviteeId = id;
            Send(parties, &IClientPartyHandlers::RequestSendPartyInvitation, request,
                 &ClientPartyActions::ResponseSendPartyInvitation, std::move(onSuccess));
            return;
        }
        case Action::SendGuildInvitation: {
            RequestSendGuildInvitationMessage request;
            request.inviteeId = id;
            Send(guilds, &IClientGuildHandlers::RequestSendGuildInvitation, request,
                 &ClientGuildActions::ResponseSendGuildInvitation, std::move(onSuccess));
            return;
        }
        case Action::KickFromParty: {
            RequestKickMemberFromPartyMessage request;
            request.memberId = id;
            Send(parties, &IClientPartyHandlers::RequestKickMemberFromParty, request,
                 &ClientPartyActions::ResponseKickMemberFromParty, std::move(onSuccess));
            return;
        }
        // The only action that ignores the id: the party is created for the player, with
        // experience and item sharing both on.
        case Action::CreateParty: {
            RequestCreatePartyMessage request;
            request.shareExp = true;
            request.shareItem = true;
            Send(parties, &IClientPartyHandlers::RequestCreateParty, request, &ClientPartyActions::ResponseCreateParty,
                 std::move(onSuccess));
            return;
        }
        case Action::KickFromGuild: {
            RequestKickMemberFromGuildMessage request;
            request.memberId = id;
            Send(guilds, &IClientGuildHandlers::RequestKickMemberFromGuild, request,
                 &ClientGuildActions::ResponseKickMemberFromGuild, std::move(onSuccess));
            return;
        }
    }
}

// The text keys of a Yes/No question; a title of NONE marks an action that is sent without asking.
struct Confirmation {
    UITextKeys title;
    UITextKeys description;
};

// Holds the single list of actions that ask first, used both for the decision and for the texts,
// so the two cannot disagree. Adding, removing or requesting a friend and kicking from a party or
// guild ask; answering requests, inviting and creating a party do not.
Confirmation ConfirmationOf(Action action)
{
    switch (action) {
        case Action::AddFriend:
            return {UITextKeys::UI_FRIEND_ADD, UITextKeys::UI_FRIEND_ADD_DESCRIPTION};
        case Action::RemoveFriend:
            return {UITextKeys::UI_FRIEND_REMOVE, UITextKeys::UI_FRIEND_REMOVE_DESCRIPTION};
        case Action::SendFriendRequest:
            return {UITextKeys::UI_FRIEND_REQUEST, UITextKeys::UI_FRIEND_REQUEST_DESCRIPTION};
        case Action::KickFromParty:
            return {UITextKeys::UI_PARTY_KICK_MEMBER, UITextKeys::UI_PARTY_KICK_MEMBER_DESCRIPTION};
        case Action::KickFromGuild:
            return {UITextKeys::UI_GUILD_KICK_MEMBER, UITextKeys::UI_GUILD_KICK_MEMBER_DESCRIPTION};
        // An action added to the enum falls in here and is sent without a question until it gets
        // an entry above.
        default:
            return {UITextKeys::NONE, UITextKeys::NONE};
    }
}

}  // namespace social_member_actions_cpp

// Only the title is compared, so an entry with a description but no title would count as not
// confirmed.
bool SocialMemberActions::IsConfirmed(Action action)
{
    return social_member_actions_cpp::ConfirmationOf(action).title != UITextKeys::NONE;
}

// Returns before the outcome is known in either case: the callback runs when the server has
// answered, and not at all if the player declines or the request fails.
void SocialMemberActions::Run(Action action, const SocialCharacterData& member, std::function<void()> onSuccess)
{
    using namespace social_member_actions_cpp;
    if (!IsConfirmed(action)) {
        SendNow(action, member.id, std::move(onSuccess));
        return;
    }
    // Without the global dialogs a confirmed action is dropped, not sent unasked.
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    const Confirmation keys = ConfirmationOf(action);
    // The target is the member as it was when asked; a later change of the list does not move it.
    const std::string id = member.id;
    // The member's name replaces the placeholder in the description, while the request uses the
    // id. For RemoveFriend the player reads the UI_FRIEND_REMOVE texts with that name, and
    // agreeing sends the remove request with the saved id. The callback is copied on each run of
    // the lambda, so the dialog's own copy stays intact.
    dialogs->ShowMessageDialog(
        LanguageManager::GetText(KeyName(keys.title)),
        Engine::Strings::Format(LanguageManager::GetText(KeyName(keys.description)), member.characterName), false, true,
        true, false, {}, [action, id, onSuccess = std::move(onSuccess)] { SendNow(action, id, onSuccess); });
}

}  // namespace Korvane
