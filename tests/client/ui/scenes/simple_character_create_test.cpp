#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/scenes/ui_simple_character_create.h"
#include "engine/net/network_identity.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "game/character/player_character_data.h"
#include "game/data/faction.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"
#include "game/network/records/lobby_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"

#include <string>
#include <vector>

namespace ScenesTest {

namespace simple_character_create_test {

/// Keeps the creation requests and answers them when told to; counts the character loads, answered with none.
class HoldingCreation : public Korvane::LanRpgClientLobbyHandlers {
public:
    // Copies in the order sent. A push_back may move the storage, so a reference to an element
    // holds only until the next request.
    std::vector<Korvane::RequestCreateCharacterMessage> requests;
    // The callback of the latest request alone: a second request sent before Answer replaces the
    // first callback, which then never runs.
    Engine::ResponseHandler<Korvane::ResponseCreateCharacterMessage> pending;
    // The lobby also loads characters when it opens, so a test compares this with an earlier
    // reading, not with a fixed number.
    int characterLoads = 0;

    // Answers inside the call itself with a default response, so a caller has its empty character
    // list before this returns and no frame step is needed.
    bool RequestCharacters(const Korvane::EmptyMessage&,
                           Engine::ResponseHandler<Korvane::ResponseCharactersMessage> callback) override
    {
        ++characterLoads;
        Engine::ResponseHandlerData handler;
        callback(handler, Engine::ResponseCode::Success, Korvane::ResponseCharactersMessage());
        return true;
    }

    // Returning true without running the callback leaves the request outstanding, which is the
    // state the disabled button is checked in.
    bool RequestCreateCharacter(const Korvane::RequestCreateCharacterMessage& data,
                                Engine::ResponseHandler<Korvane::ResponseCreateCharacterMessage> callback) override
    {
        requests.push_back(data);
        pending = std::move(callback);
        return true;
    }
    // Completes the outstanding request with the given code and message key. Call it once per
    // request and only after one was made, because the callback is used up here. Whatever the form
    // does in reply has run by the time this returns, unless it waits for a later frame.
    void Answer(Engine::ResponseCode code, Korvane::UITextKeys message)
    {
        Korvane::ResponseCreateCharacterMessage response;
        response.message = message;
        Engine::ResponseHandlerData handler;
        // Moved to a local first, so a callback that sends a new request can fill the pending slot
        // without overwriting the function that is still running.
        auto callback = std::move(pending);
        callback(handler, code, response);
    }
};

// Takes the place of the on-screen error dialog and counts the calls; titles and texts are
// ignored, so tests can tell that an error was shown but not which one.
class CountingDialog : public Engine::Component, public Korvane::IMessageDialog {
public:
    int shown = 0;
    void ShowMessageDialog(const std::string&, const std::string&) override { ++shown; }
};

}  // namespace simple_character_create_test

class SimpleCharacterCreateTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        StartGame();
        Engine::SceneObject& holder = Engine::CreateObject("Handlers");
        // Some tests load a scene after this set-up. Without this the handlers would go with the
        // old scene and the requests of the new one would have nowhere to arrive.
        Engine::SceneManager::KeepAcrossLoads(holder);
        kept.emplace_back(holder);
        requests = Engine::RefTo(holder.AddComponent<simple_character_create_test::HoldingCreation>());
        Korvane::GameInstance::SetClientLobbyHandlers(Engine::Ref<Korvane::IClientLobbyHandlers>(*requests, *requests));
        dialog = Engine::RefTo(holder.AddComponent<simple_character_create_test::CountingDialog>());
        Korvane::GameNetworkingReponseUtils::SetMessageDialog(Engine::Ref<Korvane::IMessageDialog>(*dialog, *dialog));

        Engine::SceneObject& page = Engine::CreateObject("SimpleCreate");
        // Kept inactive while it is put together, so that activation finds the name field, the
        // button and the listener already in place. The frame step after it lets the form start
        // before the first press.
        page.SetActive(false);
        Engine::SceneObject& field = Engine::CreateObject("Name", page.GetTransform());
        field.AddComponent<Engine::InputField>();
        Engine::SceneObject& button = Engine::CreateObject("Create", page.GetTransform());
        form = Engine::RefTo(page.AddComponent<Korvane::UISimpleCharacterCreate>());
        form->uiInputCharacterName = Engine::RefTo(field.AddComponent<Korvane::InputFieldWrapper>());
        form->buttonCreate = Engine::RefTo(button.AddComponent<Engine::Button>());
        // Counts successful creations as the form reports them, apart from the requests sent: a
        // refused one adds a request but leaves this count as it was.
        form->eventOnCreateCharacter.AddListener(page, [this] { ++created; });
        page.SetActive(true);
        StepFrame();
    }
    void TearDown() override
    {
        // Both slots are static and outlive the test, so they are emptied before the base class
        // tears down the scene objects they refer to.
        Korvane::GameNetworkingReponseUtils::SetMessageDialog({});
        Korvane::GameInstance::SetClientLobbyHandlers({});
        ScenesFixture::TearDown();
    }

    // Sets the text and raises the click event directly, without a pointer, then returns the
    // newest stored request. It relies on the press having sent one: otherwise it would give an
    // older request, or read the back of an empty vector. Check the result before pressing again,
    // since the reference may not outlast the next request.
    const Korvane::RequestCreateCharacterMessage& Press(const std::string& name)
    {
        form->uiInputCharacterName->SetText(name);
        form->buttonCreate->onClick.Invoke();
        return requests->requests.back();
    }

    Engine::Ref<simple_character_create_test::HoldingCreation> requests;
    Engine::Ref<simple_character_create_test::CountingDialog> dialog;
    Engine::Ref<Korvane::UISimpleCharacterCreate> form;
    int created = 0;
};

/// Without a record the authored class and faction go out (nothing authored sends zeros); a given record wins over
/// them with its own kind, class, faction and looks; a record that is not a player's clears the given one.
TEST_F(SimpleCharacterCreateTest, TheRequestTakesTheGivenRecordElseTheAuthoredReferences)
{
    const Korvane::RequestCreateCharacterMessage& bare = Press("  ");
    EXPECT_EQ(bare.characterName, "") << "a field of spaces sends an empty name";
    EXPECT_EQ(bare.entityId, 0);
    EXPECT_EQ(bare.dataId, 0);
    EXPECT_EQ(bare.factionId, 0);
    // Each press here is answered before the next, so the form is free again and the count of
    // creations grows by one.
    requests->Answer(Engine::ResponseCode::Success, Korvane::UITextKeys::NONE);

    // Stops the test before begin() of an empty map would be dereferenced.
    ASSERT_FALSE(Korvane::GameInstance::PlayerCharacters().empty());
    const Engine::Ref<Korvane::PlayerCharacter> survivor = Korvane::GameInstance::PlayerCharacters().begin()->second;
    form->data = survivor;
    // Factions are optional in the loaded data. With none the form's faction stays unset, and the
    // check below expects 0 instead of an id.
    if (!Korvane::GameInstance::Factions().empty())
        form->faction = Korvane::GameInstance::Factions().begin()->second;
    form->isUnlocking = true;
    // Only the outer spaces go: the one between the two words has to survive.
    const Korvane::RequestCreateCharacterMessage& authored = Press("  Ada Vance ");
    EXPECT_EQ(authored.characterName, "Ada Vance");
    EXPECT_EQ(authored.dataId, survivor->DataId());
    EXPECT_EQ(authored.factionId, form->faction ? form->faction->DataId() : 0);
    EXPECT_TRUE(authored.isUnlocking);
    requests->Answer(Engine::ResponseCode::Success, Korvane::UITextKeys::NONE);

    // The authored class and faction are still set on the form, so these ids can reach the request
    // only if the record takes precedence. The three numbers differ, so an id sent in the wrong
    // field fails too.
    auto record = std::make_shared<Korvane::PlayerCharacterData>();
    record->SetEntityId(77);
    record->SetDataId(88);
    record->SetFactionId(99);
    Korvane::CharacterAppearances looks;
    looks.upper = 5;
    looks.shoes = 6;
    record->SetAppearances(looks);
    form->SetData(std::shared_ptr<Korvane::ICharacterData>(record));
    const Korvane::RequestCreateCharacterMessage& given = Press("Bo");
    EXPECT_EQ(given.entityId, 77);
    EXPECT_EQ(given.dataId, 88) << "the record's class, not the authored one";
    EXPECT_EQ(given.factionId, 99);
    EXPECT_EQ(given.appearances.upper, 5);
    EXPECT_EQ(given.appearances.shoes, 6);
    requests->Answer(Engine::ResponseCode::Success, Korvane::UITextKeys::NONE);

    // A plain CharacterData is not a PlayerCharacterData, so the form ends up with no record. The
    // next request is back at the authored class and no longer carries 88.
    form->SetData(std::shared_ptr<Korvane::ICharacterData>(std::make_shared<Korvane::CharacterData>()));
    EXPECT_FALSE(form->Data());
    EXPECT_EQ(Press("Cy").dataId, survivor->DataId());
    requests->Answer(Engine::ResponseCode::Success, Korvane::UITextKeys::NONE);
    // One for each successful answer above: the blank name, Ada Vance, Bo and Cy.
    EXPECT_EQ(created, 4);
}

/// An authored kind gives its entity id and its first class; a kind without a class gives class 0, unless the
/// authored class is set, which always wins.
TEST_F(SimpleCharacterCreateTest, AnAuthoredKindGivesItsFirstClassUnlessAClassIsAuthored)
{
    ASSERT_FALSE(Korvane::GameInstance::PlayerCharacters().empty());
    const Engine::Ref<Korvane::PlayerCharacter> survivor = Korvane::GameInstance::PlayerCharacters().begin()->second;
    auto& body = Engine::CreateObject("Body").AddComponent<Korvane::PlayerCharacterEntity>();
    form->entity = Engine::RefTo<Korvane::BasePlayerCharacterEntity>(body);
    // With a single class in the list, the first class is certain to be this one. The form's own
    // class is still unset here, so the id has to come from the kind.
    body.SetCharacterDatabases({survivor});
    const Korvane::RequestCreateCharacterMessage& first = Press("Dee");
    EXPECT_EQ(first.entityId, body.EntityId());
    EXPECT_EQ(first.dataId, survivor->DataId());
    requests->Answer(Engine::ResponseCode::Success, Korvane::UITextKeys::NONE);

    body.SetCharacterDatabases({});
    EXPECT_EQ(Press("Eve").dataId, 0) << "a kind without classes names none";
    requests->Answer(Engine::ResponseCode::Success, Korvane::UITextKeys::NONE);
    // The kind's list is still empty at this point, so a class id in the next request can come
    // only from the class authored on the form.
    form->data = survivor;
    EXPECT_EQ(Press("Fay").dataId, survivor->DataId());
    requests->Answer(Engine::ResponseCode::Success, Korvane::UITextKeys::NONE);
}

/// Custom values authored on the form go out with every request, as authored.
TEST_F(SimpleCharacterCreateTest, AuthoredCustomValuesAreSent)
{
    // The scene holds the form alone, with no name field and no button, which is why the test
    // calls OnClickCreate itself. The values are picked to show losses: -3 keeps its sign, and
    // 0.25 has an exact binary form, so comparing floats for equality works.
    WriteScene("simple_values", R"([{"name": "Form", "components": [{"$type": "Korvane.UISimpleCharacterCreate",
        "publicBools": [{"hashedKey": 11, "value": true}], "publicInts": [{"hashedKey": 12, "value": -3}],
        "publicFloats": [{"hashedKey": 13, "value": 0.25}]}]}])");
    Engine::SceneManager::LoadScene("simple_values");
    const auto authored = Engine::FindObjectOfType<Korvane::UISimpleCharacterCreate>();
    ASSERT_TRUE(authored);
    authored->OnClickCreate();
    ASSERT_EQ(requests->requests.size(), 1u);
    const Korvane::RequestCreateCharacterMessage& sent = requests->requests.back();
    EXPECT_EQ(sent.publicBools, (std::vector<Korvane::CharacterDataBoolean>{{11, true}}));
    EXPECT_EQ(sent.publicInts, (std::vector<Korvane::CharacterDataInt32>{{12, -3}}));
    EXPECT_EQ(sent.publicFloats, (std::vector<Korvane::CharacterDataFloat32>{{13, 0.25f}}));
    requests->Answer(Engine::ResponseCode::Success, Korvane::UITextKeys::NONE);
}

/// While the request is out the button takes no press; a refused name shows the error, raises nothing and keeps
/// the typed text for another try.
TEST_F(SimpleCharacterCreateTest, ARefusedNameShowsTheErrorAndTheFormCanTryAgain)
{
    // Left unanswered on purpose, so the next check sees the form while its request is still out.
    Press("Taken");
    EXPECT_FALSE(form->buttonCreate->Interactable());
    requests->Answer(Engine::ResponseCode::Error, Korvane::UITextKeys::UI_ERROR_CHARACTER_NAME_EXISTED);
    EXPECT_TRUE(form->buttonCreate->Interactable());
    EXPECT_EQ(dialog->shown, 1);
    EXPECT_EQ(created, 0);
    EXPECT_EQ(form->uiInputCharacterName->Text(), "Taken");
    // The second stored request proves that the form sends again after a refusal. It stays
    // unanswered, as nothing after it depends on the reply.
    Press("Taken");
    EXPECT_EQ(requests->requests.size(), 2u);
}

/// The small 2D game's lobby asks only a name: without characters it opens the short form, which sends the name with
/// the wanderer's kind and first class, and each creation makes the lobby load the characters again.
TEST_F(SimpleCharacterCreateTest, ALobbyThatAsksOnlyANameCreatesWithTheShortForm)
{
    // The result is kept because the picture further down is optional: without a renderer the test
    // skips the shot and runs all its checks.
    const bool pictures = MakeRenderer();
    Engine::SceneManager::LoadScene("lobby_two_d");
    // The handler's empty character list is what sends the lobby on to the creation scene. The
    // change takes frames, so the test steps until the scene name matches.
    ASSERT_TRUE(StepUntil([] { return Engine::SceneManager::ActiveScene().Name() == "lobby_two_d_character_create"; }));
    StepFrames(2);
    const auto page = Engine::FindObjectOfType<Korvane::UISimpleCharacterCreate>();
    // The later lines go through these references, so a page with one of them missing ends the
    // test here and not in a null access.
    ASSERT_TRUE(page && page->entity && page->uiInputCharacterName && page->buttonCreate);
    // Read after the lobby has opened, so the loads made on the way here do not count towards the
    // one expected after the creation.
    const int loads = requests->characterLoads;
    // The click gives the field the focus that the typing needs. Unlike Press, this test goes
    // through the page's real input path.
    ui.Click("CharacterName");
    ui.Type("  Rover ");
    if (pictures)
        Shot("lobby_simple_character_create");
    ui.Click("Create");
    ASSERT_EQ(requests->requests.size(), 1u);
    const Korvane::RequestCreateCharacterMessage& sent = requests->requests.back();
    EXPECT_EQ(sent.characterName, "Rover");
    // The id is computed from the asset path, so moving or renaming the template changes what has
    // to be expected here.
    EXPECT_EQ(sent.entityId, Engine::NetworkIdentity::HashOfAssetId("templates/characters/two_d/wanderer_2d.json"));
    ASSERT_FALSE(page->entity->CharacterDatabases().empty());
    EXPECT_EQ(sent.dataId, page->entity->CharacterDatabases().front()->DataId());
    EXPECT_EQ(page->entity->CharacterDatabases().front()->Title(), "Wanderer");
    EXPECT_EQ(sent.factionId, 0);
    requests->Answer(Engine::ResponseCode::Success, Korvane::UITextKeys::NONE);
    // No frame step is needed in between: the answer runs the form's callback, and the reload it
    // causes is counted within the same call.
    EXPECT_EQ(requests->characterLoads, loads + 1) << "the lobby loads the characters after a creation";
}

}  // namespace ScenesTest
