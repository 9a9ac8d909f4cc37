#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "game/assets/asset_reference_kinds.h"
#include "game/character/storage_ids.h"
#include "game/network/network_ui_interfaces.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Scene;
struct ResponseHandlerData;
enum class LoadSceneMode : std::uint8_t;
enum class ResponseCode : std::uint8_t;
}  // namespace Engine

namespace Korvane {

class UIBase;
class UIInstancedSceneLoading;
struct ResponseCharactersMessage;
struct ResponseUserHandleMessage;
struct UserHandleData;

// Every lobby page: the operation's name, its reference field, and whether it needs a playing character. The order
// is the order of AllLobbyScenes. The handle and creation pages are opened by the start-up only.
#define DRAVEL_LOBBY_PAGES(X)                      \
    X(Main, uiMain, false)                         \
    X(Gacha, uiGacha, false)                       \
    X(Character, uiCharacter, false)               \
    X(CharacterPreset, uiCharacterPreset, false)   \
    X(Inventory, uiInventory, true)                \
    X(Skins, uiSkins, false)                       \
    X(Mail, uiMail, false)                         \
    X(Friend, uiFriend, false)                     \
    X(Guild, uiGuild, true)                        \
    X(Party, uiParty, true)                        \
    X(PartyMatchMaking, uiPartyMatchMaking, true)  \
    X(Pet, uiPet, true)                            \
    X(Ranking, uiRanking, true)                    \
    X(Shop, uiShop, true)                          \
    X(CostumeShop, uiCostumeShop, true)            \
    X(Mission, uiMission, true)                    \
    X(Achievement, uiAchievement, true)            \
    X(GameMode, uiGameMode, true)                  \
    X(Setting, uiSetting, false)                   \
    X(Profile, uiProfile, false)                   \
    X(UserHandleCreate, uiUserHandleCreate, false) \
    X(CharacterCreate, uiCharacterCreate, false)   \
    X(BattlePass, uiBattlePass, false)

/// The lobby between sign-in and play: loads the user handle and the characters through the client lobby
/// handlers, opens the handle or the creation page when one is missing, else the main page. Every page is a scene
/// loaded in single mode; this object survives the loads (one controller per process, a later copy destroys
/// itself). It keeps a one-step page history and ends when the home scene opens or an online scene has loaded.
/// While enabled it is the game instance's item-UI visibility manager, which keeps storages shown in the lobby.
class UISceneLobby : public Engine::Component, public IItemUIVisibilityManager {
public:
    /// Stops the running network manager (client, and server when it hosts) without loading the offline scene.
    static void StopNetworkQuietly();
    struct StorageShowData {
        StorageId id;
        std::uint32_t objectId = 0;
        std::int32_t weightLimit = 0;
        std::int32_t slotLimit = 0;
    };

    static Engine::Ref<UISceneLobby>& Singleton();
    /// The message name of the latest page change made through a GoTo operation; only kept.
    static std::string& PreSceneChangeMessage();

    Engine::Ref<UIInstancedSceneLoading> uiSceneLoading;  ///< Optional.
#define DRAVEL_LOBBY_PAGE_FIELD(Name, field, needsCharacter) AssetReferenceScene field;
    DRAVEL_LOBBY_PAGES(DRAVEL_LOBBY_PAGE_FIELD)
#undef DRAVEL_LOBBY_PAGE_FIELD
    Engine::Ref<UIBase> uiChat;  ///< Optional.
    AssetReferenceScene latestShownUi;
    AssetReferenceScene previousShownUi;
    Engine::AuthoredEvent<> onChangePage;
    Engine::Event<const StorageShowData&> OnStorageShow;
    tsl::ordered_map<std::string, StorageShowData> ShowStorageDataList;

#define DRAVEL_LOBBY_PAGE_GOTO(Name, field, needsCharacter) \
    void GoTo##Name() { GoTo##Name(std::string()); }        \
    void GoTo##Name(const std::string& msgMethodName) { GoToPage(field, needsCharacter, msgMethodName, false); }
    DRAVEL_LOBBY_PAGES(DRAVEL_LOBBY_PAGE_GOTO)
#undef DRAVEL_LOBBY_PAGE_GOTO
    void GoToChat() { GoToChat(std::string()); }
    void GoToChat(const std::string& msgMethodName);
    /// Reopens the page before the current one; nothing when there is none.
    void Back();
    /// Loads the page and records it in the history; false (and no record) when the load failed.
    Engine::Task<bool> ChangeScene(AssetReferenceScene scene);
    void UpdateHistory(const AssetReferenceScene& scene);
    void LoadUserHandle();
    void LoadCharacters();
    void OnLoadUserHandle(const UserHandleData& userHandle);
    void OnCreateCharacter();
    /// Opens the creation page (the full one, or the short form of a lobby that asks only a name); a character made
    /// there reloads the characters, which opens the main page.
    void OpenCharacterCreatePage() { StartRoutine(OpenCharacterCreate()); }
    std::vector<std::string> AllLobbyScenes() const;
    /// The answers of the two start-up requests: a failure shows the error; the user handle failing also signs out.
    void OnRequestedUserHandle(Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                               const ResponseUserHandleMessage& response);
    void OnRequestedCharacters(Engine::ResponseHandlerData& handler, Engine::ResponseCode code,
                               const ResponseCharactersMessage& response);

    void ShowStorageDialog(StorageType storageType, const std::string& storageOwnerId, std::uint32_t objectId,
                           std::int32_t weightLimit, std::int32_t slotLimit) override;
    void HideStorageDialog(StorageType, const std::string&) override {}
    // The lobby opens no workshop, shop, dealing or vending dialog.
    bool IsShopDialogVisible() const override { return false; }
    bool IsRefineItemDialogVisible() const override { return false; }
    bool IsDismantleItemDialogVisible() const override { return false; }
    bool IsRepairItemDialogVisible() const override { return false; }
    bool IsEnhanceSocketItemDialogVisible() const override { return false; }
    bool IsDealingDialogVisibleWithDealingState() const override { return false; }
    bool IsStartVendingDialogVisible() const override { return false; }
    /// Whether a storage item view of the loaded pages is shown.
    bool IsStorageDialogVisible() const override;
    void ShowRefineItemDialog(InventoryType, std::int32_t) override {}
    void ShowDismantleItemDialog(InventoryType, std::int32_t) override {}
    void ShowRepairItemDialog(InventoryType, std::int32_t) override {}
    void ShowEnhanceSocketItemDialog(InventoryType, std::int32_t) override {}

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void GoToPage(const AssetReferenceScene& page, bool needsCharacter, const std::string& msgMethodName,
                  bool openStorage);
    Engine::Task<void> GoToPageRoutine(AssetReferenceScene page, std::string msgMethodName, bool openStorage);
    Engine::Task<void> BackRoutine(AssetReferenceScene page);
    Engine::Task<void> OpenUserHandleCreate();
    Engine::Task<void> OpenCharacterCreate();
    void SignOut();
    void OnActiveSceneChanged(Engine::Ref<Engine::Scene> previous, Engine::Ref<Engine::Scene> now);
    void OnNetworkSceneLoaded(const std::string& sceneName, bool isAdditive, bool isOnline, float progress);

    bool _isSingleton = false;
};

}  // namespace Korvane
