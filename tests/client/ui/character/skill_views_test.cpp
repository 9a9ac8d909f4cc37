/*
 * Checks the skill list and its detail dialog: what they show, what filters do, how a raise is
 * sent and answered, and what a rebuild keeps. Every test loads the screen, makes the survivor the
 * playing character and only then shows the list, which reads that character. A raise goes from
 * OnClickAdd on the dialog into the fixture's handler and comes back when the test calls Answer on
 * it. Answers change the views but never the character record, so tests that need a changed record
 * edit it and hand it to the list.
 */
#include "skill_views_fixture.h"

#include "client/ui/character/ui_skill_requirement.h"
#include "game/instance/language_manager.h"

#include <gtest/gtest.h>

namespace skill_views_test {

using skill_views_fixture::SkillViewsTest;

namespace {

// Builds the body of a reply; in handlers->Answer(code, Answer(...)) the inner call is this
// function and the outer one delivers it. Level and points are the new totals, not differences:
// (id, 3, 1) means level 3 with 1 point left.
Korvane::ResponseIncreaseSkillLevelMessage Answer(std::int32_t dataId, std::int32_t level, std::int32_t points)
{
    Korvane::ResponseIncreaseSkillLevelMessage response;
    response.dataId = dataId;
    response.skillLevel = level;
    response.skillPoint = points;
    return response;
}

}  // namespace

TEST_F(SkillViewsTest, ListsTheLearnedSkillsOfThePlayingCharacterWithLevelsAndPoints)
{
    LoadSkillScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    list->Show();
    StepFrame();

    const auto entries = ShownEntries();
    // Stops the test on a wrong count, since the lines below index both entries.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(TextOf(entries[0]->uiTextTitle), "First Aid");
    EXPECT_EQ(TextOf(entries[0]->uiTextLevel), "Level 1");
    EXPECT_EQ(TextOf(entries[1]->uiTextTitle), "Adrenaline Rush");
    EXPECT_EQ(TextOf(entries[1]->uiTextLevel), "Level 2");
    // Each entry carries the character's points next to its skill, and its index is the place in
    // the learned list.
    EXPECT_EQ(entries[1]->Data().skillPoint, 3);
    EXPECT_EQ(entries[1]->IndexOfData(), 1);
    EXPECT_EQ(TextOf(list->uiSkillPoint), "3");
    EXPECT_FALSE(list->listEmptyObject->ActiveSelf());
    // Showing the list selects nothing, so the dialog waits for a click.
    EXPECT_FALSE(list->uiDialog->IsVisible());
}

TEST_F(SkillViewsTest, FiltersDecideOnlyWhetherTheLearnedSkillsShow)
{
    LoadSkillScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    list->Show();

    // The outer spaces and the capitals are there to prove that both are normalised: "  No Such
    // Category " has to become "no such category".
    list->filterCategories = {"  No Such Category "};
    // The filters are plain fields, so the list is rebuilt by hand after each change.
    list->GenerateList();
    EXPECT_TRUE(ShownEntries().empty()) << "filters that keep nothing give the empty state";
    EXPECT_TRUE(list->listEmptyObject->ActiveSelf());
    EXPECT_EQ(list->filterCategories.front(), "no such category") << "the filter is normalised in place";

    // The category filter matches nothing, so it has to go before the type filter can be judged by
    // itself.
    list->filterCategories.clear();
    list->filterSkillTypes = {Korvane::SkillType::Active};
    list->GenerateList();
    EXPECT_EQ(ShownEntries().size(), 2u) << "a filter that keeps one skill shows every learned skill";
    EXPECT_FALSE(list->listEmptyObject->ActiveSelf());
}

TEST_F(SkillViewsTest, RaisingSendsTheRequestAndTakesOverOnlyASuccessfulAnswer)
{
    LoadSkillScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    list->Show();
    // The id is read from content, so the test does not depend on its number.
    const std::int32_t adrenaline = SkillNamed("Adrenaline Rush")->DataId();
    ShownEntries()[1]->OnClickSelect();
    const Engine::Ref<Korvane::UICharacterSkill> dialog = list->uiDialog;
    ASSERT_TRUE(dialog->IsVisible());
    EXPECT_EQ(TextOf(dialog->uiTextTitle), "Adrenaline Rush");

    // A time-out, an unbound request, a server fault and a refusal all leave the views and the points as they were.
    for (const Engine::ResponseCode code : {Engine::ResponseCode::Timeout, Engine::ResponseCode::Unimplemented,
                                            Engine::ResponseCode::Exception, Engine::ResponseCode::Error}) {
        // Every pass clicks the same open dialog, so a failed answer must also leave it able to
        // send again.
        dialog->OnClickAdd();
        ASSERT_EQ(handlers->raised.size(), 1u);
        EXPECT_EQ(handlers->raised.back().dataId, adrenaline);
        EXPECT_EQ(handlers->raised.back().characterId, "survivor-1");
        // Cleared so that the size of 1 in the next pass counts only that pass's click.
        handlers->raised.clear();
        // The failed answers carry zeros. If a view took one over it would show level 0 or 0
        // points, so the unchanged 2 and 3 prove that it was ignored.
        handlers->Answer(code, Answer(0, 0, 0));
        EXPECT_EQ(TextOf(dialog->uiTextLevel), "Level 2") << static_cast<int>(code);
        EXPECT_EQ(TextOf(ShownEntries()[1]->uiTextLevel), "Level 2") << static_cast<int>(code);
        EXPECT_EQ(TextOf(list->uiSkillPoint), "3") << static_cast<int>(code);
    }

    dialog->OnClickAdd();
    handlers->Answer(Engine::ResponseCode::Success, Answer(adrenaline, 3, 1));
    EXPECT_EQ(TextOf(dialog->uiTextLevel), "Level 3");
    EXPECT_EQ(TextOf(ShownEntries()[1]->uiTextLevel), "Level 3");
    EXPECT_EQ(TextOf(ShownEntries()[0]->uiTextLevel), "Level 1") << "the other entries stay as they were";
    EXPECT_EQ(TextOf(list->uiSkillPoint), "1");
    // The panel patches its own copy; the character's records change only through synchronisation.
    EXPECT_EQ(record->Skills().Get(1).level, 2);
    EXPECT_EQ(record->SkillPoint(), 3.0f);
    // The record still says level 2, so a list built from the record alone would fall back to
    // "Level 2" here.
    list->GenerateList();
    EXPECT_EQ(TextOf(ShownEntries()[1]->uiTextLevel), "Level 3") << "a rebuild before the next sync keeps the raise";
}

TEST_F(SkillViewsTest, ALevelUpPatchesTheSelectedEntryAndDialogOnlyWhenTheyShowThatSkill)
{
    LoadSkillScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    list->Show();
    const Engine::Ref<Korvane::BaseSkill> adrenaline = SkillNamed("Adrenaline Rush");
    const Engine::Ref<Korvane::UICharacterSkill> dialog = list->uiDialog;

    // Raised in the dialog on Adrenaline, answered after the player picked First Aid.
    ShownEntries()[1]->OnClickSelect();
    dialog->OnClickAdd();
    ShownEntries()[0]->OnClickSelect();
    ASSERT_EQ(TextOf(dialog->uiTextTitle), "First Aid");
    // The answer names its skill by data id, and that skill is no longer the selected one.
    // Patching whatever is selected would turn First Aid into level 3. The points apply to the
    // whole character, so they are taken over anyway: a raise from level 2 needs two of the 3
    // points, yet the list shows the 2 from the answer.
    handlers->Answer(Engine::ResponseCode::Success, Answer(adrenaline->DataId(), 3, 2));
    EXPECT_EQ(TextOf(dialog->uiTextTitle), "First Aid");
    EXPECT_EQ(TextOf(dialog->uiTextLevel), "Level 1");
    EXPECT_EQ(TextOf(ShownEntries()[0]->uiTextLevel), "Level 1");
    EXPECT_EQ(TextOf(list->uiSkillPoint), "2");

    // Raised, then the dialog closed before the answer: no entry is selected, and the answer still counts.
    ShownEntries()[1]->OnClickSelect();
    dialog->OnClickAdd();
    dialog->Hide();
    EXPECT_FALSE(list->CacheSelectionManager()->SelectedUI());
    // The level was already 3 after the first answer, so the drop from 2 points to 1 is what shows
    // that this one was taken over.
    handlers->Answer(Engine::ResponseCode::Success, Answer(adrenaline->DataId(), 3, 1));
    EXPECT_EQ(TextOf(list->uiSkillPoint), "1");
    list->GenerateList();
    EXPECT_EQ(TextOf(ShownEntries()[1]->uiTextLevel), "Level 3");
}

TEST_F(SkillViewsTest, ARebuildReselectsBySkillAndClosesTheDialogWhenTheSkillIsGone)
{
    LoadSkillScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    list->Show();
    ShownEntries()[1]->OnClickSelect();

    // Removing First Aid moves Adrenaline Rush from index 1 to index 0, so a selection kept by
    // index would no longer find it.
    record->Skills().RemoveAt(0);
    // The test hands the edited record to the list itself, which makes it rebuild.
    list->UpdateData(Korvane::CharacterDataHandle(record));
    ASSERT_EQ(ShownEntries().size(), 1u);
    EXPECT_TRUE(ShownEntries()[0]->IsSelected()) << "the same skill, now first, is selected again";
    EXPECT_TRUE(list->uiDialog->IsVisible());
    EXPECT_EQ(TextOf(list->uiDialog->uiTextTitle), "Adrenaline Rush");

    // First Aid takes over slot 0, so the count and the index stay the same and only the skill
    // itself shows that the selected one is gone.
    record->Skills().Set(0, Korvane::CharacterSkill::Create(*SkillNamed("First Aid"), 1));
    list->UpdateData(Korvane::CharacterDataHandle(record));
    EXPECT_FALSE(list->CacheSelectionManager()->SelectedUI());
    EXPECT_FALSE(list->uiDialog->IsVisible()) << "the dialog must not stay open on a skill that is gone";
}

TEST_F(SkillViewsTest, ARecordOfAnUnknownSkillShowsMissingTextsAndSendsNothing)
{
    LoadSkillScreen();
    const auto record = MakeSurvivor();
    Korvane::GameInstance::SetPlayingCharacter(record);
    list->Show();
    const Engine::Ref<Korvane::UICharacterSkill> dialog = list->uiDialog;
    int unable = 0;
    // Added before Setup, because the event is expected from setting up and showing the dialog,
    // before any click.
    dialog->onUnableToLevelUp.AddListener(*list, [&] { ++unable; });
    // The dialog is filled directly, past the list, with a skill id that the game instance does
    // not know. Title and requirement then have no skill data to draw on.
    dialog->Setup(Korvane::UICharacterSkillData(Korvane::CharacterSkill::Create(987654, 2)),
                  Korvane::CharacterDataHandle(record), 0);
    dialog->Show();
    EXPECT_EQ(TextOf(dialog->uiTextTitle), Korvane::LanguageManager::GetUnknowTitle());
    EXPECT_FALSE(dialog->uiRequirement->IsVisible());
    EXPECT_GT(unable, 0);

    dialog->OnClickAdd();
    dialog->OnClickUse();
    EXPECT_TRUE(handlers->raised.empty());
}

TEST_F(SkillViewsTest, TheRequirementShowsWhatReachingTheTargetLevelNeeds)
{
    LoadSkillScreen();
    const auto record = MakeSurvivor();
    // Level 7 is short of the 10 needed, so the level text takes its red have/need form. The 3
    // points cover the 2 needed, so that text stays plain and names only the need.
    record->SetLevel(7);
    Korvane::GameInstance::SetPlayingCharacter(record);
    list->Show();
    ShownEntries()[1]->OnClickSelect();
    const Engine::Ref<Korvane::UISkillRequirement> requirement = list->uiDialog->uiRequirement;
    ASSERT_TRUE(requirement->IsVisible());
    // Adrenaline at 2 came from the entry of level 1: character level 5 + 5, two points.
    EXPECT_EQ(TextOf(requirement->uiTextRequireLevel), "Require Level: <color=red>7/10</color>");
    EXPECT_EQ(TextOf(requirement->uiTextRequireSkillPoint), "Require Skill Points: 2");
    EXPECT_FALSE(requirement->uiTextRequireSoftCurrency->Owner().ActiveSelf());
}

}  // namespace skill_views_test
