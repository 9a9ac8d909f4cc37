/*
 * Tests the page on which a player changes a character's look, from choosing an option to the save
 * that follows. Most tests use AppearanceManagerTest, which builds the page by hand over a lobby
 * that answers at once and records each save, so they can check the preview and the saved message
 * separately. Applying a look takes frames, which is why tests select an option and then step
 * until a save turns up. The last test drives the real layout by clicks and reads the result back
 * from the save system.
 */
#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_game_data_entries.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/scenes/ui_character_appearance_manager.h"
#include "client/ui/scenes/ui_character_list.h"
#include "engine/assets/data_asset.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/new_character_setup.h"
#include "game/data/character_appearance.h"
#include "game/entities/player/appearance/player_character_appearances_component.h"
#include "game/models/base_character_model.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/shop_request_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/base_game_save_system.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"
#include "support/logged_errors.h"

namespace ScenesTest {

namespace appearance_manager_test {

/// Lists Ada and Bram at once and keeps every save it is asked for.
class RecordingLobby : public Korvane::LanRpgClientLobbyHandlers {
public:
    // In order of arrival, so back() is the newest save and the size shows whether one came too
    // many.
    std::vector<Korvane::RequestCustomizeCharacterMessage> saves;

    bool RequestCharacters(const Korvane::EmptyMessage&,
                           Engine::ResponseHandler<Korvane::ResponseCharactersMessage> callback) override
    {
        // The callback runs inside the request, so the page has its characters by the time the
        // call returns and tests need not step frames for them. Both characters take the first
        // known class and entity, because records with unknown ones are left out of the list.
        Korvane::ResponseCharactersMessage response;
        for (const auto& [id, name] : {std::pair{"ada", "Ada"}, std::pair{"bram", "Bram"}}) {
            auto character = std::make_shared<Korvane::PlayerCharacterData>();
            character->SetId(id);
            Korvane::PlayerCharacterDataExtensions::SetNewPlayerCharacterData(
                *character, name, Korvane::GameInstance::PlayerCharacters().begin()->first,
                Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->first, 0);
            response.characters.push_back(character);
        }
        Engine::ResponseHandlerData handler;
        callback(handler, Engine::ResponseCode::Success, response);
        return true;
    }
    bool RequestCustomizeCharacter(
        const Korvane::RequestCustomizeCharacterMessage& data,
        Engine::ResponseHandler<Korvane::ResponseCustomizeCharacterMessage> callback) override
    {
        // Recorded before the answer is given, so anything the callback sets off already finds
        // this save in the list.
        saves.push_back(data);
        Engine::ResponseHandlerData handler;
        callback(handler, Engine::ResponseCode::Success, {});
        return true;
    }
};

}  // namespace appearance_manager_test

/// The appearance page over the survivor previews of Ada and Bram, each given head accessories: a red and a blue
/// hat from part templates, and a hat whose model file arrives a few frames late.
class AppearanceManagerTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        StartGame();
        // The model files have to exist before a hat is selected, since the options hold nothing
        // more than paths to them.
        std::filesystem::create_directories(folder / "content" / "templates" / "parts");
        for (const char* name : {"red_hat", "blue_hat"})
            std::ofstream(folder / "content" / "templates" / "parts" / (std::string(name) + ".json"))
                << R"({"name": ")" << name << "\"}";
        std::filesystem::create_directories(folder / "content" / "models");
        std::ofstream(folder / "content" / "models" / "slow_hat.gltf")
            << R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"name": "slow"}]})";
        // The order of hats is the order of the options on the page: index 0 is red, 1 is blue and
        // 2 is the slow one. Tests pass these indexes to Select and compare the outcome with hats
        // at the same index.
        for (const char* name : {"red_hat", "blue_hat"}) {
            auto option = Engine::DataAsset::Create<Korvane::CharacterAppearance>(name);
            option->remoteModelPrefab =
                Korvane::AssetReferenceGameObject(std::string("templates/parts/") + name + ".json");
            hats.push_back(option);
        }
        auto slow = Engine::DataAsset::Create<Korvane::CharacterAppearance>("slow_hat");
        slow->remoteModelPrefab = Korvane::AssetReferenceGameObject("models/slow_hat.gltf");
        hats.push_back(slow);

        Engine::SceneObject& lobbyObject = Engine::CreateObject("Lobby");
        lobby = Engine::RefTo(lobbyObject.AddComponent<appearance_manager_test::RecordingLobby>());
        // Has to be set before the page is activated, because the page asks these handlers for its
        // characters.
        Korvane::GameInstance::SetClientLobbyHandlers(Engine::Ref<Korvane::IClientLobbyHandlers>(*lobby, *lobby));

        Engine::SceneObject& pageObject = Engine::CreateObject("AppearancePage");
        // The page stays inactive while its fields are filled in, so that it does not start
        // without its prefabs and containers.
        pageObject.SetActive(false);
        Engine::SceneObject& templates = Engine::CreateObject("Templates", pageObject.GetTransform());
        // The prefabs stay under an inactive object even once the page is active, so the originals
        // do not act as entries of their own.
        templates.SetActive(false);
        page = Engine::RefTo(pageObject.AddComponent<Korvane::UICharacterAppearanceManager>());
        page->uiCharacterPrefab = Engine::RefTo(
            Engine::CreateObject("Character", templates.GetTransform()).AddComponent<Korvane::UICharacter>());
        page->uiAppearancePrefab = Engine::RefTo(Engine::CreateObject("Appearance", templates.GetTransform())
                                                     .AddComponent<Korvane::UICharacterAppearance>());
        page->uiCharacterContainer = Engine::Ref<Engine::Transform>(
            Engine::CreateObject("Characters", pageObject.GetTransform()).GetTransform());
        page->uiAppearanceContainer = Engine::Ref<Engine::Transform>(
            Engine::CreateObject("Appearances", pageObject.GetTransform()).GetTransform());
        // Created outside the page object, so the preview models are not children of the page.
        page->characterModelContainer = Engine::Ref<Engine::Transform>(Engine::CreateObject("Models").GetTransform());
        // No user content service runs here, so the skin unlockables cannot be asked for.
        Engine::Testing::ExpectLoggedError("no user content requests");
        // Activation starts the page. As the lobby answers within the call, both previews can be
        // checked on the next line without stepping a frame.
        pageObject.SetActive(true);
        ASSERT_EQ(page->CharacterModels().size(), 2u);
        // The accessories belong to each preview's own component, so both previews need the
        // change; otherwise the options would differ with the selected character.
        for (const auto& [id, model] : page->CharacterModels()) {
            // The survivor's own accessories give way to the hats.
            auto look = model->Owner().GetComponent<Korvane::PlayerCharacterAppearancesComponent>();
            ASSERT_TRUE(look);
            Korvane::PartSettings settings;
            settings.options = hats;
            look->headAccessorySettings = settings;
        }
        StepFrames(2);
        // The option list is built from the settings at the time of this call, so it has to come
        // after they were replaced. A count of three shows that the hats are the entire list.
        page->ShowHeadAccessory();
        ASSERT_EQ(page->AppearanceSelectionManager().Count(), 3);
    }

    void TearDown() override
    {
        // The playing character and the lobby handlers are static state. They are cleared before
        // the base TearDown, so nothing there or in a later test reaches a lobby that belongs to
        // this one.
        Korvane::GameInstance::SetPlayingCharacter({});
        Korvane::GameInstance::SetClientLobbyHandlers({});
        Korvane::RemoteAssetsManager::ReleaseAll();
        ScenesFixture::TearDown();
    }

    // Gives a copy of the look at this moment, so call it again after stepping frames. The id has
    // to be that of a listed preview, as at() throws for any other.
    Korvane::CharacterAppearances LookOf(const std::string& id) const
    {
        return page->CharacterModels()
            .at(id)
            ->Owner()
            .GetComponent<Korvane::PlayerCharacterAppearancesComponent>()
            ->CurrentAppearances;
    }

    // Kept in the fixture so that tests can look up data ids and change unlock requirements on the
    // same assets the previews use.
    std::vector<Engine::Ref<Korvane::CharacterAppearance>> hats;
    Engine::Ref<appearance_manager_test::RecordingLobby> lobby;
    Engine::Ref<Korvane::UICharacterAppearanceManager> page;
};

/// A hat chosen for Ada stays Ada's, on Ada's preview and in the save, though Bram is selected before it is applied.
TEST_F(AppearanceManagerTest, AChoiceIsSavedForTheCharacterItWasMadeFor)
{
    // Reading the id from the page keeps the test independent of which of the two characters is
    // listed first.
    const std::string first = page->SelectedPlayerCharacterData()->Id();
    const std::string other = first == "ada" ? "bram" : "ada";
    // No frame is stepped between the two selections, so the hat is still waiting to be applied
    // when the selected character changes. A page that looked up the character at the time of
    // saving would store the hat for the wrong one.
    page->AppearanceSelectionManager().Select(1);
    page->CharacterSelectionManager().Select(1);
    ASSERT_EQ(page->SelectedPlayerCharacterData()->Id(), other);
    ASSERT_TRUE(StepUntil([&] { return !lobby->saves.empty(); }));
    EXPECT_EQ(lobby->saves.back().characterId, first);
    EXPECT_EQ(lobby->saves.back().appearances.headAccessory, hats[1]->DataId());
    EXPECT_EQ(LookOf(first).headAccessory, hats[1]->DataId());
    // An id of 0 stands for no chosen accessory, which is the look the previews start with.
    EXPECT_EQ(LookOf(other).headAccessory, 0) << "the other preview keeps its look";
}

/// A hat whose model is still loading is saved once it shows, with its own id, not the look it replaces.
TEST_F(AppearanceManagerTest, TheSaveWaitsForThePartToChange)
{
    // Option 2 is the slow hat. Saving straight after the selection would record the old look, so
    // the first save has to carry the new id, and a size of one rules out an earlier save with the
    // old one.
    page->AppearanceSelectionManager().Select(2);
    ASSERT_TRUE(StepUntil([&] { return !lobby->saves.empty(); }));
    EXPECT_EQ(lobby->saves.size(), 1u);
    EXPECT_EQ(lobby->saves.back().appearances.headAccessory, hats[2]->DataId());
}

/// A hat whose model cannot be loaded leaves the part on its base look, and that look is saved rather than nothing.
TEST_F(AppearanceManagerTest, AHatWhoseModelFailsSavesTheLookThePartShows)
{
    // No file is written for this model, so loading it has to fail.
    auto lost = Engine::DataAsset::Create<Korvane::CharacterAppearance>("lost_hat");
    lost->remoteModelPrefab = Korvane::AssetReferenceGameObject("models/lost_hat.gltf");
    Korvane::PartSettings settings;
    settings.options = hats;
    settings.options.push_back(lost);
    // Each preview holds its own copy of the settings, so the longer option list is given to both,
    // and the page has to build its list again to offer it.
    for (const auto& [id, model] : page->CharacterModels())
        model->Owner().GetComponent<Korvane::PlayerCharacterAppearancesComponent>()->headAccessorySettings = settings;
    page->ShowHeadAccessory();
    ASSERT_EQ(page->AppearanceSelectionManager().Count(), 4);
    page->AppearanceSelectionManager().Select(3);
    // The save has to arrive although the load failed. Its value is 0 and not the id of lost_hat,
    // so the record agrees with what the preview shows.
    ASSERT_TRUE(StepUntil([&] { return !lobby->saves.empty(); }));
    EXPECT_EQ(lobby->saves.size(), 1u);
    EXPECT_EQ(lobby->saves.back().appearances.headAccessory, 0);
    EXPECT_EQ(LookOf(page->SelectedPlayerCharacterData()->Id()).headAccessory, 0);
}

/// A repeated data id among the skin unlockables: the later record wins.
TEST_F(AppearanceManagerTest, ARepeatedSkinUnlockableKeepsTheLaterRecord)
{
    Korvane::ResponseAvailableContentsMessage response;
    // The fields after the type are data id, progression and unlocked. Id 5 comes twice, first
    // with progression 1 and locked, then with 2 and unlocked. Inserting without overwriting would
    // also give two entries but keep the first record, so the values are checked along with the
    // size.
    response.contents = {{Korvane::UnlockableContentType::Skin, 5, 1, false},
                         {Korvane::UnlockableContentType::Skin, 6, 0, false},
                         {Korvane::UnlockableContentType::Skin, 5, 2, true}};
    Engine::ResponseHandlerData handler;
    // The answer is handed to the page directly, which lets the test choose the contents without a
    // user content service.
    page->ResponseCharacterSkinUnlockable(handler, Engine::ResponseCode::Success, response);
    ASSERT_EQ(page->SkinUnlockables().size(), 2u);
    EXPECT_TRUE(page->SkinUnlockables().at(5).unlocked);
    EXPECT_EQ(page->SkinUnlockables().at(5).progression, 2);
}

/// Options with an unlock requirement are locked unless unlocked among the skin unlockables (absent counts as not
/// unlocked); unlockables that arrive later change the marks only once the list is built again.
TEST_F(AppearanceManagerTest, LockMarksFollowTheSkinUnlockablesWhenTheListIsNextBuilt)
{
    // The previews' settings hold references to these same assets, so the change reaches them
    // without assigning the settings again. The list on the page was built in SetUp and needs
    // another ShowHeadAccessory call to pick it up.
    hats[0]->unlockRequirement.isLocked = true;
    hats[1]->unlockRequirement.isLocked = true;
    page->ShowHeadAccessory();
    // Fetches the entry on each call, because building the list again may replace the entries.
    const auto locked = [&](int index) { return page->AppearanceSelectionManager().Get(index)->IsLocked(); };
    EXPECT_TRUE(locked(0));
    EXPECT_TRUE(locked(1));
    EXPECT_FALSE(locked(2)) << "no requirement, no lock";

    Korvane::ResponseAvailableContentsMessage response;
    // Both hats have a requirement but differ in the last field, so after the rebuild hat 0 has to
    // open and hat 1 has to stay locked. This tells the unlocked flag apart from mere presence
    // among the records.
    response.contents = {{Korvane::UnlockableContentType::Skin, hats[0]->DataId(), 0, true},
                         {Korvane::UnlockableContentType::Skin, hats[1]->DataId(), 0, false}};
    Engine::ResponseHandlerData handler;
    page->ResponseCharacterSkinUnlockable(handler, Engine::ResponseCode::Success, response);
    EXPECT_TRUE(locked(0)) << "the built list keeps its marks";
    page->ShowHeadAccessory();
    EXPECT_FALSE(locked(0));
    EXPECT_TRUE(locked(1));
}

/// Rebuilding the list while an option is in use selects it again and saves the unchanged look once; the head toggle
/// acts only when switched on, and opens the head accessories.
TEST_F(AppearanceManagerTest, ARebuiltListReselectsAndSavesTheOptionInUse)
{
    page->AppearanceSelectionManager().Select(1);
    ASSERT_TRUE(StepUntil([&] { return !lobby->saves.empty(); }));
    // The extra frames give an unwanted second save time to show up, so the count of one below is
    // a firm starting point.
    StepFrames(20);
    ASSERT_EQ(lobby->saves.size(), 1u);
    auto& toggles = page->Owner().AddComponent<Korvane::UICharacterAppearanceToggleEvents>();
    toggles.manager = page;
    // The head accessories are already the open part, so a wrongly handled "off" would rebuild the
    // list and show up as a second save.
    toggles.OnToggleHead(false);
    StepFrames(20);
    EXPECT_EQ(lobby->saves.size(), 1u) << "a toggle switched off does nothing";
    toggles.OnToggleHead(true);
    EXPECT_EQ(page->selectedPart, Korvane::AppearancePart::HeadAccessory);
    // The rebuilt list has to find the option in use by itself; without this it would open with
    // the wrong entry marked.
    EXPECT_EQ(page->AppearanceSelectionManager().SelectedIndex(), 1);
    ASSERT_TRUE(StepUntil([&] { return lobby->saves.size() == 2; }));
    // Stepping on after the second save shows that reselecting does not set off a chain of further
    // saves.
    StepFrames(20);
    EXPECT_EQ(lobby->saves.size(), 2u);
    EXPECT_EQ(lobby->saves[1].characterId, lobby->saves[0].characterId);
    // The whole look is compared, not just the hat, so a rebuild that altered another part would
    // fail here.
    EXPECT_EQ(lobby->saves[1].appearances, lobby->saves[0].appearances);
}

/// With saving off, choosing and taking off an option change only the preview.
TEST_F(AppearanceManagerTest, WithSavingOffChoicesChangeOnlyThePreview)
{
    // Turned off before the first selection, so that no save is already under way when the choices
    // are made.
    page->saveWhenSelected = false;
    const std::string id = page->SelectedPlayerCharacterData()->Id();
    page->AppearanceSelectionManager().Select(0);
    // With saving off there is no save to wait for, so the test steps a fixed number of frames for
    // the preview to change. The same frames would let an unwanted save appear.
    StepFrames(20);
    EXPECT_EQ(LookOf(id).headAccessory, hats[0]->DataId());
    // Taking the option off has to bring the head accessory back to 0, not leave the last hat on
    // the preview.
    page->AppearanceSelectionManager().Deselect(0);
    StepFrames(20);
    EXPECT_EQ(LookOf(id).headAccessory, 0);
    EXPECT_TRUE(lobby->saves.empty());
}

/// Records of a kind or class this client does not know are left out, and with none left eventOnNoCharacter is
/// raised; a failed answer empties both lists and every preview.
TEST_F(AppearanceManagerTest, UnknownRecordsAreNotListedAndAFailedListClearsThePage)
{
    const std::int32_t knownClass = Korvane::GameInstance::PlayerCharacters().begin()->first;
    const std::int32_t knownKind = Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->first;
    // Builds a record whose name equals its id; passing an unknown data id or entity id makes it
    // one the page has to leave out.
    const auto record = [](const char* id, std::int32_t dataId, std::int32_t entityId) {
        auto character = std::make_shared<Korvane::PlayerCharacterData>();
        character->SetId(id);
        Korvane::PlayerCharacterDataExtensions::SetNewPlayerCharacterData(*character, id, dataId, entityId, 0);
        return character;
    };
    int noCharacter = 0;
    page->eventOnNoCharacter.AddListener(*page, [&] { ++noCharacter; });
    Engine::ResponseHandlerData handler;
    Korvane::ResponseCharactersMessage response;
    // Four entries, of which one is usable: an unknown entity, a null pointer, cara, and an
    // unknown class. With the bad ones on both sides of cara, a page that stopped at the first bad
    // record would list nobody.
    response.characters = {record("unknown_kind", knownClass, 987654), nullptr, record("cara", knownClass, knownKind),
                           record("unknown_class", 987654, knownKind)};
    page->OnRequestedCharacters(handler, Engine::ResponseCode::Success, response);
    ASSERT_EQ(page->CharacterModels().size(), 1u);
    EXPECT_EQ(page->SelectedPlayerCharacterData()->Id(), "cara");
    EXPECT_EQ(noCharacter, 0);

    // The same response, with cara still in it, is passed along with an error code. The lists have
    // to empty because of the code and not because the contents are unusable.
    page->OnRequestedCharacters(handler, Engine::ResponseCode::Error, response);
    EXPECT_TRUE(page->CharacterModels().empty());
    EXPECT_FALSE(page->SelectedModel());
    EXPECT_EQ(page->CharacterSelectionManager().Count(), 0);
    EXPECT_EQ(page->AppearanceSelectionManager().Count(), 0);
    EXPECT_EQ(noCharacter, 0) << "a failed answer goes to the dialog only";

    // Index 2 is cara, so just the unusable records remain. The answer is a success again, and
    // this time the event has to be raised, exactly once.
    response.characters.erase(response.characters.begin() + 2);
    page->OnRequestedCharacters(handler, Engine::ResponseCode::Success, response);
    EXPECT_TRUE(page->CharacterModels().empty());
    EXPECT_FALSE(page->SelectedPlayerCharacterData());
    EXPECT_EQ(noCharacter, 1);
}

/// The playing character comes first in the list and is the one selected.
TEST_F(AppearanceManagerTest, ThePlayingCharacterIsListedFirstAndSelected)
{
    // The lobby answers with Ada first. Starting with bram shows that the page moves the playing
    // character to the front, and going on to ada shows that it follows a change rather than
    // keeping the earlier choice.
    for (const char* playing : {"bram", "ada"}) {
        auto character = std::make_shared<Korvane::PlayerCharacterData>();
        character->SetId(playing);
        Korvane::GameInstance::SetPlayingCharacter(character);
        // The lobby answers within this call, so the new order can be checked without stepping
        // frames.
        page->LoadCharacters();
        EXPECT_EQ(page->SelectedPlayerCharacterData()->Id(), playing);
        // The models have to keep the list order too; sorting them by id would put ada before bram
        // and fail the first round.
        EXPECT_EQ(page->CharacterModels().begin()->first, playing);
    }
}

}  // namespace ScenesTest

namespace ScenesTest {

namespace appearance_manager_test {

// Finds an appearance by its display title and gives its data id, skipping null entries. The
// result is 0 when nothing matches, which is also the id for no accessory, so callers have to rule
// out 0 before comparing with it.
std::int32_t AppearanceTitled(std::string_view title)
{
    for (const auto& [dataId, appearance] : Korvane::GameInstance::CharacterAppearances())
        if (appearance && appearance->Title() == title)
            return dataId;
    return 0;
}

}  // namespace appearance_manager_test

/// The change-look page's own layout over the survivor's content, reached from the character list: a headlamp and
/// goggles chosen by clicks show on the preview and are saved onto the selected character alone; clicking the goggles
/// again takes them off and saves that too; Back returns to the list.
TEST_F(ScenesFixture, TheLookChangedOnTheAppearancePageIsShownAndSavedForThatCharacterOnly)
{
    using appearance_manager_test::AppearanceTitled;
    StartGame();
    for (const char* name : {"Ada", "Bram"}) {
        Korvane::PlayerCharacterData character;
        character.SetId(std::string(name) + "Id");
        Korvane::PlayerCharacterDataExtensions::SetNewPlayerCharacterData(
            character, name, Korvane::GameInstance::PlayerCharacters().begin()->first,
            Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->first, 0);
        manager->SaveSystem().SaveCharacter(character);
    }
    // Writes may still be pending after SaveCharacter, and the character list opened below has to
    // find both characters.
    manager->SaveSystem().WaitForWrites();
    const std::int32_t headlamp = AppearanceTitled("Headlamp");
    const std::int32_t goggles = AppearanceTitled("Goggles");
    // With an id of 0, the later waits for a saved accessory could succeed without anything having
    // been chosen.
    ASSERT_NE(headlamp, 0);
    ASSERT_NE(goggles, 0);
    ui.Click("Single player");
    // Waits for the selected model as well as the button, because the look page opened next works
    // on the selected character.
    ASSERT_TRUE(StepUntil([] {
        const auto list = Engine::FindObjectOfType<Korvane::UICharacterList>();
        return list && list->SelectedModel() && Engine::Testing::UIDriver::FindByText("Change look");
    }));
    ui.Click("Change look");
    Engine::Ref<Korvane::UICharacterAppearanceManager> page;
    // The condition also stores the page it finds, so page is set for the rest of the test once
    // this wait succeeds.
    ASSERT_TRUE(StepUntil([&] {
        page = Engine::FindObjectOfType<Korvane::UICharacterAppearanceManager>();
        return page && page->SelectedModel() && Engine::Testing::UIDriver::FindByText("Headlamp");
    }));
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByText("Goggles")) << "one part's options at a time";
    const std::string chosen = page->SelectedPlayerCharacterData()->Id();
    // Reads the preview, while saved below reads the stored data. Checking both catches a look
    // that is shown but not saved, or saved but not shown.
    const auto look = [&] {
        return page->SelectedModel()
            ->Owner()
            .GetComponent<Korvane::PlayerCharacterAppearancesComponent>()
            ->CurrentAppearances;
    };
    // Loads the characters again on each call after pending writes are done, so a wait that polls
    // it sees each new save. An id that is not stored gives a default look.
    const auto saved = [&](const std::string& id) {
        manager->SaveSystem().WaitForWrites();
        for (const auto& character : manager->SaveSystem().LoadCharacters())
            if (character->Id() == id)
                return character->Appearances();
        return Korvane::CharacterAppearances{};
    };
    ui.Click("Headlamp");
    ASSERT_TRUE(StepUntil([&] { return saved(chosen).headAccessory == headlamp; }));
    EXPECT_EQ(look().headAccessory, headlamp);

    // Options are listed for one part at a time, so the goggles can be clicked once the face part
    // is open and its list is built.
    ui.Click("Face");
    ASSERT_TRUE(StepUntil([] { return static_cast<bool>(Engine::Testing::UIDriver::FindByText("Goggles")); }));
    ui.Click("Goggles");
    ASSERT_TRUE(StepUntil([&] { return saved(chosen).faceAccessory == goggles; }));
    EXPECT_EQ(saved(chosen).headAccessory, headlamp) << "the other part keeps its choice";
    // Keeps the two clicks on the goggles some frames apart.
    StepFrames(10);
    ui.Click("Goggles");
    ASSERT_TRUE(StepUntil([&] { return saved(chosen).faceAccessory == 0; })) << "a second click takes them off";
    EXPECT_EQ(look().faceAccessory, 0);
    EXPECT_EQ(saved(chosen).headAccessory, headlamp);
    const std::string other = chosen == "AdaId" ? "BramId" : "AdaId";
    // The other character was never selected on this page, so its stored look must be unchanged.
    EXPECT_EQ(saved(other).headAccessory, 0);

    ui.Click("Back");
    // Both conditions are needed: the list has to be back and the look page has to be gone, not
    // merely covered.
    ASSERT_TRUE(StepUntil([] {
        return Engine::FindObjectOfType<Korvane::UICharacterList>() &&
               !Engine::FindObjectOfType<Korvane::UICharacterAppearanceManager>();
    }));
}

}  // namespace ScenesTest
