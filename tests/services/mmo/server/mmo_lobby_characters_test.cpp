/*
 * Runs a lobby map server and one signed-in client in the same process and checks what the lobby
 * answers and what it leaves in the database. A test sends a request through the client's senders,
 * steps frames until the answer's code is set, then compares the answer with records read straight
 * from the database service and with the number of requests that service received. The friend
 * tests build on the same world and swap the character on the single connection, so that one
 * client can play both sides of a friendship.
 */
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/database/database_rest_client.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/mmo/server/mmo_server_message_handlers.h"
#include "services/rest/gate_rest_client.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/character_buff.h"
#include "game/character/player_character_data.h"
#include "game/character/unlockable_content.h"
#include "game/data/settings/network_setting.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/records/lobby_records.h"
#include "game/network/server_handlers.h"
#include "game/rules/default_inventory_manager.h"
#include "game/rules/social_system_setting.h"
#include "support/logged_errors.h"
#include "support/net/request_answer.h"
#include "support/services/database_service.h"
#include "support/services/map_server_test.h"
#include "support/services/user_service_stand_in.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace mmo_lobby_characters_test {

/// A living body for the lobby's characters.
class TestPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

}  // namespace mmo_lobby_characters_test

DESCRIBE(mmo_lobby_characters_test::TestPlayer, Korvane::PlayerCharacterEntity);

namespace Korvane::MMO {
namespace {

using namespace std::chrono_literals;
using Engine::Testing::Answer;
using mmo_lobby_characters_test::TestPlayer;

// Ties the pieces together: the player prefab is set up under this id, and stored and requested
// characters name it as their entity. A request with an id the game does not know is refused as an
// invalid entity.
constexpr std::int32_t PlayerAsset = 4401;

// Serves as both ends of the connection: one instance is started as the server and another as the
// client. Both get the local transport whatever the flag says, and the server's instance notes who
// entered.
class LocalMapManager : public MapNetworkManager {
public:
    std::vector<Engine::ConnectionId> entered;

protected:
    void OnServerClientEntered(Engine::ConnectionId connectionId) override
    {
        // Noted before the base class handles the entry, so SetUp can find the id; it then waits
        // separately for the connection to become ready.
        entered.push_back(connectionId);
        MapNetworkManager::OnServerClientEntered(connectionId);
    }
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// A lobby map server whose characters live in the database stand-in, and one guest signed in to it through the
/// user service stand-in. Another user's character is in the database from the start.
class MMOLobbyCharactersTest : public Testing::MapServerTest {
protected:
    void SetUp() override
    {
        // Calls the online services set-up directly and then builds the map world with TestPlayer
        // as its player; TearDown undoes the two in the opposite order. The world has to come
        // first because the player prefab is registered with both managers further down.
        OnlineServicesTest::SetUp();
        SetUpMapServerWorld<TestPlayer>(PlayerAsset);

        Engine::SceneObject& object = Engine::CreateObject("lobby");
        auto& auth = object.AddComponent<AuthRestClient>();
        auth.apiUrl = users.Url();
        auto& database = object.AddComponent<DatabaseRestClient>();
        database.apiUrl = store.ApiUrl();
        // The tests and the lobby's handlers share this one client. Store and Stored therefore
        // reach the same database as the lobby while going round the lobby's own checks.
        db = Engine::RefTo(database);
        lobby = &object.AddComponent<LocalMapManager>();
        lobby->authRestClient = Engine::RefTo(auth);
        // The type is set before the server starts; the lobby handlers are looked up on the same
        // object after the start.
        lobby->SetServerType(GameServerType::Lobby);
        lobby->networkPort = 4710;
        lobby->RegisterSpawnable(*player);
        ASSERT_TRUE(lobby->StartServer());
        handlers = object.GetComponent<MMOServerLobbyMessageHandlers>();
        ASSERT_TRUE(handlers);
        // Set before the client connects, so the handlers have their database by the time a first
        // request can come in.
        handlers->databaseClient = db;

        // Goes through the database client like a lobby write, so it counts as one
        // create-character request. Tests that count those requests start from 1, not 0.
        other = Store("someone-else", "Taken");
        userId = SignIn("device-lobby");
        client = &Engine::CreateObject("client").AddComponent<LocalMapManager>();
        client->RegisterSpawnable(*player);
        // The client shares this process: without a game instance it opens no lobby scene of its own once ready.
        GameInstance::SetSingleton({});
        ASSERT_TRUE(client->StartClient("127.0.0.1", 4710));
        // The emptiness check must come first: front() on an empty list is undefined, and the list
        // stays empty until the server has seen the client enter.
        ASSERT_TRUE(StepUntil([&] { return !lobby->entered.empty() && lobby->IsReady(lobby->entered.front()); }));
        StepFrames(2);
        // Put back once the client is ready and two more frames have run, since the test bodies
        // need the game instance again.
        GameInstance::SetSingleton(instance);
        connection = lobby->entered.front();
    }
    void TearDown() override
    {
        // The client goes before the server it is connected to, and three frames pass before the
        // world under them is taken down.
        client->StopClient();
        lobby->StopServer();
        StepFrames(3);
        TearDownMapServerWorld();
        OnlineServicesTest::TearDown();
    }

    /// A character written to the database directly, as another server would have.
    std::shared_ptr<PlayerCharacterData> Store(const std::string& owner, const std::string& name,
                                               std::int64_t lastUpdate = 0)
    {
        // The id is built from owner and name, such as "someone-else-Taken", so one owner needs a
        // different name for each stored character. The time of the last update defaults to 0; a
        // test passes its own value when the order of a list matters.
        auto character = std::make_shared<PlayerCharacterData>();
        character->SetId(owner + "-" + name);
        character->SetCharacterName(name);
        character->SetDataId(survivor->DataId());
        character->SetEntityId(PlayerAsset);
        character->SetUserId(owner);
        character->SetLastUpdate(lastUpdate);
        auto created = db->CreateCharacterAsync({owner, character});
        StepUntil([&] { return created.IsDone(); });
        EXPECT_FALSE(created.GetResult().IsError);
        return character;
    }
    /// Sends one lobby request and waits for its answer.
    template <class Response, class Send>
    Answer<Response> Ask(Send send)
    {
        // The sender must return true, which means the request went out; the code then stays empty
        // until the callback runs while frames are stepped. A lost answer is recorded as a failure
        // with the text "no answer", and the caller still gets the answer object with no code in
        // it.
        Answer<Response> answer;
        EXPECT_TRUE(send(*client->ClientLobbyHandlers, answer.Callback()));
        EXPECT_TRUE(StepUntil([&] { return answer.code.has_value(); })) << "no answer";
        return answer;
    }
    Answer<ResponseCharactersMessage> List()
    {
        return Ask<ResponseCharactersMessage>(
            [](IClientLobbyHandlers& lobby, auto callback) { return lobby.RequestCharacters({}, callback); });
    }
    Answer<ResponseCreateCharacterMessage> Create(RequestCreateCharacterMessage request)
    {
        return Ask<ResponseCreateCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
            return lobby.RequestCreateCharacter(request, callback);
        });
    }
    RequestCreateCharacterMessage NewCharacter(const std::string& name) const
    {
        // A request the lobby accepts as it stands, given a free and valid name. Tests change one
        // field to provoke one refusal. The head value 3 differs from the default so that a test
        // can see the look arrive in the stored record.
        RequestCreateCharacterMessage request;
        request.characterName = name;
        request.dataId = survivor->DataId();
        request.entityId = PlayerAsset;
        request.appearances.head = 3;
        return request;
    }
    std::shared_ptr<PlayerCharacterData> Stored(const std::string& owner, const std::string& characterId)
    {
        // Reads the record from the database and not from the lobby's memory. The tests take a
        // non-null result as proof that the record exists, for instance after a refused deletion.
        auto read = db->GetCharacterAsync({owner, characterId});
        StepUntil([&] { return read.IsDone(); });
        return read.GetResult().Response.CharacterData;
    }

    Engine::Ref<DatabaseRestClient> db;
    // Both managers are components of scene objects, so these are plain pointers that do not own
    // them.
    LocalMapManager* lobby = nullptr;
    LocalMapManager* client = nullptr;
    Engine::Ref<MMOServerLobbyMessageHandlers> handlers;
    // Belongs to the user "someone-else" and serves as the foreign character in the tests that
    // check ownership.
    std::shared_ptr<PlayerCharacterData> other;
    std::string userId;
    // The server's id for the single client, taken from the first entry in the entered list; it is
    // the key for what stands in the lobby.
    Engine::ConnectionId connection = 0;
};

// Walks one user through creating, listing and deleting while a second user's character sits in
// the same database. The foreign record must not show up in the list and must survive an attempt
// to delete it by id.
TEST_F(MMOLobbyCharactersTest, ACreatedCharacterIsTheSignedInUsersAndOnlyTheirsAreListedAndDeleted)
{
    const auto created = Create(NewCharacter("Marlow"));
    ASSERT_EQ(created.code, Engine::ResponseCode::Success) << KeyName(created.response.message);
    ASSERT_TRUE(created.response.characterData);
    const std::string id = created.response.characterData->Id();
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(created.response.characterData->UserId(), userId);
    EXPECT_EQ(created.response.characterData->Appearances().head, 3);
    const auto stored = Stored(userId, id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->CharacterName(), "Marlow");
    // The request named neither a level nor a map, so level 1 and "field" are start values filled
    // in on the server side.
    EXPECT_EQ(stored->Level(), 1);
    EXPECT_EQ(stored->CurrentMapName(), "field");

    const auto second = Create(NewCharacter("Wren"));
    ASSERT_EQ(second.code, Engine::ResponseCode::Success);
    // Written straight to the database with an update time of 5, far older than the two characters
    // just created, which puts it last in the list.
    Store(userId, "Aged", 5);
    const auto listed = List();
    ASSERT_EQ(listed.code, Engine::ResponseCode::Success);
    std::vector<std::string> names;
    for (const auto& character : listed.response.characters)
        names.push_back(character->CharacterName());
    // Made now, both come before the one last written long ago; made in the same second, by name.
    ASSERT_EQ(names.size(), 3u) << "another user's character is not listed";
    EXPECT_EQ(names.back(), "Aged");
    // Compared as a set without the last name, because the order of the other two depends on the
    // clock: within one second Marlow comes before Wren by name, but across a second's boundary
    // the later Wren comes first.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end() - 1), (std::set<std::string>{"Marlow", "Wren"}));
    // The list preselects its first entry, which is the most recently written character.
    EXPECT_EQ(listed.response.selectedCharacterId, listed.response.characters.front()->Id());

    // Another user's character cannot be deleted by naming its id; the own one goes.
    const auto refused = Ask<ResponseDeleteCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
        return lobby.RequestDeleteCharacter({other->Id(), ""}, callback);
    });
    EXPECT_EQ(refused.code, Engine::ResponseCode::Error);
    EXPECT_EQ(refused.response.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    EXPECT_TRUE(Stored("someone-else", other->Id()));
    // Deletes Wren and leaves Marlow and Aged. Marlow is the newer of the two, so it must now lead
    // the list and be the selected one.
    const auto deleted = Ask<ResponseDeleteCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
        return lobby.RequestDeleteCharacter({second.response.characterData->Id(), ""}, callback);
    });
    EXPECT_EQ(deleted.code, Engine::ResponseCode::Success);
    const auto after = List();
    ASSERT_EQ(after.response.characters.size(), 2u);
    EXPECT_EQ(after.response.characters.front()->Id(), id);
    EXPECT_EQ(after.response.selectedCharacterId, id);
}

// Covers the refusals on creation, then the longest valid name, then a database failure during the
// name lookup. The count of create-character requests shows that a refused request stops before
// the write.
TEST_F(MMOLobbyCharactersTest, CreationIsRefusedForABadNameATakenNameOrAClassOrKindTheGameLacks)
{
    struct Row {
        const char* what;
        std::function<void(RequestCreateCharacterMessage&)> change;
        UITextKeys key;
    };
    // Each row spoils one field of an otherwise valid request, so the expected key can come only
    // from that field. The limits are tested just outside: "Abe" has three letters, and 25 letters
    // are one more than allowed. "tAKEN" has to collide with the stored "Taken", so the name check
    // ignores letter case.
    const Row rows[] = {
        {"a short name", [](auto& r) { r.characterName = "Abe"; }, UITextKeys::UI_ERROR_CHARACTER_NAME_TOO_SHORT},
        {"an empty name", [](auto& r) { r.characterName.clear(); }, UITextKeys::UI_ERROR_CHARACTER_NAME_TOO_SHORT},
        {"a long name", [](auto& r) { r.characterName = std::string(25, 'a'); },
         UITextKeys::UI_ERROR_CHARACTER_NAME_TOO_LONG},
        {"spaces and signs", [](auto& r) { r.characterName = "Bad Name!"; },
         UITextKeys::UI_ERROR_INVALID_CHARACTER_NAME},
        {"another user's name in other letter case", [](auto& r) { r.characterName = "tAKEN"; },
         UITextKeys::UI_ERROR_CHARACTER_NAME_EXISTED},
        {"an unknown class", [](auto& r) { r.dataId = 987654; }, UITextKeys::UI_ERROR_INVALID_CHARACTER_DATA},
        {"an unknown kind", [](auto& r) { r.entityId = 987654; }, UITextKeys::UI_ERROR_INVALID_CHARACTER_ENTITY},
        {"an unknown faction", [](auto& r) { r.factionId = 987654; }, UITextKeys::UI_ERROR_INVALID_FACTION_DATA},
    };
    for (const Row& row : rows) {
        // Built afresh for each row, so that one row's change does not carry over into the next.
        RequestCreateCharacterMessage request = NewCharacter("Ferris");
        row.change(request);
        const auto answer = Create(request);
        EXPECT_EQ(answer.code, Engine::ResponseCode::Error) << row.what;
        EXPECT_EQ(answer.response.message, row.key) << row.what << ": " << KeyName(answer.response.message);
        EXPECT_FALSE(answer.response.characterData) << row.what;
    }
    EXPECT_EQ(store.CountRequests("create-character"), 1u) << "only the other user's character was written";
    // The longest name allowed is 24 letters, counted as letters and not as bytes.
    EXPECT_EQ(Create(NewCharacter("Zoë" + std::string(21, 'z'))).code, Engine::ResponseCode::Success);

    // The database that does not answer leaves nothing created and says so.
    store.ReplaceReply("find-character-name", {500, "down", "text/plain"});
    // Announced before the request that makes the database client log this error.
    Engine::Testing::ExpectLoggedError("Cannot FindCharacterNameAsync status: 500");
    const auto down = Create(NewCharacter("Ferris"));
    EXPECT_EQ(down.response.message, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    // The two writes are the other user's character from SetUp and the 24-letter name, which takes
    // 25 bytes in UTF-8 because of its ë. The failed lookup for Ferris must not lead to a third.
    EXPECT_EQ(store.CountRequests("create-character"), 2u);
}

// First tries a foreign, an unknown and an empty id, which must change nothing, then runs the same
// three requests with the user's own character. Finally the character is deleted and must be gone
// from the lobby too.
TEST_F(MMOLobbyCharactersTest, SelectingLookAndPresetsServeOnlyTheUsersOwnCharacters)
{
    const auto created = Create(NewCharacter("Marlow"));
    ASSERT_EQ(created.code, Engine::ResponseCode::Success);
    const std::string id = created.response.characterData->Id();

    const auto select = [&](const std::string& characterId) {
        return Ask<ResponseSelectCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
            return lobby.RequestSelectCharacter({characterId}, callback);
        });
    };
    const auto customize = [&](const std::string& characterId) {
        RequestCustomizeCharacterMessage request;
        request.characterId = characterId;
        // Sets upper alone; a stored value of 0 later shows that a request was refused, and 7
        // shows that it was carried out.
        request.appearances.upper = 7;
        return Ask<ResponseCustomizeCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
            return lobby.RequestCustomizeCharacter(request, callback);
        });
    };
    const auto presets = [&](const std::string& characterId) {
        RequestSetCharacterPresetsMessage request;
        // One real place and one empty place. The entry with no character is valid, and both come
        // back from the database once the request is accepted.
        request.presetLocations = {{characterId, 0}, {"", 1}};
        return Ask<ResponseSetCharacterPresetsMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
            return lobby.RequestSetCharacterPreset(request, callback);
        });
    };
    for (const std::string& foreign : {other->Id(), std::string("no-such-character"), std::string()}) {
        SCOPED_TRACE(foreign);
        EXPECT_EQ(select(foreign).response.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
        EXPECT_EQ(customize(foreign).response.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
        // With an empty id both preset entries are empty places, so there is no foreign character
        // to refuse and the case is left out.
        if (!foreign.empty())
            EXPECT_EQ(presets(foreign).response.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    }
    EXPECT_EQ(Stored("someone-else", other->Id())->Appearances().upper, 0);
    // The refusal comes before the write: not even a partly valid list of places reaches the
    // database.
    EXPECT_EQ(store.CountRequests("update-preset-locations"), 0u);
    Engine::Ref<IPlayerCharacterData> standing;
    // Either a false result or an empty reference will do as a sign that no character stands in
    // the lobby for this connection.
    EXPECT_FALSE(lobby->ServerUserHandlers->TryGetPlayerCharacter(connection, standing) && standing);

    // The own character stands in the lobby for the connection with its user's balances, which the database keeps
    // with the user; it takes its new look there and in the database, and goes from the lobby with its deletion.
    store.AddRow("userCurrencies",
                 fmt::format(R"({{"UserId": "{}", "Currencies": {{"softCurrency": 500, "petShard": 7}}}})", userId));
    const auto selected = select(id);
    ASSERT_EQ(selected.code, Engine::ResponseCode::Success) << KeyName(selected.response.message);
    // Taken before the new look is requested. The check for 7 below reads through the same
    // reference, so it shows that the standing character was changed in place and not replaced.
    const std::vector<Engine::Ref<IPlayerCharacterData>> spawned = lobby->ServerUserHandlers->GetPlayerCharacters();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned.front()->Id(), id);
    EXPECT_EQ(spawned.front()->UserCurrencies().softCurrency, 500);
    EXPECT_EQ(spawned.front()->UserCurrencies().petShard, 7);
    EXPECT_EQ(customize(id).code, Engine::ResponseCode::Success);
    EXPECT_EQ(spawned.front()->Appearances().upper, 7);
    EXPECT_EQ(Stored(userId, id)->Appearances().upper, 7);
    EXPECT_EQ(presets(id).code, Engine::ResponseCode::Success);
    auto read = db->GetPresetLocationsAsync({userId});
    StepUntil([&] { return read.IsDone(); });
    // The list is optional in the response; a missing one becomes an empty list and fails the size
    // check below instead of being read.
    const std::vector<PresetLocation> placed = read.GetResult().Response.List.value_or(std::vector<PresetLocation>{});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed.front().characterId, id);

    const auto deleted = Ask<ResponseDeleteCharacterMessage>(
        [&](IClientLobbyHandlers& lobby, auto callback) { return lobby.RequestDeleteCharacter({id, ""}, callback); });
    EXPECT_EQ(deleted.code, Engine::ResponseCode::Success);
    EXPECT_TRUE(lobby->ServerUserHandlers->GetPlayerCharacters().empty());
}

// Checks who may receive a pet and which pets exist, then that choosing one changes the pet and
// nothing else. The same empty character id is refused at first and accepted later, depending on
// whether a character stands in the lobby.
TEST_F(MMOLobbyCharactersTest, APetIsKeptForTheUsersOwnCharacterAndOnlyAPetOfTheGame)
{
    constexpr std::int32_t Dog = 7301;
    // The table belongs to GameInstance and is reached through a static call, so the entry is
    // cleared at the end of the test to keep it from reaching others.
    GameInstance::RemotePetEntities().insert_or_assign(Dog, AssetReferencePetEntity("templates/pets/dog.json"));
    const auto created = Create(NewCharacter("Marlow"));
    ASSERT_EQ(created.code, Engine::ResponseCode::Success);
    const std::string id = created.response.characterData->Id();
    // Summoned buffs are kept in their own row and not in the character record. The row is there
    // so that the test can tell whether saving the pet also overwrites it.
    store.AddRow("summonBuffs",
                 R"({"CharacterId": ")" + id + R"(","SummonBuffs":[{"id":"0_0","dataId":5,"level":1}]})");
    const auto choose = [&](const std::string& characterId, std::int32_t dataId) {
        return Ask<ResponseSetPetDataIdMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
            return lobby.RequestSetPetDataId({characterId, dataId}, callback);
        });
    };
    struct Row {
        const char* what;
        std::string characterId;
        std::int32_t dataId;
        UITextKeys key;
    };
    // The first three rows use a real pet and fail on the character; the last uses the user's own
    // character and fails on the pet, since 9999 was not entered in the table. An empty id is
    // refused here because no character has been selected yet.
    const Row refusals[] = {
        {"another user's character", other->Id(), Dog, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND},
        {"no character", "", Dog, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND},
        {"a character nobody has", "no-such-character", Dog, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND},
        {"a pet the game lacks", id, 9999, UITextKeys::UI_ERROR_CONTENT_NOT_AVAILABLE},
    };
    for (const Row& row : refusals) {
        const auto answer = choose(row.characterId, row.dataId);
        EXPECT_EQ(answer.code, Engine::ResponseCode::Error) << row.what;
        EXPECT_EQ(answer.response.message, row.key) << row.what << ": " << KeyName(answer.response.message);
    }
    // No refused row got as far as a write, and the other user's character still has 0, which
    // stands for no pet.
    EXPECT_EQ(store.CountRequests("update-character"), 0u);
    EXPECT_EQ(Stored("someone-else", other->Id())->PetDataId(), 0);

    // Chosen while the character stands in the lobby, the pet is on it there and in its record, which keeps the rest.
    ASSERT_EQ(Ask<ResponseSelectCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
                  return lobby.RequestSelectCharacter({id}, callback);
              }).code,
              Engine::ResponseCode::Success);
    const auto chosen = choose(id, Dog);
    ASSERT_EQ(chosen.code, Engine::ResponseCode::Success) << KeyName(chosen.response.message);
    const auto stored = Stored(userId, id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->PetDataId(), Dog);
    // Name and look must come through the update unchanged, since the request carried just an id
    // and a pet.
    EXPECT_EQ(stored->CharacterName(), "Marlow");
    EXPECT_EQ(stored->Appearances().head, 3);
    auto buffs = db->GetSummonBuffsAsync({id});
    StepUntil([&] { return buffs.IsDone(); });
    EXPECT_EQ(buffs.GetResult().Response.SummonBuffs.value_or(std::vector<CharacterBuff>{}).size(), 1u)
        << "the summoned buffs beside the record stay";
    // The references are kept for the rest of the test, so the same standing character is read
    // with the pet and again after it was sent away.
    const std::vector<Engine::Ref<IPlayerCharacterData>> standing = lobby->ServerUserHandlers->GetPlayerCharacters();
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing.front()->PetDataId(), Dog);
    // 0 sends it away again; a request that names no character means the one standing in the lobby.
    EXPECT_EQ(choose("", 0).code, Engine::ResponseCode::Success);
    EXPECT_EQ(Stored(userId, id)->PetDataId(), 0);
    EXPECT_EQ(standing.front()->PetDataId(), 0);
    GameInstance::RemotePetEntities().clear();
}

// Selects a character, drops the client and waits for the lobby to let the character go. The last
// check turns StepUntil round: the limited wait has to run out without an update-character request
// being seen.
TEST_F(MMOLobbyCharactersTest, APlayerWhoLeavesTakesTheChosenCharacterOutOfTheLobby)
{
    const auto created = Create(NewCharacter("Marlow"));
    ASSERT_EQ(created.code, Engine::ResponseCode::Success);
    const auto selected = Ask<ResponseSelectCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
        return lobby.RequestSelectCharacter({created.response.characterData->Id()}, callback);
    });
    ASSERT_EQ(selected.code, Engine::ResponseCode::Success);
    // Makes sure there is a character to remove; otherwise the wait for an empty lobby would
    // succeed at once and prove nothing.
    ASSERT_EQ(lobby->ServerUserHandlers->GetPlayerCharacters().size(), 1u);
    client->StopClient();
    EXPECT_TRUE(StepUntil([&] { return lobby->ServerUserHandlers->GetPlayerCharacters().empty(); }));
    EXPECT_TRUE(Stored(userId, created.response.characterData->Id())) << "the record stays in the database";
    // The game server may already be writing what the player does there: the lobby writes nothing back.
    EXPECT_FALSE(StepUntil([&] { return store.CountRequests("update-character") > 0; }, 300));
}

// Goes through the refusals for a short, an invalid and a taken handle, then creates one and tries
// a second time for the same user.
TEST_F(MMOLobbyCharactersTest, AUserHandleIsCreatedOnceUnderAFreeValidName)
{
    const auto create = [&](const std::string& name) {
        return Ask<ResponseCreateUserHandleMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
            return lobby.RequestCreateUserHandle({name}, callback);
        });
    };
    // Written past the lobby for another user, so that "Shadow" is taken; it counts as the first
    // create-user-handle request.
    auto seed = db->CreateUserHandleAsync({std::string("someone-else"), std::string("Shadow")});
    StepUntil([&] { return seed.IsDone(); });
    EXPECT_EQ(create("Sh").response.message, UITextKeys::UI_ERROR_USER_HANDLE_NAME_TOO_SHORT);
    EXPECT_EQ(create("two words").response.message, UITextKeys::UI_ERROR_USER_INVALID_HANDLE_NAME);
    EXPECT_EQ(create("Shadow").response.message, UITextKeys::UI_ERROR_USER_HANDLE_NAME_EXISTED);
    const auto made = create("Marlow_1");
    ASSERT_EQ(made.code, Engine::ResponseCode::Success) << KeyName(made.response.message);
    EXPECT_EQ(made.response.userHandleData.handleName, "Marlow_1");
    EXPECT_EQ(made.response.userHandleData.id, userId);
    // "Another" is free and valid, so the refusal comes from the user already having a handle.
    EXPECT_EQ(create("Another").response.message, UITextKeys::UI_ERROR_INVALID_DATA);
    // One for the seeded handle and one for "Marlow_1"; the four refused names did not get as far
    // as a create request.
    EXPECT_EQ(store.CountRequests("create-user-handle"), 2u);
}

// Reads the handle before and after it is made and once with the database failing. Having no
// handle is a success with empty fields, whereas a failed read is an error, and the client depends
// on the difference.
TEST_F(MMOLobbyCharactersTest, TheUserHandleIsReadFromTheDatabaseThatMadeIt)
{
    const auto handle = [&] {
        return Ask<ResponseUserHandleMessage>(
            [](IClientLobbyHandlers& lobby, auto callback) { return lobby.RequestUserHandle({}, callback); });
    };
    auto seed = db->CreateUserHandleAsync({std::string("someone-else"), std::string("Shadow")});
    StepUntil([&] { return seed.IsDone(); });
    // None yet: an empty handle, which the client offers to make; another user's is not this user's.
    const auto before = handle();
    ASSERT_EQ(before.code, Engine::ResponseCode::Success) << KeyName(before.response.message);
    EXPECT_TRUE(before.response.userHandleData.id.empty());
    EXPECT_TRUE(before.response.userHandleData.handleName.empty());

    const auto made = Ask<ResponseCreateUserHandleMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
        return lobby.RequestCreateUserHandle({"Marlow_1"}, callback);
    });
    ASSERT_EQ(made.code, Engine::ResponseCode::Success) << KeyName(made.response.message);
    const auto after = handle();
    ASSERT_EQ(after.code, Engine::ResponseCode::Success);
    EXPECT_EQ(after.response.userHandleData.id, userId);
    EXPECT_EQ(after.response.userHandleData.handleName, "Marlow_1");
    EXPECT_EQ(after.response.userHandleData.level, 1);
    // Goes through the requests the user service has received so far and expects none for a
    // handle, so the answers above came from the database.
    for (const Engine::Testing::StandInRequest& request : users.Requests())
        EXPECT_EQ(request.target.find("/user/handle"), std::string::npos) << "the user service was asked";

    // A database that cannot answer is no empty handle: the client is told, and offers no second handle.
    store.ReplaceReply("get-user-handle", Engine::Testing::LoopbackReply{.status = 500, .body = R"({"e":1})"});
    Engine::Testing::ExpectLoggedError("GetUserHandleAsync");
    const auto down = handle();
    EXPECT_EQ(down.code, Engine::ResponseCode::Error);
    EXPECT_EQ(down.response.message, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
}

// Fills the database with places and unlocks that the answer has to filter, then checks that the
// user's characters, their valid places and the unlocked places come back in one response.
TEST_F(MMOLobbyCharactersTest, ThePresetsAreReadBackWithTheOwnCharactersAndTheUnlockedPlaces)
{
    const auto first = Create(NewCharacter("Marlow"));
    const auto second = Create(NewCharacter("Hollis"));
    ASSERT_EQ(first.code, Engine::ResponseCode::Success);
    ASSERT_EQ(second.code, Engine::ResponseCode::Success);
    const std::string one = first.response.characterData->Id();
    const std::string two = second.response.characterData->Id();
    // Written before: a place of another user's character, and one of a character since deleted.
    auto placed = db->UpdatePresetLocationsAsync(
        {userId, std::vector<PresetLocation>{{two, 0}, {one, 3}, {other->Id(), 1}, {"gone", 2}}});
    StepUntil([&] { return placed.IsDone(); });
    struct Unlock {
        UnlockableContentType type;
        std::int32_t dataId;
        bool unlocked;
    };
    // Of these four, only presets 6 and 4 qualify: 5 is not unlocked, and 7 is an icon and not a
    // preset. They are written as 6 then 4 but expected as 4, 6, so the answer is sorted.
    for (const Unlock& unlock :
         {Unlock{UnlockableContentType::CharacterPreset, 6, true},
          Unlock{UnlockableContentType::CharacterPreset, 4, true},
          Unlock{UnlockableContentType::CharacterPreset, 5, false}, Unlock{UnlockableContentType::Icon, 7, true}}) {
        UnlockableContent content;
        content.type = unlock.type;
        content.dataId = unlock.dataId;
        content.unlocked = unlock.unlocked;
        auto written = db->UpdateUserUnlockContentAsync({userId, content});
        StepUntil([&] { return written.IsDone(); });
        ASSERT_FALSE(written.GetResult().IsError);
    }

    const auto read = Ask<ResponseCharactersFromPresetMessage>(
        [](IClientLobbyHandlers& lobby, auto callback) { return lobby.RequestAllCharactersAndPresets({}, callback); });
    ASSERT_EQ(read.code, Engine::ResponseCode::Success) << KeyName(read.response.message);
    std::set<std::string> listed;
    for (const auto& character : read.response.characters)
        listed.insert(character->Id());
    // Collected in a set because the order of the characters is not part of this check.
    EXPECT_EQ(listed, (std::set<std::string>{one, two}));
    EXPECT_EQ(read.response.presetLocations, (std::vector<PresetLocation>{{two, 0}, {one, 3}}));
    EXPECT_EQ(read.response.unlockedPresetLocations, (std::vector<std::int32_t>{4, 6}));

    // With the places unreadable the request fails as a whole: the characters, which could still
    // be read, are not sent without them.
    store.ReplaceReply("get-preset-locations", Engine::Testing::LoopbackReply{.status = 500, .body = "{}"});
    Engine::Testing::ExpectLoggedError("GetPresetLocationsAsync");
    const auto down = Ask<ResponseCharactersFromPresetMessage>(
        [](IClientLobbyHandlers& lobby, auto callback) { return lobby.RequestAllCharactersAndPresets({}, callback); });
    EXPECT_EQ(down.code, Engine::ResponseCode::Error);
    EXPECT_TRUE(down.response.characters.empty());
}

// Adds two game channels and one lobby channel to the service behind the gate client, then filters
// them by title and tag. At the end the gate client is removed to check the answer when there is
// no such service.
TEST_F(MMOLobbyCharactersTest, TheChannelListIsTheGatesGameChannelsByTagAndTitle)
{
    auto& gate = Engine::CreateObject("gate").AddComponent<GateRestClient>();
    gate.apiUrl = users.Url();
    // The shared set-up gives the lobby handlers no gate client, so this test connects its own.
    handlers->gateRestClient = Engine::RefTo(gate);
    // The fields that do not matter to the filters are fixed here, so that one complete entry can
    // be compared later. The last argument separates the kinds: 1 appears in the list, 0 is a
    // lobby and does not.
    const auto channel = [](std::string id, std::string title, std::string tag, std::string password, int type) {
        Engine::Testing::StandInChannel made;
        made.channelId = std::move(id);
        made.title = std::move(title);
        made.description = "by the river";
        made.tag = std::move(tag);
        made.mapId = "abandoned_town";
        made.publicPort = 4800;
        made.players = 3;
        made.maxPlayers = 40;
        made.password = std::move(password);
        made.type = type;
        return made;
    };
    users.AddChannel(channel("north", "North Camp", "pvp", "", 1));
    users.AddChannel(channel("south", "South Camp", "pve", "secret", 1));
    users.AddChannel(channel("lobby-1", "Lobby", "pvp", "", 0));
    // Returns the ids for short comparisons together with the full entries, which are needed for
    // the field-by-field check.
    const auto list = [&](const std::string& title, const std::string& tag) {
        const auto answer = Ask<ResponseMapChannelsMessage>(
            [&](IClientLobbyHandlers& lobby, auto callback) { return lobby.RequestChannels({title, tag}, callback); });
        EXPECT_EQ(answer.code, Engine::ResponseCode::Success) << KeyName(answer.response.message);
        std::vector<std::string> ids;
        for (const MapChannelEntry& entry : answer.response.channels)
            ids.push_back(entry.id);
        return std::make_pair(ids, answer.response.channels);
    };
    // Empty filters let everything through, which leaves the two channels of type 1 in the order
    // they were added.
    const auto [all, entries] = list("", "");
    EXPECT_EQ(all, (std::vector<std::string>{"north", "south"})) << "lobbies are no game channels";
    // The password "secret" reaches the client only as the flag true; 3 and 40 are the current and
    // the maximum number of players.
    const MapChannelEntry expected{"south", "South Camp", "by the river", "pve", "abandoned_town", 3, 40, true};
    EXPECT_EQ(entries.back(), expected);
    EXPECT_FALSE(entries.front().hasPassword);
    EXPECT_EQ(list("", "pvp").first, std::vector<std::string>{"north"});
    // Part of the title is enough: "South" finds "South Camp".
    EXPECT_EQ(list("South", "").first, std::vector<std::string>{"south"});
    // Both filters must hold at once: North Camp matches the title but has the tag "pvp".
    EXPECT_TRUE(list("North", "pve").first.empty());

    // The handlers' reference is cleared before the component's object is destroyed, so they do
    // not hold on to a client that is going away.
    handlers->gateRestClient = {};
    Engine::Destroy(gate.Owner());
    const auto without = Ask<ResponseMapChannelsMessage>(
        [&](IClientLobbyHandlers& lobby, auto callback) { return lobby.RequestChannels({}, callback); });
    EXPECT_EQ(without.response.message, UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE);
}

/// A character record as a server holds it for a connection.
class PlayingCharacter : public Engine::Object, public PlayerCharacterData {};

/// The friend requests act for the connection's own character, which is switched here between two players.
class MMOFriendRequestsTest : public MMOLobbyCharactersTest {
protected:
    void SetUp() override
    {
        MMOLobbyCharactersTest::SetUp();
        // The friend handlers sit on the lobby's object and hold a database client of their own,
        // which the lobby set-up does not fill in.
        const auto friends = lobby->Owner().GetComponent<MMOServerFriendMessageHandlers>();
        ASSERT_TRUE(friends);
        friends->databaseClient = db;
    }
    // Changes who the connection plays as without signing in again: the standing character is
    // removed first, and a null argument leaves the connection with nobody. The new one carries
    // just the id, user and name. Playing other therefore makes the requests come from
    // "someone-else", although the client is still signed in as the guest.
    void Play(const std::shared_ptr<PlayerCharacterData>& character)
    {
        std::string characterId, user;
        // Both strings are required by the call and not used afterwards.
        lobby->ServerUserHandlers->RemovePlayerCharacter(connection, characterId, user);
        if (!character)
            return;
        Engine::Ref<PlayingCharacter> playing = Engine::MakeShared<PlayingCharacter>();
        playing->SetId(character->Id());
        playing->SetUserId(character->UserId());
        playing->SetCharacterName(character->CharacterName());
        ASSERT_TRUE(lobby->ServerUserHandlers->AddPlayerCharacter(connection, playing.As<IPlayerCharacterData>()));
    }
    template <class Response, class Send>
    Answer<Response> AskFriends(Send send)
    {
        // Works as Ask does but goes through the client's friend senders, which are a separate
        // interface from the lobby ones.
        Answer<Response> answer;
        EXPECT_TRUE(send(*client->ClientFriendHandlers, answer.Callback()));
        EXPECT_TRUE(StepUntil([&] { return answer.code.has_value(); })) << "no answer";
        return answer;
    }
    Answer<ResponseSendFriendRequestMessage> SendRequest(const std::string& id)
    {
        return AskFriends<ResponseSendFriendRequestMessage>([&](IClientFriendHandlers& friends, auto callback) {
            return friends.RequestSendFriendRequest({id}, callback);
        });
    }
    Answer<ResponseAcceptFriendRequestMessage> Accept(const std::string& id)
    {
        RequestAcceptFriendRequestMessage request;
        request.requesterId = id;
        return AskFriends<ResponseAcceptFriendRequestMessage>([&](IClientFriendHandlers& friends, auto callback) {
            return friends.RequestAcceptFriendRequest(request, callback);
        });
    }
    Answer<ResponseDeclineFriendRequestMessage> Decline(const std::string& id)
    {
        RequestDeclineFriendRequestMessage request;
        request.requesterId = id;
        return AskFriends<ResponseDeclineFriendRequestMessage>([&](IClientFriendHandlers& friends, auto callback) {
            return friends.RequestDeclineFriendRequest(request, callback);
        });
    }
    std::vector<std::string> IdsOf(const std::vector<SocialCharacterData>& list)
    {
        // Keeps the order of the list, so the comparisons in the tests cover order as well as
        // content.
        std::vector<std::string> ids;
        for (const SocialCharacterData& entry : list)
            ids.push_back(entry.id);
        return ids;
    }
    std::vector<std::string> Friends()
    {
        const auto answer = AskFriends<ResponseGetFriendsMessage>([](IClientFriendHandlers& friends, auto callback) {
            return friends.RequestGetFriends({{0, 50}}, callback);
        });
        EXPECT_EQ(answer.code, Engine::ResponseCode::Success) << KeyName(answer.response.message);
        return IdsOf(answer.response.friends);
    }
    std::vector<std::string> Requests()
    {
        const auto answer =
            AskFriends<ResponseGetFriendRequestsMessage>([](IClientFriendHandlers& friends, auto callback) {
                return friends.RequestGetFriendRequests({{0, 50}}, callback);
            });
        EXPECT_EQ(answer.code, Engine::ResponseCode::Success) << KeyName(answer.response.message);
        return IdsOf(answer.response.friendRequests);
    }
    std::int32_t Badge()
    {
        // Reads the count without checking the answer's code, so a failed request would show up
        // only as a number that does not match.
        return AskFriends<ResponseFriendRequestNotificationMessage>([](IClientFriendHandlers& friends, auto callback) {
                   return friends.RequestFriendRequestNotification({}, callback);
               })
            .response.notificationCount;
    }
};

// Follows one friendship from both sides by switching the played character between the two
// players: request, acceptance and removal, then a declined request and a one-way friend. The
// order matters, as each part starts from the links the part before it left behind.
TEST_F(MMOFriendRequestsTest, ARequestIsSentAcceptedListedBothWaysAndRemovedForTheAskersOwnCharacter)
{
    // Stored but not played yet, so the first request comes from a connection without a character
    // and has to be refused as not logged in.
    const auto me = Store(userId, "Marlow");
    const std::string taken = other->Id();
    using Ids = std::vector<std::string>;

    // Nobody plays on the connection yet.
    const auto anonymous = SendRequest(taken);
    EXPECT_EQ(anonymous.code, Engine::ResponseCode::Error);
    EXPECT_EQ(anonymous.response.message, UITextKeys::UI_ERROR_NOT_LOGGED_IN);

    Play(me);
    const auto found =
        AskFriends<ResponseSocialCharacterListMessage>([](IClientFriendHandlers& friends, auto callback) {
            // The empty name matches every character. The database holds just these two, so
            // leaving out the finder leaves the other player.
            return friends.RequestFindCharacters({"", 0, 50}, callback);
        });
    ASSERT_EQ(found.code, Engine::ResponseCode::Success) << KeyName(found.response.message);
    EXPECT_EQ(IdsOf(found.response.characters), Ids{taken}) << "the finder is not among the matches";

    struct Row {
        const char* what;
        std::string id;
        UITextKeys key;
    };
    // Oneself and an empty id are turned down as invalid data; a well-formed id without a record
    // gets the separate key for a character that was not found.
    for (const Row& row : {Row{"oneself", me->Id(), UITextKeys::UI_ERROR_INVALID_DATA},
                           Row{"nobody", "", UITextKeys::UI_ERROR_INVALID_DATA},
                           Row{"a character that does not exist", "ghost", UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND}}) {
        const auto refused = SendRequest(row.id);
        EXPECT_EQ(refused.code, Engine::ResponseCode::Error) << row.what;
        EXPECT_EQ(refused.response.message, row.key) << row.what << ": " << KeyName(refused.response.message);
    }
    const auto sent = SendRequest(taken);
    ASSERT_EQ(sent.code, Engine::ResponseCode::Success) << KeyName(sent.response.message);
    EXPECT_EQ(sent.response.message, UITextKeys::UI_FRIEND_REQUESTED);
    // The asker cannot accept the request it sent itself by naming the other player.
    EXPECT_EQ(Accept(taken).response.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    // A sent request shows on neither of the sender's lists: it is not an incoming request, and it
    // is not a friendship until the other side accepts.
    EXPECT_EQ(Requests(), Ids{});
    EXPECT_EQ(Friends(), Ids{});

    // From here the receiver acts: the badge and the request list must agree on one open request,
    // and both must be empty after the acceptance.
    Play(other);
    EXPECT_EQ(Badge(), 1);
    EXPECT_EQ(Requests(), Ids{me->Id()});
    const auto accepted = Accept(me->Id());
    ASSERT_EQ(accepted.code, Engine::ResponseCode::Success) << KeyName(accepted.response.message);
    EXPECT_EQ(accepted.response.message, UITextKeys::UI_FRIEND_REQUEST_ACCEPTED);
    EXPECT_EQ(Badge(), 0);
    EXPECT_EQ(Requests(), Ids{});
    EXPECT_EQ(Friends(), Ids{me->Id()});
    EXPECT_EQ(Accept(me->Id()).code, Engine::ResponseCode::Error) << "a request is accepted once";

    Play(me);
    EXPECT_EQ(Friends(), Ids{taken});
    // Asking a friend again would turn the friendship back into a request.
    EXPECT_EQ(SendRequest(taken).code, Engine::ResponseCode::Error);
    // The refused request must leave the existing link as it was.
    EXPECT_EQ(Friends(), Ids{taken});
    const auto removed = AskFriends<ResponseRemoveFriendMessage>([&](IClientFriendHandlers& friends, auto callback) {
        return friends.RequestRemoveFriend({{taken}}, callback);
    });
    ASSERT_EQ(removed.code, Engine::ResponseCode::Success) << KeyName(removed.response.message);
    EXPECT_EQ(removed.response.message, UITextKeys::UI_FRIEND_REMOVED);
    EXPECT_EQ(Friends(), Ids{});
    Play(other);
    EXPECT_EQ(Friends(), Ids{}) << "the friendship ends for both";

    // A declined request leaves no link; adding a friend links one way only.
    ASSERT_EQ(SendRequest(me->Id()).code, Engine::ResponseCode::Success);
    Play(me);
    const auto declined = Decline(taken);
    ASSERT_EQ(declined.code, Engine::ResponseCode::Success) << KeyName(declined.response.message);
    EXPECT_EQ(declined.response.message, UITextKeys::UI_FRIEND_REQUEST_DECLINED);
    EXPECT_EQ(Requests(), Ids{});
    EXPECT_EQ(Friends(), Ids{});
    // Adds without asking: the link appears in the adder's list, and the other player's list stays
    // empty after the switch below.
    const auto added = AskFriends<ResponseAddFriendMessage>(
        [&](IClientFriendHandlers& friends, auto callback) { return friends.RequestAddFriend({taken}, callback); });
    ASSERT_EQ(added.code, Engine::ResponseCode::Success) << KeyName(added.response.message);
    EXPECT_EQ(Friends(), Ids{taken});
    Play(other);
    EXPECT_EQ(Friends(), Ids{});

    // A database that does not answer refuses the list and says so.
    store.ReplaceReply("get-friends", {500, "down", "text/plain"});
    Engine::Testing::ExpectLoggedError("Cannot GetFriendsAsync status: 500");
    const auto down = AskFriends<ResponseGetFriendsMessage>(
        [](IClientFriendHandlers& friends, auto callback) { return friends.RequestGetFriends({{0, 50}}, callback); });
    EXPECT_EQ(down.code, Engine::ResponseCode::Error);
    EXPECT_EQ(down.response.message, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
}

// Switches friendships from characters to accounts and repeats search, request and acceptance. The
// links then carry user ids, and the answers use the lists of user handles while the character
// lists stay empty.
TEST_F(MMOFriendRequestsTest, FriendsKeptPerAccountLinkTheUsersAndListTheirHandles)
{
    instance->socialSystemSetting = Engine::DataAsset::Create<SocialSystemSetting>("social");
    // Set before the first friend request, because this is what decides whether an id in a request
    // is read as a character or as a user.
    instance->socialSystemSetting->friendType = FriendType::UserFriend;
    const auto me = Store(userId, "Marlow");
    // Both users need a handle here: the search goes by handle, and the lists return handle
    // records for the user ids.
    for (const auto& [user, handle] :
         {std::pair{userId, std::string("marlow")}, std::pair{other->UserId(), std::string("taken")}}) {
        auto created = db->CreateUserHandleAsync({user, handle});
        StepUntil([&] { return created.IsDone(); });
        ASSERT_FALSE(created.GetResult().IsError);
    }
    using Ids = std::vector<std::string>;
    const auto handlesOf = [](const std::vector<UserHandleData>& list) {
        Ids ids;
        for (const UserHandleData& handle : list)
            ids.push_back(handle.id);
        return ids;
    };

    Play(me);
    const auto found = AskFriends<ResponseUserHandleListMessage>([](IClientFriendHandlers& friends, auto callback) {
        // "TAK" has to find "taken", so the search accepts part of a handle and ignores letter
        // case.
        return friends.RequestFindUserHandles({"TAK", 0, 50}, callback);
    });
    ASSERT_EQ(found.code, Engine::ResponseCode::Success) << KeyName(found.response.message);
    EXPECT_EQ(handlesOf(found.response.userHandles), Ids{other->UserId()});
    // Account friends name users: a character id is nobody's account.
    EXPECT_EQ(SendRequest(other->Id()).response.message, UITextKeys::UI_ERROR_USER_NOT_FOUND);
    ASSERT_EQ(SendRequest(other->UserId()).code, Engine::ResponseCode::Success);

    Play(other);
    const auto requests =
        AskFriends<ResponseGetFriendRequestsMessage>([](IClientFriendHandlers& friends, auto callback) {
            return friends.RequestGetFriendRequests({{0, 50}}, callback);
        });
    EXPECT_TRUE(requests.response.friendRequests.empty());
    EXPECT_EQ(handlesOf(requests.response.userFriendRequests), Ids{userId});
    EXPECT_EQ(Badge(), 1);
    // Names the requesting user's id, where the character tests pass the id of the requesting
    // character.
    ASSERT_EQ(Accept(userId).code, Engine::ResponseCode::Success);
    const auto friends = AskFriends<ResponseGetFriendsMessage>(
        [](IClientFriendHandlers& friends, auto callback) { return friends.RequestGetFriends({{0, 50}}, callback); });
    EXPECT_TRUE(friends.response.friends.empty());
    EXPECT_EQ(handlesOf(friends.response.userFriends), Ids{userId});
}

// Asks for more characters than one page holds and checks that the server, not the client, sets
// the upper bound.
TEST_F(MMOFriendRequestsTest, AListAnswersAtMostItsPageWhateverTheClientAsks)
{
    Play(Store(userId, "Marlow"));
    // 55 matches are five more than a page of 50, so a result of 50 can come only from the limit
    // and not from running out of characters.
    for (int i = 0; i < 55; ++i)
        Store("crowd", "Walker" + std::to_string(i));
    // A limit within the page is kept, so 3 gives 3 rows. Zero, a negative number and 100000 all
    // give the full page of 50.
    for (const auto& [limit, rows] :
         {std::pair{3, 3u}, std::pair{0, 50u}, std::pair{-1, 50u}, std::pair{100000, 50u}}) {
        const auto found =
            AskFriends<ResponseSocialCharacterListMessage>([&](IClientFriendHandlers& friends, auto callback) {
                return friends.RequestFindCharacters({"walker", 0, limit}, callback);
            });
        ASSERT_EQ(found.code, Engine::ResponseCode::Success) << limit;
        EXPECT_EQ(found.response.characters.size(), rows) << "asked for " << limit;
    }
}

}  // namespace
}  // namespace Korvane::MMO
