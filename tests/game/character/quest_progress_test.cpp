/*
 * Follows a quest record from its first kill to the hand-in, with one quest of three tasks shared
 * by the tests. A CharacterQuest stores an id, kill counts and completed task indexes; goals are
 * looked up in the registered quest, and collected items are counted from the character's
 * inventory. Progress of single tasks is checked first, then the all-done answer, then whether a
 * given NPC may complete the quest. Tests edit the quest after creating a record, and the record
 * sees the edit because it looks up the same object.
 */
#include "engine/assets/data_asset.h"
#include "engine/net/network_identity.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_item.h"
#include "game/character/character_quest.h"
#include "game/character/player_character_data.h"
#include "game/data/world/monster_character.h"
#include "game/data/world/quest.h"
#include "game/entities/npc/npc_entity.h"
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
        // Built afresh for each test, so the edits some of them make to its tasks do not carry
        // over.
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
        // With a single task set, the index picked at creation can only be 0, which keeps the
        // tests free of chance.
        quest->randomTasks = {set};
        // Records made from a bare id find their quest through this map; without the entry they
        // would behave like the unknown quest tested below.
        GameInstance::Quests()[quest->DataId()] = quest;
    }

    Engine::Ref<MonsterCharacter> walker;
    // Deliberately not part of any task, so kills of it must be turned down.
    Engine::Ref<MonsterCharacter> runner;
    Engine::Ref<Quest> quest;
};

TEST_F(QuestProgressTest, KillsAreCountedForTheQuestsMonstersOnlyAndNotCapped)
{
    CharacterQuest record = CharacterQuest::Create(*quest);
    EXPECT_EQ(record.dataId, quest->DataId());
    EXPECT_EQ(record.randomTasksIndex, 0);
    EXPECT_EQ(record.GetQuest(), quest);

    // Two calls add up under one entry: 7 + 5 = 12, which is reported as it is although the goal
    // is 10.
    EXPECT_TRUE(record.AddKillMonster(walker->DataId(), 7));
    EXPECT_TRUE(record.AddKillMonster(walker->DataId(), 5));
    // A monster no task asks for returns false and leaves no entry behind, so the map keeps its
    // size of 1.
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

    // No quest has this id. The outputs still hold the walker title, 10 and true from the call
    // above, so the checks prove that they are reset and not just left alone.
    CharacterQuest unknown = CharacterQuest::Create(12345);
    EXPECT_FALSE(unknown.GetQuest());
    EXPECT_FALSE(unknown.AddKillMonster(walker->DataId(), 1));
    EXPECT_TRUE(unknown.killedMonsters.empty());
    EXPECT_EQ(unknown.GetProgress(&character, 0, title, target, done), 0);
    EXPECT_TRUE(title.empty());
    EXPECT_EQ(target, 0);
    EXPECT_FALSE(done);
    // Without a character even kill progress reads 0, although the record itself holds 12 kills.
    // Tasks are numbered 0 to 2, so 3 and -1 fall just outside on either side.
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
    // Starts as true so that the false afterwards must have been written by the call.
    bool talkCompletes = true;
    EXPECT_FALSE(record.IsAllTasksDone(&character, talkCompletes));
    EXPECT_FALSE(talkCompletes);

    // Two stacks of 3 and 2 reach the goal of 5 only when summed over the inventory.
    character.NonEquipItems().Add(CharacterItem::Create(*beans, 1, 3));
    character.NonEquipItems().Add(CharacterItem::Create(*beans, 1, 2));
    bool done = false;
    EXPECT_EQ(record.GetProgress(&character, 1, done), 5);
    EXPECT_TRUE(done);
    // The talk has no count to gather: it stays at 0 until its index is in completedTasks or the
    // task is set to complete by talking.
    EXPECT_EQ(record.GetProgress(&character, 2, done), 0);
    EXPECT_FALSE(done);
    EXPECT_FALSE(record.IsAllTasksDone(&character, talkCompletes));

    // The value is the position of the talk in the task set, not an NPC id. The quest is now done,
    // but talkCompletes stays false because this talk was not set to hand it in.
    record.completedTasks.push_back(2);
    EXPECT_TRUE(record.IsAllTasksDone(&character, talkCompletes));
    EXPECT_FALSE(talkCompletes);

    record.completedTasks.clear();
    // With the flag set, the talk counts as 1 and done with nothing recorded, and talkCompletes
    // tells the caller that the talk itself finishes the quest.
    quest->randomTasks[0].tasks[2].completeAfterTalked = true;
    EXPECT_EQ(record.GetProgress(&character, 2, done), 1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(record.IsAllTasksDone(&character, talkCompletes));
    EXPECT_TRUE(talkCompletes);
}

// Gives the NPC its number through the network identity; that number is what a talk task's
// npcEntityId is compared with, so 7 is the quest's NPC and 8 is not.
Engine::Ref<NpcEntity> MakeNpc(const char* name, int32_t entityId)
{
    Engine::SceneObject& object = Engine::CreateObject(name);
    object.AddComponent<Engine::NetworkIdentity>().hashAssetId = entityId;
    return Engine::Ref<NpcEntity>(object.AddComponent<NpcEntity>());
}

TEST_F(QuestProgressTest, AQuestEndingInATalkIsHandedInOnlyAtThatNpc)
{
    PlayerCharacterData character;
    // The beans are complete from the start, which leaves the kills as the one thing missing in
    // the first check.
    character.NonEquipItems().Add(CharacterItem::Create(*beans, 1, 5));
    CharacterQuest record = CharacterQuest::Create(quest->DataId());
    const Engine::Ref<NpcEntity> keeper = MakeNpc("keeper", 7);
    const Engine::Ref<NpcEntity> stranger = MakeNpc("stranger", 8);
    quest->randomTasks[0].tasks[2].completeAfterTalked = true;

    // An unfinished task fails at every NPC.
    EXPECT_FALSE(record.IsAllTasksDoneAndIsCompletingTarget(&character, keeper));
    record.AddKillMonster(walker->DataId(), 10);
    // Only the NPC the talk names is accepted. A different one, an empty reference or a null
    // character gives false, though all tasks are done.
    EXPECT_TRUE(record.IsAllTasksDoneAndIsCompletingTarget(&character, keeper));
    EXPECT_FALSE(record.IsAllTasksDoneAndIsCompletingTarget(&character, stranger));
    EXPECT_FALSE(record.IsAllTasksDoneAndIsCompletingTarget(&character, {}));
    EXPECT_FALSE(record.IsAllTasksDoneAndIsCompletingTarget(nullptr, keeper));
    EXPECT_FALSE(NpcEntity::IsAllTasksDoneAndIsCompletingTarget(character, record, stranger));

    // Two handing-in talks at different NPCs: no one NPC completes the quest.
    QuestTask second = quest->randomTasks[0].tasks[2];
    // Copied out by value before the push, so growing the vector cannot invalidate it.
    second.npcEntityId = 8;
    quest->randomTasks[0].tasks.push_back(second);
    EXPECT_FALSE(record.IsAllTasksDoneAndIsCompletingTarget(&character, keeper));
    EXPECT_FALSE(NpcEntity::IsAllTasksDoneAndIsCompletingTarget(character, record, keeper));
    EXPECT_FALSE(record.IsAllTasksDoneAndIsCompletingTarget(&character, stranger));

    // A talk that does not complete the quest is no hand-in: any NPC, or none, will do once it is done.
    for (QuestTask& task : quest->randomTasks[0].tasks)
        task.completeAfterTalked = false;
    // Index 3 is the talk added above. With the flags off, both talks need a recorded completion
    // before the quest counts as done.
    record.completedTasks = {2, 3};
    EXPECT_TRUE(record.IsAllTasksDoneAndIsCompletingTarget(&character, stranger));
    EXPECT_TRUE(record.IsAllTasksDoneAndIsCompletingTarget(&character, {}));
}

TEST_F(QuestProgressTest, DefaultAndMonsterWeaponsCarryTheSharedId)
{
    // Both factories have to agree on id, level, amount, seed and version, so one loop holds them
    // to the same values.
    for (const CharacterItem& weapon : {CharacterItem::CreateDefaultWeapon(), CharacterItem::CreateMonsterWeapon()}) {
        EXPECT_EQ(weapon.id, CharacterItem::DEFAULT_WEAPON_ID);
        EXPECT_EQ(weapon.level, 1);
        EXPECT_EQ(weapon.amount, 1);
        EXPECT_EQ(weapon.randomSeed, 0);
        EXPECT_EQ(weapon.version, CharacterItem::CURRENT_VERSION);
    }
}

}  // namespace quest_progress_test
