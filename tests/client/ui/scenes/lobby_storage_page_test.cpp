/*
 * Drives the lobby's scene controller through its storage page, with two in-process fakes standing
 * in for the lobby and storage services. The account fake gets the lobby as far as character
 * creation; the storage fake records each open request and then either stays silent or answers
 * through the client storage notices. The test visits the page in a fixed order: refused without a
 * playing character, empty while the fake is silent, filled from a record that arrived while the
 * page was away, filled by an answering fake, and left by Close and by Back. GameInstance holds
 * the handlers and ids statically, so the test resets them at its end.
 */
#include "client/ui/items/ui_storage_items.h"
#include "client/ui/scenes/lobby_player_storage_manager.h"
#include "client/ui/scenes/lobby_scene.h"
#include "game/character/character_item.h"
#include "game/character/new_character_setup.h"
#include "game/character/storage_ids.h"
#include "game/data/items/base_item.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/storage_request_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"

#include <string>
#include <vector>

namespace ScenesTest {

namespace lobby_storage_page_test {

/// An online lobby whose account has a handle and no character yet.
class AccountLobby : public Korvane::LanRpgClientLobbyHandlers {
public:
    // Both overrides run the callback before they return, so the lobby has its answer within the
    // request itself and the test needs no network turn between the two steps.
    bool RequestUserHandle(const Korvane::EmptyMessage&,
                           Engine::ResponseHandler<Korvane::ResponseUserHandleMessage> callback) override
    {
        Korvane::ResponseUserHandleMessage response;
        response.userHandleData.id = "h-7";
        Engine::ResponseHandlerData handler;
        callback(handler, Engine::ResponseCode::Success, response);
        return true;
    }
    bool RequestCharacters(const Korvane::EmptyMessage&,
                           Engine::ResponseHandler<Korvane::ResponseCharactersMessage> callback) override
    {
        Engine::ResponseHandlerData handler;
        // A default-made response reports success with no characters in it, and this is what sends
        // the lobby to its character creation scene rather than to the list.
        callback(handler, Engine::ResponseCode::Success, Korvane::ResponseCharactersMessage());
        return true;
    }
};

/// The lobby's storage service: keeps the storages it is asked to open and, when `contents` is set, opens the
/// user's player storage with them, as the server's notices would.
class StorageService : public Korvane::DefaultClientStorageHandlers {
public:
    // Keeps one entry per request in the order they came, duplicates included, so comparing it
    // with a one-element list also proves that the page asked only once.
    std::vector<Korvane::StorageType> opened;
    // When false, a request is still recorded and reported as sent, but neither the notices nor
    // the callback follow, like a server that has not replied yet.
    bool answers = true;
    // The notices depend on `answers`, not on this list: with `answers` true and nothing in here,
    // the storage still opens and an empty item list is sent.
    std::vector<Korvane::CharacterItem> contents;

    bool RequestOpenStorage(const Korvane::RequestOpenStorageMessage& data,
                            Engine::ResponseHandler<Korvane::ResponseOpenStorageMessage> callback) override
    {
        // Recorded before the check of `answers`, so that a request left unanswered can still be
        // counted by the test.
        opened.push_back(data.storageType);
        if (!answers)
            return true;
        // The opening goes out first, then the items, then the callback. The owner must be the id
        // the test gives to SetUserId, and the last number comes back as the lockers' slot limit
        // of 12.
        Korvane::ClientStorageActions::NotifyStorageOpened(data.storageType, "user-7", 0, 300, 12);
        Korvane::ClientStorageActions::NotifyStorageItemsUpdated(data.storageType, "user-7", contents);
        Engine::ResponseHandlerData handler;
        callback(handler, Engine::ResponseCode::Success, Korvane::ResponseOpenStorageMessage());
        return true;
    }
};

}  // namespace lobby_storage_page_test

/// The lobby's storage page opens only for a playing character; opening it asks for the player storage, which shows
/// in the page's lockers with its items while the sign says it is open. The header's Back, and the lockers' Close,
/// return to the lobby's main page.
TEST_F(ScenesFixture, TheLobbyStoragePageShowsThePlayerStorageTheLobbyOpens)
{
    // False when there is no renderer to draw with; only the picture near the middle is then left
    // out, while the checks run either way.
    const bool pictures = MakeRenderer();
    StartGame();
    Engine::SceneObject& object = Engine::CreateObject("Online lobby");
    // Both fakes are components of this object and GameInstance refers to them, so they have to
    // outlive the scene loads that follow.
    Engine::SceneManager::KeepAcrossLoads(object);
    kept.emplace_back(object);
    const auto lobby = Engine::RefTo(object.AddComponent<lobby_storage_page_test::AccountLobby>());
    const auto storages = Engine::RefTo(object.AddComponent<lobby_storage_page_test::StorageService>());
    Korvane::GameInstance::SetClientLobbyHandlers(Engine::Ref<Korvane::IClientLobbyHandlers>(*lobby, *lobby));
    // Remembers the handlers in use before the fake replaces them, so that the last lines can put
    // them back.
    const Engine::Ref<Korvane::IClientStorageHandlers> lanStorages = Korvane::GameInstance::ClientStorageHandlers();
    Korvane::GameInstance::SetClientStorageHandlers(Engine::Ref<Korvane::IClientStorageHandlers>(*storages, *storages));
    Korvane::GameInstance::SetUserId(std::string("user-7"));
    // Takes the first two usable entries of the item registry, skipping null ones. Two different
    // items make two stacks, which the later checks of UsedSlots count on.
    for (const auto& [id, item] : Korvane::GameInstance::Items()) {
        if (storages->contents.size() == 2)
            break;
        if (item)
            storages->contents.push_back(Korvane::CharacterItem::Create(*item, 1, 3));
    }
    ASSERT_EQ(storages->contents.size(), 2u);

    Engine::SceneManager::LoadScene("lobby");
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_character_create"; }));
    const Engine::Ref<Korvane::UISceneLobby>& controller = Korvane::UISceneLobby::Singleton();
    ASSERT_TRUE(controller);
    // Without a playing character the call must neither change the scene nor send a request. The
    // five frames give a load started by mistake the time to show.
    controller->GoToInventory();
    StepFrames(5);
    EXPECT_EQ(Engine::SceneManager::ActiveScene().Name(), "lobby_character_create") << "no playing character yet";
    EXPECT_TRUE(storages->opened.empty());

    auto playing = std::make_shared<Korvane::PlayerCharacterData>();
    // The first registered character and entity will do, as the page only needs a playing
    // character to exist; both registries must therefore hold at least one entry.
    Korvane::PlayerCharacterDataExtensions::SetNewPlayerCharacterData(
        *playing, "Ada", Korvane::GameInstance::PlayerCharacters().begin()->first,
        Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->first, 0);
    Korvane::GameInstance::SetPlayingCharacter(playing);
    // Silent for the first visit, so the page can be looked at in the state before any storage has
    // been opened.
    storages->answers = false;
    controller->GoToInventory();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_storage"; }));
    StepFrames(2);
    const auto page = Engine::FindObjectOfType<Korvane::LobbyPlayerStorageManager>();
    ASSERT_TRUE(page && page->playerStorageItems);
    EXPECT_EQ(storages->opened, std::vector<Korvane::StorageType>{Korvane::StorageType::Player})
        << "opening the page asks for the player storage";
    EXPECT_FALSE(page->playerStorageItems->IsVisible()) << "nothing is shown before the lobby opens a storage";
    EXPECT_TRUE(page->notInVaultSigns[0]->ActiveInHierarchy());
    EXPECT_FALSE(page->isInVaultSigns[0]->ActiveInHierarchy());

    // Opened while the page is away: the lobby keeps the record, and the page shows it once it is back.
    controller->GoToMain();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_character_list"; }));
    // Sent by the test itself, since the fake is still silent. No items come with it, so the
    // waiting record can be checked apart from the contents, which follow further down.
    Korvane::ClientStorageActions::NotifyStorageOpened(Korvane::StorageType::Player, "user-7", 0, 300, 12);
    EXPECT_EQ(controller->ShowStorageDataList.size(), 1u);
    controller->GoToInventory();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_storage"; }));
    StepFrames(3, 1.0 / 30);
    // The scene was left and loaded again, so the manager is looked up anew instead of going on
    // with `page`.
    const auto shown = Engine::FindObjectOfType<Korvane::LobbyPlayerStorageManager>();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(controller->ShowStorageDataList.empty()) << "the page took the waiting record";
    ASSERT_TRUE(shown->playerStorageItems->IsVisible());
    EXPECT_EQ(shown->playerStorageItems->StorageType(), Korvane::StorageType::Player);
    EXPECT_EQ(shown->playerStorageItems->SlotLimit(), 12);
    EXPECT_TRUE(shown->isInVaultSigns[0]->ActiveInHierarchy());
    EXPECT_FALSE(shown->notInVaultSigns[0]->ActiveInHierarchy());
    Korvane::ClientStorageActions::NotifyStorageItemsUpdated(Korvane::StorageType::Player, "user-7",
                                                             storages->contents);
    StepFrames(3, 1.0 / 30);
    EXPECT_EQ(shown->playerStorageItems->UsedSlots(), 2) << "both stored stacks are listed";
    if (pictures)
        Shot("lobby_storage");

    // A storage the lobby opens while the page is shown goes straight to its lockers.
    shown->playerStorageItems->Hide();
    // From here the fake answers inside the request, so opening, items and callback all arrive
    // while the page is being shown.
    storages->answers = true;
    controller->GoToMain();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_character_list"; }));
    // Drops any record still waiting, so that lockers seen on the next visit can only have been
    // filled by the fake's answer.
    controller->ShowStorageDataList.clear();
    controller->GoToInventory();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_storage"; }));
    StepFrames(2);
    const auto again = Engine::FindObjectOfType<Korvane::LobbyPlayerStorageManager>();
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->playerStorageItems->IsVisible());
    EXPECT_EQ(again->playerStorageItems->UsedSlots(), 2);

    ui.Click("Close");
    EXPECT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_character_list"; }))
        << "the lockers' Close leaves the page like Back";
    controller->GoToInventory();
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_storage"; }));
    StepFrames(2);
    ui.Click("Back");
    EXPECT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_character_list"; }));

    Korvane::GameInstance::SetPlayingCharacter({});
    // This list is static too, and a storage left in it would still count as opened for whatever
    // test runs next.
    Korvane::GameInstance::OpenedStorages().clear();
    Korvane::GameInstance::SetUserId(std::nullopt);
    Korvane::GameInstance::SetClientStorageHandlers(lanStorages);
    Korvane::GameInstance::SetClientLobbyHandlers({});
}

}  // namespace ScenesTest
