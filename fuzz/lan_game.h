#pragma once
// A LAN host and one guest in one process over the in-process transport, both entered into the map "field"; made
// anew for each fuzz input. Shared by the fuzz targets that play one side as hostile.
#include <unistd.h>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include "engine/base/clock.h"
#include "engine/base/describe.h"
#include "engine/base/process_reset.h"
#include "engine/base/time.h"
#include "engine/device/data_folder.h"
#include "engine/net/lan_discovery_component.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/storage_ids.h"
#include "game/data/settings/network_setting.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/records/lobby_records.h"
#include "game/network/server_handlers.h"
#include "game/rules/default_inventory_manager.h"
#include "services/lanhost/default_game_save_system.h"
#include "services/lanhost/lan_rpg_network_manager.h"

namespace fuzz_lan_game {

constexpr std::int32_t PlayerAsset = 931;

class FuzzPlayer : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

class FuzzLanManager : public Korvane::LanRpgNetworkManager {
protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

struct Wealth {
    std::int64_t items = 0;
    std::int64_t money = 0;
};

/// What the guest owns, counted in item amounts and currency units.
inline Wealth WealthOf(Korvane::LanRpgNetworkManager& host, const std::string& id)
{
    Wealth wealth;
    Engine::Ref<Korvane::IPlayerCharacterData> character;
    if (!host.ServerUserHandlers || !host.ServerUserHandlers->TryGetPlayerCharacterById(id, character) || !character)
        return wealth;
    for (const Korvane::CharacterItem& item : character->NonEquipItems().ToVector())
        wealth.items += item.amount;
    for (const Korvane::CharacterItem& item : character->EquipItems().ToVector())
        wealth.items += item.amount;
    if (host.ServerStorageHandlers)
        for (const Korvane::CharacterItem& item :
             host.ServerStorageHandlers->GetStorageItems(Korvane::StorageId(Korvane::StorageType::Player, id)))
            wealth.items += item.amount;
    const Korvane::UserCurrencies user = character->UserCurrencies();
    wealth.money += character->CharacterCurrencies().softCurrency + user.softCurrency + user.hardCurrency;
    return wealth;
}

class Game {
public:
    explicit Game(const std::filesystem::path& folder) : _folder(folder)
    {
        Engine::ProcessReset::ResetAll();
        _clock = std::make_shared<Engine::ManualClock>();
        Engine::InstallClock(_clock);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetPath(folder);

        _instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(_instance);
        _instance->saveSystem = Engine::DataAsset::Create<Korvane::DefaultGameSaveSystem>("save_system");
        _instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        _instance->networkSetting = Engine::DataAsset::Create<Korvane::NetworkSetting>("network_setting");
        _instance->networkSetting->networkPort = 4490;
        _survivor = Engine::DataAsset::Create<Korvane::PlayerCharacter>("survivor");
        Korvane::GameInstance::PlayerCharacters().insert_or_assign(_survivor->DataId(), _survivor);
        Korvane::GameInstance::RemotePlayerCharacterEntities().insert_or_assign(
            PlayerAsset, Korvane::AssetReferenceBasePlayerCharacterEntity());
        _template = &Engine::CreateTemplate("player");
        _template->AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        _template->AddComponent<FuzzPlayer>();
        _field = Engine::DataAsset::Create<Korvane::MapInfo>("field");
        _field->SetId("field");
        _field->scene = Engine::SceneManager::ActiveScene().Name();
        Korvane::GameInstance::MapInfos().insert_or_assign("field", _field);
        Save("host1");
        Save("guest1");
    }

    ~Game()
    {
        for (FuzzLanManager* manager : {host, guest})
            if (manager)
                manager->StopHost();
        Step(3);
        SaveSystem().WaitForWrites();
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::MapInfos().clear();
        Korvane::GameInstance::PlayerCharacters().clear();
        Korvane::GameInstance::RemotePlayerCharacterEntities().clear();
        Korvane::GameInstance::SetSingleton({});
        Engine::DataFolder::SetPath({});
        std::filesystem::remove_all(_folder);
        Engine::ProcessReset::ResetAll();
    }

    void Step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            _clock->Advance(1.0 / 30);
            Engine::FrameLoop::Step();
        }
    }

    bool StepUntil(const std::function<bool()>& done, int frames = 300)
    {
        for (int i = 0; i < frames; ++i) {
            Step();
            if (done())
                return true;
        }
        return false;
    }

    FuzzLanManager& Make(const std::string& name, Korvane::GameStartType startType)
    {
        auto& manager = Engine::CreateObject(name).AddComponent<FuzzLanManager>();
        manager.startType = startType;
        manager.RegisterSpawnable(*_template);
        manager.CacheDiscovery()->broadcastAddress = "127.0.0.1";
        manager.CacheDiscovery()->port = 4491;
        return manager;
    }

    bool Select(FuzzLanManager& manager, const std::string& id)
    {
        bool answered = false;
        manager.ClientLobbyHandlers->RequestSelectCharacter(
            {id}, [&](Engine::ResponseHandlerData&, Engine::ResponseCode,
                      const Korvane::ResponseSelectCharacterMessage&) { answered = true; });
        return StepUntil([&] { return answered; });
    }

    bool Enter()
    {
        host = &Make("host", Korvane::GameStartType::Host);
        host->StartLobby();
        if (!StepUntil([&] { return host->IsClientConnected(); }))
            return Failed("host client");
        guest = &Make("guest", Korvane::GameStartType::Client);
        guest->StartLobby();
        if (!StepUntil([&] {
                const std::vector<Engine::ConnectionId> ids = host->ConnectionIds();
                return ids.size() == 2 && host->IsReady(ids[0] == host->LocalClientConnectionId() ? ids[1] : ids[0]);
            }))
            return Failed("guest connection");
        if (!Select(*guest, "guest1") || !Select(*host, "host1"))
            return Failed("select");
        std::optional<Korvane::ResponseEnterGameMessage> entered;
        host->ClientLobbyHandlers->RequestEnterGame(
            {}, [&](Engine::ResponseHandlerData&, Engine::ResponseCode, const Korvane::ResponseEnterGameMessage& r) {
                entered = r;
            });
        if (!StepUntil([&] { return entered.has_value(); }))
            return Failed("enter");
        host->EnterGame(*entered);
        Engine::Ref<Korvane::IPlayerCharacterData> character;
        return StepUntil([&] {
            return host->ServerUserHandlers && host->ServerUserHandlers->TryGetPlayerCharacterById("guest1", character);
        });
    }

    FuzzLanManager* host = nullptr;
    FuzzLanManager* guest = nullptr;

private:
    static bool Failed(const char* step)
    {
        std::fprintf(stderr, "the LAN game was not set up: %s\n", step);
        return false;
    }

    Korvane::DefaultGameSaveSystem& SaveSystem() { return *_instance->saveSystem.As<Korvane::DefaultGameSaveSystem>(); }

    void Save(const std::string& id)
    {
        Korvane::PlayerCharacterData character;
        character.SetId(id);
        character.SetCharacterName("name of " + id);
        character.SetDataId(_survivor->DataId());
        character.SetEntityId(PlayerAsset);
        character.SetLevel(1);
        character.SetCurrentHp(100);
        character.SetCurrentMapName("field");
        SaveSystem().SaveCharacter(character);
        SaveSystem().WaitForWrites();
    }

    std::filesystem::path _folder;
    std::shared_ptr<Engine::ManualClock> _clock;
    Engine::Ref<Korvane::GameInstance> _instance;
    Engine::Ref<Korvane::PlayerCharacter> _survivor;
    Engine::Ref<Korvane::MapInfo> _field;
    Engine::SceneObject* _template = nullptr;
};

/// The bytes as "kind, id (two bytes), length, payload" records: calls `send` for each, then steps the frames that
/// kind's high nibble asks for.
template <class Send>
void ForEachRecord(const uint8_t* data, size_t size, Game& game, const Send& send)
{
    std::size_t at = 0;
    while (at + 4 <= size) {
        const std::uint8_t kind = data[at];
        const auto id = static_cast<std::uint16_t>(data[at + 1] | (data[at + 2] << 8));
        const std::size_t length = std::min<std::size_t>(data[at + 3], size - at - 4);
        const std::span<const std::uint8_t> payload(data + at + 4, length);
        at += 4 + length;
        const auto method =
            (kind & 2) != 0 ? Engine::DeliveryMethod::Unreliable : Engine::DeliveryMethod::ReliableOrdered;
        const Engine::PayloadWriter write = [payload](Engine::BinaryWriter& writer) { writer.PutRaw(payload); };
        send(kind, id, method, write);
        game.Step((kind >> 4) + 1);
    }
    game.Step(10);
}

inline std::filesystem::path FolderOf(const char* name)
{
    return std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
}

}  // namespace fuzz_lan_game

// Each fuzz program includes this header once.
DESCRIBE(fuzz_lan_game::FuzzPlayer, Korvane::PlayerCharacterEntity);
