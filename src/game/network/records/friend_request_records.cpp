/*
 * Sets the wire form of the friend records. The paging and the accept or decline requests have no
 * entry here, because they inherit theirs from the guild records.
 */
#include "game/network/records/friend_request_records.h"

#include "game/network/records/wire_define.h"

namespace Korvane {

WIRE(RequestFindCharactersMessage, (characterName, String), (skip, PackedInt), (limit, PackedInt));
WIRE(RequestAddFriendMessage, (friendId, String));
WIRE(RequestSendFriendRequestMessage, (requesteeId, String));
WIRE(RequestFindUserHandlesMessage, (handleName, String), (skip, PackedInt), (limit, PackedInt));
WIRE_GATED(ResponseUserHandleListMessage, (message, Key), (userHandles, RecordList));

WIRE_GATED(ResponseSocialCharacterListMessage, (message, Key), (characters, RecordList));
// After a success key two lists follow, characters before user handles; after an error key neither
// travels.
WIRE_GATED(ResponseGetFriendsMessage, (message, Key), (friends, RecordList), (userFriends, RecordList));
WIRE_GATED(ResponseGetFriendRequestsMessage, (message, Key), (friendRequests, RecordList),
           (userFriendRequests, RecordList));

}  // namespace Korvane
