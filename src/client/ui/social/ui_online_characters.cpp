/*
 * Fills a social list with the characters the server reports as online. Enabling the panel or
 * calling Refresh sends a request, and an accepted response passes through UpdateCharactersUIs to
 * ShowMembers. Refresh itself leaves the rows alone, so they change only once an answer has been
 * handled.
 */
#include "client/ui/social/ui_online_characters.h"

#include "client/ui/framework/ui_list.h"
#include "engine/scene/scene_object.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/friend_request_records.h"

#include <string>
#include <vector>

DESCRIBE(Korvane::UIOnlineCharacters, Korvane::UIOpenSocialList, METHODS(Refresh));

namespace Korvane {

void UIOnlineCharacters::OnEnable()
{
    UISocialGroup<>::OnEnable();
    Refresh();
}

void UIOnlineCharacters::Refresh()
{
    const Engine::Ref<BaseGameNetworkManager> network = BaseGameNetworkManager::Singleton();
    if (!network)
        return;
    const Engine::Ref<UIOnlineCharacters> self = Engine::RefTo(*this);
    // The answer comes after this method has returned, when the panel may be gone. The callback
    // therefore holds a Ref and tests it before use instead of capturing a bare this.
    network->RequestGetOnlineCharacters([self](Engine::ResponseHandlerData& data, Engine::ResponseCode code,
                                               const ResponseSocialCharacterListMessage& response) {
        if (self)
            self->OnResponse(data, code, response);
    });
}

void UIOnlineCharacters::OnResponse(Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                    const ResponseSocialCharacterListMessage& response)
{
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    UpdateCharactersUIs(response.characters);
}

void UIOnlineCharacters::UpdateCharactersUIs(std::span<const SocialCharacterData> characters)
{
    ShowMembers(characters, {});
}

}  // namespace Korvane
