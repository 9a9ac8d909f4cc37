#include "network_fixture.h"

#include "engine/assets/data_asset.h"
#include "engine/scene/object_lifetime.h"
#include "game/network/records/lobby_records.h"

#include <algorithm>

namespace Korvane::Testing {

void TestNetworkManager::EnterGame(const ResponseEnterGameMessage& message)
{
    enteredGames.push_back(message.mapId);
}

bool TestUserHandlers::AddPlayerCharacter(Engine::ConnectionId connectionId,
                                          Engine::Ref<IPlayerCharacterData> character)
{
    if (!character || character->Id().empty() || character->UserId().empty() || character->CharacterName().empty())
        return false;
    for (const auto& entry : characters)
        if (entry.first == connectionId)
            return false;
    characters.emplace_back(connectionId, std::move(character));
    return true;
}

bool TestUserHandlers::RemovePlayerCharacter(Engine::ConnectionId connectionId, std::string& characterId,
                                             std::string& userId)
{
    for (auto it = characters.begin(); it != characters.end(); ++it)
        if (it->first == connectionId) {
            characterId = it->second->Id();
            userId = it->second->UserId();
            characters.erase(it);
            return true;
        }
    return false;
}

bool TestUserHandlers::TryGetPlayerCharacter(Engine::ConnectionId connectionId,
                                             Engine::Ref<IPlayerCharacterData>& character) const
{
    for (const auto& entry : characters)
        if (entry.first == connectionId) {
            character = entry.second;
            return true;
        }
    return false;
}

bool TestUserHandlers::TryGetPlayerCharacterById(const std::string& id,
                                                 Engine::Ref<IPlayerCharacterData>& character) const
{
    for (const auto& entry : characters)
        if (entry.second->Id() == id) {
            character = entry.second;
            return true;
        }
    return false;
}

bool TestUserHandlers::TryGetPlayerCharacterByName(const std::string& name,
                                                   Engine::Ref<IPlayerCharacterData>& character) const
{
    for (const auto& entry : characters)
        if (entry.second->CharacterName() == name) {
            character = entry.second;
            return true;
        }
    return false;
}

bool TestUserHandlers::TryGetPlayerCharacterByUserId(const std::string& userId,
                                                     Engine::Ref<IPlayerCharacterData>& character) const
{
    for (const auto& entry : characters)
        if (entry.second->UserId() == userId) {
            character = entry.second;
            return true;
        }
    return false;
}

bool TestUserHandlers::TryGetConnectionId(const std::string& characterId, Engine::ConnectionId& connectionId) const
{
    for (const auto& entry : characters)
        if (entry.second->Id() == characterId) {
            connectionId = entry.first;
            return true;
        }
    return false;
}

std::vector<Engine::Ref<IPlayerCharacterData>> TestUserHandlers::GetPlayerCharacters() const
{
    std::vector<Engine::Ref<IPlayerCharacterData>> all;
    for (const auto& entry : characters)
        all.push_back(entry.second);
    return all;
}

void NetworkTest::SetUp()
{
    SceneTest::SetUp();
    instance = Engine::MakeShared<GameInstance>();
    GameInstance::SetSingleton(instance);
    clock = Engine::DataAsset::Create<RecordingClock>();
    instance->dayNightTimeUpdater = clock;
    field = Engine::DataAsset::Create<MapInfo>("field");
    field->SetId("field");
    GameInstance::MapInfos().insert_or_assign("field", field);
}

void NetworkTest::TearDown()
{
    GameInstance::SetSingleton(nullptr);
    SceneTest::TearDown();
}

TestNetworkManager& NetworkTest::MakeServer(GameServerType type, const Setup& before)
{
    Engine::SceneObject& object = Engine::CreateObject("server");
    if (before)
        before(object);
    auto& manager = object.AddComponent<TestNetworkManager>();
    manager.networkPort = port;
    manager.SetServerType(type);
    server = &manager;
    return manager;
}

TestNetworkManager& NetworkTest::MakeClient(const Setup& before)
{
    Engine::SceneObject& object = Engine::CreateObject("client");
    if (before)
        before(object);
    auto& manager = object.AddComponent<TestNetworkManager>();
    manager.networkPort = port;
    return manager;
}

TestNetworkManager& NetworkTest::Join()
{
    TestNetworkManager& client = MakeClient();
    const std::size_t before = server->ConnectionIds().size();
    EXPECT_TRUE(client.StartClient("local", port));
    EXPECT_TRUE(
        StepUntil([&] { return server->ConnectionIds().size() > before && server->IsReady(LastConnection()); }));
    return client;
}

bool NetworkTest::StepUntil(const std::function<bool()>& done, int frames)
{
    for (int i = 0; i < frames; ++i) {
        StepFrame(1.0 / 30);
        if (done())
            return true;
    }
    return false;
}

Engine::ConnectionId NetworkTest::LastConnection() const
{
    const std::vector<Engine::ConnectionId> ids = server->ConnectionIds();
    return ids.empty() ? Engine::NoConnection : ids.back();
}

}  // namespace Korvane::Testing
