#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "client/ui/mmo/ui_show_with_user_services.h"
#include "client/ui/scenes/character_create.h"
#include "client/ui/scenes/ui_character_list.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "game/character/new_character_setup.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/models/base_character_model.h"
#include "scenes_fixture.h"
#include "services/lanhost/base_game_save_system.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"

#include <algorithm>

namespace ScenesTest {

/// The program from its home screen with two saved survivors, Ada and Bram, up to the lobby's character list.
class CharacterListTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        StartGame();
        for (const auto& [id, name] : {std::pair{"ada", "Ada"}, std::pair{"bram", "Bram"}}) {
            Korvane::PlayerCharacterData character;
            character.SetId(id);
            Korvane::PlayerCharacterDataExtensions::SetNewPlayerCharacterData(
                character, name, Korvane::GameInstance::PlayerCharacters().begin()->first,
                Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->first, 0);
            manager->SaveSystem().SaveCharacter(character);
        }
    }

    /// Single player, then frames until the list page has built its entries.
    void OpenList(int entries)
    {
        ui.Click("Single player");
        ASSERT_TRUE(StepUntil([&] {
            page = Engine::FindObjectOfType<Korvane::UICharacterList>();
            return page && Engine::SceneManager::ActiveScene().Name() == "lobby_character_list" &&
                   page->CharacterSelectionManager().Count() == entries;
        })) << "with saved characters the lobby opens the list";
    }

    bool Shown(const Engine::Ref<Engine::Button>& button) const
    {
        return button && button->Owner().ActiveInHierarchy();
    }

    std::vector<std::string> SavedIds()
    {
        std::vector<std::string> ids;
        for (const auto& character : manager->SaveSystem().LoadCharacters())
            ids.push_back(character->Id());
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    /// The ids of the preview models that show.
    std::vector<std::string> ShownModels() const
    {
        std::vector<std::string> ids;
        for (const auto& [id, model] : page->CharacterModels())
            if (model && model->Owner().ActiveInHierarchy())
                ids.push_back(id);
        return ids;
    }

    Engine::Ref<Korvane::UICharacterList> page;
};

/// Both saved characters are listed with one preview each; the first is chosen and confirmed at once, and picking
/// the other shows its preview alone and its buttons once the lobby has accepted it. Start enters the map with it.
TEST_F(CharacterListTest, PickingASavedCharacterShowsItsPreviewAndStartEntersTheGameWithIt)
{
    const bool pictures = MakeRenderer();
    OpenList(2);
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Ada"));
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Bram"));
    EXPECT_EQ(page->CharacterModels().size(), 2u) << "one preview per saved character";
    ASSERT_TRUE(page->SelectedPlayerCharacterData()) << "the first entry is chosen as the list is built";
    const std::string first = page->SelectedPlayerCharacterData()->Id();
    EXPECT_EQ(ShownModels(), std::vector<std::string>{first});
    ASSERT_TRUE(StepUntil([&] { return Shown(page->buttonStart); })) << "the lobby accepts the first entry";
    EXPECT_TRUE(Shown(page->buttonDelete));
    EXPECT_EQ(page->ConfirmedCharacterId(), first);
    if (pictures) {
        StepFrames(3, 1.0 / 30);
        Shot("character_list");
    }

    const std::string other = first == "ada" ? "bram" : "ada";
    const std::string otherName = other == "ada" ? "Ada" : "Bram";
    ui.Click(otherName);
    EXPECT_EQ(page->SelectedPlayerCharacterData()->Id(), other);
    EXPECT_EQ(ShownModels(), std::vector<std::string>{other}) << "only the chosen character's preview shows";
    ASSERT_TRUE(StepUntil([&] { return Shown(page->buttonStart) && page->ConfirmedCharacterId() == other; }));
    ASSERT_TRUE(manager->selectedCharacter);
    EXPECT_EQ(manager->selectedCharacter->Id(), other);

    ui.Click("Start");
    Engine::Ref<Korvane::BasePlayerCharacterEntity> player;
    ASSERT_TRUE(StepUntil(
        [&] {
            player = manager->LocalPlayerCharacterEntity();
            return static_cast<bool>(player);
        },
        900))
        << "the game map opens with the chosen character";
    EXPECT_EQ(player->Id(), other);
    EXPECT_EQ(player->CharacterName(), otherName);
}

/// The list page with every button the lobby may show on it (the battle pass's too, which shows only while a season
/// runs) at both screen sizes: no two shown buttons overlap and each label fits its button whole.
TEST_F(CharacterListTest, TheListPagesButtonsNeitherOverlapNorCutTheirWords)
{
    const bool pictures = MakeRenderer();
    OpenList(2);
    ASSERT_TRUE(StepUntil([&] { return Shown(page->buttonStart); }));
    // The buttons of the user web services show only once signed in to them: shown here as a signed-in lobby has them.
    for (const auto& online : Engine::FindObjectsOfType<Korvane::MMO::UIShowWithUserServices>()) {
        online->SetEnabled(false);
        for (const Engine::Ref<Engine::SceneObject>& object : online->objects)
            object->SetActive(true);
    }
    const Engine::Ref<Engine::SceneObject> row = Engine::Testing::UIDriver::FindByPath("Screen/RewardButtons");
    ASSERT_TRUE(row);
    const Engine::Ref<Engine::Transform> battlePassFound = row->GetTransform().Find("BattlePass");
    ASSERT_TRUE(battlePassFound);
    Engine::SceneObject* battlePass = &battlePassFound->Owner();
    ASSERT_TRUE(battlePass);
    for (const glm::ivec2 size : {glm::ivec2(1280, 720), glm::ivec2(960, 540)}) {
        if (device)
            device->SetScreenSize(size);
        Engine::Input::SetScreenSize(size);
        battlePass->SetActive(true);
        StepFrames(3, 1.0 / 30);
        struct Shown {
            std::string name;
            glm::vec2 low;
            glm::vec2 high;
        };
        std::vector<Shown> shown;
        for (const Engine::Ref<Engine::Button>& button : Engine::FindObjectsOfType<Engine::Button>()) {
            if (!button->Owner().ActiveInHierarchy())
                continue;
            const auto corners = button->Owner().GetComponent<Engine::RectTransform>()->GetWorldCorners();
            shown.push_back({button->Owner().Name(), glm::vec2(corners[0]), glm::vec2(corners[2])});
            const Engine::Ref<Engine::Transform> found = button->Owner().GetTransform().Find("Label");
            if (!found)
                continue;
            Engine::SceneObject* label = &found->Owner();
            const Engine::Ref<Engine::TextGraphic> text = label->GetComponent<Engine::TextGraphic>();
            const Engine::RectTransform::Rect room = label->GetComponent<Engine::RectTransform>()->GetRect();
            if (text && !text->GetText().empty())
                EXPECT_LE(text->PreferredWidth(), room.width + 0.5f)
                    << "\"" << text->GetText() << "\" is cut at " << size.x << "x" << size.y;
        }
        for (std::size_t i = 0; i < shown.size(); ++i)
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const bool apart = shown[i].high.x <= shown[j].low.x + 0.5f ||
                                   shown[j].high.x <= shown[i].low.x + 0.5f ||
                                   shown[i].high.y <= shown[j].low.y + 0.5f || shown[j].high.y <= shown[i].low.y + 0.5f;
                EXPECT_TRUE(apart) << shown[i].name << " overlaps " << shown[j].name << " at " << size.x << "x"
                                   << size.y;
            }
        EXPECT_GE(shown.size(), 9u) << "the list's, the top row's, the account's, the premium sign's and the pets'";
    }
    if (pictures) {
        device->SetScreenSize({1280, 720});
        Engine::Input::SetScreenSize({1280, 720});
        StepFrames(3, 1.0 / 30);
        Shots("character_list_all_buttons");
    }
}

/// Delete asks first: No keeps the character, Yes deletes it and the list is loaded again. With the last one gone
/// the lobby opens the creation page, as it does for an account that never had a survivor, and no placeholder is
/// left on the list without Start or Delete.
TEST_F(CharacterListTest, DeleteAsksFirstAndTheLastDeletionOpensCreation)
{
    OpenList(2);
    const Engine::Ref<Korvane::UIMessageDialog> dialog = Korvane::UISceneGlobal::Singleton()->uiMessageDialog;
    ASSERT_TRUE(StepUntil([&] { return Shown(page->buttonDelete); }));
    if (page->SelectedPlayerCharacterData()->Id() != "bram")
        ui.Click("Bram");
    ASSERT_TRUE(StepUntil([&] { return Shown(page->buttonDelete) && page->ConfirmedCharacterId() == "bram"; }));

    ui.Click("Delete");
    ASSERT_TRUE(dialog->IsVisible()) << "the player is asked before anything is lost";
    EXPECT_EQ(dialog->Title(), "Delete survivor");
    EXPECT_EQ(dialog->Description(), "Delete Bram? This cannot be undone.");
    EXPECT_TRUE(dialog->ShowButtonYes());
    EXPECT_TRUE(dialog->ShowButtonNo());
    ui.Click("No");
    StepFrames(5);
    EXPECT_FALSE(dialog->IsVisible());
    EXPECT_EQ(SavedIds(), (std::vector<std::string>{"ada", "bram"})) << "No deletes nothing";

    ui.Click("Delete");
    ASSERT_TRUE(dialog->IsVisible());
    ui.Click("Yes");
    ASSERT_TRUE(StepUntil(
        [&] { return page->CharacterSelectionManager().Count() == 1 && page->SelectedPlayerCharacterData(); }));
    EXPECT_EQ(SavedIds(), std::vector<std::string>{"ada"});
    EXPECT_EQ(page->SelectedPlayerCharacterData()->Id(), "ada") << "the list was loaded again";
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByText("Bram"));

    ASSERT_TRUE(StepUntil([&] { return Shown(page->buttonDelete) && page->ConfirmedCharacterId() == "ada"; }));
    ui.Click("Delete");
    ui.Click("Yes");
    ASSERT_TRUE(StepUntil([&] {
        const auto create = Engine::FindObjectOfType<Korvane::UICharacterCreate>();
        return Engine::SceneManager::ActiveScene().Name() == "lobby_character_create" && create &&
               create->CharacterSelectionManager().Count() > 0;
    })) << "with no survivor left the player goes on to make one";
    EXPECT_TRUE(SavedIds().empty());
}

/// The lobby's acceptance of one entry arriving after another entry was chosen shows no buttons, so Delete cannot
/// reach a character that was never confirmed.
TEST_F(CharacterListTest, AnAcceptanceForAnEntryNoLongerChosenShowsNoButtons)
{
    OpenList(2);
    ASSERT_TRUE(StepUntil([&] { return Shown(page->buttonDelete); }));
    page->eventOnSelectCharacter.ClearBindings();  // confirm by hand from here on

    page->CharacterSelectionManager().Select(1);
    page->OnClickConfirmSelection();              // the second entry's request is out
    page->CharacterSelectionManager().Select(0);  // the first again, not confirmed this time
    StepFrames(10);
    EXPECT_FALSE(Shown(page->buttonStart)) << "the answer came for an entry no longer chosen";
    EXPECT_FALSE(Shown(page->buttonDelete));

    page->OnClickDelete();
    StepFrames(5);
    EXPECT_FALSE(Korvane::UISceneGlobal::Singleton()->uiMessageDialog->IsVisible());
    EXPECT_EQ(SavedIds(), (std::vector<std::string>{"ada", "bram"}));
}

namespace character_list_test {

/// Lobby request senders whose start and delete requests never go out, as the stock ones answer while no client
/// is running.
class UnsentLobby : public Korvane::LanRpgClientLobbyHandlers {
public:
    int tries = 0;
    bool RequestEnterGame(const Korvane::RequestEnterGameMessage&,
                          Engine::ResponseHandler<Korvane::ResponseEnterGameMessage>) override
    {
        ++tries;
        return false;
    }
    bool RequestDeleteCharacter(const Korvane::RequestDeleteCharacterMessage&,
                                Engine::ResponseHandler<Korvane::ResponseDeleteCharacterMessage>) override
    {
        ++tries;
        return false;
    }
};

}  // namespace character_list_test

/// A Start or Delete that could not be sent is never answered, so the buttons take clicks again at once.
TEST_F(CharacterListTest, AStartOrDeleteThatCannotBeSentLeavesTheButtonsUsable)
{
    OpenList(2);
    ASSERT_TRUE(StepUntil([&] { return Shown(page->buttonDelete); }));
    const Engine::Ref<Korvane::IClientLobbyHandlers> saved = Korvane::GameInstance::ClientLobbyHandlers();
    Engine::SceneObject& senders = Engine::CreateObject("Unsent lobby");
    kept.emplace_back(senders);
    auto& unsent = senders.AddComponent<character_list_test::UnsentLobby>();
    Korvane::GameInstance::SetClientLobbyHandlers(Engine::Ref<Korvane::IClientLobbyHandlers>(unsent, unsent));
    page->OnClickStart();
    page->OnClickDelete();
    StepFrame();
    ui.Click("Yes");
    EXPECT_EQ(unsent.tries, 2);
    EXPECT_TRUE(page->buttonStart->Interactable());
    EXPECT_TRUE(page->buttonDelete->Interactable());
    Korvane::GameInstance::SetClientLobbyHandlers(saved);
    EXPECT_EQ(SavedIds(), (std::vector<std::string>{"ada", "bram"}));
}

/// Create new opens the creation page, Back there returns to the list, and a character made there is listed.
TEST_F(CharacterListTest, CreateNewLeadsToCreationAndBackToTheList)
{
    OpenList(2);
    const auto creationOpen = [&] {
        const auto create = Engine::FindObjectOfType<Korvane::UICharacterCreate>();
        return Engine::SceneManager::ActiveScene().Name() == "lobby_character_create" && create &&
               create->CharacterSelectionManager().Count() > 0;
    };
    ASSERT_TRUE(StepUntil([&] { return Shown(page->buttonStart); })) << "the row settles once Start shows";
    ui.Click("Create new");
    ASSERT_TRUE(StepUntil(creationOpen));
    ui.Click("Back");
    ASSERT_TRUE(StepUntil([&] { return Engine::SceneManager::ActiveScene().Name() == "lobby_character_list"; }));

    ASSERT_TRUE(StepUntil([&] {
        page = Engine::FindObjectOfType<Korvane::UICharacterList>();
        return page && Shown(page->buttonStart);
    }));
    ui.Click("Create new");
    ASSERT_TRUE(StepUntil(creationOpen));
    const auto create = Engine::FindObjectOfType<Korvane::UICharacterCreate>();
    ui.Click(Engine::Testing::UIDriver::CenterOf(create->uiInputCharacterName->Owner()));
    ui.Type("Cora");
    ui.Click("Create");
    ASSERT_TRUE(StepUntil([&] {
        page = Engine::FindObjectOfType<Korvane::UICharacterList>();
        return page && Engine::SceneManager::ActiveScene().Name() == "lobby_character_list" &&
               page->CharacterSelectionManager().Count() == 3;
    })) << "the made character is listed with the others";
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Cora"));
}

}  // namespace ScenesTest
