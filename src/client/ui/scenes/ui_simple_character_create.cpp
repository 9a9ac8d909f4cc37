#include "client/ui/scenes/ui_simple_character_create.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/ui/button.h"
#include "game/character/player_character_data.h"
#include "game/data/faction.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"

DESCRIBE(Korvane::UISimpleCharacterCreate, Korvane::UIBase,
         FIELDS(uiInputCharacterName, buttonCreate, eventOnCreateCharacter, entity, data, faction, publicBools,
                publicInts, publicFloats, isUnlocking),
         METHODS(OnClickCreate));

namespace Korvane {

namespace ui_simple_character_create_cpp {
constexpr std::string_view LogTag = "UISimpleCharacterCreate";

std::string TrimmedName(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n\f\v");
    return text.substr(first, last - first + 1);
}
}  // namespace ui_simple_character_create_cpp

void UISimpleCharacterCreate::SetData(const std::shared_ptr<ICharacterData>& record)
{
    _record = std::dynamic_pointer_cast<IPlayerCharacterData>(record);
}

void UISimpleCharacterCreate::OnEnable()
{
    UIBase::OnEnable();
    if (buttonCreate) {
        buttonCreate->onClick.RemoveListener(*this, &UISimpleCharacterCreate::OnClickCreate);
        buttonCreate->onClick.AddListener(*this, &UISimpleCharacterCreate::OnClickCreate);
    }
}

void UISimpleCharacterCreate::OnClickCreate()
{
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(ui_simple_character_create_cpp::LogTag,
                           "There are no lobby requests to create a character with");
        return;
    }
    if (buttonCreate)
        buttonCreate->SetInteractable(false);
    RequestCreateCharacterMessage request;
    request.characterName = ui_simple_character_create_cpp::TrimmedName(
        uiInputCharacterName ? uiInputCharacterName->Text() : std::string());
    if (_record) {
        request.entityId = _record->EntityId();
        request.dataId = _record->DataId();
        request.factionId = _record->FactionId();
        request.appearances = _record->Appearances();
    } else {
        if (entity) {
            request.entityId = entity->EntityId();
            const std::vector<Engine::Ref<PlayerCharacter>>& classes = entity->CharacterDatabases();
            // A kind without a class offers none; the authored class below may still name one.
            if (!classes.empty() && classes.front())
                request.dataId = classes.front()->DataId();
        }
        if (data)
            request.dataId = data->DataId();
        request.factionId = faction ? faction->DataId() : 0;
    }
    request.publicBools = publicBools;
    request.publicInts = publicInts;
    request.publicFloats = publicFloats;
    request.isUnlocking = isUnlocking;
    const bool sent = handlers->RequestCreateCharacter(
        request, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                               const ResponseCreateCharacterMessage& response) {
            if (self)
                self->OnCreateCharacter(code, response);
        });
    if (!sent && buttonCreate)
        buttonCreate->SetInteractable(true);
}

void UISimpleCharacterCreate::OnCreateCharacter(Engine::ResponseCode code,
                                                const ResponseCreateCharacterMessage& response)
{
    if (buttonCreate)
        buttonCreate->SetInteractable(true);
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    eventOnCreateCharacter.Invoke();
}

void UISimpleCharacterCreate::OnDestroy()
{
    UIBase::OnDestroy();
    buttonCreate = nullptr;
    eventOnCreateCharacter.RemoveAllListeners();
}

}  // namespace Korvane
