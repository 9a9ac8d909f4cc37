/*
 * Flies pooled tracers past prepared hits and checks which impact effects appear, in which order
 * and when, along with the lookup that picks an effect for a surface. The fixture writes small
 * effect templates that each carry a probe, loads them, and starts a host with its own client in
 * this process. A tracer taken from the pool spawns impacts from these templates, and each probe
 * adds its effect's name to a shared list that the tests compare. That list lasts as long as the
 * process, so it is emptied before each test.
 */
#include "model_fixture.h"

#include "game/assets/remote_assets_manager.h"
#include "game/core/pool_system.h"
#include "game/data/world/map_info.h"
#include "game/entities/combat/raycast_damage_info.h"
#include "game/instance/game_instance.h"
#include "game/models/effects/game_effect.h"
#include "game/models/effects/impact_effects.h"
#include "game/models/effects/projectile_effect.h"
#include "game/network/base_game_network_manager.h"

#include "engine/base/describe.h"
#include "engine/net/local_transport.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {

/// Notes the name of each impact effect on its first frame in use (a pool fills itself with idle copies first).
class ImpactProbe : public Engine::Component {
public:
    static std::vector<std::string>& Seen()
    {
        static std::vector<std::string> seen;
        return seen;
    }

protected:
    void Update() override
    {
        if (_noted)
            return;
        _noted = true;
        const std::string& name = Owner().Name();
        // Copies are named after their template with a suffix, which is cut off to get the plain
        // name. If the suffix is absent, find gives npos and the whole name is kept.
        Seen().push_back(name.substr(0, name.find(" (Clone)")));
    }
    // A pooled copy is disabled when it goes back, so clearing the flag lets its next use be noted
    // again.
    void OnDisable() override { _noted = false; }

private:
    bool _noted = false;
};

/// A host in this process, so that effects play as on a connected client.
class TracerNetworkManager : public BaseGameNetworkManager {
public:
    void EnterGame(const ResponseEnterGameMessage&) override {}
    void WarpCharacter(BasePlayerCharacterEntity&, const std::string&, glm::vec3, bool, glm::vec3) override {}
    void WarpCharacterToInstance(BasePlayerCharacterEntity&, const std::string&, glm::vec3, bool, glm::vec3) override {}
    bool IsInstanceMap() override { return false; }

protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

}  // namespace Korvane::ModelsTests

// The effect templates ask for the probe by its type name in JSON, which works only for a
// described component.
DESCRIBE(Korvane::ModelsTests::ImpactProbe, Engine::Component);

namespace Korvane::ModelsTests {
namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references to the caller's temporaries would dangle at the first wait. The shared flag is set
// only after the last key has loaded.
Engine::Task<> Preload(std::vector<std::string> keys, std::shared_ptr<bool> done)
{
    for (const std::string& key : keys)
        co_await RemoteAssetsManager::GetOrLoadAssetAsync<GameEffect>(AssetReferenceGameEffect(key));
    *done = true;
}

class ProjectileEffectTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ImpactProbe::Seen().clear();
        for (const char* name : {"default", "near", "mid", "far", "metal"})
            Write(std::string("effects/") + name + ".json",
                  std::string(R"({"name": ")") + name +
                      R"(", "components": [{"$type": "Korvane.GameEffect", "lifeTime": 5},
                                           {"$type": "Korvane.ModelsTests.ImpactProbe"}]})");
        // Loading ahead keeps load time out of the frame counts that the tests rely on.
        auto done = std::make_shared<bool>(false);
        Preload(
            {"effects/default.json", "effects/near.json", "effects/mid.json", "effects/far.json", "effects/metal.json"},
            done)
            .Forget();
        ASSERT_TRUE(StepUntil([&] { return *done; }));

        game = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(game);
        auto field = Engine::DataAsset::Create<MapInfo>("field");
        field->SetId("field");
        GameInstance::MapInfos().insert_or_assign("field", field);
        network = Engine::CreateObject("network").AddComponent<TracerNetworkManager>();
        network->SetMapInfo("field");
        ASSERT_TRUE(network->StartHost(true));
        // A started host does not yet mean a connected client, so frames are stepped until the
        // connection stands.
        ASSERT_TRUE(StepUntil([&] { return network->IsClientConnected(); }));

        impacts = Engine::DataAsset::Create<ImpactEffects>("rifle impacts");
        impacts->defaultImpactEffect = Effect("", "default");
        // The entry tagged "Metal" names the near effect while the terrain entry below names the
        // metal one, so the result of a lookup tells which of the two was used.
        impacts->impactEffects = {Effect("near", "near"), Effect("mid", "mid"), Effect("far", "far"),
                                  Effect("Metal", "near")};
        impacts->impactTerrainEffects = {Effect("", "metal", TerrainMaterialType::Metal)};

        Engine::SceneObject& tracer = Engine::CreateTemplate("tracer");
        prefab = tracer.AddComponent<ProjectileEffect>();
        prefab->SetPoolSize(2);
    }
    void TearDown() override
    {
        // SetUp can stop at a failed assertion before the network exists. The host is stopped
        // while the map table and the game instance are still in place.
        if (network)
            network->StopHost();
        GameInstance::MapInfos().clear();
        GameInstance::SetSingleton(nullptr);
        ModelTest::TearDown();
    }
    static ImpactEffect Effect(std::string tag, const std::string& name,
                               TerrainMaterialType terrain = TerrainMaterialType::Null)
    {
        return ImpactEffect{TagField(std::move(tag)), terrain, AssetReferenceGameEffect("effects/" + name + ".json")};
    }
    static ImpactEffectPlayingData Hit(std::string tag, float z)
    {
        // The tests start their tracers at the origin, so z is also the distance at which the hit
        // lies.
        return ImpactEffectPlayingData{std::move(tag), Engine::Vec3(0, 0, z), Engine::Vec3(0, 1, 0)};
    }
    bool IsIdle(const Engine::Ref<ProjectileEffect>& copy)
    {
        return PoolSystem::IsIdle(Engine::Ref<IPoolDescriptor>(*copy));
    }

    Engine::Ref<GameInstance> game;
    Engine::Ref<TracerNetworkManager> network;
    Engine::Ref<ImpactEffects> impacts;
    Engine::Ref<ProjectileEffect> prefab;
};

TEST_F(ProjectileEffectTest, ATracerShowsTheHitsItPassesInOrderAndTheRestWhenItReturns)
{
    Engine::Ref<ProjectileEffect> tracer = PoolSystem::GetInstance(*prefab);
    ASSERT_TRUE(tracer);
    // The hits are passed farthest first, so the order seen below cannot come from the list. A
    // distance of 50 at speed 100 gives a life of 50 / 100 = 0.5 s, and the hit at 60 lies beyond
    // it.
    tracer->Setup(50, 100, impacts, Engine::Vec3(0.0f), {Hit("far", 60), Hit("mid", 30), Hit("near", 10)});
    EXPECT_FLOAT_EQ(tracer->lifeTime, 0.5f);
    StepFrames(10);
    EXPECT_EQ(ImpactProbe::Seen(), std::vector<std::string>{"near"}) << "at 20 units only the first hit is passed";
    // Twenty frames in all carry the tracer to 40 units: past the hit at 30, short of the end at
    // 50.
    StepFrames(10);
    EXPECT_EQ(ImpactProbe::Seen(), (std::vector<std::string>{"near", "mid"}));
    ASSERT_TRUE(StepUntil([&] { return IsIdle(tracer); }, 20));
    // The impact spawned on return is noted in its own first update, which takes one more frame.
    StepFrame();
    EXPECT_EQ(ImpactProbe::Seen(), (std::vector<std::string>{"near", "mid", "far"}))
        << "the hit beyond the flight shows on return";
}

TEST_F(ProjectileEffectTest, ATracerThatCannotFlyReturnsAtOnceAndShowsNothing)
{
    struct Case {
        float distance;
        float speed;
    };
    // Distance over speed gives no usable flight time in these cases: a division by zero, then -5
    // s, then 0 s.
    for (const Case& shot : {Case{50, 0}, Case{50, -10}, Case{0, 100}}) {
        SCOPED_TRACE(testing::Message() << "distance " << shot.distance << ", speed " << shot.speed);
        Engine::Ref<ProjectileEffect> tracer = PoolSystem::GetInstance(*prefab);
        ASSERT_TRUE(tracer);
        tracer->Setup(shot.distance, shot.speed, impacts, Engine::Vec3(0.0f), {Hit("near", 10)});
        EXPECT_TRUE(IsIdle(tracer)) << "back in its pool at once";
        EXPECT_EQ(tracer->PendingImpactCount(), 0u);
        // Gives a wrongly spawned impact the frames it would need to reach the list.
        StepFrames(3);
    }
    EXPECT_TRUE(ImpactProbe::Seen().empty());
    // Three shots went through a pool of two, so finding two idle copies shows that each one came
    // back and was reused.
    EXPECT_EQ(PoolSystem::IdleCount(Engine::Ref<IPoolDescriptor>(*prefab)), 2) << "a warm pool creates nothing";
}

TEST_F(ProjectileEffectTest, ImpactLookupsPreferTheLaterTerrainEntryAndFallBackToTheDefault)
{
    ImpactEffect found;
    ASSERT_TRUE(impacts->TryGetEffect("Metal", found));
    EXPECT_EQ(found.remoteEffect.RuntimeKey(), "effects/metal.json") << "the terrain entry comes later and wins";
    // Neither a tag nor a terrain entry matches this name, which leaves the default.
    ASSERT_TRUE(impacts->TryGetEffect("glass", found));
    EXPECT_EQ(found.remoteEffect.RuntimeKey(), "effects/default.json");

    auto terrainOnly = Engine::DataAsset::Create<ImpactEffects>("terrain only");
    terrainOnly->defaultImpactEffect = Effect("", "default");
    terrainOnly->impactTerrainEffects = {Effect("", "metal", TerrainMaterialType::Metal)};
    ASSERT_TRUE(terrainOnly->TryGetEffect("Metal", found));
    EXPECT_EQ(found.remoteEffect.RuntimeKey(), "effects/default.json") << "no tag entries: terrain is not read";
    // Once the default is empty as well, the lookup has nothing to offer and reports failure, even
    // though the terrain entry is still there.
    terrainOnly->defaultImpactEffect = ImpactEffect{};
    EXPECT_FALSE(terrainOnly->TryGetEffect("Metal", found));
}

}  // namespace
}  // namespace Korvane::ModelsTests
