#include "engine/assets/data_asset.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/character/player_character_data.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/quest.h"
#include "game/instance/game_instance.h"
#include "registered_items.h"

#include <gtest/gtest.h>

namespace quest_progress_test {

using namespace Korvane;

// A quest of one task set: 10 walkers, 5 beans, then a talk to NPC 7 that hands it in.
class QuestProgressTest : public Testing::RegisteredItemsTest {
protected:
    void SetUp() override
    {
        RegisteredItemsTest::SetUp();
        walker = Engine::DataAsset::Create<MonsterCharacter>("walker");
        runner = Engine::DataAsset::Create<MonsterCharacter>("runner");
        quest = Engine::DataAsset::Create<Quest>("clear_the_road");
        QuestTasks set;
        QuestTask kill;
        kill.taskType = QuestTaskType::KillMonster;
        kill.monsterCharacterAmount = {walker, 10};
        QuestTask collect;
        collect.taskType = QuestTaskType::CollectItem;
        collect.itemAmount = {beans, 0, 5};
        QuestTask talk;
        talk.taskType = QuestTaskType::TalkToNpc;
        talk.npcEntityId = 7;
        set.tasks = {kill, collect, talk};
        quest->randomTasks = {set};
        GameInstance::Quests()[quest->DataId()] = quest;
    }

    Engine::Ref<MonsterCharacter> walker;
    Engine::Ref<MonsterCharacter> runner;
    Engine::Ref<Quest> quest;
};

TEST_F(QuestProgressTest, KillsAreCountedForTheQuestsMonstersOnlyAndNotCapped)
{
    CharacterQuest record = CharacterQuest::Create(*quest);
    EXPECT_EQ(record.dataId, quest->DataId());
    EXPECT_EQ(record.randomTasksIndex, 0);
    EXPECT_EQ(record.GetQuest(), quest);

    EXPECT_TRUE(record.AddKillMonster(walker->DataId(), 7));
    EXPECT_TRUE(record.AddKillMonster(walker->DataId(), 5));
    EXPECT_FALSE(record.AddKillMonster(runner->DataId(), 1));
    EXPECT_EQ(record.killedMonsters.size(), 1u);

    PlayerCharacterData character;
    std::string title;
    int32_t target = 0;
    bool done = false;
    EXPECT_EQ(record.GetProgress(&character, 0, title, target, done), 12);
    EXPECT_EQ(title, walker->Title());
    EXPECT_EQ(target, 10);
    EXPECT_TRUE(done);

    CharacterQuest unknown = CharacterQuest::Create(12345);
    EXPECT_FALSE(unknown.GetQuest());
    EXPECT_FALSE(unknown.AddKillMonster(walker->DataId(), 1));
    EXPECT_TRUE(unknown.killedMonsters.empty());
    EXPECT_EQ(unknown.GetProgress(&character, 0, title, target, done), 0);
    EXPECT_TRUE(title.empty());
    EXPECT_EQ(target, 0);
    EXPECT_FALSE(done);
    EXPECT_EQ(record.GetProgress(nullptr, 0, done), 0);
    EXPECT_EQ(record.GetProgress(&character, 3, done), 0);
    EXPECT_EQ(record.GetProgress(&character, -1, done), 0);
    EXPECT_FALSE(done);
}

TEST_F(QuestProgressTest, EveryTaskMustBeDoneInOrderAndATalkThatCompletesIsDoneAtOnce)
{
    PlayerCharacterData character;
    CharacterQuest record = CharacterQuest::Create(quest->DataId());
    record.AddKillMonster(walker->DataId(), 10);
    bool talkCompletes = true;
    EXPECT_FALSE(record.IsAllTasksDone(&character, talkCompletes));
    EXPECT_FALSE(talkCompletes);

    character.NonEquipItems().Add(CharacterItem::Create(*beans, 1, 3));
    character.NonEquipItems().Add(CharacterItem::Create(*beans, 1, 2));
    bool done = false;
    EXPECT_EQ(record.GetProgress(&character, 1, done), 5);
    EXPECT_TRUE(done);
    EXPECT_EQ(record.GetProgress(&character, 2, done), 0);
    EXPECT_FALSE(done);
    EXPECT_FALSE(record.IsAllTasksDone(&character, talkCompletes));

    record.completedTasks.push_back(2);
    EXPECT_TRUE(record.IsAllTasksDone(&character, talkCompletes));
    EXPECT_FALSE(talkCompletes);

    record.completedTasks.clear();
    quest->randomTasks[0].tasks[2].completeAfterTalked = true;
    EXPECT_EQ(record.GetProgress(&character, 2, done), 1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(record.IsAllTasksDone(&character, talkCompletes));
    EXPECT_TRUE(talkCompletes);
}

TEST_F(QuestProgressTest, DefaultAndMonsterWeaponsCarryTheSharedId)
{
    for (const CharacterItem& weapon : {CharacterItem::CreateDefaultWeapon(), CharacterItem::CreateMonsterWeapon()}) {
        EXPECT_EQ(weapon.id, CharacterItem::DEFAULT_WEAPON_ID);
        EXPECT_EQ(weapon.level, 1);
        EXPECT_EQ(weapon.amount, 1);
        EXPECT_EQ(weapon.randomSeed, 0);
        EXPECT_EQ(weapon.version, CharacterItem::CURRENT_VERSION);
    }
}

}  // namespace quest_progress_test
