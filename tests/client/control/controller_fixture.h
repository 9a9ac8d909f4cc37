#pragma once

#include "game/entities/entity_test_support.h"

#include "client/control/base_player_character_controller.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/records/server_info_records.h"

#include "engine/assets/asset_catalog.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace controller_fixture {

using namespace entity_test_support;

class NetPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

/// The smallest concrete controller: it records the hotkeys it is asked to use and the set-ups it went through.
class TestController : public Korvane::BasePlayerCharacterController {
public:
    std::vector<std::string> hotkeys;
    int setups = 0;
    int desetups = 0;

    void UseHotkey(Korvane::HotkeyType, const std::string& relateId, const Korvane::AimPosition&) override
    {
        hotkeys.push_back(relateId);
    }
    void Setup(const Engine::Ref<Korvane::BasePlayerCharacterEntity>& entity) override
    {
        BasePlayerCharacterController::Setup(entity);
        ++setups;
    }
    void Desetup(const Engine::Ref<Korvane::BasePlayerCharacterEntity>& entity) override
    {
        BasePlayerCharacterController::Desetup(entity);
        ++desetups;
    }
};

/// The game's network manager as the entities see it (its kind of server); it is never started.
class GameManager : public Korvane::BaseGameNetworkManager {
public:
    void EnterGame(const Korvane::ResponseEnterGameMessage&) override {}
    void WarpCharacter(Korvane::BasePlayerCharacterEntity&, const std::string&, glm::vec3, bool, glm::vec3) override {}
    void WarpCharacterToInstance(Korvane::BasePlayerCharacterEntity&, const std::string&, glm::vec3, bool,
                                 glm::vec3) override
    {}
    bool IsInstanceMap() override { return false; }
};

inline constexpr int32_t ControlPlayerAsset = 1401;

/// A server and one client in this process, a game instance whose controller template is a TestController in a
/// content folder of the test's own, and the game's manager of the given server type. SpawnOwned gives the client a
/// player of its own.
class ControllerTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        _root = std::filesystem::temp_directory_path() /
                ("dravel-control-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_root);
        std::filesystem::create_directories(_root / "templates");
        std::ofstream(_root / "templates/controller.json")
            << R"({"name": "Controller", "components": [{"$type": "controller_fixture.TestController"}]})";
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
        Engine::SceneManager::UseAssetCatalog(catalog.get());

        playerTemplate = &Engine::CreateTemplate("control_player");
        playerTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = ControlPlayerAsset;
        playerTemplate->AddComponent<NetPlayer>();
        playerTemplate->AddComponent<RecordingMovement>();
        playerTemplate->AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        server->RegisterSpawnable(*playerTemplate);

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->remoteDefaultControllerPrefab.SetAssetId("templates/controller.json");
        client = Join();
        client->RegisterSpawnable(*playerTemplate);
    }

    void TearDown() override
    {
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        std::filesystem::remove_all(_root);
    }

    GameManager& MakeGameManager(Korvane::GameServerType type)
    {
        auto& manager = Engine::CreateObject("game_manager").AddComponent<GameManager>();
        manager.SetServerType(type);
        return manager;
    }

    /// A player owned by the client, as the client sees it.
    Engine::Ref<NetPlayer> SpawnOwned(Engine::Vec3 position = {0, 0, 0})
    {
        const std::vector<Engine::ConnectionId> ids = server->ConnectionIds();
        Engine::Ref<NetPlayer> onServer = Spawn<NetPlayer>(ControlPlayerAsset, position, ids.back());
        Engine::Ref<NetPlayer> own;
        EXPECT_TRUE(
            StepUntil([&] { return static_cast<bool>(own = Mirror<NetPlayer>(*client, onServer->GetObjectId())); }));
        return own;
    }

    /// A player owned by the server, as the client sees it.
    Engine::Ref<NetPlayer> SpawnOther(Engine::Vec3 position)
    {
        Engine::Ref<NetPlayer> onServer = Spawn<NetPlayer>(ControlPlayerAsset, position);
        Engine::Ref<NetPlayer> seen;
        EXPECT_TRUE(
            StepUntil([&] { return static_cast<bool>(seen = Mirror<NetPlayer>(*client, onServer->GetObjectId())); }));
        return seen;
    }

    static Engine::Ref<TestController> Current()
    {
        return Korvane::BasePlayerCharacterController::Singleton().As<TestController>();
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
    Engine::SceneObject* playerTemplate = nullptr;
    Engine::Ref<Korvane::GameInstance> instance;
    LocalManager* client = nullptr;

private:
    std::filesystem::path _root;
};

}  // namespace controller_fixture
