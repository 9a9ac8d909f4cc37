/*
 * Runs a server with two joined clients and one player per client, so a test can act on a server
 * player and watch what reaches the clients. SetUp keeps both ends of each player: a and b are the
 * server's objects, aOwn and bOwn the copies on their owners' clients. After a change, Frame steps
 * the network and then calls the entity updates by hand; Frames and FramesUntil repeat it. Game
 * messages are collected in a list instead of being sent, and MessagesTo filters that list by a
 * player's connection.
 */
#pragma once

#include "entity_test_support.h"

#include "game/character/character_item.h"
#include "game/data/items/base_item.h"
#include "game/data/world/map_info.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"

#include "engine/assets/data_asset.h"
#include "engine/physics/collider.h"

#include <utility>
#include <vector>

namespace player_net_fixture {

using namespace entity_test_support;

class NetPlayer : public Korvane::PlayerCharacterEntity {
public:
    // Fixed, so the 100 hit points given in SetUp are full health whatever the base class would
    // work out.
    int32_t MaxHp() const override { return 100; }
};

/// Records each game message with the connection it went to.
class RecordedMessages : public Korvane::DefaultServerGameMessageHandlers {
public:
    std::vector<std::pair<Engine::ConnectionId, Korvane::UITextKeys>> messages;
    // Does not call the base, so the list is the sole result. Order and repeats are kept: the same
    // message sent twice gives two entries.
    void SendGameMessage(Engine::ConnectionId connection, Korvane::UITextKeys message) override
    {
        messages.emplace_back(connection, message);
    }
    // Reward notices are dropped, so they never mix with the game messages a test counts.
    void NotifyRewardItem(Engine::ConnectionId, Korvane::RewardGivenType, int32_t, int32_t) override {}
};

inline constexpr int32_t NetPlayerAsset = 881;

/// A server with a game instance, a gameplay rule and an inventory manager, and two clients that each own one
/// player (a at the origin, b one metre along x). Frames run the entity updates that the game network manager runs.
class PlayerNetTest : public EntityNetTest {
protected:
    // The template is finished before it is registered, the singletons are in place before a
    // player spawns, and the clients join before their connection ids are needed.
    void SetUp() override
    {
        EntityNetTest::SetUp();
        playerTemplate = &Engine::CreateTemplate("net_player");
        playerTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = NetPlayerAsset;
        playerTemplate->AddComponent<NetPlayer>();
        playerTemplate->AddComponent<RecordingMovement>();
        playerTemplate->AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
        AddPlayerParts(*playerTemplate);
        server->RegisterSpawnable(*playerTemplate);

        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        instance->noInventoryWeightLimit = true;
        Engine::SceneObject& handlers = Engine::CreateObject("handlers");
        messages = &handlers.AddComponent<RecordedMessages>();
        Korvane::GameInstance::SetServerGameMessageHandlers(
            Engine::Ref<Korvane::IServerGameMessageHandlers>(*messages, *messages));
        town = Engine::DataAsset::Create<Korvane::MapInfo>("town");
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(town);

        for (int i = 0; i < 2; ++i) {
            LocalManager* client = Join();
            client->RegisterSpawnable(*playerTemplate);
            clients.push_back(client);
        }
        // Taking ids from the end skips connections made before these two joined. With three ids,
        // a gets ids[1] and b gets ids[2]. This relies on ConnectionIds listing them in join
        // order.
        const std::vector<Engine::ConnectionId> ids = server->ConnectionIds();
        a = Spawn<NetPlayer>(NetPlayerAsset, {0, 0, 0}, ids[ids.size() - 2]);
        b = Spawn<NetPlayer>(NetPlayerAsset, {1, 0, 0}, ids[ids.size() - 1]);
        ASSERT_TRUE(a && b);
        a->SetCurrentHp(100);
        b->SetCurrentHp(100);
        // Waits just for each client's copy of its own player. A test that needs b on a's client
        // has to check for that itself.
        ASSERT_TRUE(StepUntil([&] {
            return Mirror<NetPlayer>(*clients[0], a->GetObjectId()) && Mirror<NetPlayer>(*clients[1], b->GetObjectId());
        }));
        aOwn = Mirror<NetPlayer>(*clients[0], a->GetObjectId());
        bOwn = Mirror<NetPlayer>(*clients[1], b->GetObjectId());
    }

    /// Further components of every player, added to the template before anyone spawns.
    virtual void AddPlayerParts(Engine::SceneObject& player) {}

    // Entity references are dropped first and the static GameInstance and map state is cleared, so
    // the next test inherits none of it. The base teardown comes last.
    void TearDown() override
    {
        a = b = aOwn = bOwn = {};
        updated.clear();
        Korvane::GameInstance::SetServerGameMessageHandlers({});
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // The network step comes first, so updates work on what has just arrived. Every DoUpdate
    // finishes before the first DoLateUpdate. The list is a copy, so an entity added to updated
    // during a frame joins in the next one.
    void Frame(double seconds = 1.0 / 30)
    {
        StepFrame(seconds);
        std::vector<Engine::Ref<Korvane::BaseGameEntity>> entities{a, b, aOwn, bOwn};
        entities.insert(entities.end(), updated.begin(), updated.end());
        for (const Engine::Ref<Korvane::BaseGameEntity>& entity : entities)
            if (entity)
                entity->DoUpdate();
        for (const Engine::Ref<Korvane::BaseGameEntity>& entity : entities)
            if (entity)
                entity->DoLateUpdate();
    }

    void Frames(int count, double seconds = 1.0 / 30)
    {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }

    // Runs a frame before each check, so the state at the call is not tested by itself. The
    // default 200 frames cover about 6.7 simulated seconds; running out returns false and leaves
    // the failure to the caller.
    bool FramesUntil(const std::function<bool()>& done, int frames = 200)
    {
        for (int i = 0; i < frames; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

    template <class T>
    Engine::Ref<T> Item(const std::string& name)
    {
        Engine::Ref<T> item = Engine::DataAsset::Create<T>(name);
        item->maxStack = 50;
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
        return item;
    }

    // Adds a new entry and does not look for an existing stack: giving 3 twice makes two entries,
    // which Count sums to 6.
    static void Give(NetPlayer& player, const Korvane::BaseItem& item, int32_t amount)
    {
        player.NonEquipItems().Add(Korvane::CharacterItem::Create(item, 1, amount));
    }

    static int32_t Count(NetPlayer& player, const Korvane::BaseItem& item)
    {
        int32_t total = 0;
        for (int i = 0; i < player.NonEquipItems().Count(); ++i)
            if (player.NonEquipItems().Get(i).dataId == item.DataId())
                total += player.NonEquipItems().Get(i).amount;
        return total;
    }

    std::vector<Korvane::UITextKeys> MessagesTo(const Engine::Ref<NetPlayer>& player) const
    {
        std::vector<Korvane::UITextKeys> result;
        for (const auto& [connection, message] : messages->messages)
            if (connection == player->ConnectionId())
                result.push_back(message);
        return result;
    }

    Engine::SceneObject* playerTemplate = nullptr;
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::MapInfo> town;
    RecordedMessages* messages = nullptr;
    std::vector<LocalManager*> clients;
    Engine::Ref<NetPlayer> a, b, aOwn, bOwn;
    /// Further entities whose updates the frames run.
    std::vector<Engine::Ref<Korvane::BaseGameEntity>> updated;
};

}  // namespace player_net_fixture
