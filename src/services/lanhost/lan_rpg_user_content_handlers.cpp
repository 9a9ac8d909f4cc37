/*
 * Answers content requests on the client itself, from the game data registries, without sending
 * anything to a host. The list is built at once, then handed to a coroutine that calls back one
 * frame later, so a caller never sees its callback run inside its own request. The server side
 * handlers are empty because the client side already answers everything.
 */
#include "services/lanhost/lan_rpg_user_content_handlers.h"

#include "engine/base/wait.h"
#include "game/character/unlockable_content.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/records/shop_request_records.h"

#include <algorithm>

namespace Korvane {
namespace lan_rpg_user_content_handlers_cpp {

// Callback and response are taken by value because the coroutine outlives the call that started
// it; references to the caller's locals would dangle after the wait.
template <class Response>
Engine::Task<> AnswerContentNextFrame(Engine::ResponseHandler<Response> callback, Response response)
{
    co_await Engine::Wait::NextFrame();
    // An empty callback is allowed: the request then simply ends without an answer.
    if (!callback)
        co_return;
    Engine::ResponseHandlerData handlerData;
    callback(handlerData, Engine::ResponseCode::Success, response);
}

// The registry's key becomes the content id, so this fits only registries that are keyed by data
// id.
template <class Registry>
void AddKeys(std::vector<UnlockableContent>& contents, UnlockableContentType type, const Registry& registry)
{
    for (const auto& entry : registry)
        contents.push_back(UnlockableContent{type, entry.first, 0, true});
}

}  // namespace lan_rpg_user_content_handlers_cpp

std::vector<UnlockableContent> LanRpgClientUserContentHandlers::AvailableContents(UnlockableContentType type)
{
    using lan_rpg_user_content_handlers_cpp::AddKeys;
    std::vector<UnlockableContent> contents;
    switch (type) {
        case UnlockableContentType::Icon:
            AddKeys(contents, type, GameInstance::PlayerIcons());
            break;
        case UnlockableContentType::Frame:
            AddKeys(contents, type, GameInstance::PlayerFrames());
            break;
        case UnlockableContentType::Title:
            AddKeys(contents, type, GameInstance::PlayerTitles());
            break;
        case UnlockableContentType::CharacterEntity:
            // These entries take their id from the metadata's asset hash, not from the list's key,
            // and an entry without metadata is still listed, with id 0. Two metadata entries and
            // three remote entities give five contents.
            for (const auto& [id, metaData] : GameInstance::PlayerCharacterEntityMetaDataList())
                contents.push_back(
                    UnlockableContent{type, metaData ? metaData->GetPlayerCharacterEntityHashAssetId() : 0, 0, true});
            AddKeys(contents, type, GameInstance::RemotePlayerCharacterEntities());
            break;
        case UnlockableContentType::CharacterData:
            AddKeys(contents, type, GameInstance::PlayerCharacters());
            break;
        case UnlockableContentType::Pet:
            AddKeys(contents, type, GameInstance::RemotePetEntities());
            break;
        default:
            break;
    }
    return contents;
}

// Builds the whole list for each question, so its cost grows with the registry; a type the switch
// does not handle gives an empty list and therefore false.
bool LanRpgClientUserContentHandlers::IsAvailable(UnlockableContentType type, std::int32_t dataId)
{
    const std::vector<UnlockableContent> contents = AvailableContents(type);
    return std::any_of(contents.begin(), contents.end(), [dataId](const UnlockableContent& content) {
        return content.dataId == dataId && content.unlocked;
    });
}

bool LanRpgClientUserContentHandlers::RequestAvailableContents(
    const RequestAvailableContentsMessage& data, Engine::ResponseHandler<ResponseAvailableContentsMessage> callback)
{
    ResponseAvailableContentsMessage response;
    response.message = UITextKeys::NONE;
    response.contents = AvailableContents(data.type);
    lan_rpg_user_content_handlers_cpp::AnswerContentNextFrame(std::move(callback), std::move(response)).Forget();
    return true;
}

// The request's content is not looked at: any id gets the same default response, and the available
// contents stay as they were.
bool LanRpgClientUserContentHandlers::RequestUnlockContent(
    const RequestUnlockContentMessage&, Engine::ResponseHandler<ResponseUnlockContentMessage> callback)
{
    lan_rpg_user_content_handlers_cpp::AnswerContentNextFrame(std::move(callback), ResponseUnlockContentMessage{})
        .Forget();
    return true;
}

// Exists to satisfy the interface; it neither reads the request nor uses the responder.
void LanRpgServerUserContentMessageHandlers::HandleRequestAvailableContents(
    Engine::RequestHandlerData&, const RequestAvailableContentsMessage&,
    Engine::RequestResponder<ResponseAvailableContentsMessage>)
{}

void LanRpgServerUserContentMessageHandlers::HandleRequestUnlockContent(
    Engine::RequestHandlerData&, const RequestUnlockContentMessage&,
    Engine::RequestResponder<ResponseUnlockContentMessage>)
{}

}  // namespace Korvane
