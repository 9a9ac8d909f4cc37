/*
 * Keeps what one player's session needs across the process: ids and tokens, the chosen channel,
 * the playing character, party, guild and opened storages. The values live in a single PlayState,
 * and two of the setters also raise an event after storing. The playing character is either a
 * shared record or a live entity, and PlayingCharacter drops the record once that entity is gone.
 * The refresh token is the exception: it is read from and written to a secret store in the data
 * folder, so neither reset function removes it.
 */
#include "game/instance/game_instance.h"

#include "engine/base/process_reset.h"
#include "engine/device/data_folder.h"
#include "engine/device/secret_store.h"
#include "game/character/character_item.h"
#include "game/character/player_character_data.h"
#include "game/entities/player/base_player_character_entity.h"

namespace Korvane {

namespace game_instance_play_state_cpp {

/// The key of the refresh token in the protected store.
constexpr std::string_view refreshTokenKey = "__REFRESH_TOKEN";

// Both reset functions clear the fields one by one, so a new field has to be added to Reset, and
// to ResetPlayState as well if it belongs to one session.
struct PlayState {
    std::optional<std::string> userId;
    std::optional<std::string> accessToken;
    UserHandleData userHandle;
    Engine::Event<const UserHandleData&> onSetUserHandle;
    std::string selectedChannelId;
    std::string enteringChannelPassword;
    std::shared_ptr<IPlayerCharacterData> playingCharacter;
    /// Set when the playing record is this entity; `playingCharacter` then does not own it.
    Engine::Ref<BasePlayerCharacterEntity> playingCharacterEntity;
    // Tells an entity that has since been destroyed from no entity at all: playingCharacterEntity
    // tests false in both cases, but this flag is still true in the first.
    bool isPlayingEntity = false;
    std::shared_ptr<PartyData> joinedParty;
    std::shared_ptr<GuildData> joinedGuild;
    Engine::Event<const std::shared_ptr<IPlayerCharacterData>&> onSetPlayingCharacter;
    // An ordered map, so walking it gives the storages in the order they were inserted.
    tsl::ordered_map<std::string, std::pair<StorageId, std::vector<CharacterItem>>> openedStorages;
};

PlayState& State()
{
    static PlayState state;
    return state;
}

// Clears the fields directly and not through the setters, so no event is raised on the way, and
// removes the listeners as well.
void Reset()
{
    State().onSetUserHandle.RemoveAllListeners();
    State().onSetPlayingCharacter.RemoveAllListeners();
    State().userId.reset();
    State().accessToken.reset();
    State().userHandle = UserHandleData();
    State().selectedChannelId.clear();
    State().enteringChannelPassword.clear();
    State().playingCharacter.reset();
    State().playingCharacterEntity = nullptr;
    State().isPlayingEntity = false;
    State().joinedParty.reset();
    State().joinedGuild.reset();
    State().openedStorages.clear();
}

const Engine::ProcessReset::Registration reset{"Korvane.GameInstance play state", &Reset};

/// Made at each use: the data folder may change between runs of one process (tests).
Engine::SecretStore RefreshTokenStore()
{
    return Engine::SecretStore(std::string(refreshTokenKey), Engine::DataFolder::Path() / "refresh_token.secret");
}

}  // namespace game_instance_play_state_cpp

// Ends a session but keeps its observers: unlike Reset it leaves the listeners of both events, the
// selected channel id and the channel password as they are. No event is raised, so listeners are
// not told that the character has gone.
void GameInstance::ResetPlayState()
{
    auto& state = game_instance_play_state_cpp::State();
    state.userHandle = UserHandleData();
    state.playingCharacter.reset();
    state.playingCharacterEntity = nullptr;
    state.isPlayingEntity = false;
    state.joinedParty.reset();
    state.joinedGuild.reset();
    state.openedStorages.clear();
    state.userId.reset();
    state.accessToken.reset();
}

const std::optional<std::string>& GameInstance::UserId()
{
    return game_instance_play_state_cpp::State().userId;
}

void GameInstance::SetUserId(std::optional<std::string> value)
{
    game_instance_play_state_cpp::State().userId = std::move(value);
}

const std::optional<std::string>& GameInstance::AccessToken()
{
    return game_instance_play_state_cpp::State().accessToken;
}

void GameInstance::SetAccessToken(std::optional<std::string> value)
{
    game_instance_play_state_cpp::State().accessToken = std::move(value);
}

std::string GameInstance::RefreshToken()
{
    // An unavailable store counts as nothing stored.
    return game_instance_play_state_cpp::RefreshTokenStore().Load().value_or(std::string());
}

void GameInstance::SetRefreshToken(const std::string& value)
{
    Engine::SecretStore store = game_instance_play_state_cpp::RefreshTokenStore();
    // An empty value deletes the stored token and does not store an empty one. RefreshToken
    // reports nothing stored as an empty string, so both directions agree.
    if (value.empty())
        store.Clear();
    else
        store.Store(value);
}

const UserHandleData& GameInstance::UserHandle()
{
    return game_instance_play_state_cpp::State().userHandle;
}

void GameInstance::SetUserHandle(UserHandleData value)
{
    auto& state = game_instance_play_state_cpp::State();
    state.userHandle = std::move(value);
    // Raises a copy: a listener may call SetUserHandle itself, and the listeners after it still
    // get the value that this call announced.
    const UserHandleData raised = state.userHandle;
    state.onSetUserHandle.Invoke(raised);
}

Engine::Event<const UserHandleData&>& GameInstance::OnSetPlayingUserHandleEvent()
{
    return game_instance_play_state_cpp::State().onSetUserHandle;
}

const std::string& GameInstance::SelectedChannelId()
{
    return game_instance_play_state_cpp::State().selectedChannelId;
}

void GameInstance::SetSelectedChannelId(std::string value)
{
    game_instance_play_state_cpp::State().selectedChannelId = std::move(value);
}

const std::string& GameInstance::EnteringChannelPassword()
{
    return game_instance_play_state_cpp::State().enteringChannelPassword;
}

void GameInstance::SetEnteringChannelPassword(std::string value)
{
    game_instance_play_state_cpp::State().enteringChannelPassword = std::move(value);
}

const std::shared_ptr<IPlayerCharacterData>& GameInstance::PlayingCharacter()
{
    auto& state = game_instance_play_state_cpp::State();
    // A destroyed entity leaves no record behind: the pointer it handed out does not keep it.
    if (state.isPlayingEntity && !state.playingCharacterEntity) {
        // The entity's record has a deleter that does nothing, so dropping it here does not touch
        // the destroyed entity.
        state.playingCharacter.reset();
        state.playingCharacterEntity = nullptr;
        state.isPlayingEntity = false;
    }
    return state.playingCharacter;
}

void GameInstance::SetPlayingCharacter(std::shared_ptr<IPlayerCharacterData> value)
{
    auto& state = game_instance_play_state_cpp::State();
    // The entity marks have to go with the old record: a flag left true beside an empty entity Ref
    // would make PlayingCharacter throw the new record away on the next read.
    state.playingCharacterEntity = nullptr;
    state.isPlayingEntity = false;
    state.playingCharacter = std::move(value);
    const std::shared_ptr<IPlayerCharacterData> raised = state.playingCharacter;
    state.onSetPlayingCharacter.Invoke(raised);
}

void GameInstance::SetPlayingCharacterAsEntity(const Engine::Ref<BasePlayerCharacterEntity>& entity)
{
    BasePlayerCharacterEntity* target = entity.Get();
    if (target == nullptr) {
        // An empty entity takes the ordinary path, so listeners are still told, with a null
        // record.
        SetPlayingCharacter(std::shared_ptr<IPlayerCharacterData>());
        return;
    }
    auto& state = game_instance_play_state_cpp::State();
    IPlayerCharacterData& record = *target;
    state.playingCharacterEntity = entity;
    state.isPlayingEntity = true;
    // The deleter does nothing because this pointer does not own the entity; with the default one,
    // the last shared_ptr to go would delete it. A copy kept by a caller does not keep the entity
    // alive either, so ask PlayingCharacter again at each use.
    state.playingCharacter = std::shared_ptr<IPlayerCharacterData>(&record, [](IPlayerCharacterData*) {});
    const std::shared_ptr<IPlayerCharacterData> raised = state.playingCharacter;
    state.onSetPlayingCharacter.Invoke(raised);
}

Engine::Ref<BasePlayerCharacterEntity> GameInstance::PlayingCharacterEntity()
{
    // Empty also when the playing character was set as a plain record, so an empty result does not
    // mean that nobody is playing.
    return game_instance_play_state_cpp::State().playingCharacterEntity;
}

Engine::Event<const std::shared_ptr<IPlayerCharacterData>&>& GameInstance::OnSetPlayingCharacterEvent()
{
    return game_instance_play_state_cpp::State().onSetPlayingCharacter;
}

std::string GameInstance::SelectedCharacterId()
{
    // Goes through PlayingCharacter and not the stored field, so a destroyed entity yields an
    // empty id and is not read through its old pointer.
    const auto& character = PlayingCharacter();
    return character ? character->Id() : std::string();
}

const std::shared_ptr<PartyData>& GameInstance::JoinedParty()
{
    return game_instance_play_state_cpp::State().joinedParty;
}

void GameInstance::SetJoinedParty(std::shared_ptr<PartyData> value)
{
    game_instance_play_state_cpp::State().joinedParty = std::move(value);
}

const std::shared_ptr<GuildData>& GameInstance::JoinedGuild()
{
    return game_instance_play_state_cpp::State().joinedGuild;
}

void GameInstance::SetJoinedGuild(std::shared_ptr<GuildData> value)
{
    game_instance_play_state_cpp::State().joinedGuild = std::move(value);
}

// Hands out the map itself for direct changes, without an event. ResetPlayState empties it, so
// references to its elements must not be kept beyond a session.
tsl::ordered_map<std::string, std::pair<StorageId, std::vector<CharacterItem>>>& GameInstance::OpenedStorages()
{
    return game_instance_play_state_cpp::State().openedStorages;
}

}  // namespace Korvane
