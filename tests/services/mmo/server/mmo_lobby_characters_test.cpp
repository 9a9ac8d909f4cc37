#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/database/database_rest_client.h"
#include "services/mmo/map/map_network_manager.h"
#include "services/mmo/server/mmo_server_message_handlers.h"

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
#include "game/data/settings/network_setting.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/client_handlers.h"
#include "game/network/records/lobby_records.h"
#include "game/network/server_handlers.h"
#include "game/rules/default_inventory_manager.h"
#include "support/logged_errors.h"
#include "support/net/request_answer.h"
#include "support/scene_test.h"
#include "support/services/database_service.h"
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

constexpr std::int32_t PlayerAsset = 4401;

class LocalMapManager : public MapNetworkManager {
public:
    std::vector<Engine::ConnectionId> entered;

protected:
    void OnServerClientEntered(Engine::ConnectionId connectionId) override
    {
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
class MMOLobbyCharactersTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        users.Start();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        instance->networkSetting = Engine::DataAsset::Create<NetworkSetting>("network_setting");
        instance->inventoryManager = Engine::DataAsset::Create<DefaultInventoryManager>("inventory_manager");
        survivor = Engine::DataAsset::Create<PlayerCharacter>("survivor");
        GameInstance::PlayerCharacters().insert_or_assign(survivor->DataId(), survivor);
        GameInstance::RemotePlayerCharacterEntities().insert_or_assign(PlayerAsset,
                                                                       AssetReferenceBasePlayerCharacterEntity());
        player = &Engine::CreateTemplate("player");
        player->AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        player->AddComponent<TestPlayer>();
        field = Engine::DataAsset::Create<MapInfo>("field");
        field->SetId("field");
        field->scene = Engine::SceneManager::ActiveScene().Name();
        GameInstance::MapInfos().insert_or_assign("field", field);

        Engine::SceneObject& object = Engine::CreateObject("lobby");
        auto& auth = object.AddComponent<AuthRestClient>();
        auth.apiUrl = users.Url();
        auto& database = object.AddComponent<DatabaseRestClient>();
        database.apiUrl = store.ApiUrl();
        db = Engine::RefTo(database);
        lobby = &object.AddComponent<LocalMapManager>();
        lobby->authRestClient = Engine::RefTo(auth);
        lobby->SetServerType(GameServerType::Lobby);
        lobby->networkPort = 4710;
        lobby->RegisterSpawnable(*player);
        ASSERT_TRUE(lobby->StartServer());
        handlers = object.GetComponent<MMOServerLobbyMessageHandlers>();
        ASSERT_TRUE(handlers);
        handlers->databaseClient = db;

        other = Store("someone-else", "Taken");
        SignIn("device-lobby");
        client = &Engine::CreateObject("client").AddComponent<LocalMapManager>();
        client->RegisterSpawnable(*player);
        // The client shares this process: without a game instance it opens no lobby scene of its own once ready.
        GameInstance::SetSingleton({});
        ASSERT_TRUE(client->StartClient("127.0.0.1", 4710));
        ASSERT_TRUE(StepUntil([&] { return !lobby->entered.empty() && lobby->IsReady(lobby->entered.front()); }));
        StepFrames(2);
        GameInstance::SetSingleton(instance);
        connection = lobby->entered.front();
    }
    void TearDown() override
    {
        client->StopClient();
        lobby->StopServer();
        StepFrames(3);
        GameInstance::SetUserId(std::nullopt);
        GameInstance::SetAccessToken(std::nullopt);
        GameInstance::MapInfos().clear();
        GameInstance::PlayerCharacters().clear();
        GameInstance::RemotePlayerCharacterEntities().clear();
        GameInstance::SetSingleton({});
        SceneTest::TearDown();
    }

    void SignIn(const std::string& udid)
    {
        auto& auth = Engine::CreateObject("auth").AddComponent<AuthRestClient>();
        auth.apiUrl = users.Url();
        auto login = auth.Login(AuthRestClient::LoginGuestDto{udid});
        StepUntil([&] { return login.IsDone(); });
        const auto tokens = login.GetResult();
        ASSERT_TRUE(tokens.HasContent());
        userId = tokens.Content().userId;
        GameInstance::SetUserId(tokens.Content().userId);
        GameInstance::SetAccessToken(tokens.Content().accessToken);
    }
    bool StepUntil(const std::function<bool()>& done, int frames = 600)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    /// A character written to the database directly, as another server would have.
    std::shared_ptr<PlayerCharacterData> Store(const std::string& owner, const std::string& name,
                                               std::int64_t lastUpdate = 0)
    {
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
        RequestCreateCharacterMessage request;
        request.characterName = name;
        request.dataId = survivor->DataId();
        request.entityId = PlayerAsset;
        request.appearances.head = 3;
        return request;
    }
    std::shared_ptr<PlayerCharacterData> Stored(const std::string& owner, const std::string& characterId)
    {
        auto read = db->GetCharacterAsync({owner, characterId});
        StepUntil([&] { return read.IsDone(); });
        return read.GetResult().Response.CharacterData;
    }

    Engine::Testing::UserServiceStandIn users;
    Testing::DatabaseServiceStandIn store;
    Engine::Ref<GameInstance> instance;
    Engine::Ref<PlayerCharacter> survivor;
    Engine::Ref<MapInfo> field;
    Engine::SceneObject* player = nullptr;
    Engine::Ref<DatabaseRestClient> db;
    LocalMapManager* lobby = nullptr;
    LocalMapManager* client = nullptr;
    Engine::Ref<MMOServerLobbyMessageHandlers> handlers;
    std::shared_ptr<PlayerCharacterData> other;
    std::string userId;
    Engine::ConnectionId connection = 0;
};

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
    EXPECT_EQ(stored->Level(), 1);
    EXPECT_EQ(stored->CurrentMapName(), "field");

    const auto second = Create(NewCharacter("Wren"));
    ASSERT_EQ(second.code, Engine::ResponseCode::Success);
    Store(userId, "Aged", 5);
    const auto listed = List();
    ASSERT_EQ(listed.code, Engine::ResponseCode::Success);
    std::vector<std::string> names;
    for (const auto& character : listed.response.characters)
        names.push_back(character->CharacterName());
    // Made now, both come before the one last written long ago; made in the same second, by name.
    ASSERT_EQ(names.size(), 3u) << "another user's character is not listed";
    EXPECT_EQ(names.back(), "Aged");
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end() - 1), (std::set<std::string>{"Marlow", "Wren"}));
    EXPECT_EQ(listed.response.selectedCharacterId, listed.response.characters.front()->Id());

    // Another user's character cannot be deleted by naming its id; the own one goes.
    const auto refused = Ask<ResponseDeleteCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
        return lobby.RequestDeleteCharacter({other->Id(), ""}, callback);
    });
    EXPECT_EQ(refused.code, Engine::ResponseCode::Error);
    EXPECT_EQ(refused.response.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    EXPECT_TRUE(Stored("someone-else", other->Id()));
    const auto deleted = Ask<ResponseDeleteCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
        return lobby.RequestDeleteCharacter({second.response.characterData->Id(), ""}, callback);
    });
    EXPECT_EQ(deleted.code, Engine::ResponseCode::Success);
    const auto after = List();
    ASSERT_EQ(after.response.characters.size(), 2u);
    EXPECT_EQ(after.response.characters.front()->Id(), id);
    EXPECT_EQ(after.response.selectedCharacterId, id);
}

TEST_F(MMOLobbyCharactersTest, CreationIsRefusedForABadNameATakenNameOrAClassOrKindTheGameLacks)
{
    struct Row {
        const char* what;
        std::function<void(RequestCreateCharacterMessage&)> change;
        UITextKeys key;
    };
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
    Engine::Testing::ExpectLoggedError("Cannot FindCharacterNameAsync status: 500");
    const auto down = Create(NewCharacter("Ferris"));
    EXPECT_EQ(down.response.message, UITextKeys::UI_ERROR_INTERNAL_SERVER_ERROR);
    EXPECT_EQ(store.CountRequests("create-character"), 2u);
}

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
        request.appearances.upper = 7;
        return Ask<ResponseCustomizeCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
            return lobby.RequestCustomizeCharacter(request, callback);
        });
    };
    const auto presets = [&](const std::string& characterId) {
        RequestSetCharacterPresetsMessage request;
        request.presetLocations = {{characterId, 0}, {"", 1}};
        return Ask<ResponseSetCharacterPresetsMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
            return lobby.RequestSetCharacterPreset(request, callback);
        });
    };
    for (const std::string& foreign : {other->Id(), std::string("no-such-character"), std::string()}) {
        SCOPED_TRACE(foreign);
        EXPECT_EQ(select(foreign).response.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
        EXPECT_EQ(customize(foreign).response.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
        if (!foreign.empty())
            EXPECT_EQ(presets(foreign).response.message, UITextKeys::UI_ERROR_CHARACTER_NOT_FOUND);
    }
    EXPECT_EQ(Stored("someone-else", other->Id())->Appearances().upper, 0);
    EXPECT_EQ(store.CountRequests("update-preset-locations"), 0u);
    Engine::Ref<IPlayerCharacterData> standing;
    EXPECT_FALSE(lobby->ServerUserHandlers->TryGetPlayerCharacter(connection, standing) && standing);

    // The own character stands in the lobby for the connection, takes its new look there and in the database, and
    // goes from the lobby with its deletion.
    const auto selected = select(id);
    ASSERT_EQ(selected.code, Engine::ResponseCode::Success) << KeyName(selected.response.message);
    const std::vector<Engine::Ref<IPlayerCharacterData>> spawned = lobby->ServerUserHandlers->GetPlayerCharacters();
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned.front()->Id(), id);
    EXPECT_EQ(customize(id).code, Engine::ResponseCode::Success);
    EXPECT_EQ(spawned.front()->Appearances().upper, 7);
    EXPECT_EQ(Stored(userId, id)->Appearances().upper, 7);
    EXPECT_EQ(presets(id).code, Engine::ResponseCode::Success);
    auto read = db->GetPresetLocationsAsync({userId});
    StepUntil([&] { return read.IsDone(); });
    const std::vector<PresetLocation> placed = read.GetResult().Response.List.value_or(std::vector<PresetLocation>{});
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed.front().characterId, id);

    const auto deleted = Ask<ResponseDeleteCharacterMessage>(
        [&](IClientLobbyHandlers& lobby, auto callback) { return lobby.RequestDeleteCharacter({id, ""}, callback); });
    EXPECT_EQ(deleted.code, Engine::ResponseCode::Success);
    EXPECT_TRUE(lobby->ServerUserHandlers->GetPlayerCharacters().empty());
}

TEST_F(MMOLobbyCharactersTest, APetIsKeptForTheUsersOwnCharacterAndOnlyAPetOfTheGame)
{
    constexpr std::int32_t Dog = 7301;
    GameInstance::RemotePetEntities().insert_or_assign(Dog, AssetReferencePetEntity("templates/pets/dog.json"));
    const auto created = Create(NewCharacter("Marlow"));
    ASSERT_EQ(created.code, Engine::ResponseCode::Success);
    const std::string id = created.response.characterData->Id();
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
    EXPECT_EQ(stored->CharacterName(), "Marlow");
    EXPECT_EQ(stored->Appearances().head, 3);
    auto buffs = db->GetSummonBuffsAsync({id});
    StepUntil([&] { return buffs.IsDone(); });
    EXPECT_EQ(buffs.GetResult().Response.SummonBuffs.value_or(std::vector<CharacterBuff>{}).size(), 1u)
        << "the summoned buffs beside the record stay";
    const std::vector<Engine::Ref<IPlayerCharacterData>> standing = lobby->ServerUserHandlers->GetPlayerCharacters();
    ASSERT_EQ(standing.size(), 1u);
    EXPECT_EQ(standing.front()->PetDataId(), Dog);
    // 0 sends it away again; a request that names no character means the one standing in the lobby.
    EXPECT_EQ(choose("", 0).code, Engine::ResponseCode::Success);
    EXPECT_EQ(Stored(userId, id)->PetDataId(), 0);
    EXPECT_EQ(standing.front()->PetDataId(), 0);
    GameInstance::RemotePetEntities().clear();
}

TEST_F(MMOLobbyCharactersTest, APlayerWhoLeavesTakesTheChosenCharacterOutOfTheLobby)
{
    const auto created = Create(NewCharacter("Marlow"));
    ASSERT_EQ(created.code, Engine::ResponseCode::Success);
    const auto selected = Ask<ResponseSelectCharacterMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
        return lobby.RequestSelectCharacter({created.response.characterData->Id()}, callback);
    });
    ASSERT_EQ(selected.code, Engine::ResponseCode::Success);
    ASSERT_EQ(lobby->ServerUserHandlers->GetPlayerCharacters().size(), 1u);
    client->StopClient();
    EXPECT_TRUE(StepUntil([&] { return lobby->ServerUserHandlers->GetPlayerCharacters().empty(); }));
    EXPECT_TRUE(Stored(userId, created.response.characterData->Id())) << "the record stays in the database";
    // The game server may already be writing what the player does there: the lobby writes nothing back.
    EXPECT_FALSE(StepUntil([&] { return store.CountRequests("update-character") > 0; }, 300));
}

TEST_F(MMOLobbyCharactersTest, AUserHandleIsCreatedOnceUnderAFreeValidName)
{
    const auto create = [&](const std::string& name) {
        return Ask<ResponseCreateUserHandleMessage>([&](IClientLobbyHandlers& lobby, auto callback) {
            return lobby.RequestCreateUserHandle({name}, callback);
        });
    };
    auto seed = db->CreateUserHandleAsync({std::string("someone-else"), std::string("Shadow")});
    StepUntil([&] { return seed.IsDone(); });
    EXPECT_EQ(create("Sh").response.message, UITextKeys::UI_ERROR_USER_HANDLE_NAME_TOO_SHORT);
    EXPECT_EQ(create("two words").response.message, UITextKeys::UI_ERROR_USER_INVALID_HANDLE_NAME);
    EXPECT_EQ(create("Shadow").response.message, UITextKeys::UI_ERROR_USER_HANDLE_NAME_EXISTED);
    const auto made = create("Marlow_1");
    ASSERT_EQ(made.code, Engine::ResponseCode::Success) << KeyName(made.response.message);
    EXPECT_EQ(made.response.userHandleData.handleName, "Marlow_1");
    EXPECT_EQ(made.response.userHandleData.id, userId);
    EXPECT_EQ(create("Another").response.message, UITextKeys::UI_ERROR_INVALID_DATA);
    EXPECT_EQ(store.CountRequests("create-user-handle"), 2u);
}

}  // namespace
}  // namespace Korvane::MMO
