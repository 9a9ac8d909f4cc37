/*
 * Runs the database client against a loopback service that keeps records, and checks paths,
 * bodies, answers, failures and settings. A client is a component on a scene object; its
 * operations return tasks, which the fixture's Finish steps to their end. The service records each
 * request, so a test sends first and then looks at the last one, and ReplaceReply puts a canned
 * answer in place of the service's own for one path. The save and load test writes with one client
 * and reads with another, so what it compares has been through JSON both ways.
 */
#include "services/mmo/database/database_rest_client.h"
#include "services/mmo/database/local_database_cache.h"

#include "game/character/building_save_data.h"
#include "game/character/player_character_data.h"
#include "game/rules/guild_data.h"
#include "game/rules/party_data.h"

#include "engine/base/json.h"
#include "engine/base/object_io.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

#include "support/engine_test.h"
#include "support/logged_errors.h"
#include "support/services/database_service.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace Korvane {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::LoopbackReply;
using Testing::DatabaseServiceStandIn;

/// The rule the paths follow: words split before each capital and each run of digits, lowered, joined with "-".
std::string Kebab(std::string_view name)
{
    std::string path;
    // For UpdateGuildMessage2, the U at index 0 gets no dash, G and M get one each, and 2 follows
    // a letter, so it starts a run and gets one too: update-guild-message-2. Inside a longer run
    // only the first digit gets a dash, so Item12 would give item-12.
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        // The character functions accept only values in the range of unsigned char or EOF, and a
        // plain char may be negative, hence the casts. The test of i comes before name[i - 1] is
        // read.
        const bool digitRunStarts = std::isdigit(static_cast<unsigned char>(c)) && i > 0 &&
                                    !std::isdigit(static_cast<unsigned char>(name[i - 1]));
        if (i > 0 && (std::isupper(static_cast<unsigned char>(c)) || digitRunStarts))
            path += '-';
        path += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return path;
}

/// Sets an environment variable for the length of a test.
class ScopedEnvironment {
public:
    // Keeps only the pointer, so the name must outlive the object, as the string literals used
    // here do. The last argument makes setenv replace a value that is already there.
    ScopedEnvironment(const char* name, const char* value) : _name(name) { ::setenv(name, value, 1); }
    // Removes the variable without bringing back a value it had before.
    ~ScopedEnvironment() { ::unsetenv(_name); }

private:
    const char* _name;
};

class DatabaseRestClientTest : public Engine::Testing::EngineTest {
protected:
    // Steps frames while it waits, so that per-frame engine work goes on, and sleeps briefly so as
    // not to spin. After ten seconds it stops waiting and reads the result of the task as it
    // stands.
    template <class T>
    T Finish(Engine::Task<T>& task)
    {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!task.IsDone() && std::chrono::steady_clock::now() < deadline) {
            StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        return task.GetResult();
    }
    // Lets the temporary returned by an operation be waited for in one expression. Inside, the
    // parameter has a name and is an lvalue, so the call below picks the overload above and does
    // not call itself.
    template <class T>
    T Finish(Engine::Task<T>&& task)
    {
        return Finish(task);
    }

    /// A fresh client, as a server role that has just started makes it.
    DatabaseRestClient& NewClient(const std::string& apiUrl)
    {
        // Adding the component already fills in its address and secret, as the settings test
        // shows. The address is therefore set afterwards, and the secret stays as it was filled
        // in.
        auto& client = Engine::CreateObject("database").AddComponent<DatabaseRestClient>();
        client.apiUrl = apiUrl;
        return client;
    }

    // Needs at least one recorded request, since back() on an empty list is undefined; call it
    // after an operation has finished.
    std::string LastBody() const { return service.Requests().back().body; }

    // A new fixture is made for each test, so records, canned replies and recorded requests do not
    // carry over.
    DatabaseServiceStandIn service;
};

TEST_F(DatabaseRestClientTest, EveryOperationPostsToItsPathWithTheSecret)
{
    DatabaseRestClient& client = NewClient(service.ApiUrl());
    struct Row {
        std::string name;
        std::string path;
        std::function<bool()> fails;
    };
    // Filled from the client's own list of operations, so that paths and methods are checked for
    // all of them and not for a hand-picked few.
    std::vector<Row> rows;
// Turns one entry of the operation list into a row. For GetUserLevel that is the name as text, its
// path, and a lambda that calls GetUserLevelAsync with a default request. Response is accepted
// because the list passes it, but the lambda needs only IsError.
#define KORVANE_TEST_ROW(Name, Path, Request, Response) \
    rows.push_back({#Name, Path, [&] { return Finish(client.Name##Async(Request{})).IsError; }});
// For operations whose method takes no request.
#define KORVANE_TEST_ROW_NO_ARGUMENT(Name, Path) \
    rows.push_back({#Name, Path, [&] { return Finish(client.Name##Async()).IsError; }});
    // Calls one of the two macros for each operation. A new operation gets its row without a
    // change here, but the count below has to be raised with it.
    KORVANE_DATABASE_OPERATIONS(KORVANE_TEST_ROW, KORVANE_TEST_ROW_NO_ARGUMENT)
#undef KORVANE_TEST_ROW
#undef KORVANE_TEST_ROW_NO_ARGUMENT
    ASSERT_EQ(rows.size(), 82u);

    for (const Row& row : rows) {
        // These two paths do not follow from the method's name: Kebab would give find-user-handles
        // and get-user-friends.
        if (row.name == "FindUserHandles")
            EXPECT_EQ(row.path, "user-handles");
        else if (row.name == "GetUserFriends")
            EXPECT_EQ(row.path, "user-friends");
        else
            EXPECT_EQ(row.path, Kebab(row.name));
        // Sends the request, so it has to come before the last recorded request is read.
        EXPECT_FALSE(row.fails()) << row.name;
        const Engine::Testing::ReceivedRequest sent = service.Requests().back();
        EXPECT_EQ(sent.method, "POST") << row.name;
        EXPECT_EQ(sent.path, "/" + row.path) << row.name;
        EXPECT_EQ(sent.Header("Authorization"), "Bearer plomby") << row.name;
        EXPECT_EQ(sent.Header("Content-Type"), "application/json") << row.name;
    }
    // The loop compares with a rule written in this file, so a few paths are also checked against
    // fixed text, among them one with a digit.
    EXPECT_EQ(DatabaseApiPath::UpdateGuildMessage2, "update-guild-message-2");
    EXPECT_EQ(DatabaseApiPath::UpdateGuildScore, "update-guild-score");
    EXPECT_EQ(DatabaseApiPath::UpdateGuildRank, "update-guild-rank");
}

TEST_F(DatabaseRestClientTest, RequestBodiesLeaveOutAbsentTextsAndWriteEveryNumber)
{
    DatabaseRestClient& client = NewClient(service.ApiUrl());
    struct Case {
        const char* label;
        std::function<void()> send;
        const char* body;
    };
    // Bodies are compared as exact text, so a changed key order fails as well. An absent optional
    // or a null pointer leaves its key out, while zeros, false and empty lists are written, which
    // lets the receiver tell "no list" from "an empty list". Keys of the requests start with a
    // capital, keys of the game records inside them do not.
    const std::vector<Case> cases = {
        {"no argument", [&] { Finish(client.DeleteAllReservedStorageAsync()); }, "{}"},
        {"negative change", [&] { Finish(client.ChangeSoftCurrencyAsync({"u", -5})); },
         R"({"UserId":"u","ChangeAmount":-5})"},
        {"all eight currencies", [&] { Finish(client.ChangeUserCurrenciesAsync({"u", {}})); },
         R"({"UserId":"u","ChangeAmount":{"softCurrency":0,"hardCurrency":0,"friendCurrency":0,"guildCurrency":0,)"
         R"("equipmentShard":0,"characterShard":0,"petShard":0,"skinShard":0}})"},
        {"rewards without a character or item lists",
         [&] {
             // Calling emplace gives an empty list where there was none, so this one is written as
             // []. The lists left untouched do not appear in the body, while both currency records
             // appear with zeros.
             GaveRewardsReq request;
             request.UserId = "u";
             request.ChangeUnlockableContents.emplace();
             Finish(client.GaveRewardsAsync(request));
         },
         R"({"UserId":"u","ChangeUserCurrencies":{"softCurrency":0,"hardCurrency":0,"friendCurrency":0,)"
         R"("guildCurrency":0,"equipmentShard":0,"characterShard":0,"petShard":0,"skinShard":0},)"
         R"("ChangeCharacterCurrencies":{"softCurrency":0},"ChangeUnlockableContents":[]})"},
        {"kind as a number", [&] { Finish(client.GetUserUnlockContentsAsync({"u", UnlockableContentType::Icon})); },
         R"({"UserId":"u","Type":0})"},
        {"content kind inside a record",
         [&] { Finish(client.UpdateUserUnlockContentAsync({"u", {UnlockableContentType::Skin, 9, 2, true}})); },
         R"({"UserId":"u","UnlockableContent":{"type":7,"dataId":9,"progression":2,"unlocked":true}})"},
        {"no finder", [&] { Finish(client.FindUserHandleNameAsync({std::nullopt, "h", 0, 0})); },
         R"({"HandleName":"h","Skip":0,"Limit":0})"},
        {"friend without a second id",
         [&] { Finish(client.CreateFriendAsync({FriendType::UserFriend, "a", std::nullopt, 0})); },
         R"({"Type":1,"Id1":"a","State":0})"},
        {"false flags", [&] { Finish(client.GetFriendsAsync({"c", false, 0, 0, 0})); },
         R"({"Id":"c","ReadById2":false,"State":0,"Skip":0,"Limit":0})"},
        {"guild storage without a reserver",
         [&] { Finish(client.GetStorageItemsAsync({StorageType::Guild, "g", std::nullopt})); },
         R"({"StorageType":2,"StorageOwnerId":"g"})"},
        {"protected storage",
         [&] {
             // An empty vector and not an absent one, so StorageItems is sent; the character
             // update further down sets no storages and sends no such key.
             Finish(client.UpdateStorageItemsAsync({StorageType::Protected, "c", std::vector<CharacterItem>{}, false}));
         },
         R"({"StorageType":4,"StorageOwnerId":"c","StorageItems":[],"DeleteStorageReservation":false})"},
        {"guild role record", [&] { Finish(client.UpdateGuildRoleAsync({3, 1, {"Officer", true, false, true, 20}})); },
         R"({"GuildId":3,"GuildRole":1,"GuildRoleData":{"roleName":"Officer","canInvite":true,"canKick":false,)"
         R"("canUseStorage":true,"shareExpPercentage":20}})"},
        {"no guild id", [&] { Finish(client.ClearCharacterGuildAsync({"c"})); }, R"({"CharacterId":"c"})"},
        {"no party id", [&] { Finish(client.CreatePartyAsync({false, false, "c"})); },
         R"({"ShareExp":false,"ShareItem":false,"LeaderCharacterId":"c"})"},
        {"character update without storages", [&] { Finish(client.UpdateCharacterAsync({})); },
         R"({"DeleteStorageReservation":false})"},
        {"building update with an empty storage",
         [&] { Finish(client.UpdateBuildingAsync({"c", "m", nullptr, std::vector<CharacterItem>{}})); },
         R"({"ChannelId":"c","MapName":"m","StorageItems":[]})"},
    };
    for (const Case& c : cases) {
        // The body is read from the last recorded request, so the call has to finish first.
        c.send();
        EXPECT_EQ(LastBody(), c.body) << c.label;
    }
}

// Builds a character with mainly non-default values. A member that is lost on the way comes back
// as its default, which would go unnoticed if the default had been saved.
std::shared_ptr<PlayerCharacterData> FullCharacter()
{
    auto character = std::make_shared<PlayerCharacterData>();
    character->SetId("hero-1");
    character->SetUserId("user-1");
    character->SetCharacterName("Ada");
    character->SetDataId(4);
    character->SetEntityId(2);
    character->SetLevel(17);
    character->SetExp(250);
    character->SetCurrentHp(80);
    character->SetCurrentWater(12);
    character->SetStatPoint(1.5f);
    character->SetEquipWeaponSet(1);
    CharacterItem machete;
    machete.id = "i-1";
    machete.dataId = 31;
    machete.level = 2;
    machete.amount = 1;
    // 0.75, like the other fractions in this function, is exact in binary, so it comes back from
    // text unchanged and can be compared for equality.
    machete.durability = 0.75f;
    // The leading 0 has to survive too: if zeros were dropped, 12 would move from index 1 to index
    // 0.
    machete.sockets = {0, 12};
    // The first set stays empty and the machete is in the second, the one chosen by weapon set 1
    // above. A load that skipped the empty set would move it to index 0.
    character->SetSelectableWeaponSets({EquipWeapons{}, EquipWeapons{machete, {}}});
    CharacterItem water;
    water.id = "i-2";
    water.dataId = 40;
    water.amount = 3;
    character->SetNonEquipItems({water});
    character->SetAttributes({{7, 3}});
    character->SetSkills({{11, 2}});
    character->SetSkillUsages({{SkillUsageType::UsableItem, 40, 2.5f}});
    CharacterBuff buff;
    buff.id = "b-1";
    buff.type = BuffType::PotionBuff;
    buff.dataId = 40;
    buff.level = 1;
    buff.buffRemainsDuration = 9;
    character->SetBuffs({buff});
    CharacterSummon summon;
    summon.id = "s-1";
    summon.type = SummonType::PetItem;
    summon.dataId = 55;
    summon.objectId = 9;
    summon.level = 3;
    summon.exp = 14;
    summon.currentHp = 30;
    summon.currentMp = 4;
    character->SetSummons({summon});
    CharacterQuest quest;
    quest.dataId = 2;
    // JSON keys are text, so this number-keyed map travels as "5":2 and its key has to become a
    // number again on loading.
    quest.killedMonsters[5] = 2;
    quest.completedTasks = {0};
    character->SetQuests({quest});
    character->SetHotkeys({{"1", HotkeyType::Item, "i-2"}});
    character->SetGuildSkills({{3, 1}});
    character->SetCurrentChannel("ch-1");
    character->SetCurrentMapName("town");
    character->SetCurrentPosition({1.5f, 0.0f, -7.25f});
    character->SetCurrentRotation({0.0f, 90.0f, 0.0f});
    character->SetCharacterCurrencies({120});
    character->SetLastUpdate(1700000000);
    character->SetUnmuteTime(0);
    CharacterAppearances appearances;
    appearances.head = 3;
    appearances.shoes = 8;
    character->SetAppearances(appearances);
    // Held by pointer, so the load has to create the object as well as fill in its flag.
    auto benefits = Engine::MakeShared<UserBenefits>();
    benefits->enableSafeAreaGameEntering = true;
    character->SetUserBenefits(benefits);
    return character;
}

// Puts a whole character into one text, so that two can be compared with a single equality. A
// member that the writer leaves out is absent on both sides, so its loss would not show here.
std::string JsonOf(const PlayerCharacterData& character)
{
    Engine::WriteContext context(Engine::ReadMode::Lenient);
    return Engine::Json::Write(Engine::WriteOf(character, context));
}

TEST_F(DatabaseRestClientTest, ACharacterSavedByOneClientLoadsWholeInTheNextAndTheCacheServesTheSecondRead)
{
    const std::shared_ptr<PlayerCharacterData> saved = FullCharacter();
    {
        DatabaseRestClient& first = NewClient(service.ApiUrl());
        ASSERT_TRUE(Finish(first.CreateCharacterAsync({"user-1", saved})).IsSuccess());
        // Changed after the creation, so finding 18 at the end proves that the update was stored
        // and not just the first save.
        saved->SetLevel(18);
        UpdateCharacterReq update;
        update.CharacterData = saved;
        update.SummonBuffs = std::vector<CharacterBuff>{};
        ASSERT_TRUE(Finish(first.UpdateCharacterAsync(update)).IsSuccess());
        // The first client is gone before the second is made, so the load can rest only on what
        // the service holds.
        Engine::Destroy(first.Owner());
        StepFrame();
    }
    // Copied now, while the update is still the last request; the load below adds another.
    const std::string sentCharacter = service.Requests().back().body;
    EXPECT_EQ(sentCharacter.find("\"EquipWeapons\""), std::string::npos) << "the current weapons never travel";
    EXPECT_NE(sentCharacter.find(R"("killedMonsters":{"5":2})"), std::string::npos);
    // The duration was set as 9 and is written as 9.0, and the comparison covers this form too.
    EXPECT_NE(sentCharacter.find(R"("Buffs":[{"id":"b-1","type":2,"dataId":40,"level":1,"buffRemainsDuration":9.0}])"),
              std::string::npos)
        << "a buff travels with its five data members";
    EXPECT_NE(sentCharacter.find(R"("level":3,"exp":14,"currentHp":30,"currentMp":4,"isLivePermanently":false})"),
              std::string::npos);

    DatabaseRestClient& restarted = NewClient(service.ApiUrl());
    const DatabaseApiResult<CharacterResp> loaded = Finish(restarted.GetCharacterAsync({"user-1", "hero-1"}));
    ASSERT_TRUE(loaded.IsSuccess());
    // Success alone does not promise a character, and the pointer is dereferenced on the next
    // line.
    ASSERT_TRUE(loaded.Response.CharacterData);
    const PlayerCharacterData& character = *loaded.Response.CharacterData;
    EXPECT_EQ(JsonOf(character), JsonOf(*saved)) << "every member comes back";
    EXPECT_EQ(character.Level(), 18);
    // The comparison above runs both sides through the same writer, so these checks read some
    // members directly, among them the sockets with their zero and the map with number keys.
    EXPECT_EQ(character.SelectableWeaponSets().Get(1).rightHand.sockets, (std::vector<int32_t>{0, 12}));
    EXPECT_EQ(character.Quests().Get(0).killedMonsters.at(5), 2);
    EXPECT_EQ(character.CurrentPosition(), glm::vec3(1.5f, 0.0f, -7.25f));
    ASSERT_TRUE(character.UserBenefits());
    EXPECT_TRUE(character.UserBenefits()->enableSafeAreaGameEntering);

    // Filled by hand from the loaded character. The cache is given no client, and its answer is
    // taken with Get() without stepping a frame.
    LocalDatabaseCache cache;
    cache.SetPlayerCharacter(loaded.Response.CharacterData);
    // Counted before the lookup, so that a request caused by it would show as a difference.
    const std::size_t requests = service.Requests().size();
    const DatabaseCacheResult<SharedPlayerCharacter> again = cache.GetPlayerCharacter("hero-1").Get();
    ASSERT_TRUE(again.HasValue);
    EXPECT_EQ(again.Value->CharacterName(), "Ada");
    EXPECT_EQ(service.Requests().size(), requests) << "the second read asks no one";
}

TEST_F(DatabaseRestClientTest, SettingsComeFromTheConfigurationThenTheEnvironment)
{
    const std::string url = service.ApiUrl();
    // The service's address ends in a slash, which is cut off here. The client has to supply it,
    // since both forms must lead to the same path.
    const std::string bare = url.substr(0, url.size() - 1);
    for (const std::string& address : {url, bare}) {
        DatabaseRestClient& client = NewClient(address);
        Finish(client.GetUserLevelAsync({"u"}));
        EXPECT_EQ(service.Requests().back().path, "/get-user-level") << address;
    }

    DatabaseRestClient& noSecret = NewClient(url);
    // With an empty secret the header is left off altogether, not sent as a bare "Bearer", and the
    // service refuses the call with 401.
    noSecret.appSecret.clear();
    Engine::Testing::ExpectLoggedError("Cannot GetUserLevelAsync status: 401, HTTP error: True, network error: False");
    EXPECT_TRUE(Finish(noSecret.GetUserLevelAsync({"u"})).IsError);
    EXPECT_FALSE(service.Requests().back().HasHeader("Authorization"));

    // Kept so that the last line can put it back. The reader is a static hook, and clients made by
    // later tests would otherwise get the settings below.
    const auto installed = DatabaseRestClient::ServerConfigReader;
    // Names ending in .invalid are reserved and never resolve; this client is only looked at and
    // sends nothing.
    DatabaseRestClient::ServerConfigReader = [] {
        return DatabaseServiceSettings{"http://configured.invalid/", "from-file"};
    };
    {
        // Both variables go away at the closing brace, so the client with default settings below
        // is made without them.
        const ScopedEnvironment emptyUrl("dbApiUrl", "");
        const ScopedEnvironment secret("dbAppSecret", "from-environment");
        DatabaseRestClient& configured = Engine::CreateObject("configured").AddComponent<DatabaseRestClient>();
        EXPECT_EQ(configured.apiUrl, "http://configured.invalid/") << "an empty variable leaves the configured value";
        EXPECT_EQ(configured.appSecret, "from-environment");
    }
    // An empty address and an absent secret both count as not configured, so the built-in values
    // apply.
    DatabaseRestClient::ServerConfigReader = [] { return DatabaseServiceSettings{"", std::nullopt}; };
    DatabaseRestClient& defaults = Engine::CreateObject("defaults").AddComponent<DatabaseRestClient>();
    EXPECT_EQ(defaults.apiUrl, "http://localhost:5757/");
    EXPECT_EQ(defaults.appSecret, "plomby");
    DatabaseRestClient::ServerConfigReader = installed;
}

TEST_F(DatabaseRestClientTest, FailedAnswersCompleteAsErrorsAndNeverAsEmptySuccesses)
{
    DatabaseRestClient& client = NewClient(service.ApiUrl());
    struct Case {
        const char* label;
        LoopbackReply reply;
        bool isError;
        // Checked for failures too: the response then holds the default 0, or whatever could be
        // read from the body.
        std::int64_t softCurrency;
        // Null for the rows in which nothing should be logged.
        const char* logged;
    };
    // Complete answers whose body cannot be read give this line, which names no status; transport
    // and HTTP failures are logged with a status and two flags.
    const char* unreadable = "Cannot GetSoftCurrencyAsync: the answer cannot be read";
    const char* status500 = "Cannot GetSoftCurrencyAsync status: 500, HTTP error: True, network error: False";
    // The answer cut short has status 200, yet it counts as a network error and not as an HTTP
    // one. Numbers that do not fit are refused: 2.5 is not rounded, and a value past 64 bits is
    // not cut. Absent keys are no failure and leave the default. A 500 with a readable body is an
    // error that still delivers the 7.
    const std::vector<Case> cases = {
        {"cut short",
         {.body = R"({"SoftCurrency":)", .cutShort = true, .cutShortLength = 40},
         true,
         0,
         "Cannot GetSoftCurrencyAsync status: 200, HTTP error: False, network error: True"},
        {"whole but truncated JSON", {.body = R"({"SoftCurrency":1)"}, true, 0, unreadable},
        {"not JSON", {.body = "<html>busy</html>", .contentType = "text/html"}, true, 0, unreadable},
        {"empty", {.body = ""}, true, 0, unreadable},
        {"a list", {.body = "[1,2]"}, true, 0, unreadable},
        {"a member of the wrong kind", {.body = R"({"SoftCurrency":"lots"})"}, true, 0, unreadable},
        {"a number past 64 bits", {.body = R"({"SoftCurrency":99999999999999999999})"}, true, 0, unreadable},
        {"a fraction for a whole number", {.body = R"({"SoftCurrency":2.5})"}, true, 0, unreadable},
        {"missing keys", {.body = "{}"}, false, 0, nullptr},
        {"keys in another case", {.body = R"({"softcurrency":9,"Extra":true})"}, false, 9, nullptr},
        {"error status with a readable body", {.status = 500, .body = R"({"SoftCurrency":7})"}, true, 7, status500},
    };
    for (const Case& c : cases) {
        // Announced before the request is made, because the line is logged while Finish is
        // stepping frames.
        if (c.logged != nullptr)
            Engine::Testing::ExpectLoggedError(c.logged);
        service.ReplaceReply("get-soft-currency", c.reply);
        const DatabaseApiResult<SoftCurrencyResp> result = Finish(client.GetSoftCurrencyAsync({"u"}));
        EXPECT_EQ(result.IsError, c.isError) << c.label;
        // IsError and Error have to agree, so that a caller may test either one.
        EXPECT_EQ(result.Error.has_value(), c.isError) << c.label;
        EXPECT_EQ(result.Response.SoftCurrency, c.softCurrency) << c.label;
    }

    // A body that is not JSON failed in the loop above; here it does no harm.
    service.ReplaceReply("delete-friend", {.body = "not json"});
    EXPECT_TRUE(Finish(client.DeleteFriendAsync({})).IsSuccess()) << "an operation without a record reads no body";

    // Nothing listens on a closed port, so no HTTP status arrives at all; it is logged as 0 with
    // the HTTP flag False.
    DatabaseRestClient& unreachable =
        NewClient("http://127.0.0.1:" + std::to_string(Engine::Testing::ClosedLoopbackPort()) + "/");
    Engine::Testing::ExpectLoggedError("Cannot GetUserLevelAsync status: 0, HTTP error: False, network error: True");
    const DatabaseApiResult<GetUserLevelResp> network = Finish(unreachable.GetUserLevelAsync({"u"}));
    EXPECT_TRUE(network.IsError);
    EXPECT_TRUE(network.Error.has_value());
    EXPECT_EQ(network.Response.UserLevel, 0);
}

TEST_F(DatabaseRestClientTest, GroupAnswersAreReadOverFreshRecords)
{
    DatabaseRestClient& client = NewClient(service.ApiUrl());
    // Member "a" carries another id inside, and "b" is an empty record that still counts as a
    // member because of its key.
    service.ReplaceReply("get-party", {.body = R"({"PartyData":{"id":4,"leaderId":"a","shareExp":true,)"
                                               R"("members":{"a":{"id":"other","level":3},"b":{}}}})"});
    const DatabaseApiResult<PartyResp> party = Finish(client.GetPartyAsync({4, false}));
    ASSERT_TRUE(party.Response.PartyData);
    EXPECT_EQ(party.Response.PartyData->members.size(), 2u);
    EXPECT_EQ(party.Response.PartyData->members.at("a").level, 3) << "the key, not the inner id, names the member";
    EXPECT_TRUE(party.Response.PartyData->shareExp);

    // Read straight after a party with two members: an answer laid over the earlier record would
    // still show them.
    service.ReplaceReply("get-party", {.body = R"({"PartyData":{"id":5}})"});
    EXPECT_TRUE(Finish(client.GetPartyAsync({5, false})).Response.PartyData->members.empty());
    // Without the record in the answer the pointer stays null, unlike the party without members
    // just before.
    service.ReplaceReply("get-party", {.body = "{}"});
    EXPECT_FALSE(Finish(client.GetPartyAsync({5, false})).Response.PartyData);

    // Level and roles are left out and IsCached is sent as true, so the checks below can tell a
    // fresh record's own values from values that were read.
    service.ReplaceReply("get-guild", {.body = R"({"GuildData":{"id":2,"guildName":"Owls","skillLevels":{"12":3},)"
                                               R"("IncreaseMaxMember":5,"IsCached":true,"LowestMemberRole":4}})"});
    const DatabaseApiResult<GuildResp> guild = Finish(client.GetGuildAsync({2, true}));
    ASSERT_TRUE(guild.IsSuccess());
    ASSERT_TRUE(guild.Response.GuildData);
    EXPECT_EQ(guild.Response.GuildData->level, 1) << "a fresh guild starts at level 1";
    EXPECT_TRUE(guild.Response.GuildData->roles.empty());
    EXPECT_EQ(guild.Response.GuildData->skillLevels.at(12), 3);
    EXPECT_FALSE(guild.Response.GuildData->IsCached) << "derived values are not read";

    service.ReplaceReply("get-friends", {.body = "{}"});
    EXPECT_FALSE(Finish(client.GetFriendsAsync({})).Response.List.has_value()) << "no list, not an empty one";
    service.ReplaceReply("get-friends", {.body = R"({"list":[{"ID":"f-1","Level":7}]})"});
    const SocialCharactersResp friends = Finish(client.GetFriendsAsync({})).Response;
    ASSERT_TRUE(friends.List.has_value()) << "keys of any case fill the list";
    ASSERT_EQ(friends.List->size(), 1u);
    EXPECT_EQ(friends.List->front().id, "f-1");
    EXPECT_EQ(friends.List->front().level, 7);
    // An outcome key this build does not know is still the service's word, not an unreadable answer.
    service.ReplaceReply("get-storage-items", {.body = R"({"Error":65000,"StorageItems":[]})"});
    const DatabaseApiResult<GetStorageItemsResp> storage = Finish(client.GetStorageItemsAsync({}));
    EXPECT_TRUE(storage.IsSuccess());
    // Cast to its number, to show that the key is kept as received and not mapped to a known one.
    EXPECT_EQ(static_cast<std::uint16_t>(storage.Response.Error), 65000);
    service.ReplaceReply("get-user-handle", {.body = "{}"});
    // Unlike the party and guild pointers, this record is a value and cannot be null; an answer
    // without it gives a default record with an empty id.
    const UserHandleData handle = Finish(client.GetUserHandleAsync({"u"})).Response.UserHandleData;
    EXPECT_TRUE(handle.id.empty());
    EXPECT_EQ(handle.level, 0);
}

TEST_F(DatabaseRestClientTest, TheStandInKeepsGroupsBuildingsAndStorages)
{
    DatabaseRestClient& client = NewClient(service.ApiUrl());
    const DatabaseApiResult<GuildResp> created = Finish(client.CreateGuildAsync({"Owls", "c1"}));
    ASSERT_TRUE(created.Response.GuildData);
    // The service chooses the id, so every guild call that follows uses the one from the answer.
    const std::int32_t guildId = created.Response.GuildData->id;
    EXPECT_NE(guildId, 0) << "the new id comes back in the answer";
    // Only the second message is written. The first is checked to be empty below, so that the two
    // cannot be mixed up.
    Finish(client.UpdateGuildMessage2Async({guildId, "second"}));
    Finish(client.AddGuildSkillAsync({guildId, 12}));
    const std::shared_ptr<GuildData> read = Finish(client.GetGuildAsync({guildId, false})).Response.GuildData;
    ASSERT_TRUE(read);
    const GuildData& guild = *read;
    EXPECT_EQ(guild.guildMessage2, "second");
    EXPECT_TRUE(guild.guildMessage.empty());
    // The skill was added once and had no level before, hence 1.
    EXPECT_EQ(guild.skillLevels.at(12), 1);
    // A new guild has no currency yet, so a change of -40 gives -40: the balance may go below
    // zero.
    EXPECT_EQ(Finish(client.ChangeGuildSoftCurrencyAsync({guildId, -40})).Response.SoftCurrency, -40);
    // Asked in lower case for a guild created as "Owls", so case does not count in this lookup.
    EXPECT_EQ(Finish(client.FindGuildNameAsync({std::nullopt, "owls", 0, 0})).Response.FoundAmount, 1);

    auto building = std::make_shared<BuildingSaveData>();
    building->SetId("wall-1");
    building->SetCurrentHp(300);
    building->SetPosition({4, 0, 2});
    // The same building id is saved in two channels on one map. Deleting it in "ch2" must leave
    // the one in "ch" alone, so a channel is part of what identifies a building.
    Finish(client.CreateBuildingAsync({"ch", "town", building}));
    Finish(client.CreateBuildingAsync({"ch2", "town", building}));
    Finish(client.DeleteBuildingAsync({"ch2", "town", "wall-1"}));
    const BuildingsResp buildings = Finish(client.GetBuildingsAsync({"ch", "town"})).Response;
    ASSERT_TRUE(buildings.List);
    ASSERT_EQ(buildings.List->size(), 1u);
    EXPECT_EQ((*buildings.List)[0]->CurrentHp(), 300);
    EXPECT_EQ((*buildings.List)[0]->Position(), glm::vec3(4, 0, 2));
    // A channel whose last building is gone answers with an empty list and not with an absent one.
    EXPECT_TRUE(Finish(client.GetBuildingsAsync({"ch2", "town"})).Response.List->empty());

    CharacterItem item;
    item.id = "i-9";
    item.dataId = 3;
    item.amount = 2;
    Finish(client.UpdateStorageItemsAsync({StorageType::Guild, "g1", std::vector<CharacterItem>{item}, false}));
    // This read names "c1" as the reserver, and the service marks the storage as reserved because
    // of it. The mark shows below as 2_g1, the storage type's number followed by the owner's id.
    const GetStorageItemsResp storage = Finish(client.GetStorageItemsAsync({StorageType::Guild, "g1", "c1"})).Response;
    ASSERT_TRUE(storage.StorageItems);
    EXPECT_EQ(storage.StorageItems->at(0).amount, 2);
    EXPECT_EQ(storage.Error, UITextKeys::NONE);
    EXPECT_EQ(service.ReservedStorages(), std::vector<std::string>{"2_g1"});
    // Takes no argument and clears every reservation, whoever holds it.
    Finish(client.DeleteAllReservedStorageAsync());
    EXPECT_TRUE(service.ReservedStorages().empty());
}

}  // namespace
}  // namespace Korvane
