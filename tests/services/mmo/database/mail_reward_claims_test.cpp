/*
 * Runs five claim calls in turn over one shared set of character, currency and change-list
 * objects, then checks those objects once at the end. The fixture gives the change lists starting
 * values that differ from empty, so that a call which cleared or added to them would show. The
 * database client points at a test service that records its requests, which is how a database call
 * would be noticed.
 */
#include "services/mmo/database/database_rest_client.h"
#include "services/rest/service_utils.h"

#include "game/character/player_character_data.h"
#include "game/instance/ui_text_keys.h"

#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

#include "support/engine_test.h"
#include "support/services/database_service.h"

#include <gtest/gtest.h>

#include <functional>

namespace Korvane {
namespace {

// A map server's claim of mail rewards is the user web service's work here: every form answers that the service is
// not available, leaves the character and the change lists as they were and asks the database nothing.
class MailRewardClaimsTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        database = &Engine::CreateObject("database").AddComponent<DatabaseRestClient>();
        // The service is a member, so it is already built when SetUp runs and its address can be
        // read here.
        database->apiUrl = service.ApiUrl();
        character.SetId("c1");
        character.SetUserId("u1");
        changeCurrencies.softCurrency = 4;
        changeContents = {UnlockableContent{UnlockableContentType::Skin, 12, 3, false}};
        byIndexes[2] = 1;
        byIds["stack-1"] = 5;
    }

    Testing::DatabaseServiceStandIn service;
    DatabaseRestClient* database = nullptr;
    PlayerCharacterData character;
    UserCurrencies changeCurrencies;
    std::vector<UnlockableContent> changeContents;
    // The last number is the amount, which the test reads back as 2.
    std::vector<ItemAmount> decreaseItems{ItemAmount{{}, 1, 2}};
    tsl::ordered_map<std::int32_t, std::int32_t> byIndexes;
    tsl::ordered_map<std::string, std::int32_t> byIds;
};

TEST_F(MailRewardClaimsTest, EveryFormAnswersServiceNotAvailableAndChangesNothing)
{
    MailRestClient::ClaimableMailDto block;
    block.id = 42;
    block.softCurrency = 10;
    block.items = "7:2";
    const Mail mail = ServiceUtils::GetMail(block, 1);
    UserCurrencies totals;
    totals.hardCurrency = 3;
    // The overloads take different arguments, so each call is wrapped to give one common type. The
    // wrappers capture by reference, so all five work on the same fixture objects and the mail
    // built above.
    const std::vector<std::function<Engine::Task<UITextKeys>()>> claims = {
        [&] {
            return ServiceUtils::ClaimMailRewards(*database, block, character, changeCurrencies, changeContents,
                                                  decreaseItems, byIndexes, byIds, true, 3);
        },
        [&] {
            return ServiceUtils::ClaimMailRewards(*database, mail, character, changeCurrencies, changeContents,
                                                  decreaseItems, byIndexes, byIds, false);
        },
        [&] {
            // The list form gets the same mail twice.
            return ServiceUtils::ClaimMailRewards(*database, std::vector<Mail>{mail, mail}, character, changeCurrencies,
                                                  changeContents, decreaseItems, byIndexes, byIds, false);
        },
        [&] {
            return ServiceUtils::ClaimRewards(*database, totals, mail.Currencies(), mail.UnlockableContents(),
                                              mail.Items(), character, changeCurrencies, changeContents, decreaseItems,
                                              byIndexes, byIds, true);
        },
        [&] { return ServiceUtils::UpdateQuestTaskCurrencie("u1", totals); },
    };
    for (std::size_t i = 0; i < claims.size(); ++i) {
        SCOPED_TRACE(i);
        // The claim starts only here. No frame is stepped in this loop, so a task that waited for
        // one would not be done at the next check.
        Engine::Task<UITextKeys> claim = claims[i]();
        ASSERT_TRUE(claim.IsDone()) << "the answer comes at once";
        EXPECT_EQ(claim.GetResult(), UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
    }
    // Still the 4 from SetUp: adding the 10 soft currency of the block even once would have made
    // it 14.
    EXPECT_EQ(changeCurrencies.softCurrency, 4);
    // The totals passed to ClaimRewards hold 3 hard currency, which would appear here if they were
    // granted.
    EXPECT_EQ(changeCurrencies.hardCurrency, 0);
    ASSERT_EQ(changeContents.size(), 1u);
    EXPECT_EQ(changeContents[0].progression, 3);
    ASSERT_EQ(decreaseItems.size(), 1u);
    EXPECT_EQ(decreaseItems[0].amount, 2);
    EXPECT_EQ(byIndexes.size(), 1u);
    EXPECT_EQ(byIds.at("stack-1"), 5);
    EXPECT_EQ(character.UserCurrencies().softCurrency, 0);
    // Checked after the loop, so one look covers all five calls.
    EXPECT_TRUE(service.Requests().empty());
}

}  // namespace
}  // namespace Korvane
