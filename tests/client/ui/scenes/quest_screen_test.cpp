/*
 * Tests the quest screen as a list with a detail view that follows the selected quest. Quests are
 * registered with the game instance, records of them are added to the player's list, and the
 * screen draws both sides from there. The fixture's helpers read the detail view: its title, its
 * active task lines and whether all tasks are done. One test covers having no playing character,
 * and the other follows a quest from nearly done to done and then checks that the selection
 * survives a rebuild.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_quest.h"
#include "client/ui/items/ui_character_quests.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/character/character_quest.h"
#include "game/data/items/usable_items.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/quest.h"
#include "game/instance/game_instance.h"
#include "hud_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quest_screen_test {

using Korvane::CharacterQuest;

/// The HUD's quest screen: its list and the detail view of the quest picked in it.
class QuestScreenTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        LoadHud();
        screen = Engine::FindObjectOfType<Korvane::UICharacterQuests>(true);
        ASSERT_TRUE(screen);
        ASSERT_TRUE(screen->uiDialog);
    }

    // Registers a quest whose randomTasks holds exactly one set, so the tasks are known whichever
    // way a set is picked. Called without tasks, it makes a quest that counts as done from the
    // start.
    static Engine::Ref<Korvane::Quest> AddQuest(const std::string& id, const std::string& title,
                                                std::vector<Korvane::QuestTask> tasks = {})
    {
        Engine::Ref<Korvane::Quest> quest = Engine::DataAsset::Create<Korvane::Quest>(id);
        quest->id = id;
        quest->defaultTitle = title;
        quest->randomTasks = {Korvane::QuestTasks{std::move(tasks)}};
        const std::vector<Engine::Ref<Korvane::Quest>> quests{quest};
        Korvane::GameInstance::AddQuests(quests);
        return quest;
    }
    /// The texts of the active task lines of the detail view, in order.
    std::vector<std::string> TaskLines() const
    {
        std::vector<std::string> lines;
        // Lines that are not active in the hierarchy are skipped, so spare ones do not turn up as
        // tasks.
        for (const auto& task : screen->uiDialog->Owner().GetComponentsInChildren<Korvane::UIQuestTask>())
            if (task->Owner().ActiveInHierarchy())
                lines.push_back(task->uiTextTaskDescription->Text());
        return lines;
    }
    std::string DetailTitle() const { return screen->uiDialog->uiTextTitle->Text(); }
    // Uses at(), which throws and so fails the test if the layout names no such object, where
    // plain indexing would read past the end.
    bool DetailDone() const { return screen->uiDialog->questTasksCompleteStatusObjects.at(0)->ActiveSelf(); }

    Engine::Ref<Korvane::UICharacterQuests> screen;
};

TEST_F(QuestScreenTest, WithoutAPlayingCharacterTheScreenListsNothing)
{
    // Cleared before the screen is shown, so the very first draw has no character to take quests
    // from.
    Korvane::GameInstance::SetPlayingCharacter(nullptr);
    screen->Show();
    StepFrame();
    EXPECT_TRUE(screen->listEmptyObject->ActiveSelf());
    EXPECT_FALSE(screen->uiDialog->IsVisible());
    EXPECT_EQ(screen->CacheSelectionManager()->Count(), 0);
}

TEST_F(QuestScreenTest, TheDetailShowsTasksRewardsAndTitleByStateAndKeepsItsQuestAcrossRebuilds)
{
    Engine::Ref<Korvane::MonsterCharacter> zombie = Engine::DataAsset::Create<Korvane::MonsterCharacter>("zombie");
    zombie->defaultTitle = "Zombie";
    Korvane::QuestTask kill;
    kill.taskType = Korvane::QuestTaskType::KillMonster;
    kill.monsterCharacterAmount = {zombie, 10};
    Korvane::QuestTask talk;
    talk.taskType = Korvane::QuestTaskType::TalkToNpc;
    talk.npcEntityTitle = "Mara";
    talk.completeAfterTalked = true;
    const auto cull = AddQuest("cull", "Cull the pack", {kill, talk});
    Engine::Ref<Korvane::JunkItem> bandage = Engine::DataAsset::Create<Korvane::JunkItem>("bandage");
    bandage->maxStack = 10;
    // One bandage offer at level 4 with an amount of 5. That fits within the maxStack of 10, and a
    // single entry is expected; the level differs from 1 so that the check further down means
    // something.
    cull->selectableRewardItems = {{bandage, 4, 5}};
    const auto water = AddQuest("water", "Water run");
    const auto herbs = AddQuest("herbs", "Herbs");

    Engine::Ref<hud_fixture::HudPlayer> player = MakePlayer("Survivor", {0, 0, 0});
    player->SetCurrentHp(180);
    // Runs before the quests are added, so that later changes to the list are reported and reach
    // the screen.
    player->OnSetup();
    Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
    CharacterQuest record = CharacterQuest::Create(cull->DataId());
    // Nine of ten kills leave the quest one step short. The record is a local value, so the player
    // sees it only when it is passed to Add() or Set().
    ASSERT_TRUE(record.AddKillMonster(zombie->DataId(), 9));
    player->Quests().Add(record);
    player->Quests().Add(CharacterQuest::Create(water->DataId()));
    screen->Show();
    StepFrame();

    EXPECT_FALSE(screen->listEmptyObject->ActiveSelf());
    ASSERT_EQ(screen->CacheSelectionManager()->Count(), 2);
    ASSERT_TRUE(screen->uiDialog->IsVisible()) << "the first quest is picked";
    EXPECT_EQ(DetailTitle(), "Cull the pack (Ongoing)");
    // A talk task that completes on talking counts as done, yet reads as still to do.
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Kills Zombie: 9/10", "Talk to Mara"}));
    // The kill task still lacks one, so the whole is not done, even though the talk task already
    // counts.
    EXPECT_FALSE(DetailDone());
    std::vector<Engine::Ref<Korvane::UICharacterItem>> choices;
    for (const auto& item :
         screen->uiDialog->uiSelectableRewardItemContainer->Owner().GetComponentsInChildren<Korvane::UICharacterItem>())
        if (item->Owner().ActiveInHierarchy())
            choices.push_back(item);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0]->CharacterItem().level, 1) << "a reward shows at level 1 whatever level it names";
    EXPECT_EQ(choices[0]->CharacterItem().amount, 5);

    // The tenth kill: every task is done, but the talk still hands it in, so the title stays on going.
    ASSERT_TRUE(record.AddKillMonster(zombie->DataId(), 1));
    // Writes the updated local record over index 0; until then the player's list still says 9 of
    // 10.
    player->Quests().Set(0, record);
    StepFrame(1.0);
    EXPECT_EQ(DetailTitle(), "Cull the pack (Ongoing)");
    EXPECT_TRUE(DetailDone());
    EXPECT_EQ(TaskLines(), (std::vector<std::string>{"Kills Zombie: Complete", "Talk to Mara"}));

    // The second quest (no tasks: all done) picked, then the list rebuilt by a new quest: the pick stays.
    screen->CacheSelectionManager()->Select(1);
    // With no talk task to hand it in, a finished quest gets the completed title, unlike the first
    // one, which stayed on going.
    EXPECT_EQ(DetailTitle(), "Water run (Task Completed)");
    // The new quest goes to the end, so the picked quest keeps index 1 and the right result is the
    // same index and the same title. Falling back to the first quest, as on opening, would show in
    // both.
    player->Quests().Add(CharacterQuest::Create(herbs->DataId()));
    StepFrame();
    ASSERT_EQ(screen->CacheSelectionManager()->Count(), 3);
    EXPECT_EQ(screen->CacheSelectionManager()->SelectedIndex(), 1);
    EXPECT_TRUE(screen->uiDialog->IsVisible());
    EXPECT_EQ(DetailTitle(), "Water run (Task Completed)");
}

}  // namespace quest_screen_test
