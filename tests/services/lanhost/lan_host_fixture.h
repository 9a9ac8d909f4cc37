/*
 * Provides the base test fixture for the LAN host tests: a game instance with its data assets, a
 * save folder of its own and managers that talk over an in-process transport. SetUp fills the
 * static tables of the game instance, which TearDown has to empty again because they outlive a
 * single test. A test saves characters, makes managers from the shared player template, starts
 * them itself and then steps frames until an expected state is reached. Time moves only through
 * these steps, so a result that travels between host and guest needs frames before it can be
 * checked.
 */
#pragma once

#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/lan_rpg_network_manager.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/device/data_folder.h"
#include "engine/net/lan_discovery_component.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/data/settings/network_setting.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/records/lobby_records.h"
#include "game/network/server_handlers.h"
#include "game/rules/default_inventory_manager.h"
#include "support/net/request_answer.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lan_host_fixture {

// Ties three places together: the entity table entry, the asset id on the template's network
// identity and the entity id in saved characters. They have to agree, or a saved character would
// name an entity that the managers cannot spawn.
inline constexpr std::int32_t PlayerAsset = 931;
// The game itself uses 4470, and discovery takes the next port, 4471.
inline constexpr std::uint16_t TestPort = 4470;

class TestPlayer : public Korvane::PlayerCharacterEntity {
public:
    // Matches the current HP of 100 that SaveCharacter writes, so a saved character enters with
    // full health.
    int32_t MaxHp() const override { return 100; }
};

/// The LAN manager over the in-process transport, whatever mode it starts in.
class TestLanManager : public Korvane::LanRpgNetworkManager {
public:
    using LanRpgNetworkManager::DeserializeClientReadyData;

protected:
    // The flag is ignored, so each start mode gets the local transport and no test depends on real
    // sockets for game traffic.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

using Engine::Testing::Answer;

/// A game instance with one class, one player entity template and the map "field" whose scene is the active one,
/// saving into a fresh folder.
class LanHostTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Test name and process id together keep test processes that run side by side out of each
        // other's saves. Removing the folder first clears what an aborted run with the same id may
        // have left.
        folder = std::filesystem::temp_directory_path() /
                 (std::string("lanhost_net-") + info->name() + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetPath(folder);

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->saveSystem = Engine::DataAsset::Create<Korvane::DefaultGameSaveSystem>("save_system");
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->networkSetting = Engine::DataAsset::Create<Korvane::NetworkSetting>("network_setting");
        instance->networkSetting->networkPort = TestPort;
        survivor = Engine::DataAsset::Create<Korvane::PlayerCharacter>("survivor");
        Korvane::GameInstance::PlayerCharacters().insert_or_assign(survivor->DataId(), survivor);
        // The entry holds an empty reference under the right key. The object to spawn comes from
        // the template that MakeManager registers.
        Korvane::GameInstance::RemotePlayerCharacterEntities().insert_or_assign(
            PlayerAsset, Korvane::AssetReferenceBasePlayerCharacterEntity());

        playerTemplate = &Engine::CreateTemplate("player");
        playerTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate->AddComponent<TestPlayer>();

        field = Engine::DataAsset::Create<Korvane::MapInfo>("field");
        field->SetId("field");
        // The map points at the scene that is already active, so "field" needs no scene asset of
        // its own.
        field->scene = Engine::SceneManager::ActiveScene().Name();
        field->startPosition = {3, 0, 4};
        Korvane::GameInstance::MapInfos().insert_or_assign("field", field);
    }

    void TearDown() override
    {
        // Hosts stop before the tables and the singleton are cleared, since they may still use
        // both while shutting down. Null entries are skipped.
        for (TestLanManager* manager : managers)
            if (manager)
                manager->StopHost();
        StepFrames(3);
        // A save still being written could otherwise put a file into the folder while it is being
        // removed.
        SaveSystem().WaitForWrites();
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::MapInfos().clear();
        Korvane::GameInstance::PlayerCharacters().clear();
        Korvane::GameInstance::RemotePlayerCharacterEntities().clear();
        Korvane::GameInstance::SetSingleton({});
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(folder);
        SceneTest::TearDown();
    }

    Korvane::DefaultGameSaveSystem& SaveSystem() { return *instance->saveSystem.As<Korvane::DefaultGameSaveSystem>(); }

    // Prepares a manager but does not start it; the caller does that after any further settings.
    // The scene object owns the component, and the list keeps a plain pointer for TearDown.
    TestLanManager& MakeManager(const std::string& name, Korvane::GameStartType startType)
    {
        auto& manager = Engine::CreateObject(name).AddComponent<TestLanManager>();
        manager.startType = startType;
        manager.RegisterSpawnable(*playerTemplate);
        // A hosted test game announces itself on this machine only.
        manager.CacheDiscovery()->broadcastAddress = "127.0.0.1";
        manager.CacheDiscovery()->port = TestPort + 1;
        managers.push_back(&manager);
        return manager;
    }

    /// A usable saved character of the class and template above.
    void SaveCharacter(const std::string& id, const std::string& mapName, glm::vec3 position, std::int32_t guildId = 0,
                       std::int32_t partyId = 0)
    {
        Korvane::PlayerCharacterData character;
        character.SetId(id);
        character.SetCharacterName("name of " + id);
        character.SetDataId(survivor->DataId());
        character.SetEntityId(PlayerAsset);
        character.SetLevel(1);
        character.SetCurrentHp(100);
        character.SetCurrentMapName(mapName);
        character.SetCurrentPosition(position);
        character.SetGuildId(guildId);
        character.SetPartyId(partyId);
        SaveSystem().SaveCharacter(character);
        // Returns once the file is on disk, so a manager started right afterwards can load the
        // character.
        SaveSystem().WaitForWrites();
    }

    // Steps first and tests afterwards, so at least one frame passes even when the condition
    // already holds. The default of 300 frames at 1/30 second gives 10 seconds of game time before
    // it returns false.
    bool StepUntil(const std::function<bool()>& done, int frames = 300)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
        }
        return false;
    }

    template <class Response>
    bool Answered(const Answer<Response>& answer)
    {
        return StepUntil([&] { return answer.code.has_value(); });
    }

    // Looks the character up on the server side of the given host. The result is empty when the
    // host has no user handlers or does not know the id.
    Engine::Ref<Korvane::BasePlayerCharacterEntity> Registered(TestLanManager& host, const std::string& id)
    {
        Engine::Ref<Korvane::IPlayerCharacterData> character;
        if (!host.ServerUserHandlers || !host.ServerUserHandlers->TryGetPlayerCharacterById(id, character))
            return {};
        return character.As<Korvane::BasePlayerCharacterEntity>();
    }

    std::filesystem::path folder;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::PlayerCharacter> survivor;
    Engine::Ref<Korvane::MapInfo> field;
    Engine::SceneObject* playerTemplate = nullptr;
    std::vector<TestLanManager*> managers;
};

}  // namespace lan_host_fixture
