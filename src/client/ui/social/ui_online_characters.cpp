#include "client/ui/social/ui_online_characters.h"

#include "client/ui/framework/ui_list.h"
#include "engine/scene/scene_object.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/friend_request_records.h"

#include <string>
#include <vector>

DESCRIBE_UI_SOCIAL_GROUP(Korvane::UIOnlineCharacters, Korvane::UISocialCharacter, METHODS(Refresh));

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
    memberAmount = static_cast<int>(characters.size());
    UpdateUIs();
    const Engine::Ref<UISocialCharacterSelectionManager> manager = MemberSelectionManager();
    const Engine::Ref<UISocialCharacter> selected = manager->SelectedUI();
    const std::string selectedId = selected ? selected->Data().id : std::string();
    manager->DeselectAll();
    manager->Clear();
    Engine::Ref<UISocialCharacter> reselect;
    const Engine::Ref<UIOnlineCharacters> self = Engine::RefTo(*this);
    MemberList()->Generate(characters, [&](int i, const SocialCharacterData& character,
                                           const Engine::Ref<Engine::SceneObject>& entryObject) {
        const Engine::Ref<UISocialCharacter> entry =
            entryObject ? entryObject->GetComponent<UISocialCharacter>() : nullptr;
        if (!entry)
            return;
        entry->uiSocialGroup = self;
        entry->index = i;
        entry->SetData(character);
        entry->Show();
        manager->Add(entry);
        if (!selectedId.empty() && character.id == selectedId)
            reselect = entry;
    });
    if (memberListEmptyObject)
        memberListEmptyObject->SetActive(characters.empty());
    if (reselect) {
        reselect->SelectByManager();
        return;
    }
    // The manager no longer knows the old entry: close the dialog and reset the signs here.
    if (selected)
        OnDeselectMember(selected);
}

}  // namespace Korvane
