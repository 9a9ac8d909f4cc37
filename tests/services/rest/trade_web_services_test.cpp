/*
 * Tests the clients for missions, exchanges, profanity checks, store purchases and subscriptions
 * against an in-process service. Most tests add rows to the service, call a client, let Finish()
 * run the task and compare both the typed answer and the last recorded request. Credentials are
 * part of what is checked: a player's call carries a bearer token, a server's call carries the
 * secret, and public reads carry neither. Several tests also make the service unreachable or its
 * answers unreadable, to fix what the game gets then. The last test goes through the interface by
 * which game code reaches the clients.
 */
#include "services/rest/chat_profanity_detector_rest_client.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/iap_shop_rest_client.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/service_utils.h"
#include "services/rest/subscription_rest_client.h"
#include "services/rest/user_rest_client.h"
#include "services/rest/user_web_service_link.h"

#include "engine/assets/data_asset.h"
#include "game/data/base_game_data.h"
#include "game/data/items/usable_items.h"
#include "game/instance/user_web_services.h"

#include "services/rest/web_service_test.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <limits>

namespace Korvane {
namespace {

using Testing::Quoted;
using Testing::WebServiceTest;

// Adds nothing to the base fixture; it gives these tests a name of their own.
class TradeWebServicesTest : public WebServiceTest {};

// Follows one mission from its first read to a refused second claim. Reports come from the server
// role, while reading and claiming belong to the signed-in player.
TEST_F(TradeWebServicesTest, MissionsAdvanceByReportsAndAreClaimedOnce)
{
    // The id is needed below because progress reports name the player in their body.
    const std::string userId = SignIn("mission-1");
    // Two tasks must both be met before the mission can be claimed: two zombies and one boss of
    // the kind "ogre".
    service.AddRow("quest", R"({"id":1,"tag":"daily","title":"Hunt","softCurrency":30,"items":"",
        "tasks":[{"id":11,"questId":1,"taskType":"Kill","conditionType":"Zombie","targetProgression":2},
                 {"id":12,"questId":1,"taskType":"Kill","conditionType":"Boss","targetdataId":"ogre",
                  "targetProgression":1}]})");
    auto missions = AddClient<MissionRestClient>();

    const auto before = Finish(missions->GetMissionByTag(std::string("daily")));
    EXPECT_EQ(Last().target, "/quest?tag=daily");
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
    ASSERT_TRUE(before.HasContent());
    ASSERT_EQ(before.Content().quests.size(), 1u);
    EXPECT_FALSE(before.Content().quests[0].canClaim);
    // An absent tag leaves out the whole query, not just its value, so the target has no "?tag=".
    Finish(missions->GetMissionByTag(std::nullopt));
    EXPECT_EQ(Last().target, "/quest");

    // Claiming with no progress reported must be refused; otherwise the successful claim further
    // down would prove little.
    const auto early = Finish(missions->ClaimMissionReward({1}));
    EXPECT_TRUE(RestClientResultExtensions::IsError(early));

    // The two absent members must not appear in the body at all, which the exact text below
    // checks.
    MissionRestClient::QuestUpdateDto zombie{userId, "Kill", "Zombie", std::nullopt, std::nullopt, 1};
    // One report more than the target of 2, so that the cap on the progression can be seen
    // afterwards.
    for (int i = 0; i < 3; ++i)
        Finish(missions->UpdateTaskProgression(zombie));
    EXPECT_EQ(Last().body, R"({"userId":")" + userId + R"(","taskType":"Kill","conditionType":"Zombie","amount":1})");
    // A report is authorised by the server's secret, and the player's token must not go along even
    // though that player is signed in.
    EXPECT_EQ(Last().apiKey, "plomby");
    EXPECT_TRUE(Last().authorization.empty());
    const auto boss =
        Finish(missions->UpdateTaskProgression({userId, "Kill", "Boss", std::string("ogre"), std::nullopt, 1}));
    // The name is spelled this way in the stored row too, so changing its capitals on one side
    // would stop the match.
    EXPECT_NE(Last().body.find(R"("targetdataId":"ogre")"), std::string::npos);
    ASSERT_TRUE(boss.HasContent());
    // The answer lists the tasks this report changed. The boss report touches task 12 and leaves
    // the zombie task out.
    ASSERT_EQ(boss.Content().size(), 1u);
    EXPECT_EQ(boss.Content()[0].questTaskId, 12);

    const auto after = Finish(missions->GetMissionByTag(std::string("daily")));
    ASSERT_TRUE(after.HasContent());
    EXPECT_TRUE(after.Content().quests[0].canClaim);
    EXPECT_EQ(after.Content().quests[0].tasks[0].userQuestTasks[0].progression, 2);  // capped at the target
    const auto claimed = Finish(missions->ClaimMissionReward({1}));
    ASSERT_TRUE(claimed.HasContent());
    // The claim is answered with mail data, and its 30 soft currency is the amount in the quest
    // row.
    EXPECT_EQ(ServiceUtils::GetMail(claimed.Content(), 1).UserCurrencies.softCurrency, 30);
    EXPECT_TRUE(RestClientResultExtensions::IsError(Finish(missions->ClaimMissionReward({1}))));
    EXPECT_EQ(MissionRestClient::Name(MissionRestClient::QuestType::Kill), "Kill");
    EXPECT_EQ(MissionRestClient::Name(MissionRestClient::QuestConditionType::UnlockMax), "UnlockMax");
}

// Reads put the key in the path, while deletions put it in the query, so each form has its own
// expected target.
TEST_F(TradeWebServicesTest, ExchangeTablesAreReadAndKeptByTheirKeys)
{
    auto exchange = AddClient<ExchangeRestClient>();
    // The rows are served from three tables that differ in their key: a currency type, a category
    // with a rarity, and a content type with a data id.
    service.AddRow("exchange-currency", R"({"currencyType":1,"currencyAmount":10,"softCurrency":5})");
    service.AddRow("exchange-item-v2", R"({"exchangeCategory":3,"rarity":2,"itemAmount":4})");
    service.AddRow("exchange-unlockable", R"({"type":1,"dataId":"crown","progression":3,"petShard":7})");

    EXPECT_EQ(Finish(exchange->GetCurrencyExchange(CurrencyType::HardCurrency)).Content().currencyAmount, 10);
    EXPECT_EQ(Last().target, "/exchange/currency/1");
    EXPECT_TRUE(Last().apiKey.empty());
    EXPECT_EQ(Finish(exchange->GetItemExchangeV2(3, 2)).Content().itemAmount, 4);
    EXPECT_EQ(Last().target, "/exchange/item-v2/3/2");
    const auto crown = Finish(exchange->GetUnlockableExchange(UnlockableContentType::Frame, "crown"));
    EXPECT_EQ(Last().target, "/exchange/unlockable/1/crown");
    const MailRestClient::ClaimableMailDto block = crown.Content().ToClaimableMailDto();
    // The converted block is no stored mail, so its id is zero, but it carries the amounts of the
    // exchange row.
    EXPECT_EQ(block.id, 0u);
    EXPECT_EQ(block.petShard, 7);

    ExchangeRestClient::AddItemExchangeDto added;
    added.items.push_back({.dataId = "wood", .itemAmount = 5});
    EXPECT_EQ(Finish(exchange->AddItemsExchange(added)).Content().count, 1);
    // The first member names the row to change and the second holds its new values, so the key is
    // given twice here.
    ExchangeRestClient::UpdateItemExchangeDto update{"wood", {.dataId = "wood", .itemAmount = 6}};
    EXPECT_EQ(Finish(exchange->UpdateItemExchange(update)).Content().itemAmount, 6);
    EXPECT_EQ(Last().method, "PATCH");
    EXPECT_EQ(Finish(exchange->DeleteItemExchangeV2(3, 2)).Content().rarity, 2);
    EXPECT_EQ(Last().target, "/exchange/item-v2?exchangeCategory=3&rarity=2");
    EXPECT_EQ(Last().apiKey, "plomby");
    Finish(exchange->DeleteUnlockableExchange(1, "crown"));
    EXPECT_EQ(Last().target, "/exchange/unlockable?type=1&dataId=crown");
    // The one row of this table was deleted just before, and an empty table reads as an empty
    // list.
    EXPECT_TRUE(Finish(exchange->GetUnlockableExchanges()).Content().empty());

    // A hostile id stays one path segment, and ".." is refused unsent.
    const std::size_t sent = service.Requests().size();
    // The service gets the encoded id and knows no such row, so this error is an answer; the one
    // for ".." arises without a request.
    EXPECT_TRUE(RestClientResultExtensions::IsError(Finish(exchange->GetItemExchange("../currency?x=1#&"))));
    EXPECT_EQ(Last().target, "/exchange/item/..%2Fcurrency%3Fx%3D1%23%26");
    EXPECT_TRUE(RestClientResultExtensions::IsError(Finish(exchange->GetItemExchange(".."))));
    EXPECT_EQ(service.Requests().size(), sent + 1);
}

// Builds one stack as a character would hold it. The id names the stack and dataId the kind of
// item, so several stacks may share a dataId.
CharacterItem Stack(const std::string& id, std::int32_t dataId, std::int32_t amount)
{
    CharacterItem item;
    item.id = id;
    item.dataId = dataId;
    item.amount = amount;
    return item;
}

// Validate() compares what the chosen exchanges need with what the given stacks offer. A surplus
// is refused just like a shortage.
TEST_F(TradeWebServicesTest, AnItemExchangeMustBeMetExactlyByTheGivenStacks)
{
    auto exchange = AddClient<ExchangeRestClient>();
    service.AddRow("exchange-item", R"({"dataId":"wood","itemAmount":5,"softCurrency":1})");
    service.AddRow("exchange-item", R"({"dataId":"iron","itemAmount":1})");
    // Rows name their item by text while stacks hold a number, so the test makes the number from
    // the same text as the row.
    const std::int32_t wood = BaseGameData::MakeDataId("wood");
    const std::int32_t iron = BaseGameData::MakeDataId("iron");
    // The amounts matter to the cases: "a" alone covers two wood exchanges, "b" and "c" do so
    // together, and "e" holds 8 where 10 will be asked of it.
    const std::vector<CharacterItem> stacks{Stack("a", wood, 10), Stack("b", wood, 5), Stack("c", wood, 5),
                                            Stack("d", wood, 12), Stack("e", wood, 8), Stack("f", iron, 3)};
    using Selection = tsl::ordered_map<std::int32_t, std::int32_t>;
    using Items = tsl::ordered_map<std::string, std::int32_t>;
    // The largest count a selection can hold, used for the case that would overflow in 32 bits.
    const std::int32_t huge = std::numeric_limits<std::int32_t>::max();
    // An empty error means a valid choice. One wood exchange takes 5, so two need 2 x 5 = 10:
    // stack "a" meets that, as do "b" and "c" with 5 + 5. Giving 12 fails as well, with the same
    // text a shortage gets. Iron offered without an iron exchange, or an exchange key that has no
    // row, gives "Invalid required items".
    struct Case {
        const char* what;
        Selection exchanges;
        Items items;
        const char* error;
    } cases[] = {
        {"one stack of ten", {{wood, 2}}, {{"a", 10}}, ""},
        {"two stacks of five", {{wood, 2}}, {{"b", 5}, {"c", 5}}, ""},
        {"two too many", {{wood, 2}}, {{"d", 12}}, "Not enough items"},
        {"more than the stack holds", {{wood, 2}}, {{"e", 10}}, "Amount is invalid"},
        {"an unknown stack", {{wood, 2}}, {{"zz", 1}}, "Amount is invalid"},
        {"a kind nobody takes", {{wood, 2}}, {{"a", 10}, {"f", 1}}, "Invalid required items"},
        {"a key of no row", {{BaseGameData::MakeDataId("gold"), 1}}, {{"a", 10}}, "Invalid required items"},
        {"nothing selected", {}, {{"a", 10}}, "Invalid selected items"},
        {"no items", {{wood, 2}}, {}, "Invalid selected items"},
        {"negative counts cancelling", {{wood, 2}, {iron, -1}}, {{"a", 10}}, "Amount is invalid"},
        {"a negative stack amount", {{wood, 1}}, {{"a", 10}, {"b", -5}}, "Amount is invalid"},
        // 32 bits would wrap (2^31 - 1) x 5 + 11 x 5 to 50, which ten and ten more would meet.
        {"a count that would wrap", {{wood, huge}, {iron, 0}}, {{"a", 10}}, "Not enough items"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Taken before the call, so the last check can tell whether Validate() asked the service
        // at all.
        const std::size_t sent = service.Requests().size();
        const ExchangeRestClient::ItemValidation validation =
            Finish(exchange->Validate(test.exchanges, test.items, stacks));
        EXPECT_EQ(validation.error, test.error);
        // The rows found are handed back with a valid result, keyed like the selection, so a
        // caller can use them without reading the table again.
        if (!validation.IsError())
            EXPECT_EQ(validation.exchanges.at(wood).itemAmount, 5);
        // Empty input and negative counts are refused before the table is read, so they cost no
        // request. An unknown stack ("zz") or one asked for more than it holds ("e") is found out
        // after the one read.
        if (std::string(test.error) == "Invalid selected items" || std::string(test.error) == "Amount is invalid")
            EXPECT_EQ(service.Requests().size(), sent + (test.items.count("zz") || test.items.count("e") ? 1 : 0));
    }
    // Repeats the first, valid choice with the service gone, so the lost table is the one
    // difference and gets its own error text.
    service.Stop();
    EXPECT_EQ(Finish(exchange->Validate(Selection{{wood, 2}}, Items{{"a", 10}}, stacks)).error,
              "Cannot retrieve exchanges data properly");
}

// Here an exchange asks for a category and a rarity, not for one kind of item, so different items
// can meet it together.
TEST_F(TradeWebServicesTest, TheSecondFormKeysItemsByCategoryAndRarity)
{
    auto exchange = AddClient<ExchangeRestClient>();
    service.AddRow("exchange-item-v2", R"({"exchangeCategory":3,"rarity":2,"itemAmount":3})");
    // Both items get category 3 and the same rarity but have different data ids, so they differ as
    // items and agree in the key "3_2".
    auto ruby = Engine::DataAsset::Create<JunkItem>("ruby");
    ruby->exchangeCategory = static_cast<ExchangeCategoryType>(3);
    ruby->rarity = RarityType::Rare;
    auto opal = Engine::DataAsset::Create<JunkItem>("opal");
    opal->exchangeCategory = static_cast<ExchangeCategoryType>(3);
    opal->rarity = RarityType::Rare;
    // Validation has to find the category and rarity of a stack by its data id, so the items are
    // entered in the game's table first. The kind of stack "x" is left out on purpose.
    GameInstance::Items().insert_or_assign(ruby->DataId(), ruby);
    GameInstance::Items().insert_or_assign(opal->DataId(), opal);
    const std::vector<CharacterItem> stacks{Stack("r", ruby->DataId(), 2), Stack("o", opal->DataId(), 1),
                                            Stack("x", BaseGameData::MakeDataId("unknown"), 1)};
    using Selection = tsl::ordered_map<std::string, std::int32_t>;
    using Items = tsl::ordered_map<std::string, std::int32_t>;
    // One exchange takes 3, met by 2 of the first item and 1 of the second. Counting per item
    // would find neither sufficient.
    const auto valid = Finish(exchange->Validate(Selection{{"3_2", 1}}, Items{{"r", 2}, {"o", 1}}, stacks));
    EXPECT_EQ(valid.error, "");
    EXPECT_EQ(valid.exchanges.at("3_2").itemAmount, 3);
    // The stack exists and holds enough, but its kind is not in the item table, so no category can
    // be found for it.
    EXPECT_EQ(Finish(exchange->Validate(Selection{{"3_2", 1}}, Items{{"x", 1}}, stacks)).error, "Item is invalid");
    EXPECT_EQ(Finish(exchange->Validate(Selection{{"3_2", -1}}, Items{{"r", 2}}, stacks)).error, "Amount is invalid");
}

// Chat must go on when the check is unavailable: the line then passes as written and the player is
// not muted or kicked.
TEST_F(TradeWebServicesTest, AChatLineIsCensoredOrPassesUnchangedWhenTheServiceFails)
{
    auto detector = AddClient<ChatProfanityDetectorRestClient>();
    service.AddRow("profanity", R"({"word":"heck"})");
    const ProfanityDetectResult censored = Finish(detector->Proceed("heck, heck and more"));
    // Both hits are replaced letter for letter, and the comma and the other words stay as they
    // were.
    EXPECT_EQ(censored.message, "****, **** and more");
    EXPECT_TRUE(censored.shouldMutePlayer);
    EXPECT_EQ(censored.muteMinutes, 10);
    EXPECT_EQ(Last().target, "/chat-profanity-detector/censor");
    EXPECT_EQ(Last().body, R"({"message":"heck, heck and more"})");
    // The call needs no player and no secret, so neither is sent.
    EXPECT_TRUE(Last().authorization.empty());
    EXPECT_TRUE(Last().apiKey.empty());

    // An answer that is cut short, not JSON or of the wrong shape, or no answer at all, loses nothing and punishes
    // nobody.
    for (const char* answer : {R"({"message":"he)", "not json", R"(["heck"])", ""}) {
        SCOPED_TRACE(answer);
        // Makes the service answer this path with the given text. Quoted() is needed because the
        // text has quotation marks of its own and is placed in a JSON row.
        service.AddRow("broken",
                       std::string(R"({"path":"/chat-profanity-detector/censor","body":)") + Quoted(answer) + "}");
        // The empty entry stands for no answer at all, so the client is pointed at an address
        // where nothing is expected to listen. It must come last, since the address is not put
        // back. A connection failure reads no body, so just the other entries expect the logged
        // error.
        if (*answer == '\0')
            detector->apiUrl = "http://127.0.0.1:1/";
        else
            Engine::Testing::ExpectLoggedError("Can't deserialize content");
        const ProfanityDetectResult passed = Finish(detector->Proceed("heck"));
        // The word is in the table and would be starred out by a working service, so the unchanged
        // text shows the fallback at work.
        EXPECT_EQ(passed.message, "heck");
        EXPECT_FALSE(passed.shouldMutePlayer);
        EXPECT_FALSE(passed.shouldKickPlayer);
        EXPECT_EQ(passed.muteMinutes, 0);
    }
}

// The two flags of the result are separate: accepted says whether the purchase was granted, and
// finishTransaction whether the store may close it. Closing it without an answer would lose a paid
// purchase.
TEST_F(TradeWebServicesTest, AStorePurchaseIsFinishedOnlyAfterTheServiceAnswers)
{
    const std::string userId = SignIn("iap-1");
    service.AddRow("iap-shop", R"({"id":4,"tag":"gems","title":"Chest","hardCurrency":100})");
    // Created in the client role, without the server's secret, since the purchase is sent by the
    // player's game.
    auto iap = AddClient<IAPShopRestClient>(false);

    EXPECT_EQ(Finish(iap->GetShop(4)).Content().hardCurrency, 100);
    EXPECT_EQ(Last().target, "/iap-shop/4");
    EXPECT_TRUE(Last().authorization.empty());
    EXPECT_EQ(Finish(iap->GetShops(std::string("gems"), 0, 10)).Content().size(), 1u);
    EXPECT_EQ(Last().target, "/iap-shop?tag=gems&skip=0&take=10");

    // The number in the receipt is the id of the shop row above, and the last part becomes the
    // transaction id found in the logs.
    const IAPShopRestClient::StoreTransaction apple{IAPShopRestClient::IAPType::Apple, "fake-store:4:t1", "", ""};
    std::string google = "fake-store:4:t2";
    // The service used here accepts as signature the data spelled backwards, so the expected body
    // below shows it reversed.
    const IAPShopRestClient::StoreTransaction android{IAPShopRestClient::IAPType::Google, "", google,
                                                      std::string(google.rbegin(), google.rend())};
    // The service is away: the transaction stays open.
    iap->apiUrl = "http://127.0.0.1:1/";
    const auto away = Finish(iap->ValidatePurchase(apple));
    EXPECT_FALSE(away.accepted);
    // Left open, so the same purchase can be sent again, as happens further down.
    EXPECT_FALSE(away.finishTransaction);
    iap->apiUrl = service.Url();
    // A connection that drops before any answer is no answer either.
    service.AddRow("broken", R"({"path":"/iap-shop/validate","unreachable":true})");
    const auto dropped = Finish(iap->ValidatePurchase(apple));
    EXPECT_FALSE(dropped.accepted);
    EXPECT_FALSE(dropped.finishTransaction);
    // Neither failed attempt may have granted anything.
    EXPECT_TRUE(service.Mails().empty());
    service.AddRow("broken", R"({"path":"/iap-shop/validate","mended":true})");

    // The same receipt as in both failed attempts is accepted now, so they had not used it up.
    const auto accepted = Finish(iap->ValidatePurchase(apple));
    EXPECT_TRUE(accepted.accepted);
    EXPECT_TRUE(accepted.finishTransaction);
    // The Google members are empty for this store and are left out of the body.
    EXPECT_EQ(Last().body, R"({"type":0,"appleReceipt":"fake-store:4:t1"})");
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
    EXPECT_TRUE(Finish(iap->ValidatePurchase(android)).accepted);
    EXPECT_EQ(Last().body, R"({"type":1,"googleData":"fake-store:4:t2","googleSignature":"2t:4:erots-ekaf"})");
    // One mail for each accepted purchase, and none from the attempts that failed before.
    ASSERT_EQ(service.Mails().size(), 2u);
    EXPECT_EQ(service.Mails()[0].receiverId, userId);

    // A receipt used twice is refused and finished.
    const auto again = Finish(iap->ValidatePurchase(apple));
    EXPECT_FALSE(again.accepted);
    // The service did answer, so the transaction is closed although nothing was granted; left
    // open, it would be offered again without end.
    EXPECT_TRUE(again.finishTransaction);

    const auto logs = Finish(iap->GetLogs(0, 10));
    ASSERT_EQ(logs.Content().size(), 2u);
    EXPECT_EQ(logs.Content()[0].storeType, std::optional<std::uint8_t>(0));
    // The second entry belongs to the Google purchase. Its id is cast because GetLog takes 32
    // bits.
    EXPECT_EQ(Finish(iap->GetLog(static_cast<std::int32_t>(logs.Content()[1].id))).Content().transactionId, "t2");
    EXPECT_TRUE(Last().authorization.starts_with("Bearer "));
    // A second client, this time holding the secret, because writing a log is the server's call
    // while reading above went by the player's token.
    auto server = AddClient<IAPShopRestClient>();
    const auto written = Finish(server->CreateLog({4, userId, "data", 1}));
    EXPECT_FALSE(written.Content().storeType.has_value());  // null reads as no store
    EXPECT_EQ(Last().apiKey, "plomby");
}

// Numeric benefits are added up over the subscriptions and a flag is on when one of them sets it.
TEST_F(TradeWebServicesTest, BenefitsSumEverySubscriptionAndFailuresGiveNone)
{
    // Gold gives 10 hp and silver 5, so 15 are expected. The bare row has no content and must
    // neither fail the sum nor add to it.
    service.AddRow("subscription", R"({"userId":"u7","subId":"gold","subContent":{"id":"gold",
        "data":{"increaseCharacterStats":{"hp":10},"enablePremiumBattlePass":true}}})");
    service.AddRow("subscription", R"({"userId":"u7","subId":"silver","subContent":{"id":"silver",
        "data":{"increaseCharacterStats":{"hp":5}}}})");
    service.AddRow("subscription", R"({"userId":"u7","subId":"bare"})");
    auto client = AddClient<SubscriptionRestClient>(false);  // a client role holds no secret

    const Engine::Ref<UserBenefits> benefits = Finish(client->GetUserBenefits("u7"));
    EXPECT_EQ(Last().target, "/subscriptions/subscribed/u7");
    EXPECT_TRUE(Last().authorization.empty());
    EXPECT_TRUE(Last().apiKey.empty());
    ASSERT_TRUE(benefits);
    EXPECT_FLOAT_EQ(benefits->increaseCharacterStats.hp, 15);
    EXPECT_TRUE(benefits->enablePremiumBattlePass);
    EXPECT_FALSE(benefits->enablePremiumDailyRewards);
    // A user without subscriptions gets an object with zero benefits, so the pointer can be
    // followed here without a check.
    EXPECT_FLOAT_EQ(Finish(client->GetUserBenefits("nobody"))->increaseCharacterStats.hp, 0);
    auto server = AddClient<SubscriptionRestClient>();
    // The same call from a client that holds the secret sends it, so the role decides which
    // credentials go along.
    Finish(server->GetUserBenefits("u7"));
    EXPECT_EQ(Last().apiKey, "plomby");
    client->apiUrl = "http://127.0.0.1:1/";
    // An unreachable service gives an object without benefits, not a null pointer, so game code
    // needs no separate path for this failure.
    const Engine::Ref<UserBenefits> none = Finish(client->GetUserBenefits("u7"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->enablePremiumBattlePass);
}

// Game code does not know the REST clients. It asks for the installed interface, which passes each
// call to the client linked for it.
TEST_F(TradeWebServicesTest, TheGameReachesTheLinkedClientsAndSkipsWhatARoleLacks)
{
    service.AddRow("quest", R"({"id":1,"tag":"t","tasks":[{"id":11,"taskType":"Kill","conditionType":"Player",
        "targetProgression":5}]})");
    // The installed link is shared by the whole process, so the test first makes sure that none is
    // left over.
    EXPECT_FALSE(IUserWebServices::Installed());
    Engine::SceneObject& server = Engine::CreateObject("Server");
    // The casts give both pointers the common base type, which the braced list needs for its
    // elements. The clients are added to one object by hand because Link() receives that object.
    for (BaseMMORestClient* client : {static_cast<BaseMMORestClient*>(&server.AddComponent<MissionRestClient>()),
                                      static_cast<BaseMMORestClient*>(&server.AddComponent<UserRestClient>())}) {
        client->apiUrl = service.Url();
        client->appSecret = "plomby";
    }
    UserWebServiceLink::Link(server);
    const std::shared_ptr<IUserWebServices> link = IUserWebServices::Installed();
    ASSERT_TRUE(link);
    // The last argument is empty, and the expected body has no member for it; the amount of 1 is
    // filled in on the way.
    Finish(link->ReportTaskProgress("u1", "Kill", "Player", ""));
    EXPECT_EQ(Last().target, "/quest/update-progression");
    EXPECT_EQ(Last().body, R"({"userId":"u1","taskType":"Kill","conditionType":"Player","amount":1})");
    CombatStatIncrease increase{"u1"};
    // The counters that are set are sent, including the 0 for headshots, and the ones left alone
    // do not appear in the body. Zero and unset are thus different.
    increase.monsterKills = 1;
    increase.monsterHeadshots = 0;
    Finish(link->IncreaseCombatStats(increase));
    EXPECT_EQ(Last().body, R"({"userId":"u1","monsterKills":1,"monsterHeadshots":0})");
    // No subscription client on this role: nothing is asked.
    const std::size_t sent = service.Requests().size();
    // A role without the client gives a null reference, unlike a linked client whose service
    // fails, which gives empty benefits.
    EXPECT_FALSE(Finish(link->GetUserBenefits("u1")));
    EXPECT_EQ(service.Requests().size(), sent);
    // Removes the installed link so that later tests start without one. The local pointer above
    // still holds its object, which does not keep it installed.
    UserWebServiceLink::Unlink(server);
    EXPECT_FALSE(IUserWebServices::Installed());
}

}  // namespace
}  // namespace Korvane
