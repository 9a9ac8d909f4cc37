/*
 * Checks the short notices that appear when a player's quest list changes. The notification
 * manager keeps comparingQuests, a snapshot of the list, and compares it with the list on each
 * reported change to work out which quest to name; the message handler then holds the resulting
 * lines, which Shown() reads back. The player has to be set up and made the playing character
 * before the manager's Setup() is called.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_quest_notification_manager.h"
#include "client/ui/scenes/ui_game_message_handler.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_quest.h"
#include "game/data/world/quest.h"
#include "game/instance/game_instance.h"
#include "hud_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quest_notices_test {

using Korvane::CharacterQuest;

/// The HUD's quest notices over a playing character whose quest list the test changes.
class QuestNoticesTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        LoadHud();
        player = MakePlayer("Survivor", {0, 0, 0});
        player->SetCurrentHp(180);
        player->OnSetup();  // what spawning runs: the lists report their operations from now on
        Korvane::GameInstance::SetPlayingCharacterAsEntity(player);
        notices = Engine::FindObjectOfType<Korvane::UIQuestNotificationManager>(true);
        messages = Engine::FindObjectOfType<Korvane::UIGameMessageHandler>(true);
        ASSERT_TRUE(notices);
        ASSERT_TRUE(messages);
    }

    // Makes a quest and adds it to the game instance's registry. A list record is created from a
    // data id alone, so the title in a notice has to be looked up there.
    static Engine::Ref<Korvane::Quest> AddQuest(const std::string& id, const std::string& title)
    {
        Engine::Ref<Korvane::Quest> quest = Engine::DataAsset::Create<Korvane::Quest>(id);
        quest->id = id;
        quest->defaultTitle = title;
        const std::vector<Engine::Ref<Korvane::Quest>> quests{quest};
        Korvane::GameInstance::AddQuests(quests);
        return quest;
    }
    /// The notices up now, oldest first, and the count of them.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& line : messages->messageContainer->Owner().GetComponentsInChildren<Korvane::TextWrapper>())
            texts.push_back(line->Text());
        return texts;
    }

    Engine::Ref<hud_fixture::HudPlayer> player;
    Engine::Ref<Korvane::UIQuestNotificationManager> notices;
    Engine::Ref<Korvane::UIGameMessageHandler> messages;
};

TEST_F(QuestNoticesTest, NoticesFollowTheListByIndexOnceHoweverOftenItWasSetUp)
{
    const auto water = AddQuest("water_run", "Water run");
    const auto fire = AddQuest("firewood", "Firewood");
    // Called twice on purpose: if each call added another listener, every change below would be
    // announced twice.
    notices->Setup();
    notices->Setup();
    player->Quests().Add(CharacterQuest::Create(water->DataId()));
    EXPECT_TRUE(Shown().empty()) << "nothing within the first second";
    // Moves past the quiet first second. The quest added during it gave no notice but still
    // belongs in the snapshot.
    StepFrame(1.2);

    // Inserting at the front moves the water quest from index 0 to 1, so a snapshot that merely
    // appended would name the wrong quest later.
    player->Quests().Insert(0, CharacterQuest::Create(fire->DataId()));
    EXPECT_EQ(Shown(), std::vector<std::string>{"Firewood (Ongoing)"}) << "one notice, not one per set-up";
    ASSERT_EQ(notices->comparingQuests.size(), 2u);
    EXPECT_EQ(notices->comparingQuests[0].dataId, fire->DataId()) << "inserted where the list has it";

    CharacterQuest done = player->Quests().Get(1);
    done.isComplete = true;
    player->Quests().Set(1, done);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Firewood (Ongoing)", "Water run (Completed)"}))
        << "the completed quest is the one at that index";

    // A snapshot that drifted from the list is rebuilt silently, and the next change compares with the list.
    notices->comparingQuests.erase(notices->comparingQuests.begin());
    CharacterQuest again = player->Quests().Get(0);
    player->Quests().Set(0, again);
    ASSERT_EQ(notices->comparingQuests.size(), 2u);
    EXPECT_EQ(notices->comparingQuests[1].dataId, water->DataId());
    EXPECT_EQ(Shown().size(), 2u);
}

}  // namespace quest_notices_test
