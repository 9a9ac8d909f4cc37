#include "services/rest/battle_pass_rest_client.h"
#include "services/rest/daily_rewarding_rest_client.h"
#include "services/rest/gacha_rest_client.h"
#include "services/rest/service_utils.h"
#include "services/rest/shop_rest_client.h"

#include "engine/base/binary.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/instance/game_instance.h"

#include "support/engine_test.h"
#include "support/logged_errors.h"
#include "support/services/user_service_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace Korvane {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::StandInRequest;
using Engine::Testing::UserServiceStandIn;

/// The player's account services against the stand-in: each call's request as sent, and its answer read back.
class AccountWebServicesTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        service.Start();
        Engine::SceneObject& object = Engine::CreateObject("Services");
        shop = Engine::RefTo(object.AddComponent<ShopRestClient>());
        gacha = Engine::RefTo(object.AddComponent<GachaRestClient>());
        daily = Engine::RefTo(object.AddComponent<DailyRewardingRestClient>());
        battlePass = Engine::RefTo(object.AddComponent<BattlePassRestClient>());
        // The list names the base type because the four Get() calls return different pointer
        // types, from which a bare braced list could not deduce one.
        for (BaseMMORestClient* client :
             std::initializer_list<BaseMMORestClient*>{shop.Get(), gacha.Get(), daily.Get(), battlePass.Get()}) {
            // The clients' base URL ends in a slash, while SignIn adds its own to the bare service
            // URL. The targets seen by the tests therefore start with a single slash, as in
            // /shop/7.
            client->apiUrl = service.Url() + "/";
            // Tests compare this value with Last().apiKey on the calls that carry the secret
            // instead of the player's token.
            client->appSecret = "plomby";
        }
    }
    void TearDown() override
    {
        // The token is not part of the fixture, so without this it would outlive the test and the
        // next one would start signed in.
        GameInstance::SetAccessToken(std::nullopt);
        EngineTest::TearDown();
    }

    // Drives a task to its end on the test's own thread by stepping frames, then hands out its
    // result. The call blocks, so requests made through it go out one after another and Last()
    // belongs to the call just finished.
    template <class T>
    T Finish(Engine::Task<T> task)
    {
        // The deadline keeps a request that never completes from holding the loop forever. A
        // steady clock is used so that a change of the system time can't shorten or stretch the
        // wait.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }
    // Logs in as a guest through the static RestClient::Post, stores the access token for later
    // calls and returns the user id. The udid is pasted into the JSON as it stands, so it must
    // hold no quotes or backslashes. The reply must hold accessToken and userId as strings.
    std::string SignIn(const std::string& udid)
    {
        const std::string body = R"({"udid":")" + udid + R"("})";
        auto result = Finish(RestClient::Post(service.Url() + "/auth/login-guest",
                                              RestClient::RequestContent{"application/json", body}, "",
                                              RestClient::BearerAuthHeaderSettings));
        const Engine::Value tokens = Engine::Json::Parse(result.StringContent());
        GameInstance::SetAccessToken(std::string(*tokens.Find("accessToken")->TryString()));
        return std::string(*tokens.Find("userId")->TryString());
    }
    // Returns a copy of the newest request, so at least one must have been sent. Read it right
    // after the call under test, since the next request takes its place.
    StandInRequest Last() const { return service.Requests().back(); }

    UserServiceStandIn service;
    Engine::Ref<ShopRestClient> shop;
    Engine::Ref<GachaRestClient> gacha;
    Engine::Ref<DailyRewardingRestClient> daily;
    Engine::Ref<BattlePassRestClient> battlePass;
};

TEST_F(AccountWebServicesTest, AShopPurchaseDeliversMailAndCountsAgainstTheLimit)
{
    // The id is kept because both the purchase body and the receiver of the mail are compared with
    // it.
    const std::string userId = SignIn("shop-1");
    // The extra field is JSON inside a JSON string, hence the escaped quotes: the list answer
    // delivers it as text and ReadExtra parses it in a second step. A perUserLimit of 1 makes the
    // second purchase fail.
    service.AddRow("shop", R"({"id":7,"tag":"gems","title":"Pouch","currencyType":0,"currencyAmount":5,
        "softCurrency":40,"items":"","extra":"{\"discountAmount\":1.5,\"isPromotion\":true,\"subscriptions\":[]}",
        "perUserLimit":1,"perDayLimit":0,"perWeekLimit":0})");
    // The counterpart to entry 7: a limit of 0 means no limit, and without an extra field
    // ReadExtra has nothing to return.
    service.AddRow("shop", R"({"id":8,"tag":"other","title":"Free","perUserLimit":0})");

    // A null tag is left out of the query altogether, so both rows come back. The call with "gems"
    // further down gets only entry 7.
    const auto list = Finish(shop->GetShops(std::nullopt, 0, 50));
    EXPECT_EQ(Last().target, "/shop?skip=0&take=50");
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
    ASSERT_TRUE(list.HasContent());
    // ASSERT ends the test on a mismatch, because the lines below index both entries.
    ASSERT_EQ(list.Content().size(), 2u);
    EXPECT_TRUE(list.Content()[0].HasLimit());
    EXPECT_FALSE(list.Content()[1].HasLimit());
    const std::optional<ShopRestClient::ShopExtra> extra = ShopRestClient::ReadExtra(list.Content()[0].extra);
    ASSERT_TRUE(extra.has_value());
    EXPECT_TRUE(extra->isPromotion);
    EXPECT_FALSE(ShopRestClient::ReadExtra(list.Content()[1].extra).has_value());
    EXPECT_EQ(Finish(shop->GetShops(std::string("gems"), 0, 50)).Content().size(), 1u);

    EXPECT_TRUE(Finish(shop->GetShopStatus(7)).Content().canPurchase);
    EXPECT_EQ(Last().target, "/shop/status/7");
    const auto bought = Finish(shop->ShopBuyItem({userId, 7, 1}));
    EXPECT_EQ(Last().body, R"({"userId":")" + userId + R"(","id":7,"amount":1})");
    ASSERT_TRUE(bought.HasContent());
    ASSERT_EQ(bought.Content().size(), 1u);
    // The mail carries the 40 soft currency of the shop row, for an amount of 1.
    EXPECT_EQ(bought.Content()[0].softCurrency, 40);
    ASSERT_EQ(service.Mails().size(), 1u);
    EXPECT_EQ(service.Mails()[0].receiverId, userId);

    // The limit of 1 less the one purchase leaves 0, so the same status call that allowed buying
    // before now refuses it.
    const auto status = Finish(shop->GetShopStatus(7));
    EXPECT_FALSE(status.Content().canPurchase);
    EXPECT_EQ(status.Content().remainingAmount, 0);
    // An error body is no list of mails.
    Engine::Testing::ExpectLoggedError("Can't deserialize content: {\"error\":\"The purchase limit is reached\"}");
    EXPECT_TRUE(RestClientResultExtensions::IsError(Finish(shop->ShopBuyItem({std::nullopt, 7, 1}))));
    EXPECT_EQ(Last().body, R"({"id":7,"amount":1})");  // a null user stays out

    // Only one entry is expected although two purchases were tried: the refused one is not logged.
    const auto logs = Finish(shop->GetLogs(0, 10));
    EXPECT_EQ(Last().target, "/shop/log?skip=0&take=10");
    ASSERT_EQ(logs.Content().size(), 1u);
    EXPECT_EQ(Finish(shop->GetLog(static_cast<std::int32_t>(logs.Content()[0].id))).Content().shopId, 7);
    EXPECT_EQ(Finish(shop->GetShop(7)).Content().title, "Pouch");
    EXPECT_EQ(Last().target, "/shop/7");
}

TEST_F(AccountWebServicesTest, ShopAdministrationSendsTheSecretAndNoToken)
{
    // The player is signed in on purpose: the empty authorization below then shows that the token
    // is left out, not that there was none.
    SignIn("shop-2");
    ShopRestClient::ShopAddItemsDto add;
    // Both items share the tag "3", written as digits because DeleteItemByTag is called with the
    // number 3. Two items are added, deleting id 4 leaves one, and deleting by tag then reports a
    // count of 1 and empties the table.
    add.items.push_back(ShopRestClient::ShopDto{.id = 3, .tag = "3", .title = "Box"});
    add.items.push_back(ShopRestClient::ShopDto{.id = 4, .tag = "3", .title = "Crate"});
    EXPECT_EQ(Finish(shop->AddItems(add)).Content().count, 2);
    EXPECT_EQ(Last().apiKey, "plomby");
    EXPECT_TRUE(Last().authorization.empty());
    // The outer id picks the row and data holds the new values. The tag is sent again with the
    // title, since the delete by tag below must still find this item.
    ShopRestClient::ShopUpdateItemDto update{.id = 3, .data = {.tag = "3", .title = "Big box"}};
    EXPECT_EQ(Finish(shop->UpdateItem(update)).Content().title, "Big box");
    EXPECT_EQ(Last().method, "POST");
    EXPECT_EQ(Finish(shop->DeleteItemById(4)).Content().title, "Crate");
    EXPECT_EQ(Last().target, "/shop/delete-item-id?id=4");
    EXPECT_EQ(Finish(shop->DeleteItemByTag(3)).Content().count, 1);
    EXPECT_EQ(Last().target, "/shop/delete-item-tag?tag=3");
    EXPECT_EQ(Last().apiKey, "plomby");
    // Both deletes pass their argument in the query, so the body stays empty.
    EXPECT_TRUE(Last().body.empty());
    EXPECT_TRUE(service.Rows("shop").empty());
}

TEST_F(AccountWebServicesTest, AGachaDrawCountsTowardsItsGuarantee)
{
    const std::string userId = SignIn("gacha-1");
    // The box has a single ordinary prize, so the rarity of a draw is known beforehand. Its
    // guarantee of 10 equals the ten draws made below, which takes the progress from 0 to full in
    // one call.
    service.AddRow("gacha", R"({"id":1,"name":"c","title":"Weapons","gachas":[{"id":5,"currencyType":1,
        "priceOne":10,"priceTen":90,"items":[{"id":50,"gachaId":5,"title":"Sword","rarity":4,"softCurrency":2}],
        "guaranteeItem":{"id":9,"guarantee":10,"gachaId":5,"items":[{"id":51,"gachaId":5,"title":"Crown"}]}}]})");

    const auto categories = Finish(gacha->GetGacha(userId));
    EXPECT_EQ(Last().target, "/gacha/" + userId);
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
    ASSERT_TRUE(categories.HasContent());
    const GachaRestClient::GachaBoxDto box = categories.Content().gachaCategory.at(0).gachas.at(0);
    EXPECT_EQ(GachaRestClient::GuaranteeProgress(box, categories.Content().userGachaCount), 0.0f);

    // Nothing has been drawn yet, so the claim is refused. The body shows that a count of 0 is
    // still sent, while the null user is left out.
    const auto tooEarly = Finish(gacha->ClaimGuaranteeRewards({std::nullopt, 5, 0}));
    EXPECT_EQ(Last().body, R"({"gachaId":5,"count":0})");
    EXPECT_TRUE(RestClientResultExtensions::IsError(tooEarly));

    const auto drawn = Finish(gacha->OpenGachaRewards({std::nullopt, 5, 10}));
    EXPECT_EQ(Last().body, R"({"gachaId":5,"count":10})");
    ASSERT_TRUE(drawn.HasContent());
    EXPECT_EQ(drawn.Content().rewardData.size(), 10u);
    EXPECT_EQ(drawn.Content().rewardData[0].rarity, 4);
    // Ten draws against a guarantee of 10 give 10 / 10 = 1, the point at which the claim opens.
    EXPECT_GE(GachaRestClient::GuaranteeProgress(box, drawn.Content().userGachaCount), 1.0f);

    const auto claimed = Finish(gacha->ClaimGuaranteeRewards({std::nullopt, 5, 0}));
    ASSERT_TRUE(claimed.HasContent());
    EXPECT_EQ(claimed.Content().rewardData.at(0).title, "Crown");
    // Claiming uses up the progress: the returned counts put the same box back at 0.
    EXPECT_EQ(GachaRestClient::GuaranteeProgress(box, claimed.Content().userGachaCount), 0.0f);

    // This lookup takes the gacha id as text and goes out with the secret.
    EXPECT_EQ(Finish(gacha->GetGachaData("5")).Content().priceTen, 90);
    EXPECT_EQ(Last().target, "/gacha/gachaId/5");
    EXPECT_EQ(Last().apiKey, "plomby");

    // A box without a guarantee shows none; 29 of 30 draws do not enable the claim.
    GachaRestClient::GachaBoxDto plain{.id = 6};
    EXPECT_FALSE(GachaRestClient::GuaranteeProgress(plain, {}).has_value());
    plain.guaranteeItem = GachaRestClient::GachaGuarantee{.guarantee = 30};
    EXPECT_LT(*GachaRestClient::GuaranteeProgress(plain, {{6, 29}}), 1.0f);
    // 30 / 30 is exactly 1 in floating point, so a plain comparison is enough here.
    EXPECT_EQ(*GachaRestClient::GuaranteeProgress(plain, {{6, 30}}), 1.0f);
}

// Writes two records back to back and reads them in the same order from one buffer. If the first
// read took too many or too few bytes, the prices of the second would come out wrong too.
TEST(GachaByteFormTest, RecordsKeepTheirFieldsAndABoxOnlyItsPrices)
{
    GachaRestClient::GachanRewardDto reward;
    // The negative amount checks that the sign survives, and 1 << 30 (1073741824) that a large
    // value is not cut to fewer bytes.
    reward.rewardData.push_back({.id = 3,
                                 .gachaId = 5,
                                 .name = "n",
                                 .softCurrency = -4,
                                 .skinShard = 1 << 30,
                                 .items = "1:2",
                                 .rarity = 2,
                                 .iconUrl = "i"});
    reward.userGachaCount.push_back({5, 12});
    Engine::BinaryWriter writer;
    reward.Serialize(writer);
    // The id and name are set so that their absence after reading proves they are not in the byte
    // form: id 5 comes back as 0 and "box" as an empty string.
    const GachaRestClient::GachaBoxDto box{.id = 5, .name = "box", .currencyType = 1, .priceOne = 10, .priceTen = 90};
    box.Serialize(writer);
    Engine::BinaryReader reader(writer.Data());
    GachaRestClient::GachanRewardDto readReward;
    readReward.Deserialize(reader);
    GachaRestClient::GachaBoxDto readBox;
    readBox.Deserialize(reader);
    ASSERT_EQ(readReward.rewardData.size(), 1u);
    EXPECT_EQ(readReward.rewardData[0].softCurrency, -4);
    EXPECT_EQ(readReward.rewardData[0].skinShard, 1 << 30);
    EXPECT_EQ(readReward.rewardData[0].items, "1:2");
    EXPECT_EQ(readReward.rewardData[0].iconUrl, "i");
    EXPECT_EQ(readReward.userGachaCount.at(0).count, 12);
    EXPECT_EQ(readBox.id, 0);
    EXPECT_TRUE(readBox.name.empty());
    EXPECT_EQ(readBox.currencyType, 1);
    EXPECT_EQ(readBox.priceTen, 90);
}

TEST_F(AccountWebServicesTest, DailyRewardsAreClaimedInOrderAndBoughtBack)
{
    SignIn("daily-1");
    // Both rows carry the table id "week", so they come back as one table with two days.
    service.AddRow("daily", R"({"tableId":"week","day":1,"title":"One","softCurrency":10,"currencies":"3:1"})");
    service.AddRow("daily",
                   R"({"tableId":"week","day":2,"title":"Two","retroCurrencyType":1,"retroCurrencyAmount":5})");

    EXPECT_EQ(Finish(daily->GetAllDailyRewardingInformation()).Content().size(), 1u);
    EXPECT_EQ(Last().target, "/daily-rewardining");
    // An empty id keeps the trailing slash, which sets this target apart from the request for all
    // tables. The odd spelling is part of the path the client sends.
    Finish(daily->GetDailyRewardingInformation(""));
    EXPECT_EQ(Last().target, "/daily-rewardining/");
    const auto table = Finish(daily->GetDailyRewardingInformation("week"));
    EXPECT_EQ(Last().target, "/daily-rewardining/week");
    ASSERT_TRUE(table.HasContent());
    ASSERT_EQ(table.Content().rewards.size(), 2u);
    // Days open in order: day 2 can't be claimed while day 1 is still open.
    EXPECT_TRUE(table.Content().rewards[0].canClaim);
    EXPECT_FALSE(table.Content().rewards[1].canClaim);
    EXPECT_EQ(table.Content().rewards[1].reward.retroCurrencyAmount, 5);

    const auto claimed = Finish(daily->ClaimDailyRewards({"week", 1}));
    EXPECT_EQ(Last().target, "/daily-rewardining/claim");
    EXPECT_EQ(Last().body, R"({"tableId":"week","day":1})");
    ASSERT_TRUE(claimed.HasContent());
    // The claim answers with the table, and GetMail builds the mail for day 1 from it: 10 soft
    // currency, and "3:1" as one currency entry.
    const Mail mail = ServiceUtils::GetMail(claimed.Content(), 1);
    EXPECT_EQ(mail.UserCurrencies.softCurrency, 10);
    ASSERT_EQ(mail.Currencies().size(), 1u);
    EXPECT_TRUE(RestClientResultExtensions::IsError(Finish(daily->ClaimDailyRewards({"week", 1}))));

    // 255 is the largest value of an unsigned byte, and the body shows it written as a number. The
    // table has no such day, so the purchase is refused.
    const auto retro = Finish(daily->BuyRetroDaily({"week", 255}));
    EXPECT_EQ(Last().body, R"({"tableId":"week","day":255})");
    EXPECT_TRUE(RestClientResultExtensions::IsError(retro));
    EXPECT_EQ(Finish(daily->BuyRetroDaily({"week", 2})).Content().tableId, "week");
    // Day 2 was not claimable above, yet buying it back marks it as claimed.
    EXPECT_TRUE(Finish(daily->GetDailyRewardingInformation("week")).Content().rewards[1].isClaimed);
}

TEST_F(AccountWebServicesTest, ABattlePassLevelIsBoughtAndItsRewardsClaimed)
{
    SignIn("pass-1");
    service.AddRow("battle-pass", R"({"tableId":"s1","maxExpLevel":100,"title":"Season","remainingTime":60,
        "currencyType":1,"currencyAmountPreLevel":50})");
    // One reward sits at level 1 and one at level 4, which the player has not reached at the
    // start.
    service.AddRow("battle-pass-reward", R"({"tableId":"s1","battlePassLevel":1,"rewardType":0,"softCurrency":3})");
    service.AddRow("battle-pass-reward", R"({"tableId":"s1","battlePassLevel":4,"rewardType":1,"hardCurrency":2})");

    const auto current = Finish(battlePass->GetBattlePass());
    ASSERT_TRUE(current.HasContent());
    EXPECT_EQ(current.Content().currencyAmountPreLevel, 50);
    // An empty table id and a missing one differ: the first still sends tableId=, the second drops
    // the whole query.
    Finish(battlePass->GetBattlePassSeasonal(std::string()));
    EXPECT_EQ(Last().target, "/battle-pass/seasonal?tableId=");
    Finish(battlePass->GetBattlePassSeasonal(std::nullopt));
    EXPECT_EQ(Last().target, "/battle-pass/seasonal");
    const auto season = Finish(battlePass->GetBattlePassSeasonal(std::string("s1")));
    ASSERT_TRUE(season.HasContent());
    ASSERT_EQ(season.Content().battlePassRewards.size(), 2u);
    // This copy is used for both claims. Its canClaim goes stale after the level purchase, which
    // does no harm because the claim body holds only table, level and reward type.
    const BattlePassRestClient::BattlePassRewardDto premium = season.Content().battlePassRewards[1];
    EXPECT_FALSE(premium.canClaim);
    EXPECT_TRUE(RestClientResultExtensions::IsError(
        Finish(battlePass->ClaimReward(BattlePassRestClient::BattlePassClaimDto::Of(premium)))));
    EXPECT_EQ(Last().body, R"({"tableId":"s1","battlePassLevel":4,"rewardType":1})");

    // The 3 is the number of levels to add, not the level to reach: the player goes from 1 to 1 +
    // 3 = 4.
    const auto bought = Finish(battlePass->BuyBattlePassLevel({3}));
    EXPECT_EQ(Last().target, "/battle-pass/buy-Level");
    EXPECT_EQ(Last().body, R"({"level":3})");
    EXPECT_EQ(bought.Content().battlePassLevel, 4);
    // The claim refused before now succeeds, since the bought levels reach the reward's level 4.
    const auto claimed = Finish(battlePass->ClaimReward(BattlePassRestClient::BattlePassClaimDto::Of(premium)));
    ASSERT_TRUE(claimed.HasContent());
    EXPECT_EQ(claimed.Content().hardCurrency, 2);
}

}  // namespace
}  // namespace Korvane
