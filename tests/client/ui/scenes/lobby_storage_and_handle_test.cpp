#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/items/ui_storage_items.h"
#include "client/ui/scenes/lobby_player_storage_manager.h"
#include "client/ui/scenes/lobby_scene.h"
#include "client/ui/scenes/ui_user_handle_create.h"
#include "engine/scene/object_lifetime.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/character/storage_ids.h"
#include "game/network/records/lobby_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"
#include "support/logged_errors.h"

#include <string>
#include <vector>

namespace ScenesTest {

namespace lobby_storage_and_handle_test {

/// Keeps the handle requests and answers them when told to.
class HoldingLobby : public Korvane::LanRpgClientLobbyHandlers {
public:
    // Gains one entry per request, so comparing it with a one-element list also shows that the
    // name was not sent twice.
    std::vector<std::string> names;
    // Holds one callback only: a second request before Answer would replace the first.
    Engine::ResponseHandler<Korvane::ResponseCreateUserHandleMessage> pending;

    bool RequestCreateUserHandle(const Korvane::RequestCreateUserHandleMessage& data,
                                 Engine::ResponseHandler<Korvane::ResponseCreateUserHandleMessage> callback) override
    {
        names.push_back(data.handleName);
        pending = std::move(callback);
        return true;
    }
    // Call it after a request has arrived, because it uses up the held callback. Only the id is
    // filled in; the handle name stays at its default.
    void Answer(const std::string& id)
    {
        Korvane::ResponseCreateUserHandleMessage response;
        response.userHandleData.id = id;
        Engine::ResponseHandlerData handler;
        // Moved out before the call, so a callback that sends a new request can fill pending again
        // without overwriting the function being run.
        auto callback = std::move(pending);
        callback(handler, Engine::ResponseCode::Success, response);
    }
};

}  // namespace lobby_storage_and_handle_test

class LobbyStorageAndHandleTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        StartGame();
        // Must be registered before the lobby is added, as the lobby's start-up request finds no
        // game to go to and logs this during the frames stepped below.
        Engine::Testing::ExpectLoggedError("no lobby requests");
        Engine::SceneObject& object = Engine::CreateObject("Lobby");
        lobby = Engine::RefTo(object.AddComponent<Korvane::UISceneLobby>());
        kept.emplace_back(object);
        StepFrames(2);
        Korvane::GameInstance::SetUserId(std::string("user-1"));
    }
    void TearDown() override
    {
        // Both resets run before the base TearDown and for every test here, whether or not it
        // installed handlers.
        Korvane::GameInstance::SetUserId(std::nullopt);
        Korvane::GameInstance::SetClientLobbyHandlers({});
        ScenesFixture::TearDown();
    }

    Engine::Ref<Korvane::UIStorageItems> StorageView(const std::string& name, Engine::SceneObject& parent)
    {
        Engine::SceneObject& view = Engine::CreateObject(name, parent.GetTransform());
        // Starts inactive, so a later IsVisible can be true only because the manager showed the
        // view.
        view.SetActive(false);
        return Engine::RefTo(view.AddComponent<Korvane::UIStorageItems>());
    }

    Engine::Ref<Korvane::UISceneLobby> lobby;
};

TEST_F(LobbyStorageAndHandleTest, AStorageOpenedBeforeThePageIsShownWhenItIsEnabledAndTheSignsFollowTheVault)
{
    lobby->ShowStorageDialog(Korvane::StorageType::Player, "user-1", 0, 300, 40);
    lobby->ShowStorageDialog(Korvane::StorageType::Guild, "7", 0, 10, 10);
    EXPECT_FALSE(lobby->IsStorageDialogVisible());

    Engine::SceneObject& page = Engine::CreateObject("InventoryPage");
    // Enabling is what makes the manager collect the waiting records, so the page stays off until
    // its view and signs are assigned.
    page.SetActive(false);
    Engine::SceneObject& inVault = Engine::CreateObject("InVault", page.GetTransform());
    Engine::SceneObject& outside = Engine::CreateObject("Outside", page.GetTransform());
    auto& manager = page.AddComponent<Korvane::LobbyPlayerStorageManager>();
    manager.playerStorageItems = StorageView("Player", page);
    manager.isInVaultSigns = {Engine::RefTo(inVault)};
    manager.notInVaultSigns = {Engine::RefTo(outside)};
    page.SetActive(true);
    StepFrame();

    EXPECT_TRUE(manager.playerStorageItems->IsVisible());
    EXPECT_EQ(manager.playerStorageItems->SlotLimit(), 40);
    EXPECT_TRUE(lobby->ShowStorageDataList.empty()) << "every waiting record is taken, other storages' too";
    EXPECT_TRUE(lobby->IsStorageDialogVisible());
    EXPECT_FALSE(inVault.ActiveSelf()) << "no storage is open yet";
    EXPECT_TRUE(outside.ActiveSelf());

    Korvane::GameInstance::OpenedStorages()["1_user-1"] = {Korvane::StorageId(Korvane::StorageType::Player, "user-1"),
                                                           {}};
    // No event is raised for the new map entry; the manager notices it while the frame runs.
    StepFrame();
    EXPECT_TRUE(inVault.ActiveSelf());
    EXPECT_FALSE(outside.ActiveSelf());
    // TearDown in this class does not empty this map, so the test does.
    Korvane::GameInstance::OpenedStorages().clear();

    // Hidden first, so the next check proves that the event showed it again. No frame is stepped:
    // the new limit of 60 replaces 40 within the call itself.
    manager.playerStorageItems->Hide();
    lobby->ShowStorageDialog(Korvane::StorageType::Player, "user-1", 0, 300, 60);
    EXPECT_TRUE(manager.playerStorageItems->IsVisible()) << "while enabled the page follows the lobby's event";
    EXPECT_EQ(manager.playerStorageItems->SlotLimit(), 60);
}

TEST_F(LobbyStorageAndHandleTest, TheHandlePageSendsTheTrimmedNameOnceAndReportsTheCreatedHandle)
{
    Engine::SceneObject& handlers = Engine::CreateObject("Handlers");
    const auto requests = Engine::RefTo(handlers.AddComponent<lobby_storage_and_handle_test::HoldingLobby>());
    Korvane::GameInstance::SetClientLobbyHandlers(Engine::Ref<Korvane::IClientLobbyHandlers>(*requests, *requests));

    Engine::SceneObject& page = Engine::CreateObject("HandlePage");
    page.SetActive(false);
    Engine::SceneObject& field = Engine::CreateObject("Name", page.GetTransform());
    field.AddComponent<Engine::InputField>();
    Engine::SceneObject& button = Engine::CreateObject("Create", page.GetTransform());
    auto& form = page.AddComponent<Korvane::UIUserHandleCreate>();
    form.uiInputHandleName = Engine::RefTo(field.AddComponent<Korvane::InputFieldWrapper>());
    form.buttonCreate = Engine::RefTo(button.AddComponent<Engine::Button>());
    // Two separate events write here, so the expected order comes from the form raising the
    // authored one first, not from the order in which the listeners were added.
    std::vector<std::string> order;
    form.eventOnCreateUserHandle.AddListener(page, [&] { order.push_back("authored"); });
    form.onCreateUserHandle.AddListener(
        page, [&](const Korvane::UserHandleData& handle) { order.push_back("code " + handle.id); });
    page.SetActive(true);
    StepFrame();

    form.uiInputHandleName->SetText("  marlow  ");
    form.buttonCreate->onClick.Invoke();
    EXPECT_EQ(requests->names, std::vector<std::string>{"marlow"});
    EXPECT_FALSE(form.buttonCreate->Interactable()) << "no second press while the request is out";

    // The answer runs the form's callback at once, so the button and both events can be checked
    // without stepping a frame.
    requests->Answer("h-1");
    EXPECT_TRUE(form.buttonCreate->Interactable());
    EXPECT_EQ(order, (std::vector<std::string>{"authored", "code h-1"}));
}

}  // namespace ScenesTest
