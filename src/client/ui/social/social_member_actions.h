#pragma once

#include <cstdint>
#include <functional>

namespace Korvane {

struct SocialCharacterData;

/// The requests that every social list can send about one member: a friend's list, friend and guild requests,
/// invitations and kicks. The entries and the group panels both call it, each raising its own event on success.
namespace SocialMemberActions {

enum class Action : std::uint8_t {
    AddFriend,
    RemoveFriend,
    SendFriendRequest,
    AcceptFriendRequest,
    DeclineFriendRequest,
    AcceptGuildRequest,
    DeclineGuildRequest,
    SendPartyInvitation,
    SendGuildInvitation,
    KickFromParty,
    KickFromGuild,
    /// A party of the player's own, sharing experience and items; the member is not read.
    CreateParty,
};

/// Whether the action first asks Yes or No (adding, removing and requesting a friend, both kicks).
bool IsConfirmed(Action action);
/// Sends the action's request for `member.id`, after a Yes where the action asks first (No, or no dialog host,
/// sends nothing). The answer goes to the client's response action first, then a failure shows the error dialog;
/// only a success calls `onSuccess`. Nothing is sent without the request sender the action needs.
void Run(Action action, const SocialCharacterData& member, std::function<void()> onSuccess);

}  // namespace SocialMemberActions

}  // namespace Korvane
