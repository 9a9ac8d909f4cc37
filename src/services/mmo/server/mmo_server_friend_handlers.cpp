/*
 * Answers the friend requests of connected players: searching, listing, adding, removing, asking,
 * accepting, declining and counting. A handler resolves who asks from the connection, picks the
 * database client, then starts a coroutine that does the reads and writes and answers through the
 * responder. Handlers drop the task with Forget and may return before it ends, so the coroutines
 * take their arguments by value; a reference to a handler's local would dangle. Friendships and
 * open requests are both directed links between two ids, told apart by a state.
 */
#include "services/mmo/server/mmo_server_message_handlers.h"

#include "engine/base/log.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/server_handlers.h"
#include "game/rules/social_character_data.h"
#include "game/rules/social_system_setting.h"
#include "services/mmo/database/database_client.h"
#include "services/mmo/instances/mmo_server_instance.h"

#include <algorithm>

namespace Korvane::MMO {

namespace mmo_server_friend_handlers_cpp {

constexpr std::string_view LogTag = "Korvane.MMO.MMOServerFriendMessageHandlers";

// The state of a link from a first id to a second. With RequestState the first id has asked and
// the second has yet to answer; with FriendState the second is a friend of the first. Lists filter
// on it, so the same link is either a friend or a request.
constexpr std::uint8_t FriendState = 0;
constexpr std::uint8_t RequestState = 1;
/// Rows read at a time when looking for one open request.
constexpr std::int32_t RequestPage = 100;

// Works for any response type with a `message` field. The other fields keep their defaults, so a
// refusal carries no partly filled list. The caller must return afterwards, since this already
// sends the answer.
template <class Response>
void Refuse(const Engine::RequestResponder<Response>& result, UITextKeys key)
{
    Response response;
    response.message = key;
    result(Engine::ResponseCode::Error, response);
}

template <class Response>
void Succeed(const Engine::RequestResponder<Response>& result, UITextKeys key)
{
    Response response;
    response.message = key;
    result(Engine::ResponseCode::Success, response);
}

/// Logs a database request that failed and gives the key that the player sees for it.
UITextKeys DatabaseFailure(std::string_view what, const DatabaseApiResult<>& result)
{
    // The error text goes to the log only; the player gets one general key. A failure without a
    // text is logged as "no answer".
    Engine::Log::Warning(LogTag, "The database did not {}: {}", what, result.Error.value_or("no answer"));
    return UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
}

// Read anew for each request, and decides whether links hold character ids or user ids. Without a
// game instance or its social settings, friends are kept per character.
FriendType ConfiguredFriendType()
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (instance && instance->SocialSystemSetting())
        return instance->SocialSystemSetting()->FriendType();
    return FriendType::CharacterFriend;
}

/// The most rows one list answer carries, whatever the client asks: a list's page on screen.
constexpr std::int32_t MaxRows = 50;

// Keeps a client's negative offset out of the database request: -5 becomes 0, while 20 stays 20.
std::int32_t NotNegative(std::int32_t value)
{
    return std::max<std::int32_t>(0, value);
}

/// The rows to answer: an asked limit of nothing or above the most counts as the most, so that no request lists
/// every player.
std::int32_t Rows(std::int32_t limit)
{
    // For example, 0 and -3 give 50, 51 gives 50, and 20 stays 20.
    return limit < 1 || limit > MaxRows ? MaxRows : limit;
}

}  // namespace mmo_server_friend_handlers_cpp

namespace friend_handlers = mmo_server_friend_handlers_cpp;

/// Who a request acts for: the connection's playing character, or its user when friends are kept per account.
struct MMOServerFriendMessageHandlers::Asker {
    FriendType type = FriendType::CharacterFriend;
    std::string id;  ///< The character id, or the user id for account friends.
    // Both ids are kept beside `id` because the searches name the finder by character or by user
    // whatever the friend type is.
    std::string userId;
    std::string characterId;
};

// A client set on this object wins over the server instance's. The result is empty when neither is
// there, and callers must test for that before starting any work.
Engine::Ref<IDatabaseClient> MMOServerFriendMessageHandlers::Database() const
{
    if (databaseClient)
        return databaseClient;
    if (const Engine::Ref<MMOServerInstance> instance = MMOServerInstance::Singleton())
        return instance->DatabaseClient();
    return {};
}

// The ids come from the connection's playing character and not from the message, so a client
// cannot act for someone else by sending another id. Empty when there are no user handlers, no
// playing character or no usable id.
std::optional<MMOServerFriendMessageHandlers::Asker> MMOServerFriendMessageHandlers::AskerOf(
    Engine::ConnectionId connectionId) const
{
    Engine::Ref<IPlayerCharacterData> character;
    const Engine::Ref<IServerUserHandlers>& users = GameInstance::ServerUserHandlers();
    if (!users || !users->TryGetPlayerCharacter(connectionId, character) || !character || character->Id().empty())
        return std::nullopt;
    Asker asker;
    asker.type = friend_handlers::ConfiguredFriendType();
    asker.userId = character->UserId();
    asker.characterId = character->Id();
    asker.id = asker.type == FriendType::UserFriend ? asker.userId : asker.characterId;
    // The check above covers only the character id. For account friends `id` is the user id, which
    // can still be empty here and must not become the end of a link.
    if (asker.id.empty())
        return std::nullopt;
    return asker;
}

namespace mmo_server_friend_handlers_cpp {

/// Whether the other end of a link exists: a character, or a user with a handle for account friends.
Engine::Task<UITextKeys> OtherExists(Engine::Ref<IDatabaseClient> database, FriendType type, std::string otherId)
{
    // A read that succeeds is not enough: the record must carry the id that was asked for. A blank
    // record has a different id and so counts as not found. `otherId` is not empty here, because
    // CheckOther refuses that first; otherwise a blank record would match.
    if (type == FriendType::UserFriend) {
        const auto read = co_await database->GetUserHandleAsync({otherId});
        if (read.IsError)
            co_return DatabaseFailure("read a user handle", read);
        co_return read.Response.UserHandleData.id == otherId ? UITextKeys::NONE : UITextKeys::UI_ERROR_USER_NOT_FOUND;
    }
    const auto read = co_await database->GetSocialCharacterAsync({otherId});
    if (read.IsError)
        co_return DatabaseFailure("read a character", read);
    co_return read.Response.SocialCharacterData.id == otherId ? UITextKeys::NONE
                                                              : UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND;
}

/// The ids at the other end of the links that start (or, with byId2, end) at `id` in `state`, one page of them.
Engine::Task<DatabaseApiResult<std::vector<std::string>>> LinkedIds(Engine::Ref<IDatabaseClient> database,
                                                                    FriendType type, std::string id, bool byId2,
                                                                    std::uint8_t state, std::int32_t skip,
                                                                    std::int32_t limit)
{
    // The two database calls return different record types, so each branch copies the error part
    // through the base class and then takes only the ids. Callers must test IsError before they
    // trust the list, since a failed read may leave it empty. A list that is absent counts as
    // empty.
    DatabaseApiResult<std::vector<std::string>> found;
    const GetFriendsReq request{id, byId2, state, skip, limit};
    if (type == FriendType::UserFriend) {
        const auto read = co_await database->GetUserFriendsAsync(request);
        static_cast<DatabaseApiResult<>&>(found) = read;
        for (const UserHandleData& handle : read.Response.List.value_or(std::vector<UserHandleData>{}))
            found.Response.push_back(handle.id);
    } else {
        const auto read = co_await database->GetFriendsAsync(request);
        static_cast<DatabaseApiResult<>&>(found) = read;
        for (const SocialCharacterData& character : read.Response.List.value_or(std::vector<SocialCharacterData>{}))
            found.Response.push_back(character.id);
    }
    co_return found;
}

/// Whether `requesterId` has an open request to `id`, read page by page.
Engine::Task<DatabaseApiResult<bool>> HasOpenRequest(Engine::Ref<IDatabaseClient> database, FriendType type,
                                                     std::string id, std::string requesterId)
{
    // The links are read from the side where they end, with `id` as the second id, because a
    // request is stored as going from the requester to the one asked. The answer stays false until
    // a page holds the requester, and a failed page ends the search with its error.
    DatabaseApiResult<bool> answer;
    for (std::int32_t skip = 0;; skip += RequestPage) {
        const auto page = co_await LinkedIds(database, type, id, true, RequestState, skip, RequestPage);
        static_cast<DatabaseApiResult<>&>(answer) = page;
        if (page.IsError)
            co_return answer;
        if (std::ranges::find(page.Response, requesterId) != page.Response.end()) {
            answer.Response = true;
            co_return answer;
        }
        // A page that is not full is the last one. With 250 requests the pages hold 100, 100 and
        // 50 and the loop ends after the third; with exactly 200, a third, empty page ends it.
        if (static_cast<std::int32_t>(page.Response.size()) < RequestPage)
            co_return answer;
    }
}

/// NONE when a link may be made from `askerId` to `otherId`; else the key that refuses it.
Engine::Task<UITextKeys> CheckOther(Engine::Ref<IDatabaseClient> database, FriendType type, std::string askerId,
                                    std::string otherId)
{
    // Refused before any database read: an empty id names nobody, and a link from an id to itself
    // makes no sense as a friendship.
    if (otherId.empty() || otherId == askerId)
        co_return UITextKeys::UI_ERROR_INVALID_DATA;
    co_return co_await OtherExists(database, type, otherId);
}

// Writes a single link, from the asker to the friend, without asking the other side. This differs
// from accepting a request, which writes both directions. The other end is checked first so that
// no link is made to an id that does not exist.
template <class Response>
Engine::Task<> AddFriend(Engine::Ref<IDatabaseClient> database, FriendType type, std::string askerId,
                         std::string friendId, Engine::RequestResponder<Response> result)
{
    const UITextKeys checked = co_await CheckOther(database, type, askerId, friendId);
    if (checked != UITextKeys::NONE) {
        Refuse(result, checked);
        co_return;
    }
    const auto created = co_await database->CreateFriendAsync({type, askerId, friendId, FriendState});
    if (created.IsError) {
        Refuse(result, DatabaseFailure("add a friend", created));
        co_return;
    }
    Succeed(result, UITextKeys::UI_FRIEND_ADDED);
}

// Does not check that the other end still exists, so a link to a character or user who is gone can
// still be removed.
Engine::Task<> RemoveFriend(Engine::Ref<IDatabaseClient> database, FriendType type, std::string askerId,
                            std::string friendId, Engine::RequestResponder<ResponseRemoveFriendMessage> result)
{
    if (friendId.empty() || friendId == askerId) {
        Refuse(result, UITextKeys::UI_ERROR_INVALID_DATA);
        co_return;
    }
    // A friendship made by accepting a request is linked both ways; it ends for both.
    for (const auto& [id1, id2] : {std::pair{askerId, friendId}, std::pair{friendId, askerId}}) {
        // The asker's own link goes first, then the one back. The first failure stops the loop and
        // is answered as an error, so success is reported only after both deletes went through.
        const auto deleted = co_await database->DeleteFriendAsync({type, id1, id2});
        if (deleted.IsError) {
            Refuse(result, DatabaseFailure("remove a friend", deleted));
            co_return;
        }
    }
    Succeed(result, UITextKeys::UI_FRIEND_REMOVED);
}

// Three steps whose order matters: the other end must exist, must not already be a friend of the
// asker, and only then is the request written. The friend check has to come before the write
// because the write would replace the link it looks for.
Engine::Task<> SendRequest(Engine::Ref<IDatabaseClient> database, FriendType type, std::string askerId,
                           std::string requesteeId, Engine::RequestResponder<ResponseSendFriendRequestMessage> result)
{
    const UITextKeys checked = co_await CheckOther(database, type, askerId, requesteeId);
    if (checked != UITextKeys::NONE) {
        Refuse(result, checked);
        co_return;
    }
    // A request replaces the asker's own link to that player, so one to a friend would end the friendship.
    for (std::int32_t skip = 0;; skip += RequestPage) {
        // Reads the links that start at the asker, the direction that the new request would be
        // written in. All pages are searched, since a friend beyond the first 100 would otherwise
        // be missed.
        const auto friends = co_await LinkedIds(database, type, askerId, false, FriendState, skip, RequestPage);
        if (friends.IsError) {
            Refuse(result, DatabaseFailure("list friends", friends));
            co_return;
        }
        if (std::ranges::find(friends.Response, requesteeId) != friends.Response.end()) {
            Refuse(result, UITextKeys::UI_ERROR_INVALID_DATA);
            co_return;
        }
        // A page that is not full means that no friends are left, so the requestee is not among
        // them. Leaving the loop here is the only way to the write below.
        if (static_cast<std::int32_t>(friends.Response.size()) < RequestPage)
            break;
    }
    // The same kind of write as adding a friend, only with the request state. It goes from the
    // asker to the requestee, which is why the requestee finds it among the links that end at
    // their own id.
    const auto created = co_await database->CreateFriendAsync({type, askerId, requesteeId, RequestState});
    if (created.IsError) {
        Refuse(result, DatabaseFailure("send a friend request", created));
        co_return;
    }
    Succeed(result, UITextKeys::UI_FRIEND_REQUESTED);
}

/// Accepting links both ways; declining only drops the request. Either needs the request to be open.
template <class Response>
Engine::Task<> AnswerRequest(Engine::Ref<IDatabaseClient> database, FriendType type, std::string askerId,
                             std::string requesterId, bool accept, Engine::RequestResponder<Response> result)
{
    // Here the asker is the one who answers, and the requester is the one who sent the request
    // earlier.
    if (requesterId.empty() || requesterId == askerId) {
        Refuse(result, UITextKeys::UI_ERROR_INVALID_DATA);
        co_return;
    }
    // The argument order matters: the request must end at the asker and start at the requester.
    // Without this check a client could accept a request that nobody sent, and so make both sides
    // friends on its own.
    const auto open = co_await HasOpenRequest(database, type, askerId, requesterId);
    if (open.IsError) {
        Refuse(result, DatabaseFailure("list friend requests", open));
        co_return;
    }
    if (!open.Response) {
        // No open request is answered as if the other end were not found, with the key that fits
        // the friend type.
        Refuse(result, type == FriendType::UserFriend ? UITextKeys::UI_ERROR_USER_NOT_FOUND
                                                      : UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
        co_return;
    }
    if (accept) {
        // The requester's link comes first and takes the place of the open request; the asker's
        // link back follows. If A asked B, the link from A to B has state 1; after B accepts, A to
        // B and B to A both have state 0.
        for (const auto& [id1, id2] : {std::pair{requesterId, askerId}, std::pair{askerId, requesterId}}) {
            const auto created = co_await database->CreateFriendAsync({type, id1, id2, FriendState});
            if (created.IsError) {
                Refuse(result, DatabaseFailure("accept a friend request", created));
                co_return;
            }
        }
        Succeed(result, UITextKeys::UI_FRIEND_REQUEST_ACCEPTED);
        co_return;
    }
    // Removes only the link that holds the request. A link that the asker has towards the
    // requester is left alone.
    const auto deleted = co_await database->DeleteFriendAsync({type, requesterId, askerId});
    if (deleted.IsError) {
        Refuse(result, DatabaseFailure("decline a friend request", deleted));
        co_return;
    }
    Succeed(result, UITextKeys::UI_FRIEND_REQUEST_DECLINED);
}

// The two overloads let List serve both response types: the response type picks the fields to
// fill. The caller passes an empty vector for the kind that does not apply, so one of the two
// lists is always empty.
void Fill(ResponseGetFriendsMessage& response, std::vector<SocialCharacterData> characters,
          std::vector<UserHandleData> handles)
{
    response.friends = std::move(characters);
    response.userFriends = std::move(handles);
}

void Fill(ResponseGetFriendRequestsMessage& response, std::vector<SocialCharacterData> characters,
          std::vector<UserHandleData> handles)
{
    response.friendRequests = std::move(characters);
    response.userFriendRequests = std::move(handles);
}

/// The links of one kind, as characters or as user handles.
template <class Response>
Engine::Task<> List(Engine::Ref<IDatabaseClient> database, FriendType type, std::string askerId, bool byId2,
                    std::uint8_t state, std::int32_t skip, std::int32_t limit,
                    Engine::RequestResponder<Response> result)
{
    // The client's skip and limit arrive here unchecked and are bounded on this line. A skip of -1
    // with a limit of 500 reads rows from 0, at most 50 of them.
    const GetFriendsReq request{askerId, byId2, state, NotNegative(skip), Rows(limit)};
    Response response;
    // This response is sent only on success; the failure paths below let Refuse build a separate
    // one.
    response.message = UITextKeys::NONE;
    if (type == FriendType::UserFriend) {
        const auto read = co_await database->GetUserFriendsAsync(request);
        if (read.IsError) {
            Refuse(result, DatabaseFailure("list friends", read));
            co_return;
        }
        Fill(response, std::vector<SocialCharacterData>{}, read.Response.List.value_or(std::vector<UserHandleData>{}));
    } else {
        const auto read = co_await database->GetFriendsAsync(request);
        if (read.IsError) {
            Refuse(result, DatabaseFailure("list friends", read));
            co_return;
        }
        // An absent list is sent as an empty one, so a player without links gets a success with no
        // rows and not an error.
        Fill(response, read.Response.List.value_or(std::vector<SocialCharacterData>{}), std::vector<UserHandleData>{});
    }
    result(Engine::ResponseCode::Success, response);
}

// Expects skip and limit to be bounded already by the handler, unlike List, which does that
// itself.
Engine::Task<> FindCharacters(Engine::Ref<IDatabaseClient> database, std::string finderId, FindCharacterNameReq request,
                              Engine::RequestResponder<ResponseSocialCharacterListMessage> result)
{
    // The request arrives without a finder, and the asker's id from the connection is filled in
    // here before the database sees it.
    request.FinderId = finderId;
    const auto read = co_await database->FindCharactersAsync(request);
    if (read.IsError) {
        Refuse(result, DatabaseFailure("find characters", read));
        co_return;
    }
    ResponseSocialCharacterListMessage response;
    response.message = UITextKeys::NONE;
    response.characters = read.Response.List.value_or(std::vector<SocialCharacterData>{});
    result(Engine::ResponseCode::Success, response);
}

// The counterpart for user handles. The finder is a user id here even when friends are kept per
// character.
Engine::Task<> FindUserHandles(Engine::Ref<IDatabaseClient> database, std::string finderId,
                               FindUserHandleNameReq request,
                               Engine::RequestResponder<ResponseUserHandleListMessage> result)
{
    request.FinderId = finderId;
    const auto read = co_await database->FindUserHandlesAsync(request);
    if (read.IsError) {
        Refuse(result, DatabaseFailure("find user handles", read));
        co_return;
    }
    ResponseUserHandleListMessage response;
    response.message = UITextKeys::NONE;
    response.userHandles = read.Response.List.value_or(std::vector<UserHandleData>{});
    result(Engine::ResponseCode::Success, response);
}

// The number comes straight from the database and not from paging through the requests, so it is
// not held to the row limit of a list.
Engine::Task<> CountRequests(Engine::Ref<IDatabaseClient> database, FriendType type, std::string askerId,
                             Engine::RequestResponder<ResponseFriendRequestNotificationMessage> result)
{
    const auto read = co_await database->GetFriendRequestNotificationAsync({type, askerId});
    if (read.IsError) {
        Refuse(result, DatabaseFailure("count friend requests", read));
        co_return;
    }
    ResponseFriendRequestNotificationMessage response;
    response.message = UITextKeys::NONE;
    response.notificationCount = read.Response.NotificationCount;
    result(Engine::ResponseCode::Success, response);
}

}  // namespace mmo_server_friend_handlers_cpp

// Every request first finds who asks and where the links are kept; without either it is refused at once.
#define DRAVEL_FRIEND_ASKER()                                                        \
    const std::optional<Asker> asker = AskerOf(requestHandler.connectionId);         \
    if (!asker) {                                                                    \
        friend_handlers::Refuse(result, UITextKeys::UI_ERROR_NOT_LOGGED_IN);         \
        return;                                                                      \
    }                                                                                \
    const Engine::Ref<IDatabaseClient> database = Database();                        \
    if (!database) {                                                                 \
        friend_handlers::Refuse(result, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE); \
        return;                                                                      \
    }

void MMOServerFriendMessageHandlers::HandleRequestFindCharacters(
    Engine::RequestHandlerData& requestHandler, const RequestFindCharactersMessage& request,
    Engine::RequestResponder<ResponseSocialCharacterListMessage> result)
{
    // Declares `asker` and `database` for the code below, and returns from the handler after a
    // refusal. It must come before `result` is moved, because a refusal still needs the responder.
    DRAVEL_FRIEND_ASKER()
    friend_handlers::FindCharacters(database, asker->characterId,
                                    {std::nullopt, request.characterName, friend_handlers::NotNegative(request.skip),
                                     friend_handlers::Rows(request.limit)},
                                    std::move(result))
        .Forget();
}

void MMOServerFriendMessageHandlers::HandleRequestFindUserHandles(
    Engine::RequestHandlerData& requestHandler, const RequestFindUserHandlesMessage& request,
    Engine::RequestResponder<ResponseUserHandleListMessage> result)
{
    // Needs a playing character even though the search is by user, because the user id is read
    // from that character.
    DRAVEL_FRIEND_ASKER()
    friend_handlers::FindUserHandles(database, asker->userId,
                                     {std::nullopt, request.handleName, friend_handlers::NotNegative(request.skip),
                                      friend_handlers::Rows(request.limit)},
                                     std::move(result))
        .Forget();
}

void MMOServerFriendMessageHandlers::HandleRequestGetFriends(Engine::RequestHandlerData& requestHandler,
                                                             const RequestGetFriendsMessage& request,
                                                             Engine::RequestResponder<ResponseGetFriendsMessage> result)
{
    // The `false` below selects links that start at the asker, so this lists the asker's own
    // friends and not the players who added the asker.
    DRAVEL_FRIEND_ASKER()
    friend_handlers::List(database, asker->type, asker->id, false, friend_handlers::FriendState, request.skip,
                          request.limit, std::move(result))
        .Forget();
}

void MMOServerFriendMessageHandlers::HandleRequestGetFriendRequests(
    Engine::RequestHandlerData& requestHandler, const RequestGetFriendRequestsMessage& request,
    Engine::RequestResponder<ResponseGetFriendRequestsMessage> result)
{
    // The `true` below selects links that end at the asker, so this lists requests received and
    // not those sent.
    DRAVEL_FRIEND_ASKER()
    friend_handlers::List(database, asker->type, asker->id, true, friend_handlers::RequestState, request.skip,
                          request.limit, std::move(result))
        .Forget();
}

void MMOServerFriendMessageHandlers::HandleRequestAddFriend(Engine::RequestHandlerData& requestHandler,
                                                            const RequestAddFriendMessage& request,
                                                            Engine::RequestResponder<ResponseAddFriendMessage> result)
{
    // The friend id in the message must be of the configured kind, a character id or a user id;
    // AddFriend looks it up as that kind.
    DRAVEL_FRIEND_ASKER()
    friend_handlers::AddFriend(database, asker->type, asker->id, request.friendId, std::move(result)).Forget();
}

void MMOServerFriendMessageHandlers::HandleRequestRemoveFriend(
    Engine::RequestHandlerData& requestHandler, const RequestRemoveFriendMessage& request,
    Engine::RequestResponder<ResponseRemoveFriendMessage> result)
{
    DRAVEL_FRIEND_ASKER()
    friend_handlers::RemoveFriend(database, asker->type, asker->id, request.friendId, std::move(result)).Forget();
}

void MMOServerFriendMessageHandlers::HandleRequestSendFriendRequest(
    Engine::RequestHandlerData& requestHandler, const RequestSendFriendRequestMessage& request,
    Engine::RequestResponder<ResponseSendFriendRequestMessage> result)
{
    // Unlike adding directly, this leaves the friendship open until the requestee accepts.
    DRAVEL_FRIEND_ASKER()
    friend_handlers::SendRequest(database, asker->type, asker->id, request.requesteeId, std::move(result)).Forget();
}

void MMOServerFriendMessageHandlers::HandleRequestAcceptFriendRequest(
    Engine::RequestHandlerData& requestHandler, const RequestAcceptFriendRequestMessage& request,
    Engine::RequestResponder<ResponseAcceptFriendRequestMessage> result)
{
    // Accepting and declining share one coroutine, and the flag is all that differs. The response
    // type follows from the responder that is passed in.
    DRAVEL_FRIEND_ASKER()
    friend_handlers::AnswerRequest(database, asker->type, asker->id, request.requesterId, true, std::move(result))
        .Forget();
}

void MMOServerFriendMessageHandlers::HandleRequestDeclineFriendRequest(
    Engine::RequestHandlerData& requestHandler, const RequestDeclineFriendRequestMessage& request,
    Engine::RequestResponder<ResponseDeclineFriendRequestMessage> result)
{
    DRAVEL_FRIEND_ASKER()
    friend_handlers::AnswerRequest(database, asker->type, asker->id, request.requesterId, false, std::move(result))
        .Forget();
}

void MMOServerFriendMessageHandlers::HandleRequestFriendRequestNotification(
    Engine::RequestHandlerData& requestHandler, const Engine::EmptyMessage& request,
    Engine::RequestResponder<ResponseFriendRequestNotificationMessage> result)
{
    // The message is empty because the connection alone tells whose requests to count.
    DRAVEL_FRIEND_ASKER()
    friend_handlers::CountRequests(database, asker->type, asker->id, std::move(result)).Forget();
}

#undef DRAVEL_FRIEND_ASKER

}  // namespace Korvane::MMO
