/*
 * Answers the client's mail requests over two routes. Listing, reading, deleting and counting go
 * to the mail REST client through coroutines that are started and left to run, so their result,
 * good or bad, arrives through the callback. Claiming and sending go to the game server as network
 * requests through the manager found in Awake. The boolean result therefore differs: the REST
 * requests return true even when they fail, while the network requests return false when there is
 * no manager or the send is refused.
 */
#include "services/mmo/map/mmo_client_mail_handlers.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_consts.h"
#include "services/mmo/instances/mmo_client_instance.h"
#include "services/rest/mail_rest_client.h"

#include <charconv>

DESCRIBE(Korvane::MMO::MMOClientMailHandlers, Engine::Component);

namespace Korvane::MMO {

namespace mmo_client_mail_handlers_cpp {

using Engine::ResponseCode;

// Gives REST results the same callback shape as network responses. An empty callback is allowed
// and the answer is then dropped, so callers need no check of their own.
template <class Response>
void Answer(const Engine::ResponseHandler<Response>& callback, ResponseCode code, const Response& response)
{
    if (!callback)
        return;
    Engine::ResponseHandlerData data;  // a web answer: no request, connection or reader
    callback(data, code, response);
}

// Turns the text id of a message back into the number that the REST client takes, the reverse of
// std::to_string in EntryOf and MailOf. The whole text must be an unsigned decimal number.
std::optional<std::uint64_t> ParseId(const std::string& text)
{
    std::uint64_t id = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
    // Comparing end with the end of the text rejects trailing characters: "42" gives 42, while
    // "42a" stops at the "a" and gives nothing. A sign, a leading space or a value too large for
    // 64 bits sets error instead.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return id;
}

// Builds the short form for the list, which leaves out the content and the attachments; MailOf
// builds the full mail.
MailListEntry EntryOf(const MailRestClient::MailDto& dto)
{
    MailListEntry entry;
    entry.Id = std::to_string(dto.id);
    entry.SenderName = dto.senderName;
    entry.Title = dto.title;
    entry.IsRead = dto.isRead;
    entry.IsClaim = dto.isClaim;
    entry.SentTimestamp = DateTimeTicks(dto.sentTime);
    return entry;
}

Mail MailOf(const MailRestClient::MailDto& dto)
{
    Mail mail;
    mail.Id = std::to_string(dto.id);
    mail.EventId = dto.eventId.value_or(std::string());
    mail.SenderId = dto.senderId;
    mail.SenderName = dto.senderName;
    mail.ReceiverId = dto.receiverId;
    mail.Title = dto.title;
    mail.Content = dto.content;
    // The values are matched by position, so their order must follow that of UserCurrencies.
    // Swapping two of the same type would still compile and would show the wrong amounts.
    mail.UserCurrencies = UserCurrencies{dto.softCurrency,   dto.hardCurrency,   dto.friendCurrency, dto.guildCurrency,
                                         dto.equipmentShard, dto.characterShard, dto.petShard,       dto.skinShard};
    mail.IsRead = dto.isRead;
    mail.IsClaim = dto.isClaim;
    mail.IsDelete = dto.isDelete;
    mail.ReadTimestamp = DateTimeTicks(dto.readTime);
    mail.ClaimTimestamp = DateTimeTicks(dto.claimTime);
    mail.DeleteTimestamp = DateTimeTicks(dto.deleteTime);
    mail.SentTimestamp = DateTimeTicks(dto.sentTime);
    // A missing text counts as empty.
    mail.ReadCurrencies(dto.currencies.value_or(std::string()));
    mail.ReadItems(dto.items.value_or(std::string()));
    mail.ReadUnlockableContents(dto.unlockableContents.value_or(std::string()));
    return mail;
}

// The parameters of this and the other coroutines are taken by value because the frame can outlive
// the request method that started it; a reference to the request's data could dangle after the
// first co_await.
Engine::Task<> List(bool onlyNewMails, Engine::ResponseHandler<ResponseMailListMessage> callback)
{
    const Engine::Ref<MailRestClient> client = MMOClientMailHandlers::MailRestClient();
    if (!client) {
        // Failure sends a default response whose list looks like that of an empty mailbox, so only
        // the response code tells the two apart.
        Answer(callback, ResponseCode::Error, ResponseMailListMessage{});
        co_return;
    }
    const auto result = co_await client->GetMails();
    if (RestClientResultExtensions::IsError(result) || !result.HasContent()) {
        Answer(callback, ResponseCode::Error, ResponseMailListMessage{});
        co_return;
    }
    ResponseMailListMessage response;
    // The flag does not narrow the list here: every mail in the result is added, and the flag is
    // passed back with them.
    response.onlyNewMails = onlyNewMails;
    for (const MailRestClient::MailDto& dto : result.Content().mails)
        response.mails.push_back(EntryOf(dto));
    Answer(callback, ResponseCode::Success, response);
}

Engine::Task<> Read(std::uint64_t id, Engine::ResponseHandler<ResponseReadMailMessage> callback)
{
    ResponseReadMailMessage response;
    // The error text is set first so that each early return carries it; it is replaced by NONE
    // only once the mail has arrived.
    response.message = UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
    const Engine::Ref<MailRestClient> client = MMOClientMailHandlers::MailRestClient();
    if (!client) {
        Answer(callback, ResponseCode::Error, response);
        co_return;
    }
    const auto result = co_await client->ReadMail(id);
    // An answer without a body counts as a failure too, and this check has to come before
    // Content() is used.
    if (RestClientResultExtensions::IsError(result) || !result.HasContent()) {
        Answer(callback, ResponseCode::Error, response);
        co_return;
    }
    response.message = UITextKeys::NONE;
    response.mail = MailOf(result.Content());
    Answer(callback, ResponseCode::Success, response);
}

/// Delete one (with an id) or all: the answer's body is not needed.
template <class Response>
Engine::Task<> Delete(std::optional<std::uint64_t> id, Engine::ResponseHandler<Response> callback)
{
    Response response;
    response.message = UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
    const Engine::Ref<MailRestClient> client = MMOClientMailHandlers::MailRestClient();
    if (!client) {
        Answer(callback, ResponseCode::Error, response);
        co_return;
    }
    // Only the error state decides here, so a successful answer with an empty body is still a
    // success, unlike in Read and Count. An absent id selects the call that deletes all mails.
    bool failed = false;
    if (id)
        failed = RestClientResultExtensions::IsError(co_await client->DeleteMail(*id));
    else
        failed = RestClientResultExtensions::IsError(co_await client->DeleteMails());
    if (failed) {
        Answer(callback, ResponseCode::Error, response);
        co_return;
    }
    response.message = UITextKeys::NONE;
    Answer(callback, ResponseCode::Success, response);
}

Engine::Task<> Count(Engine::ResponseHandler<ResponseMailNotificationMessage> callback)
{
    ResponseMailNotificationMessage response;
    response.message = UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
    const Engine::Ref<MailRestClient> client = MMOClientMailHandlers::MailRestClient();
    if (!client) {
        Answer(callback, ResponseCode::Error, response);
        co_return;
    }
    const auto result = co_await client->CountUnreadMails();
    if (RestClientResultExtensions::IsError(result) || !result.HasContent()) {
        Answer(callback, ResponseCode::Error, response);
        co_return;
    }
    response.message = UITextKeys::NONE;
    response.notificationCount = result.Content().count;
    Answer(callback, ResponseCode::Success, response);
}

}  // namespace mmo_client_mail_handlers_cpp

void MMOClientMailHandlers::Awake()
{
    // Looks for the manager on the same object as this component. While it is null, the claim and
    // send requests return false, but the REST requests still work because they don't use it.
    _manager = Owner().GetComponent<BaseGameNetworkManager>();
}

// Looked up anew for each request, so a client instance that appears or goes away later is
// noticed. The result is null without an instance, and each coroutine checks for that before its
// call.
Engine::Ref<Korvane::MailRestClient> MMOClientMailHandlers::MailRestClient()
{
    const Engine::Ref<MMOClientInstance> instance = MMOClientInstance::Singleton();
    // Inside this class the plain name MailRestClient means this method, so the type needs its
    // namespace.
    return instance ? instance->MailRestClient() : Engine::Ref<Korvane::MailRestClient>();
}

bool MMOClientMailHandlers::RequestMailList(const RequestMailListMessage& data,
                                            Engine::ResponseHandler<ResponseMailListMessage> callback)
{
    mmo_client_mail_handlers_cpp::List(data.onlyNewMails, std::move(callback)).Forget();
    return true;
}

bool MMOClientMailHandlers::RequestReadMail(const RequestReadMailMessage& data,
                                            Engine::ResponseHandler<ResponseReadMailMessage> callback)
{
    const std::optional<std::uint64_t> id = mmo_client_mail_handlers_cpp::ParseId(data.id);
    // Text that is not a number can match no mail, so it is answered as not found at once, before
    // this method returns and without a web call. The result is still true because the callback
    // has had its answer.
    if (!id) {
        ResponseReadMailMessage response;
        response.message = UITextKeys::UI_ERROR_ITEM_NOT_FOUND;
        mmo_client_mail_handlers_cpp::Answer(callback, Engine::ResponseCode::Error, response);
        return true;
    }
    mmo_client_mail_handlers_cpp::Read(*id, std::move(callback)).Forget();
    return true;
}

bool MMOClientMailHandlers::RequestDeleteMail(const RequestDeleteMailMessage& data,
                                              Engine::ResponseHandler<ResponseDeleteMailMessage> callback)
{
    const std::optional<std::uint64_t> id = mmo_client_mail_handlers_cpp::ParseId(data.id);
    // This check must stay ahead of Delete, where an empty id means all mails: without it, a
    // malformed id such as "12x" would wipe the whole mailbox instead of being refused.
    if (!id) {
        ResponseDeleteMailMessage response;
        response.message = UITextKeys::UI_ERROR_ITEM_NOT_FOUND;
        mmo_client_mail_handlers_cpp::Answer(callback, Engine::ResponseCode::Error, response);
        return true;
    }
    mmo_client_mail_handlers_cpp::Delete<ResponseDeleteMailMessage>(id, std::move(callback)).Forget();
    return true;
}

bool MMOClientMailHandlers::RequestDeleteAllMails(const Engine::EmptyMessage&,
                                                  Engine::ResponseHandler<ResponseDeleteAllMailsMessage> callback)
{
    // The response type can't be deduced from the moved callback's use alone with certainty for
    // readers, so it is named; the empty id selects deletion of all mails.
    mmo_client_mail_handlers_cpp::Delete<ResponseDeleteAllMailsMessage>(std::nullopt, std::move(callback)).Forget();
    return true;
}

bool MMOClientMailHandlers::RequestMailNotification(const Engine::EmptyMessage&,
                                                    Engine::ResponseHandler<ResponseMailNotificationMessage> callback)
{
    // The count comes from the service on each request; nothing is kept between calls.
    mmo_client_mail_handlers_cpp::Count(std::move(callback)).Forget();
    return true;
}

bool MMOClientMailHandlers::RequestClaimMailItems(const RequestClaimMailItemsMessage& data,
                                                  Engine::ResponseHandler<ResponseClaimMailItemsMessage> callback)
{
    // Without a manager the callback is neither called nor kept, so a caller has to look at the
    // returned false to learn that no answer will come. The same holds for the two requests below.
    return _manager && _manager->ClientSendRequest<RequestClaimMailItemsMessage, ResponseClaimMailItemsMessage>(
                           GameNetworkingConsts::ClaimMailItems, data, std::move(callback), 30000);
}

bool MMOClientMailHandlers::RequestClaimAllMailsItems(
    const RequestClaimMailItemsMessage& data, Engine::ResponseHandler<ResponseClaimAllMailsItemsMessage> callback)
{
    return _manager && _manager->ClientSendRequest<RequestClaimMailItemsMessage, ResponseClaimAllMailsItemsMessage>(
                           GameNetworkingConsts::ClaimAllMailsItems, data, std::move(callback), 30000);
}

bool MMOClientMailHandlers::RequestSendMail(const RequestSendMailMessage& data,
                                            Engine::ResponseHandler<ResponseSendMailMessage> callback)
{
    return _manager && _manager->ClientSendRequest<RequestSendMailMessage, ResponseSendMailMessage>(
                           GameNetworkingConsts::SendMail, data, std::move(callback), 30000);
}

}  // namespace Korvane::MMO
