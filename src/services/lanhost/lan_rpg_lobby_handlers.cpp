#include "services/lanhost/lan_rpg_lobby_handlers.h"

#include "services/lanhost/base_game_save_system.h"
#include "services/lanhost/lan_rpg_network_manager.h"
#include "services/lanhost/lan_rpg_user_content_handlers.h"

#include "engine/base/binary.h"
#include "engine/base/log.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "game/character/new_character_setup.h"
#include "game/character/persistent_character_files.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/character/player_character_operations.h"
#include "game/character/save_files.h"
#include "game/character/unlockable_content.h"
#include "game/core/generic_utils.h"
#include "game/data/world/map_info.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_networking_consts.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/lobby_character_rules.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/records/lobby_records.h"

#include <fmt/core.h>

#include <optional>
#include <stdexcept>

namespace Korvane {
namespace lan_rpg_lobby_handlers_cpp {

/// Calls back on the next frame, so that no answer runs inside the request's call.
template <class Response>
Engine::Task<> AnswerNextFrame(Engine::ResponseHandler<Response> callback, Engine::ResponseCode code, Response response)
{
    co_await Engine::Wait::NextFrame();
    if (!callback)
        co_return;
    Engine::ResponseHandlerData handlerData;
    callback(handlerData, code, response);
}

template <class Response>
Response WithMessage(UITextKeys message)
{
    Response response;
    response.message = message;
    return response;
}

/// The chosen character's player storage, its summon buffs read too as its ready report will read them, so that a
/// file that cannot be read fails the choice and not the entry; nothing when one of them does not read.
std::optional<std::vector<CharacterItem>> ReadChosenCharacterFiles(BaseGameSaveSystem& saveSystem,
                                                                   const PlayerCharacterData& character)
{
    try {
        saveSystem.LoadSummonBuffs(character);
        return saveSystem.LoadPlayerStorage(&character);
    } catch (const Engine::ReadError& error) {
        Engine::Log::Warning(LanRpgNetworkManager::LogTag, "Character '{}' cannot be chosen: {}", character.Id(),
                             error.what());
    } catch (const SaveFileError& error) {
        Engine::Log::Warning(LanRpgNetworkManager::LogTag, "Character '{}' cannot be chosen: {}", character.Id(),
                             error.what());
    }
    return std::nullopt;
}

/// The first map in registration order; throws when none is registered.
std::string FirstMapId()
{
    const auto& maps = GameInstance::MapInfos();
    if (maps.empty() || !maps.begin()->second)
        throw std::runtime_error("no map is registered");
    return maps.begin()->second->Id();
}

}  // namespace lan_rpg_lobby_handlers_cpp

void LanRpgClientLobbyHandlers::Awake()
{
    _manager = Owner().GetComponent<LanRpgNetworkManager>();
}

std::vector<std::shared_ptr<PlayerCharacterData>> LanRpgClientLobbyHandlers::GetCharacters(
    std::string& selectedCharacterId) const
{
    std::vector<std::unique_ptr<PlayerCharacterData>> saved = _manager->SaveSystem().LoadCharacters();
    selectedCharacterId.clear();
    std::vector<std::shared_ptr<PlayerCharacterData>> usable;
    for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
        if (!*it)
            continue;
        PlayerCharacterData& character = **it;
        selectedCharacterId = character.Id();
        if (LobbyCharacterRules::IsPlayable(character))
            usable.insert(usable.begin(), std::shared_ptr<PlayerCharacterData>(std::move(*it)));
    }
    return usable;
}

void LanRpgClientLobbyHandlers::TellUnreadableCharacters()
{
    const Engine::Ref<IMessageDialog>& dialog = GameNetworkingReponseUtils::MessageDialog();
    for (const std::string& file : _manager->SaveSystem().UnreadableCharacterFiles()) {
        if (!_toldUnreadable.insert(file).second || !dialog)
            continue;
        // The list does not show it, and nothing offered here writes over its file: it stays for the player.
        dialog->ShowMessageDialog(
            "A character cannot be loaded",
            fmt::format("The save file {} and its last good copy cannot be read. The character is not listed; its "
                        "files are kept as they are.",
                        file));
    }
}

bool LanRpgClientLobbyHandlers::RequestChannels(const RequestMapChannelsMessage& data,
                                                Engine::ResponseHandler<ResponseMapChannelsMessage> callback)
{
    ResponseMapChannelsMessage response;
    MapChannelEntry channel;
    channel.id = "1";
    channel.title = "Offline Channel";
    channel.description = "For testing purpose";
    channel.tag = data.filterTag;
    const auto& maps = GameInstance::MapInfos();
    if (!maps.empty() && maps.begin()->second)
        channel.mapId = maps.begin()->second->Id();
    channel.maxConnections = 100;
    response.channels.push_back(std::move(channel));
    lan_rpg_lobby_handlers_cpp::AnswerNextFrame(std::move(callback), Engine::ResponseCode::Success, std::move(response))
        .Forget();
    return true;
}

bool LanRpgClientLobbyHandlers::RequestCharacters(const EmptyMessage&,
                                                  Engine::ResponseHandler<ResponseCharactersMessage> callback)
{
    ResponseCharactersMessage response;
    response.characters = GetCharacters(response.selectedCharacterId);
    TellUnreadableCharacters();
    lan_rpg_lobby_handlers_cpp::AnswerNextFrame(std::move(callback), Engine::ResponseCode::Success, std::move(response))
        .Forget();
    return true;
}

bool LanRpgClientLobbyHandlers::RequestCreateCharacter(const RequestCreateCharacterMessage& data,
                                                       Engine::ResponseHandler<ResponseCreateCharacterMessage> callback)
{
    // Every creation page trims the name; one left blank never becomes a saved character.
    if (data.characterName.find_first_not_of(" \t\r\n") == std::string::npos) {
        lan_rpg_lobby_handlers_cpp::AnswerNextFrame(
            std::move(callback), Engine::ResponseCode::Error,
            lan_rpg_lobby_handlers_cpp::WithMessage<ResponseCreateCharacterMessage>(
                UITextKeys::UI_ERROR_CHARACTER_NAME_TOO_SHORT))
            .Forget();
        return true;
    }
    PlayerCharacterData character;
    character.SetId(GenericUtils::GetUniqueId());
    PlayerCharacterDataExtensions::SetNewPlayerCharacterData(character, data.characterName, data.dataId, data.entityId,
                                                             data.factionId);
    LobbyCharacterRules::ApplyCreationChoices(character, data);
    _manager->SaveSystem().SaveCharacter(character);
    lan_rpg_lobby_handlers_cpp::AnswerNextFrame(std::move(callback), Engine::ResponseCode::Success,
                                                ResponseCreateCharacterMessage{})
        .Forget();
    return true;
}

bool LanRpgClientLobbyHandlers::RequestDeleteCharacter(const RequestDeleteCharacterMessage& data,
                                                       Engine::ResponseHandler<ResponseDeleteCharacterMessage> callback)
{
    // A save of this character still on its way to the disk would bring the file back after the deletion.
    _manager->SaveSystem().WaitForWrites();
    // Only the character's own file goes: its storage and summon-buff files stay, as the lobby has always kept them.
    PlayerCharacterDataExtensions::DeletePersistentCharacterData(data.characterId);
    // The selection must go with its file, or the next save writes the deleted character again.
    if (_manager->selectedCharacter && !data.characterId.empty() &&
        _manager->selectedCharacter->Id() == data.characterId) {
        _manager->selectedCharacter.reset();
        _manager->selectedCharacterStorageItems.clear();
    }
    lan_rpg_lobby_handlers_cpp::AnswerNextFrame(std::move(callback), Engine::ResponseCode::Success,
                                                ResponseDeleteCharacterMessage{})
        .Forget();
    return true;
}

bool LanRpgClientLobbyHandlers::RequestSelectCharacter(const RequestSelectCharacterMessage& data,
                                                       Engine::ResponseHandler<ResponseSelectCharacterMessage> callback)
{
    std::string firstId;
    std::shared_ptr<PlayerCharacterData> found;
    for (const std::shared_ptr<PlayerCharacterData>& character : GetCharacters(firstId))
        if (character->Id() == data.characterId) {
            found = character;
            break;
        }
    if (!found) {
        lan_rpg_lobby_handlers_cpp::AnswerNextFrame(
            std::move(callback), Engine::ResponseCode::Error,
            lan_rpg_lobby_handlers_cpp::WithMessage<ResponseSelectCharacterMessage>(
                UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND))
            .Forget();
        return true;
    }
    // Like a character file that does not read, a damaged storage or summon buffs file is left for the player to
    // recover: the choice is refused and the selection before it stays.
    std::optional<std::vector<CharacterItem>> storageItems =
        lan_rpg_lobby_handlers_cpp::ReadChosenCharacterFiles(_manager->SaveSystem(), *found);
    if (!storageItems) {
        lan_rpg_lobby_handlers_cpp::AnswerNextFrame(
            std::move(callback), Engine::ResponseCode::Error,
            lan_rpg_lobby_handlers_cpp::WithMessage<ResponseSelectCharacterMessage>(UITextKeys::UI_ERROR_INVALID_DATA))
            .Forget();
        return true;
    }
    found->SetUserId(found->Id());
    _manager->selectedCharacter = found;
    LanRpgNetworkManager& manager = *_manager;
    return manager.ClientSendRequest<RequestSelectCharacterMessage, ResponseSelectCharacterMessage>(
        GameNetworkingConsts::SelectCharacter, data, std::move(callback), 30000,
        [&manager, &storageItems](Engine::BinaryWriter& writer) {
            manager.selectedCharacterStorageItems = std::move(*storageItems);
            PlayerCharacterDataExtensions::SerializeCharacterData(*manager.selectedCharacter, writer);
            writer.PutRecords(manager.selectedCharacterStorageItems);
        });
}

bool LanRpgClientLobbyHandlers::RequestMoveToSafeArea(Engine::ResponseHandler<ResponseMoveToSafeAreaMessage> callback)
{
    lan_rpg_lobby_handlers_cpp::AnswerNextFrame(std::move(callback), Engine::ResponseCode::Error,
                                                lan_rpg_lobby_handlers_cpp::WithMessage<ResponseMoveToSafeAreaMessage>(
                                                    UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE))
        .Forget();
    return true;
}

bool LanRpgClientLobbyHandlers::RequestEnterGame(const RequestEnterGameMessage&,
                                                 Engine::ResponseHandler<ResponseEnterGameMessage> callback)
{
    ResponseEnterGameMessage response;
    response.mapId = lan_rpg_lobby_handlers_cpp::FirstMapId();
    response.networkAddress = "localhost";
    lan_rpg_lobby_handlers_cpp::AnswerNextFrame(std::move(callback), Engine::ResponseCode::Success, std::move(response))
        .Forget();
    return true;
}

bool LanRpgClientLobbyHandlers::RequestCustomizeCharacter(
    const RequestCustomizeCharacterMessage& data, Engine::ResponseHandler<ResponseCustomizeCharacterMessage> callback)
{
    // Like creation and deletion, a new look is kept in this device's own files, and only for a character of them.
    std::string firstId;
    std::shared_ptr<PlayerCharacterData> found;
    for (const std::shared_ptr<PlayerCharacterData>& character : GetCharacters(firstId))
        if (!data.characterId.empty() && character->Id() == data.characterId) {
            found = character;
            break;
        }
    if (!found) {
        lan_rpg_lobby_handlers_cpp::AnswerNextFrame(
            std::move(callback), Engine::ResponseCode::Error,
            lan_rpg_lobby_handlers_cpp::WithMessage<ResponseCustomizeCharacterMessage>(
                UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND))
            .Forget();
        return true;
    }
    found->SetAppearances(data.appearances);
    _manager->SaveSystem().SaveCharacter(*found);
    // The selected character is written again by later saves: it must not bring the old look back.
    if (_manager->selectedCharacter && _manager->selectedCharacter->Id() == found->Id())
        _manager->selectedCharacter->SetAppearances(data.appearances);
    lan_rpg_lobby_handlers_cpp::AnswerNextFrame(std::move(callback), Engine::ResponseCode::Success,
                                                ResponseCustomizeCharacterMessage{})
        .Forget();
    return true;
}

bool LanRpgClientLobbyHandlers::RequestSetPetDataId(const RequestSetPetDataIdMessage& data,
                                                    Engine::ResponseHandler<ResponseSetPetDataIdMessage> callback)
{
    using lan_rpg_lobby_handlers_cpp::AnswerNextFrame;
    using lan_rpg_lobby_handlers_cpp::WithMessage;
    // Like a new look, the pet is kept in this device's own file of the character, and only for a character of
    // them and a pet that the game gives; the next selection and the join of a map bring it along.
    std::string firstId;
    std::shared_ptr<PlayerCharacterData> found;
    for (const std::shared_ptr<PlayerCharacterData>& character : GetCharacters(firstId))
        if (!data.characterId.empty() && character->Id() == data.characterId) {
            found = character;
            break;
        }
    const UITextKeys refusal =
        !found ? UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND
        : data.dataId != 0 && !LanRpgClientUserContentHandlers::IsAvailable(UnlockableContentType::Pet, data.dataId)
            ? UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE
            : UITextKeys::NONE;
    if (refusal != UITextKeys::NONE) {
        AnswerNextFrame(std::move(callback), Engine::ResponseCode::Error,
                        WithMessage<ResponseSetPetDataIdMessage>(refusal))
            .Forget();
        return true;
    }
    found->SetPetDataId(data.dataId);
    _manager->SaveSystem().SaveCharacter(*found);
    if (_manager->selectedCharacter && _manager->selectedCharacter->Id() == found->Id())
        _manager->selectedCharacter->SetPetDataId(data.dataId);
    // A character already in the map gets it from the host, which shows it to everyone there. The lobby's
    // character stands only on the character list, so a choice made on another page waits for the selection.
    const Engine::Ref<BasePlayerCharacterEntity> playing = _manager->LocalPlayerCharacterEntity();
    if (_manager->IsGame() && playing && playing->Id() == found->Id())
        return _manager->ClientSendRequest<RequestSetPetDataIdMessage, ResponseSetPetDataIdMessage>(
            GameNetworkingConsts::SetPetDataId, data, std::move(callback), 30000);
    AnswerNextFrame(std::move(callback), Engine::ResponseCode::Success, ResponseSetPetDataIdMessage{}).Forget();
    return true;
}

bool LanRpgClientLobbyHandlers::RequestUserHandle(const EmptyMessage&,
                                                  Engine::ResponseHandler<ResponseUserHandleMessage> callback)
{
    ResponseUserHandleMessage response;
    response.userHandleData.id = "LOCAL";
    response.userHandleData.handleName = "Local Player";
    response.userHandleData.level = 1;
    lan_rpg_lobby_handlers_cpp::AnswerNextFrame(std::move(callback), Engine::ResponseCode::Success, std::move(response))
        .Forget();
    return true;
}

bool LanRpgClientLobbyHandlers::RequestCreateUserHandle(const RequestCreateUserHandleMessage&,
                                                        Engine::ResponseHandler<ResponseCreateUserHandleMessage>)
{
    return true;
}

bool LanRpgClientLobbyHandlers::RequestSetCharacterPreset(const RequestSetCharacterPresetsMessage&,
                                                          Engine::ResponseHandler<ResponseSetCharacterPresetsMessage>)
{
    return true;
}

bool LanRpgClientLobbyHandlers::RequestAllCharactersAndPresets(
    const EmptyMessage&, Engine::ResponseHandler<ResponseCharactersFromPresetMessage> callback)
{
    ResponseCharactersFromPresetMessage response;
    std::string selectedCharacterId;
    response.characters = GetCharacters(selectedCharacterId);
    for (std::size_t k = 0; k < response.characters.size(); ++k) {
        response.presetLocations.push_back(PresetLocation{response.characters[k]->Id(), static_cast<std::int32_t>(k)});
        response.unlockedPresetLocations.push_back(static_cast<std::int32_t>(k));
    }
    lan_rpg_lobby_handlers_cpp::AnswerNextFrame(std::move(callback), Engine::ResponseCode::Success, std::move(response))
        .Forget();
    return true;
}

}  // namespace Korvane
