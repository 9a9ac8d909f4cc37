/*
 * Runs the character line-up page of the lobby against scripted network services and checks what
 * it shows, what it asks for and how it recovers from refusals. A test writes characters and
 * places into the lobby double, opens the page through saved preferences and a scene load, then
 * acts through clicks or direct calls. The doubles record requests and normally answer inside the
 * request call, so most results can be checked without running frames. Both doubles sit on an
 * object that outlives scene loads, so their records carry over from one opening to the next
 * within a test.
 */
#include "client/ui/character/ui_character.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_message_dialog.h"
#include "client/ui/scenes/ui_character_presets.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/device/preferences.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/toggle.h"
#include "game/character/new_character_setup.h"
#include "game/character/unlockable_content.h"
#include "game/models/lobby/lobby_character_model.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/shop_request_records.h"
#include "scenes_fixture.h"
#include "services/lanhost/lan_rpg_lobby_handlers.h"
#include "services/lanhost/lan_rpg_user_content_handlers.h"

#include <functional>
#include <string>
#include <vector>

namespace ScenesTest {

namespace character_presets_test {

/// An online lobby's preset service: answers the loads with the scripted characters, places and unlocked places,
/// and keeps every selection and assignment it is sent. With `holdSelections` the selection answers wait in
/// `heldSelections` until the test gives them.
class PresetLobby : public Korvane::LanRpgClientLobbyHandlers {
public:
    // The answer to the next load, copied when the request arrives. A test that changes it must
    // cause another load before the page can show the change.
    Korvane::ResponseCharactersFromPresetMessage presets;
    Engine::ResponseCode loadCode = Engine::ResponseCode::Success;
    Engine::ResponseCode assignCode = Engine::ResponseCode::Success;
    // Counts the loads that were answered, failed ones included. A load refused by `unsent` is not
    // counted, so tests compare this number before and after an action to detect a reload.
    int loads = 0;
    // Character ids in the order they were asked for, including requests whose answers are still
    // held. Opening a page with an occupied place adds one too, so tests either clear the list or
    // count from a known size.
    std::vector<std::string> selections;
    std::vector<std::vector<Korvane::PresetLocation>> assignments;
    bool holdSelections = false;
    // Answers stay here after a test has run them; nothing removes them, so an index keeps naming
    // the same request.
    std::vector<std::function<void()>> heldSelections;
    /// Every request fails to go out and is never answered, as with the stock senders while no client runs.
    bool unsent = false;

    bool RequestAllCharactersAndPresets(
        const Engine::EmptyMessage&,
        Engine::ResponseHandler<Korvane::ResponseCharactersFromPresetMessage> callback) override
    {
        // Returning false without touching the callback is how a request that never left is told
        // apart from one the service refused, where the callback does run.
        if (unsent)
            return false;
        ++loads;
        Engine::ResponseHandlerData handler;
        // A failed answer still carries the scripted characters and places. The result code and
        // the message are what mark it as a failure.
        Korvane::ResponseCharactersFromPresetMessage response = presets;
        if (loadCode != Engine::ResponseCode::Success)
            response.message = Korvane::UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
        // The callback runs before this method returns, so a caller must have its waiting state
        // set before it sends: the answer may clear that state while the request call is still on
        // the stack.
        callback(handler, loadCode, response);
        return true;
    }
    bool RequestSelectCharacter(const Korvane::RequestSelectCharacterMessage& data,
                                Engine::ResponseHandler<Korvane::ResponseSelectCharacterMessage> callback) override
    {
        if (unsent)
            return false;
        selections.push_back(data.characterId);
        // The callback is captured by copy because a held answer runs after this method has
        // returned, when the parameter no longer exists.
        auto answer = [callback] {
            Engine::ResponseHandlerData handler;
            callback(handler, Engine::ResponseCode::Success, Korvane::ResponseSelectCharacterMessage{});
        };
        // The id was recorded above, so a held request already counts as sent while its answer is
        // outstanding.
        if (holdSelections)
            heldSelections.push_back(answer);
        else
            answer();
        return true;
    }
    bool RequestSetCharacterPreset(
        const Korvane::RequestSetCharacterPresetsMessage& data,
        Engine::ResponseHandler<Korvane::ResponseSetCharacterPresetsMessage> callback) override
    {
        // The changes are recorded but not applied to `presets`, so the reload after an accepted
        // change brings back the same places as before. Expectations later in a test must start
        // from the scripted places.
        assignments.push_back(data.presetLocations);
        Korvane::ResponseSetCharacterPresetsMessage response;
        if (assignCode != Engine::ResponseCode::Success)
            response.message = Korvane::UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
        Engine::ResponseHandlerData handler;
        callback(handler, assignCode, response);
        return true;
    }
};

/// Keeps every unlock it is sent and answers it with `unlockCode`.
class UnlockService : public Korvane::LanRpgClientUserContentHandlers {
public:
    // Refused unlocks are kept as well: one refused request followed by one accepted gives two
    // entries, the accepted one at index 1.
    std::vector<Korvane::RequestUnlockContentMessage> unlocks;
    Engine::ResponseCode unlockCode = Engine::ResponseCode::Success;
    bool unsent = false;

    bool RequestUnlockContent(const Korvane::RequestUnlockContentMessage& data,
                              Engine::ResponseHandler<Korvane::ResponseUnlockContentMessage> callback) override
    {
        if (unsent)
            return false;
        unlocks.push_back(data);
        Korvane::ResponseUnlockContentMessage response;
        if (unlockCode != Engine::ResponseCode::Success)
            response.message = Korvane::UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR;
        Engine::ResponseHandlerData handler;
        // Like the lobby's answers, this one arrives inside the request call, so the lock state
        // and any reload it causes can be checked straight after the click.
        callback(handler, unlockCode, response);
        return true;
    }
};

// Builds a character from the first registered player character and the first registered entity.
// Both registries must have entries, because the first one is read without a check, so this may be
// called only once the game has started.
std::shared_ptr<Korvane::PlayerCharacterData> Survivor(const std::string& id, const std::string& name)
{
    auto character = std::make_shared<Korvane::PlayerCharacterData>();
    character->SetId(id);
    Korvane::PlayerCharacterDataExtensions::SetNewPlayerCharacterData(
        *character, name, Korvane::GameInstance::PlayerCharacters().begin()->first,
        Korvane::GameInstance::RemotePlayerCharacterEntities().begin()->first, 0);
    return character;
}

}  // namespace character_presets_test

using character_presets_test::Survivor;

// Installs the two doubles in place of the game's lobby and content services and gives the page a
// known layout: five places to a page, three characters, and unlock requirements for locations 0
// to 6. Locations count from 0 across pages, so slot s of page p is 5 * (p - 1) + s; slot 1 of
// page 2 is location 6. The requirements live on the shared game instance and are put back
// afterwards.
class CharacterPresetsTest : public ScenesFixture {
protected:
    void SetUp() override
    {
        ScenesFixture::SetUp();
        // The game has to be running before the rest of the setup: the instance and the registries
        // that `Survivor` reads are used below.
        StartGame();
        Engine::SceneObject& object = Engine::CreateObject("Online lobby");
        // `OpenPage` loads a scene, and the doubles must survive that, since the game's handler
        // references and the test's own both point at them.
        Engine::SceneManager::KeepAcrossLoads(object);
        kept.emplace_back(object);
        lobby = Engine::RefTo(object.AddComponent<character_presets_test::PresetLobby>());
        contents = Engine::RefTo(object.AddComponent<character_presets_test::UnlockService>());
        Korvane::GameInstance::SetClientLobbyHandlers(Engine::Ref<Korvane::IClientLobbyHandlers>(*lobby, *lobby));
        Korvane::GameInstance::SetClientUserContentHandlers(
            Engine::Ref<Korvane::IClientUserContentHandlers>(*contents, *contents));
        instance = Korvane::GameInstance::Singleton();
        instance->characterPresetsEachPage = 5;
        // Copied before the list is overwritten, so that TearDown can restore it.
        savedRequirements = instance->characterPresetUnlockRequirements;
        // Places 0 to 5 are free; 6 costs coins and gems; 7 and later are beyond the requirements.
        instance->characterPresetUnlockRequirements.assign(7, Korvane::UnlockRequirement{});
        instance->characterPresetUnlockRequirements[6].isLocked = true;
        instance->characterPresetUnlockRequirements[6].softCurrency = 12500;
        instance->characterPresetUnlockRequirements[6].hardCurrency = 40;
        // This order is the one in which the picker's badges are expected later: Ada, Bram, Cole.
        // None of them has a place until a test calls `Place`.
        for (const auto& [id, name] : {std::pair{"ada", "Ada"}, std::pair{"bram", "Bram"}, std::pair{"cole", "Cole"}})
            lobby->presets.characters.push_back(Survivor(id, name));
    }
    void TearDown() override
    {
        // The restore and the clearing of both handlers come before the base teardown, so the game
        // no longer refers to this test's doubles when the fixture takes its objects down.
        instance->characterPresetUnlockRequirements = savedRequirements;
        Korvane::GameInstance::SetClientLobbyHandlers({});
        Korvane::GameInstance::SetClientUserContentHandlers({});
        ScenesFixture::TearDown();
    }

    // Replaces the whole line-up rather than adding to it. The page sees the new places at its
    // next load.
    void Place(std::vector<Korvane::PresetLocation> places) { lobby->presets.presetLocations = std::move(places); }

    /// Opens the authored page with the saved page and slot.
    Engine::Ref<Korvane::UICharacterPresetManager> OpenPage(int savedPage, int savedIndex)
    {
        // The preferences are written before the scene loads because the page takes its starting
        // page and slot from them as it opens. The page counts from 1 and the slot from 0: (2, 0)
        // opens on location 5. The result is empty if the scene holds no such page, so callers
        // assert it before use.
        Engine::Preferences::Shared().SetInt(Korvane::UICharacterPresetManager::PagePreference, savedPage);
        Engine::Preferences::Shared().SetInt(Korvane::UICharacterPresetManager::SelectedIndexPreference, savedIndex);
        Engine::SceneManager::LoadScene("lobby_character_presets");
        StepFrames(3, 1.0 / 30);
        return Engine::FindObjectOfType<Korvane::UICharacterPresetManager>();
    }

    /// The name on each place view of the page, "" for an empty place.
    static std::vector<std::string> Names(const Korvane::UICharacterPresetManager& page)
    {
        // Names come in visual order, which differs from location order when the selected
        // character has been brought to the front. With Ada at 0 and a selected Bram at 3, the
        // list reads Bram, "", "", Ada, "".
        std::vector<std::string> names;
        for (const auto& view : page.presets)
            names.push_back(view->PlayerCharacter() ? view->PlayerCharacter()->CharacterName() : "");
        return names;
    }

    // Tells that the message dialog is up, not which message it holds. A test expecting a second
    // error has to hide the first, or the old dialog would satisfy the check.
    bool ErrorShown() const
    {
        const auto& dialogs = Korvane::UISceneGlobal::Singleton();
        return dialogs && dialogs->uiMessageDialog && dialogs->uiMessageDialog->IsVisible();
    }

    Engine::Ref<character_presets_test::PresetLobby> lobby;
    Engine::Ref<character_presets_test::UnlockService> contents;
    Engine::Ref<Korvane::GameInstance> instance;
    std::vector<Korvane::UnlockRequirement> savedRequirements;
};

/// The saved slot wins over slot 0, slot 0 over later ones, and any occupied slot over none; the selected character
/// is asked for at once and stands at the front place, the others keep their places.
TEST_F(CharacterPresetsTest, TheSavedSlotIsSelectedAndStandsAtTheFront)
{
    struct Case {
        std::vector<Korvane::PresetLocation> places;
        int selected;
        std::vector<std::string> names;
        std::string asked;
    };
    // Each case opens page 1 with slot 3 saved. In the first, slot 3 is occupied and Bram trades
    // places with Ada. In the second, slot 3 is empty, so slot 0 wins. In the third, both are
    // empty and Cole at 2 is taken. In the last, location 9 belongs to page 2 and "ghost" names no
    // listed character, so the page stays empty and its `selected` value is not compared.
    const std::vector<Case> cases = {
        {{{"ada", 0}, {"bram", 3}}, 3, {"Bram", "", "", "Ada", ""}, "bram"},
        {{{"ada", 0}, {"bram", 4}}, 0, {"Ada", "", "", "", "Bram"}, "ada"},
        {{{"cole", 2}}, 2, {"Cole", "", "", "", ""}, "cole"},
        {{{"ada", 9}, {"ghost", 1}}, 3, {"", "", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        Place(c.places);
        // The lobby double lives on across the scene loads of this loop, so the ids asked for in
        // the previous case have to go first.
        lobby->selections.clear();
        const auto page = OpenPage(1, 3);
        ASSERT_TRUE(page);
        EXPECT_EQ(Names(*page), c.names) << c.asked;
        EXPECT_EQ(lobby->selections, c.asked.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asked});
        if (!c.asked.empty())
            EXPECT_EQ(page->SelectedCharacterIndex(), c.selected);
        EXPECT_TRUE(page->IsLoaded());
        const std::size_t front = page->characterContainers[0]->ChildCount();
        EXPECT_EQ(front, c.asked.empty() ? 0u : 1u) << "the front place holds the selected model";
        if (front == 1u)
            EXPECT_EQ(page->characterContainers[0]->GetChild(0).Position(), page->characterContainers[0]->Position())
                << "the model stands on its place";
    }
    EXPECT_EQ(Engine::Preferences::Shared().GetInt(Korvane::UICharacterPresetManager::SelectedIndexPreference), 3)
        << "the last case selected nothing, so the saved slot stays";
}

/// With the lobby showcase on, each stage model plays the pose of its visual place (place n shows pose n + 1) and
/// the page keeps each showcase by that place.
TEST_F(CharacterPresetsTest, StageModelsShowTheLobbyPoseOfTheirPlace)
{
    Place({{"ada", 0}, {"bram", 3}});
    const auto page = OpenPage(1, 0);
    ASSERT_TRUE(page);
    // The first load built the models with the showcase off, so the page is loaded again after the
    // switch to build them anew.
    page->enableLobbyCharacterModel = true;
    page->Load();
    StepFrames(3, 1.0 / 30);
    ASSERT_TRUE(page->IsLoaded());
    std::vector<int> poses;
    for (std::size_t place = 0; place < page->characterContainers.size(); ++place) {
        const Engine::Transform& container = *page->characterContainers[place];
        if (container.ChildCount() == 0)
            continue;
        const auto showcase = container.GetChild(0).Owner().GetComponent<Korvane::LobbyCharacterModel>();
        ASSERT_TRUE(showcase) << "place " << place;
        poses.push_back(showcase->lobbyState);
        // Ada at place 0 must show state 1 and Bram at place 3 state 4. Slot 0 is the selected
        // one, so nobody trades places and visual places equal locations here.
        EXPECT_EQ(showcase->lobbyState, static_cast<int>(place) + 1);
        ASSERT_TRUE(page->LobbyCharacterModelsByIndexes.contains(static_cast<int>(place)));
        EXPECT_EQ(page->LobbyCharacterModelsByIndexes.at(static_cast<int>(place)).Get(), showcase.Get());
    }
    // Empty places are skipped in the loop, so without this count a bare stage would pass.
    EXPECT_EQ(poses.size(), 2u) << "both characters stand on the stage";
}

/// A stage click on the character selected now asks nothing; one on another reloads after the lobby accepted it;
/// and a location that is not an occupied place of the page changes nothing and keeps the page usable.
TEST_F(CharacterPresetsTest, SelectingFromTheStage)
{
    Place({{"ada", 0}, {"bram", 1}});
    const auto page = OpenPage(1, 0);
    ASSERT_TRUE(page);
    ASSERT_EQ(lobby->selections, std::vector<std::string>{"ada"});
    // A hand-made marker lets the test choose the location directly, with no camera or ray
    // involved.
    Engine::SceneObject& markerObject = Engine::CreateObject("Marker");
    auto& marker = markerObject.AddComponent<Korvane::UISelectCharacterFromPreset>();
    marker.Manager = page;
    marker.Location = 0;
    marker.OnClickSelect();
    EXPECT_EQ(lobby->selections.size(), 1u) << "the selected character is not asked for again";

    const int loads = lobby->loads;
    lobby->holdSelections = true;
    marker.Location = 1;
    marker.OnClickSelect();
    EXPECT_EQ(lobby->selections.back(), "bram");
    // While the answer is held, the page counts as not loaded, yet the selected index has already
    // moved to 1. The index tells what was asked for, not what the lobby has accepted.
    EXPECT_FALSE(page->IsLoaded());
    EXPECT_EQ(page->SelectedCharacterIndex(), 1);
    page->SelectCharacter(0, false);
    EXPECT_EQ(lobby->selections.size(), 2u) << "no second selection while one is out";
    const auto preloader = Engine::FindObjectOfType<Korvane::UICharacterPresetManagerPreloader>();
    ASSERT_TRUE(preloader);
    // The wait display follows the page's state on a frame, so one frame is run before it is
    // checked, and another after the answer.
    StepFrame(1.0 / 30);
    EXPECT_TRUE(preloader->preloaders[0]->ActiveSelf()) << "the wait shows";
    ASSERT_EQ(lobby->heldSelections.size(), 1u);
    // Holding ends before the answer is given, because the answer triggers a reload, and the
    // reload selects again. If that second selection were held, the page would still be waiting at
    // the checks below, and the list would grow while one of its own entries was running.
    lobby->holdSelections = false;
    lobby->heldSelections[0]();
    EXPECT_EQ(lobby->loads, loads + 1) << "a stage click reloads after its answer";
    StepFrame(1.0 / 30);
    EXPECT_FALSE(preloader->preloaders[0]->ActiveSelf());
    EXPECT_FALSE(page->ReloadOnSelected);
    EXPECT_EQ(Names(*page), (std::vector<std::string>{"Bram", "Ada", "", "", ""}));

    // Not an occupied place of this page: nothing is sent, nothing changes and the page still answers.
    const std::size_t sent = lobby->selections.size();
    // Location 3 is on this page but empty, 7 belongs to page 2, and -1 lies below the range.
    for (int location : {3, 7, -1}) {
        page->SelectCharacter(location, false);
        EXPECT_TRUE(page->IsLoaded()) << location;
        EXPECT_EQ(page->SelectedCharacterIndex(), 1) << location;
    }
    EXPECT_EQ(lobby->selections.size(), sent);
    // A marker names a location, not a visual place. Ada now stands at place 1 because Bram took
    // the front, but her location is still 0.
    marker.Location = 0;
    marker.OnClickSelect();
    EXPECT_EQ(lobby->selections.back(), "ada") << "the page is not frozen";
    Engine::DestroyImmediate(markerObject);
}

/// A load, a selection or an unlock that could not be sent is never answered: the page does not wait for it, a
/// later selection still goes out, and the unlock button takes clicks again.
TEST_F(CharacterPresetsTest, RequestsThatCannotBeSentLeaveThePageUsable)
{
    Place({{"ada", 0}, {"bram", 1}});
    const auto page = OpenPage(1, 0);
    ASSERT_TRUE(page);
    // Sending is cut off after the page has opened, so the page starts out loaded with Ada
    // selected and each failure below meets a working page.
    lobby->unsent = true;
    contents->unsent = true;
    page->Load();
    EXPECT_TRUE(page->IsLoaded()) << "an unsent load";
    Engine::SceneObject& markerObject = Engine::CreateObject("Marker");
    auto& marker = markerObject.AddComponent<Korvane::UISelectCharacterFromPreset>();
    marker.Manager = page;
    marker.Location = 1;
    marker.OnClickSelect();
    EXPECT_TRUE(page->IsLoaded()) << "an unsent selection";
    EXPECT_FALSE(page->ReloadOnSelected);
    const auto& unlock = page->presets[2]->uiPresetUnlock;
    ASSERT_TRUE(unlock && unlock->buttonUnlock);
    // The click handler is called directly, since place 2 is free in this setup. What matters is
    // that the button, which must not stay disabled for an answer that never comes, is usable
    // afterwards.
    unlock->OnClickUnlock();
    EXPECT_TRUE(unlock->buttonUnlock->Interactable());

    lobby->unsent = false;
    const std::size_t sent = lobby->selections.size();
    page->SelectCharacter(0, false);
    // Exactly one more request goes out. A stage click would add two, its own and the one after
    // the reload, but this call is made with false and does not reload.
    EXPECT_EQ(lobby->selections.size(), sent + 1) << "the page is not frozen";
    Engine::DestroyImmediate(markerObject);
}

/// Choosing in the picker sends the change list of the rules; an accepted change reloads and closes the picker, a
/// refused one shows the error and leaves it open.
TEST_F(CharacterPresetsTest, ThePickerSendsTheChangesForItsLocation)
{
    Place({{"ada", 2}, {"bram", 7}});
    const auto page = OpenPage(1, 2);
    ASSERT_TRUE(page && page->uiPresetOptions);
    Korvane::UICharacterPresetOptions& picker = *page->uiPresetOptions;
    // The change list is asked for below before the picker has been opened, so it is given its
    // manager by hand.
    picker.Manager = page;
    using Changes = std::vector<Korvane::PresetLocation>;
    struct Case {
        int location;
        std::string id;
        bool removeSame;
        Changes expected;
    };
    // Ada is at 2 and Bram at 7; -1 takes a character off. Choosing Ada for her own place removes
    // her or keeps her, depending on the flag. Choosing Bram for 2 swaps the two across pages,
    // while choosing him for the empty 3 moves him alone. An empty id clears the place, which
    // yields no change if nobody stands there.
    const std::vector<Case> cases = {
        {2, "ada", true, {{"ada", -1}}},
        {2, "ada", false, {{"ada", 2}}},
        {2, "bram", true, {{"bram", 2}, {"ada", 7}}},
        {3, "bram", true, {{"bram", 3}}},
        {3, "", true, {}},
        {2, "", true, {{"ada", -1}}},
        {4, "cole", true, {{"cole", 4}}},
    };
    for (const Case& c : cases) {
        picker.removeOnSelectSameLocation = c.removeSame;
        EXPECT_EQ(picker.GetUpdatPresetLocations(c.location, c.id), c.expected) << c.location << " " << c.id;
    }
    picker.removeOnSelectSameLocation = true;

    // View 1 is used because Ada's selection trades visual places 0 and 2, while view 1 still
    // stands for location 1.
    page->presets[1]->OnClickSelect();
    ASSERT_TRUE(picker.IsVisible()) << "an unlocked place opens the picker";
    StepFrames(2);
    EXPECT_EQ(picker.Location, 1);
    EXPECT_EQ(picker.ListedCharacters().size(), 3u);
    EXPECT_TRUE(Engine::Testing::UIDriver::FindByText("Cole"));
    const int loads = lobby->loads;
    ui.Click("Cole");
    ASSERT_EQ(lobby->assignments.size(), 1u);
    EXPECT_EQ(lobby->assignments[0], (Changes{{"cole", 1}}));
    EXPECT_EQ(lobby->loads, loads + 1);
    EXPECT_FALSE(picker.IsVisible());

    lobby->assignCode = Engine::ResponseCode::Error;
    page->SelectLocation(2);
    StepFrames(2);
    ui.Click("Take off the line-up");
    ASSERT_EQ(lobby->assignments.size(), 2u);
    // Cole's accepted change never altered the scripted places, so Ada is still at 2 after the
    // reload, and taking that place off the line-up gives the same change as the empty id in the
    // table above.
    EXPECT_EQ(lobby->assignments[1], (Changes{{"ada", -1}}));
    EXPECT_TRUE(ErrorShown());
    EXPECT_TRUE(picker.IsVisible()) << "a refused change leaves the picker open";
}

/// On page 2 slot 0 is location 5; the badge of a character tells page and place from 1; a locked place shows its
/// prices and a paid unlock opens it at once, then reloads. A failed load keeps what the page showed.
TEST_F(CharacterPresetsTest, PagesBadgesAndUnlocking)
{
    const bool pictures = MakeRenderer();
    Place({{"ada", 5}, {"bram", 0}});
    // Location 5 is not in this list and is still open, because its requirement is not locked.
    // Location 6 is locked by its requirement, and 7 and 12 have no requirement at all.
    lobby->presets.unlockedPresetLocations = {0, 1, 2};
    const auto page = OpenPage(2, 0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Page(), 2);
    EXPECT_EQ(page->GetLocation(0), 5);
    EXPECT_EQ(Names(*page), (std::vector<std::string>{"Ada", "", "", "", ""}));
    EXPECT_EQ(lobby->selections, std::vector<std::string>{"ada"});
    for (int location : {-1, 6, 7, 12})
        EXPECT_TRUE(page->IsLocked(location)) << location;
    for (int location : {0, 5})
        EXPECT_FALSE(page->IsLocked(location)) << location;

    // Slot 1 of page 2. The view is kept by reference through the unlocks and reloads below, so
    // its own lock state can be followed.
    const auto& locked = page->presets[1];
    EXPECT_EQ(locked->Location, 6);
    EXPECT_TRUE(locked->IsLocked());
    EXPECT_EQ(locked->uiPresetUnlock->textRequireSoftCurrency->Text(), "12,500 coins");
    EXPECT_EQ(locked->uiPresetUnlock->textRequireHardCurrency->Text(), "40 gems");
    EXPECT_FALSE(page->presets[2]->uiPresetUnlock->textRequireSoftCurrencyRoot->ActiveSelf())
        << "beyond the requirements: locked, with no price";
    locked->OnClickSelect();
    EXPECT_FALSE(page->uiPresetOptions->IsVisible()) << "a locked place opens no picker";

    page->SelectLocation(5);
    StepFrames(2);
    // Badges that are not active are left out before comparing. Each remaining one becomes
    // page/place/mark: Ada at 5 gives page 5 / 5 + 1 = 2 and place 5 + 1 = 6, counted across pages
    // and not within one. "here" marks the character at the location the picker was opened for,
    // and Cole, who has no place, shows two empty texts.
    const auto badges = page->uiPresetOptions->Owner().GetComponentsInChildren<Korvane::UICharacterPresetStatus>();
    std::vector<std::string> shown;
    for (const auto& badge : badges)
        if (badge->Owner().ActiveInHierarchy())
            shown.push_back(badge->textPage->Text() + "/" + badge->textLocation->Text() + "/" +
                            (badge->removeObjects[0]->ActiveSelf() ? "here" : ""));
    EXPECT_EQ(shown, (std::vector<std::string>{"2/6/here", "1/1/", "//"})) << "Ada, Bram, Cole";
    if (pictures)
        Shot("character_presets_picker");
    page->uiPresetOptions->Hide();

    const int loads = lobby->loads;
    contents->unlockCode = Engine::ResponseCode::Error;
    locked->uiPresetUnlock->OnClickUnlock();
    EXPECT_TRUE(ErrorShown());
    EXPECT_TRUE(locked->IsLocked()) << "a refused unlock changes nothing";
    EXPECT_EQ(lobby->loads, loads);
    EXPECT_TRUE(locked->uiPresetUnlock->buttonUnlock->Interactable());
    // Hidden so that the next error check can be met only by a new message.
    Korvane::UISceneGlobal::Singleton()->uiMessageDialog->Hide();

    contents->unlockCode = Engine::ResponseCode::Success;
    // The unlock is accepted while the reload fails, which separates the two effects: an open
    // place here must come from the unlock answer itself, since the reload brings nothing new.
    lobby->loadCode = Engine::ResponseCode::Error;
    locked->uiPresetUnlock->OnClickUnlock();
    ASSERT_EQ(contents->unlocks.size(), 2u);
    EXPECT_EQ(contents->unlocks[1].type, Korvane::UnlockableContentType::CharacterPreset);
    EXPECT_EQ(contents->unlocks[1].dataId, 6);
    EXPECT_FALSE(locked->IsLocked()) << "unlocked at once, whatever the reload brings";
    EXPECT_EQ(lobby->loads, loads + 1);
    EXPECT_TRUE(ErrorShown()) << "the failed reload is shown";
    EXPECT_EQ(Names(*page), (std::vector<std::string>{"Ada", "", "", "", ""})) << "and the page kept";
    Korvane::UISceneGlobal::Singleton()->uiMessageDialog->Hide();

    // The page switches: the saved page shows on; switching one on opens its page and saves it.
    lobby->loadCode = Engine::ResponseCode::Success;
    // The switches come in page order, so index 0 is page 1 and index 1 is page 2, the page that
    // was opened.
    const auto toggles = page->Owner().GetComponentsInChildren<Korvane::UICharacterPresetPageToggle>();
    ASSERT_EQ(toggles.size(), 3u);
    EXPECT_TRUE(toggles[1]->GetComponent<Engine::Toggle>()->IsOn());
    EXPECT_FALSE(toggles[0]->GetComponent<Engine::Toggle>()->IsOn());
    toggles[0]->GetComponent<Engine::Toggle>()->SetIsOn(true);
    EXPECT_EQ(page->Page(), 1);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt(Korvane::UICharacterPresetManager::PagePreference), 1);
    EXPECT_EQ(Names(*page), (std::vector<std::string>{"Bram", "", "", "", ""}));
    StepFrames(3, 1.0 / 30);
    if (pictures)
        Shot("character_presets");

    // Leaving the page clears the stage and starts again at page 1; the saved page stays for the next visit.
    toggles[1]->GetComponent<Engine::Toggle>()->SetIsOn(true);
    page->SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(page->Page(), 1);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt(Korvane::UICharacterPresetManager::PagePreference), 2);
    for (const auto& place : page->characterContainers)
        EXPECT_EQ(place->ChildCount(), 0u);
}

/// The authored stage: each model carries a marker (its ring shows under the selected character) and each empty place
/// a sign. A press and release on the same marker is a click on it; releasing where the ray no longer meets the
/// pressed marker does nothing. A click on an empty place opens the picker for it and selects nobody.
TEST_F(CharacterPresetsTest, StageClicksNeedPressAndReleaseOnTheSameMarker)
{
    const bool pictures = MakeRenderer();
    Place({{"ada", 0}, {"bram", 1}});
    const auto page = OpenPage(1, 0);
    ASSERT_TRUE(page);
    ASSERT_EQ(lobby->selections, std::vector<std::string>{"ada"});
    ASSERT_EQ(page->emptySigns.size(), 5u);
    std::vector<bool> signs;
    for (const auto& sign : page->emptySigns)
        signs.push_back(sign->ActiveSelf());
    EXPECT_EQ(signs, (std::vector<bool>{false, false, true, true, true})) << "a sign where nobody stands";
    std::vector<bool> rings;
    // Empty places add no entry, so two values are expected for five places. An occupied place
    // without a marker would shorten the list and fail the comparison too.
    for (const auto& place : page->characterContainers) {
        const auto marker =
            place->ChildCount() > 0
                ? place->GetChild(0).Owner().GetComponentInChildren<Korvane::UISelectCharacterFromPreset>(true)
                : nullptr;
        if (marker) {
            EXPECT_EQ(marker->Manager, page);
            rings.push_back(marker->selectedObjects[0]->ActiveSelf());
        }
    }
    EXPECT_EQ(rings, (std::vector<bool>{true, false})) << "each model is clickable; the selected one has its ring";
    // The models were placed by moving their transforms, and the click ray tests colliders, so
    // physics has to take over the new positions before any click.
    Engine::Physics::SyncTransforms();
    StepFrames(2);
    if (pictures)
        Shot("character_presets_stage");
    const Engine::Ref<Engine::Camera> camera = page->characterSelectionCamera;
    ASSERT_TRUE(camera);
    // The aim points are raised by 1 so the ray meets the body or the sign and not the floor
    // point. `nowhere` lies another 1.8 higher, 2.8 above Bram's place, past his marker.
    const glm::vec3 bramAt = page->characterContainers[1]->Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 emptyAt = page->emptySigns[3]->GetTransform().Position() + glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec2 onBram(camera->WorldToScreenPoint(bramAt));
    const glm::vec2 onEmpty(camera->WorldToScreenPoint(emptyAt));
    const glm::vec2 nowhere(camera->WorldToScreenPoint(bramAt + glm::vec3(0.0f, 1.8f, 0.0f)));

    ui.MoveTo(onBram);
    ui.Injector().MouseDown(0);
    // The press gets a frame of its own, so the page notes the pressed marker before the pointer
    // moves away and the button is released.
    StepFrame(1.0 / 30);
    ui.MoveTo(nowhere);
    ui.Injector().MouseUp(0);
    StepFrame(1.0 / 30);
    EXPECT_EQ(lobby->selections.size(), 1u) << "released away from the pressed model";

    ui.Click(onEmpty);
    ASSERT_TRUE(page->uiPresetOptions->IsVisible()) << "an empty place opens the picker";
    EXPECT_EQ(page->uiPresetOptions->Location, 3);
    EXPECT_EQ(lobby->selections.size(), 1u);
    // The picker is put away and a frame run, so that the last click goes to the stage with no
    // dialog open.
    page->uiPresetOptions->Hide();
    StepFrame(1.0 / 30);

    ui.Click(onBram);
    // Ada from the opening, Bram from the click, and Bram again once the reload has selected the
    // saved slot.
    ASSERT_EQ(lobby->selections.size(), 3u) << "the click, then the selection after the reload";
    EXPECT_EQ(lobby->selections[1], "bram");
    EXPECT_EQ(page->SelectedCharacterIndex(), 1);
}

}  // namespace ScenesTest
