/*
 * Checks how GetFilteredList picks quest records for a character's quest list. Each test quest is
 * registered with GameInstance, and a CharacterQuest record refers to it by data id only, so the
 * filter has to look the quest up before it can judge its category. One table of cases runs
 * through a single loop that compares the data ids that come back, which tests the selection and
 * its order together.
 */
#include "client/ui/items/ui_character_quests.h"
#include "engine/assets/data_asset.h"
#include "game/character/character_quest.h"
#include "game/data/world/quest.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quest_views_test {

using Korvane::CharacterQuest;

class QuestViewsTest : public Engine::Testing::SceneTest {
protected:
    // Registers the quest as well as creating it. A record made for a quest that never went
    // through here counts as unknown to the filter.
    static Engine::Ref<Korvane::Quest> AddQuest(const std::string& id, const std::string& category)
    {
        Engine::Ref<Korvane::Quest> quest = Engine::DataAsset::Create<Korvane::Quest>(id);
        quest->id = id;
        quest->category = category;
        const std::vector<Engine::Ref<Korvane::Quest>> quests{quest};
        Korvane::GameInstance::AddQuests(quests);
        return quest;
    }
    static CharacterQuest Record(const Engine::Ref<Korvane::Quest>& quest, bool tracking = false, bool complete = false)
    {
        CharacterQuest record = CharacterQuest::Create(quest->DataId());
        record.isTracking = tracking;
        record.isComplete = complete;
        return record;
    }
    static std::vector<std::int32_t> Ids(const std::vector<CharacterQuest>& records)
    {
        std::vector<std::int32_t> ids;
        for (const CharacterQuest& record : records)
            ids.push_back(record.dataId);
        return ids;
    }
};

TEST_F(QuestViewsTest, TheListFiltersByCategoryTrackingAndCompletionInListOrder)
{
    // The three spellings of the category matter: "MAIN" and "main" must both match a filter of "
    // Main ", while "Side" must not.
    const auto main = AddQuest("water", "MAIN");
    const auto side = AddQuest("herbs", "Side");
    const auto done = AddQuest("fire", "main");
    // No quest is registered under this data id, so the record is missing from the expected list
    // in every case, even where no filter is set.
    const CharacterQuest unknown = CharacterQuest::Create(12345);
    const std::vector<CharacterQuest> records = {Record(side), unknown, Record(main), Record(done, false, true)};

    struct Case {
        std::string what;
        bool onlyTracking, allWhenNoneTracked, hideComplete;
        std::vector<std::string> categories;
        std::vector<CharacterQuest> list;
        std::vector<std::int32_t> expected;
    };
    const std::vector<Case> cases = {
        {"everything known, in order",
         false,
         false,
         false,
         {},
         records,
         {side->DataId(), main->DataId(), done->DataId()}},
        {"categories trimmed and of any case",
         false,
         false,
         false,
         {" Main "},
         records,
         {main->DataId(), done->DataId()}},
        {"completed hidden", false, false, true, {}, records, {side->DataId(), main->DataId()}},
        {"only tracked, none tracked", true, false, false, {}, records, {}},
        {"only tracked, all when none is",
         true,
         true,
         false,
         {},
         records,
         {side->DataId(), main->DataId(), done->DataId()}},
        {"only tracked, one tracked", true, true, false, {}, {Record(side), Record(main, true)}, {main->DataId()}},
    };
    // Each case is copied because GetFilteredList rewrites the categories it is given, and the
    // table itself is const.
    for (Case item : cases) {
        SCOPED_TRACE(item.what);
        EXPECT_EQ(Ids(Korvane::UICharacterQuestsUtils::GetFilteredList(
                      item.list, item.onlyTracking, item.allWhenNoneTracked, item.hideComplete, item.categories)),
                  item.expected);
        // Only the case with " Main " has a category, so this loop does nothing for the others.
        for (const std::string& category : item.categories)
            EXPECT_EQ(category, "main") << "the filter is normalised in place";
    }
}

}  // namespace quest_views_test
