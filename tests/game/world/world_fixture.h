/*
 * Runs a game server inside the test process, over a flat ground and with templates built in code,
 * for tests to derive from. Setting up installs the game instance and its registry, then the
 * ground and the templates, and last the server, because a manager registers just the templates
 * that exist when it is made. Tests then spawn by asset id and let time pass by stepping frames;
 * characters and the rule write down what they are given, and tests read those records.
 */
#pragma once

#include "game/character/character_item.h"
#include "game/data/items/usable_items.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/entity_info.h"
#include "game/instance/game_instance.h"
#include "game/rules/default_inventory_manager.h"
#include "game/rules/prices_only_rule.h"
#include "game/world/harvestable_entity.h"
#include "game/world/item_drop_entity.h"
#include "game/world/items_container_entity.h"
#include "game/world/reward_drop_entities.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/model_asset.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace world_fixture {

/// A character that keeps what it is told of its rewards.
class TestCharacter : public Korvane::BaseCharacterEntity {
public:
    // The three lists grow by one entry per call, in call order, and nothing here empties them.
    std::vector<Korvane::CharacterItem> rewardedItems;
    std::vector<int64_t> rewardedExp;
    std::vector<int32_t> rewardedCurrencies;

    int32_t DataId() const override { return 0; }
    void SetDataId(int32_t) override {}
    int32_t MaxHp() const override { return 100; }
    void SetCharacterId(std::string value) { id = std::move(value); }
    // Index is the entry's place in the container and amount how much of it to take: 3 from an
    // entry of 7 leaves 4.
    void TakeFromContainer(Engine::ObjectId objectId, int32_t index, int32_t amount)
    {
        CmdPickupItemFromContainer(objectId, index, amount);
    }
    void TakeAllFromContainer(Engine::ObjectId objectId) { CmdPickupAllItemsFromContainer(objectId); }
    void DropFromInventory(int32_t index, int32_t amount) { CmdDropItem(index, amount); }
    // Built anew from the current ids, so a copy taken before SetCharacterId keeps the old id.
    Korvane::EntityInfo GetInfo() const override
    {
        Korvane::EntityInfo info;
        info.Type = "Player";
        info.ObjectId = GetObjectId();
        info.Id = Id();
        return info;
    }
    void OnRewardItem(Korvane::RewardGivenType, const Korvane::CharacterItem& item) override
    {
        rewardedItems.push_back(item);
    }
    void OnRewardExp(Korvane::RewardGivenType, int64_t exp, bool) override { rewardedExp.push_back(exp); }
    void OnRewardCurrency(Korvane::RewardGivenType, const Engine::Ref<Korvane::Currency>&, int32_t amount) override
    {
        rewardedCurrencies.push_back(amount);
    }
};

/// Damage is the harvest damage truncated; experience is what it is given, once per call.
class HarvestRule : public Korvane::Testing::PricesOnlyRule {
public:
    // One entry per call, zero results included; a test that checks a single hit has to clear it
    // first.
    std::vector<int32_t> expGiven;
    int32_t GetTotalDamage(Engine::Vec3, const Korvane::EntityInfo&, Korvane::DamageableEntity&, float totalDamage,
                           const Korvane::CharacterItem&, const Korvane::BaseSkill*, int32_t) override
    {
        // The cast cuts towards zero: 12.5 becomes 12.
        return static_cast<int32_t>(totalDamage);
    }
    bool RewardExp(Korvane::BaseCharacterEntity&, int32_t exp, float multiplier, Korvane::RewardGivenType, int32_t,
                   int32_t, int32_t& rewardedExp) override
    {
        // Multiplied as float and cut only afterwards: 3 at 1.5 gives 4.
        rewardedExp = static_cast<int32_t>(static_cast<float>(exp) * multiplier);
        expGiven.push_back(rewardedExp);
        return false;
    }
};

// Gives server and client the same kind of transport whatever the flag says, so both ends can run
// in one process.
class LocalManager : public Engine::NetworkManager {
protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// The repository's content folder as the asset catalog in use, for the lifetime of the object.
class ContentCatalog {
public:
    // Without the environment variable, the source folder is taken to be four levels above the
    // executable, and art to lie beside the executable's own folder: /repo/build/debug/tests/run
    // gives /repo/content and /repo/build/debug/art.
    ContentCatalog()
    {
        std::filesystem::path source;
        if (const char* dir = std::getenv("DRAVEL_SOURCE_DIR"))
            source = dir;
        else
            source =
                std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path().parent_path();
        // The building templates carry models, which the build makes beside the tests (<build>/art).
        const std::filesystem::path art =
            std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
        _catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{source / "content", art});
        Engine::RenderAssets::RegisterLoaders(*_catalog);
        Engine::SceneManager::UseAssetCatalog(_catalog.get());
    }
    // Runs before _catalog is destroyed, so the pointer is withdrawn while the catalog still
    // exists. Afterwards no catalog is in use, even if there was one before.
    ~ContentCatalog() { Engine::SceneManager::UseAssetCatalog(nullptr); }
    Engine::AssetCatalog& Catalog() { return *_catalog; }

private:
    std::unique_ptr<Engine::AssetCatalog> _catalog;
};

// These ids must differ from each other, since Spawn picks a template by id alone.
inline constexpr int32_t CharacterAsset = 901;
inline constexpr int32_t DropAsset = 902;
inline constexpr int32_t ContainerAsset = 903;
inline constexpr int32_t HarvestableAsset = 904;
inline constexpr int32_t CurrencyDropAsset = 905;
inline constexpr uint16_t TestPort = 4321;

/// A server in this process with the world templates, a flat ground whose top is at y 0.5, and a game instance
/// with an inventory manager and a gameplay rule. Clients join with Join.
class WorldTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->noInventoryWeightLimit = true;
        rule = Engine::DataAsset::Create<HarvestRule>("harvest_rule");
        instance->gameplayRule = rule;
        scrap = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
        scrap->maxStack = 10;
        // Entries refer to their item by data id, which the registry resolves.
        Korvane::GameInstance::Items().insert_or_assign(scrap->DataId(), scrap);

        Engine::SceneObject& ground = Engine::CreateObject("Ground");
        // A box 1 high centred on the origin reaches from -0.5 to 0.5, which is why spawn
        // positions default to a height of 0.5.
        ground.AddComponent<Engine::BoxCollider>().SetSize(Engine::Vec3(200.0f, 1.0f, 200.0f));

        characterTemplate = &Template("character", CharacterAsset);
        characterTemplate->AddComponent<TestCharacter>();
        dropTemplate = &Template("drop", DropAsset);
        dropTemplate->AddComponent<Engine::SphereCollider>().SetIsTrigger(true);
        dropTemplate->AddComponent<Korvane::ItemDropEntity>();
        containerTemplate = &Template("container", ContainerAsset);
        containerTemplate->AddComponent<Korvane::ItemsContainerEntity>();
        harvestableTemplate = &Template("harvestable", HarvestableAsset);
        harvestableTemplate->AddComponent<Korvane::HarvestableEntity>();
        currencyDropTemplate = &Template("currency_drop", CurrencyDropAsset);
        currencyDropTemplate->AddComponent<Korvane::CurrencyDropEntity>();
        // Has to follow the templates: one made after this line is unknown to the server unless it
        // is registered by hand.
        server = MakeManager("server");
        ASSERT_TRUE(server->StartServer());
    }

    void TearDown() override
    {
        // The registry and the singleton belong to the whole process, so what stayed in them would
        // show up in the next test.
        Korvane::GameInstance::ClearRegistry();
        Korvane::GameInstance::SetSingleton({});
        SceneTest::TearDown();
    }

    Engine::SceneObject& Template(const std::string& name, int32_t asset)
    {
        Engine::SceneObject& made = Engine::CreateTemplate(name);
        made.AddComponent<Engine::NetworkIdentity>().hashAssetId = asset;
        templates.push_back(&made);
        return made;
    }

    // Each call makes a scene object of its own that holds the manager; the caller still has to
    // start it as server or client.
    LocalManager* MakeManager(const std::string& name)
    {
        auto& manager = Engine::CreateObject(name).AddComponent<LocalManager>();
        manager.networkPort = TestPort;
        for (Engine::SceneObject* entry : templates)
            manager.RegisterSpawnable(*entry);
        return &manager;
    }

    // Connects a further manager to the running server and steps until the server reports a ready
    // connection. Failures are recorded without ending the test, because a fatal check cannot
    // stand in a function that returns a value.
    LocalManager* Join()
    {
        LocalManager* client = MakeManager("client");
        EXPECT_TRUE(client->StartClient("local", TestPort));
        EXPECT_TRUE(StepUntil([&] {
            for (Engine::ConnectionId id : server->ConnectionIds())
                if (server->IsReady(id))
                    return true;
            return false;
        }));
        return client;
    }

    // Steps first and asks afterwards, so a frame passes even if the condition already holds. The
    // default 400 frames are about 13.3 s of game time. False means the frames ran out.
    bool StepUntil(const std::function<bool()>& done, int frames = 400)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
        }
        return false;
    }

    // Rounds up to whole steps. Ten additions of 0.1 stay just under 1.0 in double, so asking for
    // 1.0 runs eleven frames.
    void StepSeconds(double seconds)
    {
        for (double passed = 0; passed < seconds; passed += 0.1)
            StepFrame(0.1);
    }

    // Copies the template first and puts the copy on the network second, so changes to the
    // template have to come before this call. The result is empty if no object could be made.
    template <class T>
    Engine::Ref<T> Spawn(int32_t asset, Engine::Vec3 position = {0, 0.5f, 0})
    {
        Engine::Ref<Engine::NetworkIdentity> identity =
            server->InstantiateSpawnable(asset, position, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(identity);
        if (!identity)
            return {};
        EXPECT_TRUE(server->Spawn(*identity));
        return identity->GetComponent<T>();
    }

    // Id and health are set after spawning, on the live object; 100 is MaxHp, so the character
    // starts unhurt.
    Engine::Ref<TestCharacter> SpawnCharacter(const std::string& characterId, Engine::Vec3 position = {0, 0.5f, 0})
    {
        Engine::Ref<TestCharacter> character = Spawn<TestCharacter>(CharacterAsset, position);
        character->SetCharacterId(characterId);
        character->SetCurrentHp(100);
        return character;
    }

    Engine::Ref<Korvane::ItemDropEntity> DropTemplate() const
    {
        return dropTemplate->GetComponent<Korvane::ItemDropEntity>();
    }

    // Sums over all stacks, so it does not matter how the inventory splits them: 10, 10 and 7
    // count as 27.
    int32_t ScrapCount(const TestCharacter& character) const
    {
        int32_t total = 0;
        for (int i = 0; i < character.NonEquipItems().Count(); ++i) {
            const Korvane::CharacterItem entry = character.NonEquipItems().Get(i);
            if (entry.dataId == scrap->DataId())
                total += entry.amount;
        }
        return total;
    }

    std::vector<Engine::SceneObject*> templates;
    Engine::SceneObject* characterTemplate = nullptr;
    Engine::SceneObject* dropTemplate = nullptr;
    Engine::SceneObject* containerTemplate = nullptr;
    Engine::SceneObject* harvestableTemplate = nullptr;
    Engine::SceneObject* currencyDropTemplate = nullptr;
    LocalManager* server = nullptr;
    Engine::Ref<Korvane::GameInstance> instance;
    // The same object the instance uses as its gameplay rule, so a test reads here what the game
    // code reported to it.
    Engine::Ref<HarvestRule> rule;
    Engine::Ref<Korvane::JunkItem> scrap;
};

}  // namespace world_fixture
