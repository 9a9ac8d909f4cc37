/*
 * Checks that a monster's behaviour waits for an observer: unobserved it gives no destination and
 * sends nothing, and observed it wanders within two units of where it spawned. The monster has a
 * movement that collects destinations instead of walking to them, and RunFrames steps the scene,
 * the entity and its state sending by hand.
 */
#include "game/data/world/monster_character.h"
#include "game/entities/monster/monster_activity_component.h"
#include "game/entities/monster/monster_character_entity.h"

#include "entity_test_support.h"

#include "engine/assets/data_asset.h"

namespace {

using entity_test_support::EntityNetTest;

constexpr int32_t MonsterAsset = 811;

/// A movement that counts the destinations the behaviour gives it.
class DestinationMovement : public entity_test_support::RecordingMovement {
public:
    std::vector<Engine::Vec3> destinations;
    void PointClickMovement(Engine::Vec3 position) override { destinations.push_back(position); }
};

class MonsterActivityTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        data = Engine::DataAsset::Create<Korvane::MonsterCharacter>("walker");
        data->characteristic = Korvane::MonsterCharacteristic::Aggressive;
        monsterTemplate = &Engine::CreateTemplate("monster");
        monsterTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = MonsterAsset;
        monsterTemplate->AddComponent<Korvane::MonsterCharacterEntity>().characterDatabase = data;
        monsterTemplate->AddComponent<DestinationMovement>();
        monsterTemplate->AddComponent<Korvane::MonsterActivityComponent>();
        server->RegisterSpawnable(*monsterTemplate);
    }

    Engine::Ref<Korvane::MonsterCharacterEntity> SpawnMonster()
    {
        return Spawn<Korvane::MonsterCharacterEntity>(MonsterAsset, {3, 0, 0});
    }

    // Each frame runs the scene first, then the entity's update, then the state sending with the
    // server's current tick, so what is sent reflects that frame's update.
    void RunFrames(Korvane::BaseGameEntity& entity, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            entity.DoUpdate();
            entity.SendServerState(server->TickTimestamp());
        }
    }

    Engine::Ref<Korvane::MonsterCharacter> data;
    Engine::SceneObject* monsterTemplate = nullptr;
};

TEST_F(MonsterActivityTest, UnobservedMonsterRunsNoBehaviourAndSendsNothing)
{
    Engine::Ref<Korvane::MonsterCharacterEntity> monster = SpawnMonster();
    ASSERT_TRUE(monster);
    auto movement = monster->GetComponent<DestinationMovement>();
    // Gives the movement something to send, so that the silence comes from the missing observer
    // and not from an empty state.
    movement->payload = {1, 2, 3};
    RunFrames(*monster, 60);
    EXPECT_FALSE(monster->IsUpdateEntityComponents());
    EXPECT_TRUE(movement->destinations.empty());
    // Not even a stop was ordered, which shows that the behaviour did not run at all rather than
    // running and choosing to stand.
    EXPECT_EQ(movement->stopMoves, 0);
    EXPECT_TRUE(server->SubscribedObjects(Engine::ServerConnectionId).empty());
}

TEST_F(MonsterActivityTest, ObservedMonsterWandersRoundItsSpawnPoint)
{
    Engine::Ref<Korvane::MonsterCharacterEntity> monster = SpawnMonster();
    ASSERT_TRUE(monster);
    // The client joins after the spawn; from then on the monster counts as observed.
    Join();
    auto movement = monster->GetComponent<DestinationMovement>();
    RunFrames(*monster, 90);
    ASSERT_TRUE(monster->IsUpdateEntityComponents());
    ASSERT_FALSE(movement->destinations.empty());
    // The small margin allows for rounding when a destination lies on the very edge of the circle.
    for (Engine::Vec3 destination : movement->destinations)
        EXPECT_LE(glm::distance(destination, monster->SpawnPosition()), 2.0f + 1e-4f);
}

}  // namespace
