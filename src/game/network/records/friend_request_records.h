#pragma once

#include "game/character/unlockable_content.h"
#include "game/network/records/guild_request_records.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

struct SocialCharacterData;

// The records of the friend requests, answered by the server roles' own friend handlers. Responses carry their key
// alone unless declared here with more fields. FriendRequestNotification sends the empty record.

/// The request of FindCharacters.
struct RequestFindCharactersMessage {
    std::string characterName;
    int32_t skip = 0;
    int32_t limit = 0;
    WIRE_OPERATIONS;
};
/// Gated.
struct ResponseSocialCharacterListMessage {
    UITextKeys message{};
    std::vector<SocialCharacterData> characters;
    WIRE_OPERATIONS;
};

struct RequestGetFriendsMessage : RequestGetGuildRequestsMessage {};
/// Gated.
struct ResponseGetFriendsMessage {
    UITextKeys message{};
    std::vector<SocialCharacterData> friends;
    std::vector<UserHandleData> userFriends;
    WIRE_OPERATIONS;
};

/// The request of AddFriend and RemoveFriend alike.
struct RequestAddFriendMessage {
    std::string friendId;
    WIRE_OPERATIONS;
};
struct ResponseAddFriendMessage : BaseResponseMessage {};

struct RequestRemoveFriendMessage : RequestAddFriendMessage {};
struct ResponseRemoveFriendMessage : BaseResponseMessage {};

struct RequestSendFriendRequestMessage {
    std::string requesteeId;
    WIRE_OPERATIONS;
};
struct ResponseSendFriendRequestMessage : BaseResponseMessage {};

struct RequestAcceptFriendRequestMessage : RequestAcceptGuildRequestMessage {};
struct ResponseAcceptFriendRequestMessage : BaseResponseMessage {};

struct RequestDeclineFriendRequestMessage : RequestAcceptGuildRequestMessage {};
struct ResponseDeclineFriendRequestMessage : BaseResponseMessage {};

struct RequestGetFriendRequestsMessage : RequestGetGuildRequestsMessage {};
/// Gated.
struct ResponseGetFriendRequestsMessage {
    UITextKeys message{};
    std::vector<SocialCharacterData> friendRequests;
    std::vector<UserHandleData> userFriendRequests;
    WIRE_OPERATIONS;
};

struct ResponseFriendRequestNotificationMessage : ResponseGuildRequestNotificationMessage {};

struct RequestFindUserHandlesMessage {
    std::string handleName;
    int32_t skip = 0;
    int32_t limit = 0;
    WIRE_OPERATIONS;
};
/// Gated.
struct ResponseUserHandleListMessage {
    UITextKeys message{};
    std::vector<UserHandleData> userHandles;
    WIRE_OPERATIONS;
};

}  // namespace Korvane
