/*
 * Drives the lobby's pet page and the in-game pet emote panel through their real screen templates
 * and checks the texts, buttons, records and screenshots that result. Two fixtures load a screen
 * in Compose, look the page objects up in the scene and keep references to them for the tests. The
 * pet page tests select an entry, change the page's current record or press a button's handler,
 * then read the state back from the page, the entry and the playing character. The emote tests
 * give a playing character a pet and set the buttons up from its affinity stages. Compose has to
 * run before a test touches the fixture's references, and expected error logs are announced before
 * the calls that cause them.
 */
#include "client/ui/authored_screen_shots.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "support/logged_errors.h"
#include "title/gameplay/pet_entity.h"
#include "title/gameplay/pet_model_controller.h"
#include "title/ui/pet_attributes.h"
#include "title/ui/pet_emote_panel.h"
#include "title/ui/pet_lobby.h"

#include <fstream>

namespace pet_screens_test {

using namespace Dravel;

/// The lobby's pet page as authored, with two pets injected: Scout the dog (unlocked) and a locked second pet of the
/// same class under its own template. The dog's affinity and skill tables are 100, 300, 600; its treats give 10, 60
/// and 150 affinity exp, and 20, 50 and 120 ability exp, by slot.
class PetScreens : public authored_screen_shots::AuthoredScreenShots {
protected:
    PetScreens() : AuthoredScreenShots("pet_screens", "pet_screens") {}

    // Writes the second pet's template after the base set-up, and leaves it out when that set-up
    // skipped the test. The template names the dog's database but carries its own asset id, so
    // both pets share skins, skills and stages while their data ids differ.
    void SetUp() override
    {
        AuthoredScreenShots::SetUp();
        if (IsSkipped())
            return;
        std::filesystem::create_directories(folder / "templates" / "pets");
        std::ofstream(folder / "templates" / "pets" / "wolf.json") << R"({"name": "Wolf", "components": [
            {"$type": "Engine.NetworkIdentity", "assetId": "templates/pets/wolf.json"},
            {"$type": "Korvane.PetEntity", "petDatabase": "data/pets/dog.json"}]})";
    }

    // Fills in just the template reference and the name. Lock, shards, skin and experience stay at
    // their defaults until the caller sets them, as Compose does for Rex.
    static PetCharacterData Record(const char* templatePath, const char* name)
    {
        PetCharacterData record;
        record.petEntity = Korvane::AssetReferencePetEntity(templatePath);
        record.petName = name;
        return record;
    }

    /// Loads the page and gives it the two pets; Scout comes with its model and is selected.
    void Compose(int wolfShards = 10)
    {
        LoadScreen(R"([{"template": "ui/lobby/pet.json"}])");
        page = Engine::FindObjectOfType<UIPetLobbyManager>();
        ASSERT_TRUE(page);
        attributes = page->attributeManager;
        // The page parents the shown model under this container, so it has to be set before the
        // first pet with a model is added.
        page->characterModelContainer = Engine::RefTo(Engine::CreateObject("models").GetTransform());
        auto& dog = Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/pets/dog.json"));
        PetCharacterData wolf = Record("templates/pets/wolf.json", "Rex");
        wolf.isLocked = true;
        // Current shards first, then the number needed. The default of 10 out of 10 is just enough
        // to unlock, while Compose(3) gives "3/10" and keeps the pet shut.
        wolf.shard = {wolfShards, 10};
        page->AddPet(Record("templates/pets/dog.json", "Scout"), dog.GetComponent<Korvane::PetEntity>());
        // Rex comes without a model, so tests that need SelectedModel work on Scout.
        page->AddPet(wolf, nullptr);
        StepFrames(3);
        // Entries follow the order of the AddPet calls, so index 0 is Scout and index 1 is Rex.
        // Swapping those calls would swap the two references in all the tests that use them.
        scout = page->PetSelectionManager().Get(0);
        rex = page->PetSelectionManager().Get(1);
        // Fatal assertions compile only in functions that return void, so Compose hands its
        // results over through the fixture's fields instead of returning them.
        ASSERT_TRUE(scout && rex);
        // Makes Scout the current pet before a test begins. Later selections of Rex are then a
        // real change of pet, and selecting Scout again counts as the same pet.
        page->OnSelectCharacter(scout);
    }

    std::string Text(const Engine::Ref<Korvane::TextWrapper>& text) const { return text ? text->Text() : "<none>"; }

    // These four stay empty until Compose has run. The panels they point to belong to the loaded
    // scene, not to the fixture.
    Engine::Ref<UIPetLobbyManager> page;
    Engine::Ref<UIPetAttributeManager> attributes;
    Engine::Ref<UISubPickPetPanel> scout;
    Engine::Ref<UISubPickPetPanel> rex;
};

// Follows one pet from locked to unlocked to chosen, then hands the choice to the other pet. The
// steps build on each other, so their order matters.
TEST_F(PetScreens, ALockedPetIsUnlockedByItsShardsAndOnlyAnUnlockedOneIsChosen)
{
    if (IsSkipped())
        return;
    Compose();
    UIPetLockManager& lock = *page->lockCanvasManager;
    page->OnSelectCharacter(rex);
    EXPECT_FALSE(page->equipButton->Interactable()) << "a locked pet cannot be chosen";
    EXPECT_EQ(lock.lockCanvas->Alpha(), 1.0f);
    EXPECT_EQ(Text(lock.shardAmountText), "10/10");
    EXPECT_EQ(Text(lock.descriptionText), "Press to unlock");
    EXPECT_TRUE(lock.unlockButton->Interactable());
    // Calls the handler directly although the button is disabled. This shows that the handler
    // itself refuses a locked pet and does not rely on the button's state.
    page->EquipButton();
    EXPECT_FALSE(page->CurrentPetCharacter().isEquiped);
    // The playing character's id is still 0 here, meaning that no pet has been taken yet.
    EXPECT_EQ(player->PetDataId(), 0);

    Engine::Testing::ExpectLoggedError("PetDataId: ");
    lock.UnlockByShard();
    EXPECT_FALSE(page->CurrentPetCharacter().isLocked);
    // Unlocking spends the shards: 10 held minus 10 needed leaves 0, while the needed amount stays
    // at 10.
    EXPECT_EQ(page->CurrentPetCharacter().shard.currentShard, 0);
    EXPECT_EQ(page->CurrentPetCharacter().shard.maxShard, 10);
    EXPECT_FALSE(rex->Data().isLocked) << "the pet's entry holds the unlocked record";
    EXPECT_EQ(lock.lockCanvas->Alpha(), 0.0f);

    // Choosing it: the entry shows it, the text says so, and the playing character takes the pet.
    page->EquipButton();
    EXPECT_TRUE(page->CurrentPetCharacter().isEquiped);
    EXPECT_EQ(Text(page->equipButtonText), "SELECTED");
    EXPECT_FALSE(page->equipButton->Interactable()) << "an already chosen pet cannot be chosen again";
    EXPECT_TRUE(rex->equipedObject->ActiveSelf());
    // The character stores the chosen pet's data id. Comparing it with both entries proves that
    // the two pets are told apart although they share one database.
    EXPECT_EQ(player->PetDataId(), rex->Data().DataId());
    EXPECT_NE(player->PetDataId(), scout->Data().DataId());

    // Choosing the other pet takes the mark from the first.
    page->OnSelectCharacter(scout);
    EXPECT_TRUE(page->equipButton->Interactable());
    page->EquipButton();
    // Rex is no longer the selected entry at this point, so the page has to clear the mark in an
    // entry other than the current one.
    EXPECT_FALSE(rex->Data().isEquiped);
    EXPECT_EQ(player->PetDataId(), scout->Data().DataId());
}

// The counterpart to the unlocking test, with 3 of the 10 shards needed.
TEST_F(PetScreens, TooFewShardsKeepThePetLocked)
{
    if (IsSkipped())
        return;
    Compose(3);
    page->OnSelectCharacter(rex);
    UIPetLockManager& lock = *page->lockCanvasManager;
    EXPECT_EQ(Text(lock.shardAmountText), "3/10");
    EXPECT_EQ(Text(lock.descriptionText), "Collect more to unlock.");
    EXPECT_FALSE(lock.unlockButton->Interactable());
    // The handler is called past its disabled button once more and has to leave the record locked.
    lock.UnlockByShard();
    EXPECT_TRUE(page->CurrentPetCharacter().isLocked);
    // A locked pet shows neither its attributes nor its coats; both groups are hidden through
    // their alpha.
    EXPECT_EQ(page->attributeCanvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(page->skinCanvasGroup->Alpha(), 0.0f);
}

TEST_F(PetScreens, SkinsNamesAndTheShownTab)
{
    if (IsSkipped())
        return;
    Compose();
    ASSERT_TRUE(page->SelectedModel()) << "Scout's model is shown";
    EXPECT_TRUE(page->SelectedModel()->Owner().ActiveSelf());
    EXPECT_EQ(page->ShowingSkins().size(), 1u) << "the default coat only";

    // A second coat of the class, then the list again: picking the coat the record has keeps the record.
    PetSkin spotted;
    spotted.skinName = "Spotted";
    // An id other than the default coat's 0, and other than this coat's list index 1, so the check
    // below can tell an id from an index.
    spotted.dataId = 3;
    // Models come through the remote asset cache, which this test does not run: the shown model stays.
    Engine::Testing::ExpectLoggedError("CANNOT GET SKIN!!!");
    // This changes the class's database behind the shown model, not the list on screen. The list
    // still holds one coat until ShowFashionSet builds it again.
    page->SelectedModel()->PetDatabase()->skins.push_back(spotted);
    page->ShowFashionSet();
    ASSERT_EQ(page->ShowingSkins().size(), 2u);
    page->OnSelectAppearance(page->SkinSelectionManager().Get(0));
    EXPECT_EQ(page->CurrentPetCharacter().skinId, 0);
    page->OnSelectAppearance(page->SkinSelectionManager().Get(1));
    // The record takes the coat's data id, 3, and not its position in the list, 1.
    EXPECT_EQ(page->CurrentPetCharacter().skinId, 3);
    EXPECT_EQ(page->SelectedModel()->ModelController()->CurrentSkin().skinName, "Spotted");

    // Renaming: the pop-up says what it costs; an empty name is kept as typed.
    UIPetChangeNamePopUp& rename = *attributes->changePetNamePopUp;
    // Opening the pop-up is what fills its texts from the current pet. The price appears twice,
    // once as rich text with a colour tag and once plainly on the button.
    rename.OpenPopUp();
    EXPECT_EQ(Text(rename.oldNameText), "NAME: Scout");
    EXPECT_EQ(Text(rename.itemAmountText), "X<#BCBEC0> 1");
    EXPECT_EQ(Text(rename.itemAmountButtonText), "X 1");
    rename.nameInputField->SetText("");
    // Confirming reads the input field, writes the name into the current record and hides the
    // pop-up.
    rename.ConfirmChangeName();
    EXPECT_EQ(page->CurrentPetCharacter().petName, "");
    EXPECT_EQ(rename.thisPanelCanvas->Alpha(), 0.0f);

    // Selecting the same pet again keeps the attribute tab; another unlocked pet opens its ability tab.
    attributes->SetCurrentShowTab(PetAttributeType::Affinity);
    page->OnSelectCharacter(scout);
    EXPECT_EQ(attributes->CurrentShowTab(), PetAttributeType::Affinity);
    Engine::Testing::ExpectLoggedError("PetDataId: ");
    page->OnSelectCharacter(rex);
    // Rex has to be unlocked first, so that the page moves between two unlocked pets. Going back
    // to Scout is then a change of pet, which resets the Affinity tab chosen above to Ability.
    page->lockCanvasManager->UnlockByShard();
    page->OnSelectCharacter(scout);
    EXPECT_EQ(attributes->CurrentShowTab(), PetAttributeType::Ability);
}

/// Thresholds 100, 300, 600: the affinity view's preview, then the gauge run through the levels gained.
TEST_F(PetScreens, AffinityLevelsUpThroughTheGauge)
{
    if (IsSkipped())
        return;
    struct Case {
        int exp;
        std::array<int, 3> treats;  // per slot: 10, 60 and 150 exp
        const char* preview;
        // The fields are, in order, the level, the experience held and the threshold of the next
        // level.
        PetEXPData after;
    };
    // First case: two treats of 60 take 50 to 170, past 100, so level 1 with 300 next. Second:
    // five of 10 land exactly on 100, which already counts as level 1. Third: 50 and 150 would
    // take 500 to 700, but the total stops at the last threshold, 600, and next stays at 600
    // because no higher one exists. The preview already shows the threshold that applies after the
    // treats.
    const Case cases[] = {
        {50, {0, 2, 0}, "EXP POINT: 50<color=#00D140>+120</color> / 300", {1, 170, 300}},
        {50, {5, 0, 0}, "EXP POINT: 50<color=#00D140>+50</color> / 300", {1, 100, 300}},
        {500, {5, 0, 1}, "EXP POINT: 500<color=#00D140>+200</color> / 600", {3, 600, 600}},
    };
    Compose();
    page->attributeToggle->SetIsOn(true);
    UIPetAffinityManager& affinity = *attributes->affinityManager;
    for (const Case& test : cases) {
        PetCharacterData record = page->CurrentPetCharacter();
        // Level and next threshold are given as 0 on purpose of the check: the page works both out
        // from the experience. For 500 that is level 2 with 600 next, though the record says level
        // 0.
        record.affinityExpData = {0, test.exp, 0};
        page->SetCurrentPetCharacter(record);
        // Showing the tab after the record is replaced lets the view start from the new experience
        // before treats are added.
        attributes->SetCurrentShowTab(PetAttributeType::Affinity);
        for (std::size_t slot = 0; slot < 3; ++slot)
            for (int i = 0; i < test.treats[slot]; ++i)
                attributes->upgradeItems[slot]->AddItem();
        EXPECT_EQ(Text(affinity.expText), test.preview) << test.exp;
        EXPECT_TRUE(attributes->confirmUpgradeButton->Interactable());
        // Confirming does not finish at once. IsInSetEXP stays true while the gauge runs, so the
        // resulting record is checked after the run.
        attributes->ConfirmUpgrade();
        EXPECT_TRUE(attributes->IsInSetEXP);
        // The limit of 400 frames makes a gauge that does not stop fail the check below instead of
        // hanging the test.
        for (int i = 0; i < 400 && attributes->IsInSetEXP; ++i)
            StepFrame();
        const PetEXPData& after = page->CurrentPetCharacter().affinityExpData;
        EXPECT_FALSE(attributes->IsInSetEXP) << test.exp;
        EXPECT_EQ(after.level, test.after.level) << test.exp;
        EXPECT_EQ(after.currentExp, test.after.currentExp) << test.exp;
        EXPECT_EQ(after.nextExp, test.after.nextExp) << test.exp;
    }
    // Relies on the last case ending at 600, the top threshold. A case added after it that ends
    // lower would leave both buttons usable.
    EXPECT_FALSE(attributes->confirmUpgradeButton->Interactable()) << "at the top nothing more is given";
    EXPECT_FALSE(attributes->upgradeItems[0]->useItemButton->Interactable());
}

TEST_F(PetScreens, SlotsStagesAndSkills)
{
    if (IsSkipped())
        return;
    Compose();
    page->attributeToggle->SetIsOn(true);
    UISubPetUseUpgradeItem& first = *attributes->upgradeItems[0];
    EXPECT_FALSE(first.deductItemButton->Owner().ActiveSelf()) << "nothing to take back at 0";
    // Twenty presses are more than the slot takes, so the amount stops at 12. The third slot has a
    // limit of its own, 14.
    for (int i = 0; i < 20; ++i)
        first.AddItem();
    EXPECT_EQ(first.GetUseAmount(), 12);
    EXPECT_EQ(attributes->upgradeItems[2]->GetMaxAmount(), 14);
    EXPECT_TRUE(first.deductItemButton->Owner().ActiveSelf());
    // Takes back the pending treats so that they do not carry over into the stage and skill checks
    // below.
    attributes->ResetAmountAllUpgrade();

    // The dog's second stage asks for affinity level 2: shut at level 1, open at 2.
    UIPetAffinityManager& affinity = *attributes->affinityManager;
    // 150 lies between the thresholds 100 and 300 and gives level 1. Exactly 300 gives level 2,
    // which opens the second stage.
    for (const auto& [exp, open] : {std::pair{150, false}, std::pair{300, true}}) {
        PetCharacterData record = page->CurrentPetCharacter();
        record.affinityExpData = {0, exp, 0};
        page->SetCurrentPetCharacter(record);
        attributes->SetCurrentShowTab(PetAttributeType::Affinity);
        ASSERT_EQ(affinity.AffinitiesTab().size(), 2u);
        EXPECT_TRUE(affinity.AffinitiesTab()[0]->tabButton->Interactable());
        EXPECT_EQ(affinity.AffinitiesTab()[1]->tabButton->Interactable(), open) << exp;
    }

    // A skill at 0 is locked; 100 ability exp open its first level, written into the pet's shared list. Shown
    // anew, a pet's record gets one entry per skill of its class.
    attributes->SetCurrentShowTab(PetAttributeType::Ability);
    // Scout is already selected, and selecting him again would count as the same pet. The detour
    // over Rex makes the page show him anew.
    page->OnSelectCharacter(rex);
    page->OnSelectCharacter(scout);
    UIPetAbilityManager& ability = *attributes->abilityManager;
    EXPECT_EQ(Text(ability.skillNameText), "(LOCK) Watchful");
    EXPECT_EQ(Text(ability.skillStatusText), "UPGRADE TO UNLOCK");
    // Keeps a handle on the same list the record shares, not a copy of its entries. The checks
    // after the upgrade read through it, so they would fail if the upgrade replaced the list
    // instead of writing into it.
    const auto list = page->CurrentPetCharacter().skillExpData;
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u) << "one entry per skill of the class";
    // The second slot gives 50 ability experience a piece, so two of them reach the first
    // threshold of 100 exactly.
    attributes->upgradeItems[1]->AddItem();
    attributes->upgradeItems[1]->AddItem();
    EXPECT_EQ(Text(ability.expText), "EXP POINT: 0<color=#00D140>+100</color> / 100");
    attributes->ConfirmUpgrade();
    for (int i = 0; i < 400 && attributes->IsInSetEXP; ++i)
        StepFrame();
    EXPECT_EQ((*list)[0].level, 1);
    EXPECT_EQ((*list)[0].currentExp, 100);
    EXPECT_EQ((*list)[0].nextExp, 300);
    EXPECT_EQ((*list)[1].level, 0) << "the other skill keeps its exp";
    EXPECT_EQ(Text(ability.skillNameText), "Watchful");
    EXPECT_EQ(Text(ability.currentSkillLevelText->skillLevelText), "LV.1");
    // Finding the text at position 0 makes this a prefix check, which leaves the number after the
    // plus sign free to change with the data.
    EXPECT_EQ(Text(ability.currentSkillLevelText->skillStatTextFirst).rfind("Stamina Recovery Rate +", 0), 0u);
}

// Runs the same check twice, before and after the affinity view was switched off and on, to show
// that the stages still know of each other afterwards.
TEST_F(PetScreens, AfterThePageSleptOneStageStillStopsTheOther)
{
    if (IsSkipped())
        return;
    Compose();
    page->attributeToggle->SetIsOn(true);
    UIPetAffinityManager& affinity = *attributes->affinityManager;
    PetCharacterData record = page->CurrentPetCharacter();
    // 300 experience means level 2, so both stages are open and either can be played.
    record.affinityExpData = {0, 300, 0};
    page->SetCurrentPetCharacter(record);
    for (const bool slept : {false, true}) {
        if (slept) {
            affinity.Owner().SetActive(false);
            affinity.Owner().SetActive(true);
        }
        attributes->SetCurrentShowTab(PetAttributeType::Affinity);
        // The tabs are fetched after the view is shown in each pass, so no references are carried
        // over from before the sleep.
        const std::vector<Engine::Ref<UISubPetAffinityTab>> tabs = affinity.AffinitiesTab();
        ASSERT_EQ(tabs.size(), 2u);
        // Both stages are started one after the other. The second start has to stop the first.
        tabs[0]->SetAnimState();
        tabs[1]->SetAnimState();
        EXPECT_FALSE(tabs[0]->IsPlaying()) << "one stage plays at a time; slept " << slept;
        EXPECT_TRUE(tabs[1]->IsPlaying());
        tabs[1]->SetAnimState();
    }
}

TEST_F(PetScreens, APetWithoutSkillsShowsNoneOfTheLastPetsSkills)
{
    if (IsSkipped())
        return;
    Compose();
    page->attributeToggle->SetIsOn(true);
    attributes->SetCurrentShowTab(PetAttributeType::Ability);
    UIPetAbilityManager& ability = *attributes->abilityManager;
    // Counts the skill entries in the scene, leaving out the selector that serves as their prefab.
    const auto shownEntries = [&ability] {
        int shown = 0;
        for (const Engine::Ref<UISubPetSkillSelector>& entry : Engine::FindObjectsOfType<UISubPetSkillSelector>(false))
            if (entry && entry != ability.skillSelectorPrefab)
                ++shown;
        return shown;
    };
    ASSERT_EQ(shownEntries(), 2) << "the dog's two skills";
    Engine::Testing::ExpectLoggedError("ERROR!!: This pet not have assigned skills");
    // An empty skill list and a null experience list stand for a pet without skills. The call goes
    // straight to the ability view, so the page's current record is still Scout's and can be
    // listed again below.
    ability.UpdateSkills(4242, {}, nullptr);
    EXPECT_EQ(shownEntries(), 0);
    // The selection has to go together with the entries, or the view would still point at the
    // dog's experience.
    EXPECT_FALSE(ability.SelectedExp());
    attributes->UpdateData(page->CurrentPetCharacter());
    EXPECT_EQ(shownEntries(), 2) << "the dog is listed anew";
}

TEST_F(PetScreens, AtTheDesktopWindow)
{
    if (IsSkipped())
        return;
    Compose();
    Shot("pet_page_coats_1280x720");
    page->attributeToggle->SetIsOn(true);
    // A few frames pass between a change and its picture, so that the shot shows the page after
    // the change.
    StepFrames(3);
    EXPECT_EQ(Shot("pet_page_details_1280x720").width, 1280);
    page->OnSelectCharacter(rex);
    StepFrames(3);
    Shot("pet_page_locked_1280x720");
}

TEST_F(PetScreens, AtThePhoneSizedWindow)
{
    if (IsSkipped())
        return;
    // The size is set before the page is loaded, so the page is composed for the small window from
    // the start.
    SetWindowSize({960, 540});
    Compose();
    page->attributeToggle->SetIsOn(true);
    StepFrames(3);
    EXPECT_EQ(Shot("pet_page_details_960x540").width, 960);
    attributes->changePetNamePopUp->OpenPopUp();
    StepFrames(3);
    Shot("pet_page_rename_960x540");
}

/// The play screen's emote panel over a character with or without a pet of its own.
class PetEmotes : public authored_screen_shots::AuthoredScreenShots {
protected:
    PetEmotes() : AuthoredScreenShots("pet_emotes", "pet_emotes") {}

    void Compose()
    {
        LoadScreen(R"([{"template": "ui/hud/pet_emotes.json"}])");
        panel = Engine::FindObjectOfType<UIPetEmoteGameplayController>();
        ASSERT_TRUE(panel);
        // Reads the stages from the template itself without placing a pet in the scene, so the
        // panel begins with no pet of the player's own.
        stages = Engine::SceneManager::LoadTemplateFile("templates/pets/dog.json")
                     .GetComponent<Korvane::PetEntity>()
                     ->PetDatabase()
                     ->affinities;
        ASSERT_EQ(stages.size(), 2u);
    }

    /// A playing character entity whose own pet (the dog) has reached `affinityLevel`.
    Engine::Ref<Korvane::PetEntity> GiveOwnPet(int affinityLevel)
    {
        auto& character = Engine::CreateObject("me").AddComponent<Korvane::PlayerCharacterEntity>();
        // The panel finds the player's pet through the playing character, so the new character has
        // to be registered there.
        Korvane::GameInstance::SetPlayingCharacterAsEntity(
            Engine::RefTo(character).As<Korvane::BasePlayerCharacterEntity>());
        auto& dog = Engine::Instantiate(Engine::SceneManager::LoadTemplateFile("templates/pets/dog.json"));
        const Engine::Ref<Korvane::PetEntity> pet = dog.GetComponent<Korvane::PetEntity>();
        // Sets the level directly, without experience behind it. Buttons that are already set up
        // show it after the next SetUpAllEmoteButton.
        pet->affinityExpData.level = affinityLevel;
        character.PetEntity = pet;
        return pet;
    }

    Engine::Ref<UIPetEmoteGameplayController> panel;
    std::vector<PetAffinity> stages;
};

TEST_F(PetEmotes, StagesFollowTheOwnPetsAffinity)
{
    if (IsSkipped())
        return;
    Compose();
    // Without a pet of one's own every stage reads level 0 and plays nothing.
    panel->SetUpAllEmoteButton(stages);
    // Both references are used after further SetUpAllEmoteButton calls, so the panel has to refill
    // the same buttons instead of making new ones.
    UISubPetEmoteButton& sit = *panel->allEmoteButton[0];
    UISubPetEmoteButton& wag = *panel->allEmoteButton[1];
    EXPECT_FALSE(sit.PetEntity());
    EXPECT_EQ(sit.CurrentLevel(), 0);
    EXPECT_FALSE(sit.IsLocked());
    // Without a pet this must simply do nothing; the test passes if the call returns.
    sit.PlayEmote();
    EXPECT_TRUE(wag.IsLocked());

    const Engine::Ref<Korvane::PetEntity> pet = GiveOwnPet(1);
    panel->SetUpAllEmoteButton(stages);
    EXPECT_EQ(sit.PetEntity(), pet);
    EXPECT_FALSE(sit.IsLocked());
    EXPECT_TRUE(wag.IsLocked()) << "level 2 is shut at affinity 1";
    EXPECT_TRUE(wag.lockObj->ActiveSelf());
    EXPECT_EQ(wag.icon->Color(), wag.disableColor);
    // Gives the new pet some frames to start up before it is asked to play. The single frame after
    // PlayEmote lets the animation state change.
    StepFrames(5);
    sit.PlayEmote();
    StepFrame();
    EXPECT_EQ(pet->ModelController()->CurrentAnimState(), BaseAnimState::CustomPose);
    pet->affinityExpData.level = 2;
    panel->SetUpAllEmoteButton(stages);
    EXPECT_FALSE(wag.IsLocked());
    EXPECT_EQ(wag.panelImage->Color(), glm::vec4(1.0f));
}

TEST_F(PetEmotes, ThePanelFollowsTheLastCallAndClosesOutOfReach)
{
    if (IsSkipped())
        return;
    Compose();
    Engine::CanvasGroup& group = *panel->emoteCanvasGroup;
    EXPECT_EQ(group.Alpha(), 0.0f) << "hidden at first";
    panel->OpenEmotePanel();
    EXPECT_TRUE(group.Interactable());
    panel->OpenEmotePanel();  // at once again: the first tweens die, the panel closes
    EXPECT_FALSE(group.Interactable());
    // Long enough for the tweens to end. An opening tween that had survived the second call would
    // leave the alpha above 0.
    StepFrames(20);
    EXPECT_EQ(group.Alpha(), 0.0f);

    // Nobody targets a pet here: once fully open, the panel closes and its button stays hidden.
    panel->OpenEmotePanel();
    StepFrames(20);
    EXPECT_FALSE(group.Interactable());
    EXPECT_FALSE(panel->emoteButton->ActiveSelf());
}

}  // namespace pet_screens_test

namespace pet_screens_test {

/// The page's own scene, as the lobby opens it: the game's pets are listed with their models in front of its camera.
TEST_F(PetScreens, TheLobbyScene)
{
    if (IsSkipped())
        return;
    // The pets are registered before the scene loads, because the page builds its list from them
    // on opening. One registered pet gives the one entry checked below.
    Korvane::GameInstance::AddAssetReferencePetEntities(
        std::vector{Korvane::AssetReferencePetEntity("templates/pets/dog.json")});
    Engine::SceneManager::LoadScene("lobby_pet", Engine::LoadSceneMode::Additive);
    StepFrames(10);
    // A local reference of the same name as the fixture's field, which stays empty here because
    // this test loads the scene without Compose.
    const Engine::Ref<UIPetLobbyManager> page = Engine::FindObjectOfType<UIPetLobbyManager>();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->PetSelectionManager().GetAllUIs().size(), 1u);
    EXPECT_EQ(page->CurrentPetCharacter().petName, "Scout");
    ASSERT_TRUE(page->SelectedModel());
    EXPECT_EQ(&page->SelectedModel()->GetTransform().Parent()->Owner(), &page->characterModelContainer->Owner());
    EXPECT_EQ(Shot("pet_lobby_scene_1280x720").width, 1280);
}

}  // namespace pet_screens_test

namespace pet_screens_test {

/// Shown as while the player targets a pet: the button, and the panel as its opening tweens leave it.
TEST_F(PetEmotes, OpenAtTheDesktopWindow)
{
    if (IsSkipped())
        return;
    Compose();
    GiveOwnPet(1);
    panel->SetUpAllEmoteButton(stages);
    // Switching the component off keeps it from closing the panel and hiding the button again,
    // which it does when nobody targets a pet.
    panel->SetEnabled(false);
    panel->emoteButton->SetActive(true);
    panel->SetCanvasState(true);
    StepFrames(20);
    EXPECT_EQ(Shot("pet_emotes_1280x720").width, 1280);
}

TEST_F(PetEmotes, OpenAtThePhoneSizedWindow)
{
    if (IsSkipped())
        return;
    SetWindowSize({960, 540});
    Compose();
    // No pet is given here, unlike in the desktop shot, so the stages are drawn as for affinity
    // level 0.
    panel->SetUpAllEmoteButton(stages);
    panel->SetEnabled(false);
    panel->emoteButton->SetActive(true);
    panel->SetCanvasState(true);
    StepFrames(20);
    EXPECT_EQ(Shot("pet_emotes_960x540").width, 960);
}

}  // namespace pet_screens_test
