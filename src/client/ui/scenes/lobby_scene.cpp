/*
 * Runs the lobby from the user handle to page changes, as one object that survives scene loads.
 * Start requests the handle; without one the handle page opens, otherwise the characters are
 * requested, and whether a usable one exists decides between the main page and the creation page.
 * Creating a character repeats that request. Scene pages go through ChangeScene, which on success
 * shifts the two-entry history that Back reads. The object destroys itself when the home scene
 * becomes active or an online scene has loaded. Storage records are stored by id before they are
 * announced, so a page enabled later can still find them.
 */
#include "client/ui/scenes/lobby_scene.h"

#include "client/ui/framework/ui_base.h"
#include "client/ui/items/ui_storage_items.h"
#include "client/ui/scenes/character_create.h"
#include "client/ui/scenes/loading_scene.h"
#include "client/ui/scenes/ui_simple_character_create.h"
#include "client/ui/scenes/ui_user_handle_create.h"
#include "engine/base/describe.h"
#include "engine/base/log.h"
#include "engine/net/net_messages.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/storage_request_records.h"

#include <algorithm>
#include <cctype>

namespace Korvane {

namespace lobby_scene_cpp {
constexpr std::string_view LogTag = "Korvane.UISceneLobby";

// An empty string counts as blank, since all_of holds for an empty range. The unsigned char
// parameter keeps isspace defined for bytes above 127.
bool IsBlank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

/// A page reference names no scene when both its name and its key are blank.
bool IsSet(const AssetReferenceScene& page)
{
    return !IsBlank(page.SceneName()) || !IsBlank(page.RuntimeKey());
}

// The entity may be known from either of two lists, but the data id must be among the player
// characters as well. A null entry is not usable.
bool IsUsable(const std::shared_ptr<PlayerCharacterData>& character)
{
    if (!character)
        return false;
    const bool knownBody = GameInstance::RemotePlayerCharacterEntities().contains(character->EntityId()) ||
                           GameInstance::PlayerCharacterEntityMetaDataList().contains(character->EntityId());
    return knownBody && GameInstance::PlayerCharacters().contains(character->DataId());
}
}  // namespace lobby_scene_cpp

Engine::Ref<UISceneLobby>& UISceneLobby::Singleton()
{
    static Engine::Ref<UISceneLobby> singleton;
    return singleton;
}

// Holds the message name given with the latest page opened. It is a static, so it outlives the
// lobby object, and Back leaves it unchanged.
std::string& UISceneLobby::PreSceneChangeMessage()
{
    static std::string message;
    return message;
}

void UISceneLobby::Awake()
{
    if (Singleton() && Singleton() != Engine::RefTo(*this)) {
        Engine::Destroy(Owner());
        return;
    }
    Singleton() = Engine::RefTo(*this);
    // Set only on the copy that stays. OnEnable and Start test it, so a rejected copy neither
    // registers itself nor sends a request.
    _isSingleton = true;
    Engine::SceneManager::KeepAcrossLoads(Owner());
    Engine::SceneManager::ActiveSceneChanged().AddListener(*this, &UISceneLobby::OnActiveSceneChanged);
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onSceneLoadFinished.AddListener(*this, &UISceneLobby::OnNetworkSceneLoaded);
}

void UISceneLobby::OnEnable()
{
    if (_isSingleton)
        GameInstance::SetItemUIVisibilityManager(Engine::Ref<IItemUIVisibilityManager>(*this));
}

void UISceneLobby::OnDisable()
{
    // Withdraws only its own registration; a manager that another object has set in the meantime
    // stays.
    if (GameInstance::ItemUIVisibilityManager() == Engine::Ref<IItemUIVisibilityManager>(*this))
        GameInstance::SetItemUIVisibilityManager(nullptr);
}

void UISceneLobby::OnDestroy()
{
    Engine::SceneManager::ActiveSceneChanged().RemoveListener(*this, &UISceneLobby::OnActiveSceneChanged);
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onSceneLoadFinished.RemoveListener(*this, &UISceneLobby::OnNetworkSceneLoaded);
    if (_isSingleton && Singleton() == Engine::RefTo(*this))
        Singleton() = nullptr;
}

void UISceneLobby::Start()
{
    if (_isSingleton)
        LoadUserHandle();
}

void UISceneLobby::LoadUserHandle()
{
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(lobby_scene_cpp::LogTag, "There are no lobby requests to load the user handle with");
        return;
    }
    // The lobby can be destroyed before the answer arrives, so the callback holds a reference and
    // tests it instead of using this directly.
    handlers->RequestUserHandle(
        {}, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                          const ResponseUserHandleMessage& response) {
            if (self)
                self->OnRequestedUserHandle(handler, code, response);
        });
}

void UISceneLobby::OnRequestedUserHandle(Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                         const ResponseUserHandleMessage& response)
{
    // A switch to another map server ends the request unanswered: that says nothing of the account, and the player
    // is on the way in.
    if (GameNetworkingReponseUtils::IsEndedByOwnStop(code))
        return;
    // A failure here also signs the user out, whereas a failed character request only shows its
    // error.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message)) {
        SignOut();
        return;
    }
    if (!lobby_scene_cpp::IsBlank(response.userHandleData.id)) {
        OnLoadUserHandle(response.userHandleData);
        return;
    }
    StartRoutine(OpenUserHandleCreate());
}

Engine::Task<void> UISceneLobby::OpenUserHandleCreate()
{
    // The page's component comes with its scene, so it is searched for only after the change has
    // succeeded.
    if (!co_await ChangeScene(uiUserHandleCreate))
        co_return;
    const std::vector<Engine::Ref<UIUserHandleCreate>> pages = Engine::FindObjectsOfType<UIUserHandleCreate>(true);
    if (pages.empty() || !pages.front()) {
        // The lobby stays on the page.
        Engine::Log::Error(lobby_scene_cpp::LogTag, "Unable to find `UIUserHandleCreate` component.");
        co_return;
    }
    // Removing first leaves one listener of this lobby on the page, so one created handle starts
    // one character request.
    pages.front()->onCreateUserHandle.RemoveListeners(*this);
    pages.front()->onCreateUserHandle.AddListener(*this,
                                                  [this](const UserHandleData& handle) { OnLoadUserHandle(handle); });
}

void UISceneLobby::OnLoadUserHandle(const UserHandleData& userHandle)
{
    GameInstance::SetUserHandle(userHandle);
    LoadCharacters();
}

void UISceneLobby::LoadCharacters()
{
    const Engine::Ref<IClientLobbyHandlers>& handlers = GameInstance::ClientLobbyHandlers();
    if (!handlers) {
        Engine::Log::Error(lobby_scene_cpp::LogTag, "There are no lobby requests to load the characters with");
        return;
    }
    handlers->RequestCharacters(
        {}, [self = Engine::RefTo(*this)](Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                                          const ResponseCharactersMessage& response) {
            if (self)
                self->OnRequestedCharacters(handler, code, response);
        });
}

void UISceneLobby::OnRequestedCharacters(Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                         const ResponseCharactersMessage& response)
{
    // A failed answer carries no list: the error is shown and nothing else happens.
    if (GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(code, response.message))
        return;
    // The response is const, so unusable entries are removed from a copy.
    std::vector<std::shared_ptr<PlayerCharacterData>> characters = response.characters;
    std::shared_ptr<PlayerCharacterData> chosen;
    // Goes from the back so that an erase moves only entries already checked: with A, B, C and B
    // unusable, index 1 is erased, C moves to 1 and the loop continues at 0. Testing before the
    // decrement ends the loop at zero without wrapping the unsigned index, and skips an empty
    // list.
    for (std::size_t i = characters.size(); i-- > 0;) {
        if (!lobby_scene_cpp::IsUsable(characters[i])) {
            characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!chosen && characters[i]->Id() == response.selectedCharacterId)
            chosen = characters[i];
    }
    // No kept entry matches the selected id: the first kept entry is chosen.
    if (!chosen && !characters.empty())
        chosen = characters.front();
    if (chosen) {
        GoToMain();
        return;
    }
    // Reached when the list was empty or held no usable character.
    StartRoutine(OpenCharacterCreate());
}

Engine::Task<void> UISceneLobby::OpenCharacterCreate()
{
    if (!co_await ChangeScene(uiCharacterCreate))
        co_return;
    // A lobby that asks only a name has the short form as its creation page.
    Engine::AuthoredEvent<>* created = nullptr;
    // The full creation page is taken first and the short form only without it. Both events have
    // the same type, so one pointer serves either.
    if (const Engine::Ref<UICharacterCreate> page = Engine::FindObjectOfType<UICharacterCreate>(true))
        created = &page->eventOnCreateCharacter;
    else if (const Engine::Ref<UISimpleCharacterCreate> form = Engine::FindObjectOfType<UISimpleCharacterCreate>(true))
        created = &form->eventOnCreateCharacter;
    if (!created) {
        Engine::Log::Error(lobby_scene_cpp::LogTag, "Unable to find `UICharacterCreate` component.");
        co_return;
    }
    // As on the handle page, removing before adding makes one creation lead to one call.
    created->RemoveListener(*this, &UISceneLobby::OnCreateCharacter);
    created->AddListener(*this, &UISceneLobby::OnCreateCharacter);
}

void UISceneLobby::OnCreateCharacter()
{
    // The survivor just made heads the list and is the one chosen next, not the one still standing from before.
    GameInstance::SetPlayingCharacter({});
    LoadCharacters();
}

// Clears the refresh token as well, which the logout button's handler keeps. The home scene loaded
// at the end destroys this lobby through OnActiveSceneChanged.
void UISceneLobby::SignOut()
{
    GameInstance::SetUserId(std::string());
    GameInstance::SetAccessToken(std::string());
    GameInstance::SetRefreshToken(std::string());
    StopNetworkQuietly();
    if (const Engine::Ref<GameInstance> instance = GameInstance::Singleton())
        instance->LoadHomeScene();
}

void UISceneLobby::StopNetworkQuietly()
{
    // The callback captures the local reference by address, so it is valid only while this
    // function runs.
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->LeaveOnPurpose([&] { manager->StopHost(); });
}

// Loads through the loading screen when one is assigned and directly otherwise, choosing the load
// key in the same way. The reference is taken by value, so the coroutine has its own copy across
// its waits, whatever happens to the field it came from.
Engine::Task<bool> UISceneLobby::ChangeScene(AssetReferenceScene scene)
{
    bool loaded = false;
    if (uiSceneLoading) {
        loaded = co_await uiSceneLoading->LoadSceneTask(scene);
    } else {
        const std::string key = scene.RuntimeKey().empty() ? scene.SceneName() : scene.RuntimeKey();
        const Engine::Ref<Engine::SceneOperation> operation = Engine::SceneManager::LoadSceneAsync(key);
        co_await *operation;
        loaded = operation->Error().empty();
        // A page overtaken by the online scene ("cancelled") is not a fault.
        if (!loaded && operation->Error() != "cancelled")
            Engine::Log::Error(lobby_scene_cpp::LogTag, "The page '{}' did not load: {}", key, operation->Error());
    }
    // The history moves only after a successful load, so a failed or overtaken one leaves the
    // target of Back as it was.
    if (loaded)
        UpdateHistory(scene);
    co_return loaded;
}

void UISceneLobby::UpdateHistory(const AssetReferenceScene& scene)
{
    // With A as previous and B as latest, going back to A leaves B as previous and A as latest, so
    // a second Back returns to B. The argument must not refer to previousShownUi itself, as this
    // assignment would overwrite it before it is read; ChangeScene passes its own copy.
    previousShownUi = latestShownUi;
    latestShownUi = scene;
}

void UISceneLobby::GoToPage(const AssetReferenceScene& page, bool needsCharacter, const std::string& msgMethodName,
                            bool openStorage)
{
    if (!lobby_scene_cpp::IsSet(page))
        return;
    if (needsCharacter && !GameInstance::PlayingCharacter())
        return;
    // Asking for the page that is already active does nothing at all: its message name is dropped
    // and no storage is requested.
    if (Engine::SceneManager::ActiveScene().Name() == page.SceneName())
        return;
    // The inventory is recognised by the address of its field, so a caller must pass uiInventory
    // itself and not a copy for the storage to open with it. The routine then receives a copy.
    StartRoutine(GoToPageRoutine(page, msgMethodName, openStorage || &page == &uiInventory));
}

Engine::Task<void> UISceneLobby::GoToPageRoutine(AssetReferenceScene page, std::string msgMethodName, bool openStorage)
{
    if (!co_await ChangeScene(page))
        co_return;
    // Set before the event so that its listeners can read it, and after the load so that a failed
    // change keeps the earlier name.
    PreSceneChangeMessage() = msgMethodName;
    onChangePage.Invoke();
    if (!openStorage)
        co_return;
    // The storage is requested once the page is loaded and announced. The answer goes to a shared
    // client action, not back to this routine.
    if (const Engine::Ref<IClientStorageHandlers>& storage = GameInstance::ClientStorageHandlers()) {
        RequestOpenStorageMessage request;
        request.storageType = StorageType::Player;
        storage->RequestOpenStorage(request, &ClientStorageActions::ResponseOpenStorage);
    }
}

void UISceneLobby::GoToChat(const std::string& msgMethodName)
{
    // Chat is a panel shown over the current page, not a scene, so it adds no history entry and
    // raises no page event.
    if (!GameInstance::PlayingCharacter() || !uiChat || uiChat->IsVisible())
        return;
    uiChat->Show();
    PreSceneChangeMessage() = msgMethodName;
}

void UISceneLobby::Back()
{
    if (!lobby_scene_cpp::IsSet(previousShownUi))
        return;
    StartRoutine(BackRoutine(previousShownUi));
}

Engine::Task<void> UISceneLobby::BackRoutine(AssetReferenceScene page)
{
    // Unlike GoToPageRoutine, going back sets no message name and requests no storage, also when
    // the page is the inventory.
    if (co_await ChangeScene(page))
        onChangePage.Invoke();
}

std::vector<std::string> UISceneLobby::AllLobbyScenes() const
{
    std::vector<std::string> names;
// Expands to one test per entry of the page list. A page that has a key but a blank name is left
// out, since the result holds scene names.
#define DRAVEL_LOBBY_PAGE_NAME(Name, field, needsCharacter) \
    if (!lobby_scene_cpp::IsBlank(field.SceneName()))       \
        names.push_back(field.SceneName());
    DRAVEL_LOBBY_PAGES(DRAVEL_LOBBY_PAGE_NAME)
#undef DRAVEL_LOBBY_PAGE_NAME
    return names;
}

bool UISceneLobby::IsStorageDialogVisible() const
{
    for (const Engine::Ref<UIStorageItems>& view : Engine::FindObjectsOfType<UIStorageItems>(true))
        if (view && view->IsVisible())
            return true;
    return false;
}

void UISceneLobby::ShowStorageDialog(StorageType storageType, const std::string& storageOwnerId, std::uint32_t objectId,
                                     std::int32_t weightLimit, std::int32_t slotLimit)
{
    StorageShowData data{StorageId(storageType, storageOwnerId), objectId, weightLimit, slotLimit};
    const std::string key = data.id.GetId();
    // A newer record for the same storage id replaces the older one, so the list holds at most one
    // per type and owner. Storing comes before the event because a page that is not listening yet
    // reads the list when it is enabled.
    ShowStorageDataList[key] = data;
    OnStorageShow.Invoke(ShowStorageDataList[key]);
}

void UISceneLobby::OnActiveSceneChanged(Engine::Ref<Engine::Scene>, Engine::Ref<Engine::Scene> now)
{
    const Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    if (!now || !instance)
        return;
    std::string scene;
    AssetReferenceScene remoteScene;
    // The result tells which of the two outputs to read: true means the remote reference, false
    // the plain name.
    const bool remote = instance->GetHomeScene(scene, remoteScene);
    const std::string& home = remote ? remoteScene.SceneName() : scene;
    // The owner is kept across scene loads, so it would stay on in the home scene unless it was
    // destroyed here.
    if (now->Name() == home)
        Engine::Destroy(Owner());
}

void UISceneLobby::OnNetworkSceneLoaded(const std::string&, bool, bool isOnline, float)
{
    // Scenes loaded offline leave the lobby alone; only an online one ends it.
    if (isOnline)
        Engine::Destroy(Owner());
}

// Back is the one method described here; the page buttons' handlers reach the other operations
// through Singleton().
DESCRIBE(UISceneLobby, Engine::Component,
         FIELDS(uiSceneLoading, uiMain, uiGacha, uiCharacter, uiCharacterPreset, uiInventory, uiSkins, uiMail, uiFriend,
                uiGuild, uiParty, uiPartyMatchMaking, uiPet, uiRanking, uiShop, uiCostumeShop, uiMission, uiAchievement,
                uiGameMode, uiSetting, uiProfile, uiUserHandleCreate, uiCharacterCreate, uiBattlePass, uiChat,
                onChangePage),
         METHODS(Back));

}  // namespace Korvane
