/*
 * Checks which hand's weapon GetAvailableWeapon answers with when one or both hands are unusable.
 * The fixture overwrites the hand items and flags in one record's cache, and the query, given that
 * same record, must answer from them. The record is not changed in between, so nothing calls for
 * recomputing the values set by hand.
 */
#include "game/character/character_data.h"
#include "game/character/character_data_queries.h"
#include "game/rules/caches/character_data_cache.h"
#include "game/rules/caches/character_data_cache_manager.h"
#include "rules_fixtures.h"

#include <gtest/gtest.h>

namespace character_hand_queries_test {

using namespace Korvane;

class UsableHand : public Testing::RulesTest {
protected:
    /// Computes the record's cache once, then sets which hands it reports usable.
    void Hands(bool right, bool left)
    {
        Engine::Ref<CharacterDataCache> cache = CharacterDataCacheManager::GetCaches(record);
        cache->SetRightHandItem(rightItem);
        cache->SetLeftHandItem(leftItem);
        cache->SetIsRightHandItemAvailable(right);
        cache->SetIsLeftHandItemAvailable(left);
    }

    CharacterData record;
    CharacterItem rightItem = CharacterItem::Create(11);
    CharacterItem leftItem = CharacterItem::Create(22);
};

TEST_F(UsableHand, TheRightHandFallsBackToTheLeftAndNeitherAnswersTheRight)
{
    struct Case {
        bool right;
        bool left;
        bool askLeft;
        bool answerLeft;
    };
    // In the second row the right hand is asked for but only the left is usable, so left is the
    // answer. With neither usable the right item comes back, even when the left was asked for.
    const Case cases[] = {
        {true, true, false, false}, {false, true, false, true},  {true, true, true, true},
        {true, false, true, false}, {false, false, true, false}, {false, false, false, false},
    };
    for (const Case& c : cases) {
        Hands(c.right, c.left);
        bool isLeftHand = c.askLeft;
        // isLeftHand goes in as the wished hand and comes back as the hand chosen.
        CharacterItem item = CharacterDataExtensions::GetAvailableWeapon(record, isLeftHand);
        EXPECT_EQ(isLeftHand, c.answerLeft) << c.right << c.left << c.askLeft;
        EXPECT_EQ(item, c.answerLeft ? leftItem : rightItem) << c.right << c.left << c.askLeft;
    }
}

}  // namespace character_hand_queries_test
