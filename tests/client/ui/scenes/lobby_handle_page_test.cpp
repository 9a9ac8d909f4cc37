#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/scenes/ui_user_handle_create.h"
#include "engine/ui/button.h"
#include "game/network/records/lobby_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"

#include <string>
#include <vector>

namespace ScenesTest {

namespace lobby_handle_page_test {

/// An online lobby as a new account meets it: it knows no handle for the user, keeps the chosen names and creates
/// the handle when told to. The account has no character yet.
class NewAccountLobby : public Korvane::LanRpgClientLobbyHandlers {
public:
    std::vector<std::string> names;
    Engine::ResponseHandler<Korvane::ResponseCreateUserHandleMessage> pending;

    bool RequestUserHandle(const Korvane::EmptyMessage&,
                           Engine::ResponseHandler<Korvane::ResponseUserHandleMessage> callback) override
    {
        Engine::ResponseHandlerData handler;
        callback(handler, Engine::ResponseCode::Success, Korvane::ResponseUserHandleMessage());
        return true;
    }
    bool RequestCharacters(const Korvane::EmptyMessage&,
                           Engine::ResponseHandler<Korvane::ResponseCharactersMessage> callback) override
    {
        Engine::ResponseHandlerData handler;
        callback(handler, Engine::ResponseCode::Success, Korvane::ResponseCharactersMessage());
        return true;
    }
    bool RequestCreateUserHandle(const Korvane::RequestCreateUserHandleMessage& data,
                                 Engine::ResponseHandler<Korvane::ResponseCreateUserHandleMessage> callback) override
    {
        names.push_back(data.handleName);
        pending = std::move(callback);
        return true;
    }
    void Answer(const std::string& id, const std::string& name)
    {
        Korvane::ResponseCreateUserHandleMessage response;
        response.userHandleData.id = id;
        response.userHandleData.handleName = name;
        Engine::ResponseHandlerData handler;
        auto callback = std::move(pending);
        callback(handler, Engine::ResponseCode::Success, response);
    }
};

}  // namespace lobby_handle_page_test

/// The lobby of an account without a handle opens the authored handle page; the name typed there is sent, and once
/// the lobby has created the handle it goes on to the characters (none saved, so to character creation).
TEST_F(ScenesFixture, ANewAccountChoosesItsHandleOnTheLobbyPageAndGoesOnToItsCharacters)
{
    const bool pictures = MakeRenderer();
    StartGame();
    Engine::SceneObject& object = Engine::CreateObject("Online lobby");
    Engine::SceneManager::KeepAcrossLoads(object);
    kept.emplace_back(object);
    const auto lobby = Engine::RefTo(object.AddComponent<lobby_handle_page_test::NewAccountLobby>());
    Korvane::GameInstance::SetClientLobbyHandlers(Engine::Ref<Korvane::IClientLobbyHandlers>(*lobby, *lobby));
    Korvane::GameInstance::SetUserId(std::string("user-7"));

    Engine::SceneManager::LoadScene("lobby");
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_user_handle_create"; }));
    StepFrames(2);
    ASSERT_TRUE(Engine::Testing::UIDriver::FindByText("Choose your handle"));
    const auto page = Engine::FindObjectOfType<Korvane::UIUserHandleCreate>();
    ASSERT_TRUE(page && page->uiInputHandleName && page->buttonCreate);
    ui.Click("HandleName");
    ui.Type("  Marlow ");
    if (pictures)
        Shot("lobby_user_handle");
    ui.Click("Create");
    EXPECT_EQ(lobby->names, std::vector<std::string>{"Marlow"}) << "trimmed, as typed otherwise";
    EXPECT_FALSE(page->buttonCreate->Interactable());

    lobby->Answer("h-7", "Marlow");
    EXPECT_EQ(Korvane::GameInstance::UserHandle().handleName, "Marlow");
    EXPECT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_character_create"; }))
        << "no saved character: the lobby opens character creation";

    Korvane::GameInstance::SetUserId(std::nullopt);
    Korvane::GameInstance::SetClientLobbyHandlers({});
}

}  // namespace ScenesTest
