#include "entity_test_support.h"

#include "support/logged_errors.h"

#include "engine/base/describe.h"
#include "engine/scene/object_lifetime.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace base_game_entity_test {

using namespace entity_test_support;
using Korvane::BaseGameEntity;

class BaseGameEntityTest : public EntityNetTest {};

/// Counts its calls and then goes on to the empty default bodies of both updates, as a class that does nothing
/// there would (which tells its entity so).
class IdleComponent : public Korvane::BaseGameEntityComponent<Korvane::BaseGameEntity> {
public:
    int calls = 0;
    void EntityUpdate() override
    {
        ++calls;
        BaseGameEntityComponent::EntityUpdate();
    }
    void EntityLateUpdate() override
    {
        ++calls;
        BaseGameEntityComponent::EntityLateUpdate();
    }
};

/// Destroys its victim when updated, as an update that ends another part of the entity does.
class DestroyingComponent : public Korvane::BaseGameEntityComponent<Korvane::BaseGameEntity> {
public:
    Engine::Ref<JournalComponent> victim;
    Engine::Ref<BaseGameEntity> entityVictim;
    void EntityUpdate() override
    {
        if (victim)
            Engine::DestroyImmediate(*victim);
        if (entityVictim)
            Engine::DestroyImmediate(*entityVictim);
    }
};

TEST_F(BaseGameEntityTest, ComponentsRunUnderTheGateThatOpensWhileSomeoneObserves)
{
    Engine::Ref<TestEntity> entity = Spawn(EntityAsset);
    ASSERT_TRUE(entity);
    Engine::Ref<JournalComponent> journal = entity->GetComponent<JournalComponent>();
    Engine::Ref<RecordingMovement> movement = entity->GetComponent<RecordingMovement>();
    ASSERT_EQ(entity->EntityComponents().size(), 2u);  // the movement and the journal, in the engine's order
    EXPECT_EQ(entity->EntityComponents()[0], Engine::Ref<Korvane::IGameEntityComponent>(*movement));
    EXPECT_EQ(entity->Movement(), Engine::Ref<Korvane::IEntityMovementComponent>(*movement));
    StepFrame();
    EXPECT_EQ(journal->Journal(), (std::vector<std::string>{"awake", "enable", "start"}));

    std::vector<bool> gateEvents;
    entity->onIsUpdateEntityComponentsChanged.AddListener(*entity, [&](bool open) { gateEvents.push_back(open); });
    int ownUpdates = 0;
    entity->onUpdate.AddListener(*entity, [&] { ++ownUpdates; });

    // Owned by the server and seen by nobody: only the always-updating components run; the entity itself does.
    EXPECT_FALSE(entity->IsUpdateEntityComponents());
    entity->DoUpdate();
    entity->DoLateUpdate();
    entity->DoLateUpdate();
    EXPECT_EQ(journal->Journal().size(), 3u);
    EXPECT_EQ(ownUpdates, 1);
    EXPECT_EQ(gateEvents, std::vector<bool>{false});
    journal->SetAlwaysUpdate(true);
    entity->DoUpdate();
    entity->DoLateUpdate();
    EXPECT_EQ(journal->Journal().back(), "late");
    journal->SetAlwaysUpdate(false);

    // An observer opens the gate; its first late update announces it once.
    LocalManager* client = Join();
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror(*client, entity->GetObjectId())); }));
    EXPECT_TRUE(entity->IsUpdateEntityComponents());
    journal->Journal().clear();
    entity->DoUpdate();
    entity->DoLateUpdate();
    entity->DoLateUpdate();
    EXPECT_EQ(journal->Journal(), (std::vector<std::string>{"update", "late", "late"}));
    EXPECT_EQ(gateEvents, (std::vector<bool>{false, true}));

    // Every entity on a client updates its components.
    Engine::Ref<TestEntity> mirror = Mirror(*client, entity->GetObjectId());
    EXPECT_TRUE(mirror->IsUpdateEntityComponents());

    // A disabled component is skipped; setting the flag again raises nothing.
    journal->Journal().clear();
    journal->SetIsEnabled(false);
    journal->SetIsEnabled(false);
    entity->DoUpdate();
    journal->SetIsEnabled(true);
    EXPECT_EQ(journal->Journal(), (std::vector<std::string>{"disable", "enable"}));

    // Destruction runs the component's end, then drops it; its entity reads none after Clean.
    EXPECT_EQ(journal->Entity(), Engine::Ref<BaseGameEntity>(*entity));
    std::shared_ptr<std::vector<std::string>> sink = journal->sink;
    sink->clear();
    Engine::ObjectId id = entity->GetObjectId();
    server->NetworkDestroy(*entity->Identity());
    ASSERT_TRUE(StepUntil([&] { return !Mirror(*client, id) && !entity; }));
    EXPECT_EQ(*sink, (std::vector<std::string>{"destroy", "clean"}));
}

TEST_F(BaseGameEntityTest, TheGateFindsAnIdentityAddedAfterWake)
{
    Engine::SceneObject& object = Engine::CreateObject("late identity");
    Engine::Ref<TestEntity> entity = object.AddComponent<TestEntity>();
    EXPECT_TRUE(entity->IsUpdateEntityComponents()) << "with no identity every component runs";
    Engine::NetworkIdentity& identity = object.AddComponent<Engine::NetworkIdentity>();
    identity.hashAssetId = BareEntityAsset;
    ASSERT_TRUE(server->Spawn(identity, 0, Engine::ServerConnectionId));
    EXPECT_FALSE(entity->IsUpdateEntityComponents()) << "owned by the server and seen by nobody";
}

TEST_F(BaseGameEntityTest, AComponentDisabledAtStartIsNeverStartedAndLooksItsEntityUpAgainUntilFound)
{
    Engine::SceneObject& object = Engine::CreateObject("late");
    JournalComponent& early = object.AddComponent<JournalComponent>();
    EXPECT_FALSE(early.Entity());  // no entity on the object yet: not cached, asked again next time
    TestEntity& entity = object.AddComponent<TestEntity>();
    EXPECT_EQ(early.Entity(), Engine::Ref<BaseGameEntity>(entity));
    early.SetIsEnabled(false);
    StepFrame();
    EXPECT_EQ(early.Journal(), (std::vector<std::string>{"awake", "enable", "disable"}));
    early.SetIsEnabled(true);
    StepFrame();
    EXPECT_EQ(early.Journal().back(), "enable");  // enabled later: still no start
    early.Clean();
    EXPECT_FALSE(early.Entity());
}

TEST_F(BaseGameEntityTest, TitleFallsBackToTheAuthoredTitleAndMovementFollowsTheVehicle)
{
    Engine::Ref<TestEntity> entity = Spawn(EntityAsset);
    entity->entityTitle = "Sentry";
    EXPECT_EQ(entity->Title(), "Sentry");
    entity->SetTitle("Captain");
    EXPECT_EQ(entity->Title(), "Captain");
    entity->SetTitle("");
    EXPECT_EQ(entity->Title(), "Sentry");
    EXPECT_EQ(entity->EntityId(), EntityAsset);
    EXPECT_EQ(entity->HashedDataId(), EntityAsset);

    Engine::Ref<RecordingMovement> movement = entity->GetComponent<RecordingMovement>();
    entity->DoUpdate();
    EXPECT_TRUE(movement->IsEnabled());
    Engine::Ref<TestVehicle> vehicle = Spawn<TestVehicle>(VehicleAsset, {5, 0, 0});
    vehicle->SetPassenger(1, *entity);
    entity->DoUpdate();
    entity->DoUpdate();
    EXPECT_FALSE(movement->IsEnabled());  // riding: the own movement rests, stopped once
    EXPECT_EQ(movement->stopMoves, 1);
    Engine::Ref<RecordingMovement> vehicleMovement = vehicle->GetComponent<RecordingMovement>();
    EXPECT_EQ(entity->ActiveMovement(), Engine::Ref<Korvane::IEntityMovementComponent>(*vehicleMovement));
    entity->KeyMovement({0, 0, 1}, Korvane::MovementState::Forward);
    EXPECT_EQ(vehicleMovement->keyMoves.size(), 1u);
    EXPECT_TRUE(movement->keyMoves.empty());
    EXPECT_EQ(&entity->MovementTransform(), &vehicle->GetTransform());

    // The seat decides what the camera follows.
    vehicle->seats[1].cameraTarget = Korvane::VehicleSeatCameraTarget::Vehicle;
    EXPECT_EQ(entity->CameraTargetTransform(), Engine::Ref<Engine::Transform>(vehicle->GetTransform()));
    vehicle->seats[1].cameraTarget = Korvane::VehicleSeatCameraTarget::Passenger;
    EXPECT_EQ(entity->CameraTargetTransform(), Engine::Ref<Engine::Transform>(entity->GetTransform()));

    // A seat with a place keeps the passenger on it at each late update.
    Engine::SceneObject& seatPlace = Engine::CreateObject("seat", vehicle->GetTransform());
    seatPlace.GetTransform().SetLocalPosition({0, 1, 0});
    vehicle->seats[1].passengingTransform = Engine::Ref<Engine::Transform>(seatPlace.GetTransform());
    entity->DoLateUpdate();
    EXPECT_EQ(entity->GetTransform().Position(), Engine::Vec3(5, 1, 0));

    // A destroyed vehicle counts as none.
    Engine::Destroy(vehicle->Owner());
    StepFrame();
    EXPECT_FALSE(entity->PassengingVehicleEntity());
    entity->DoUpdate();
    EXPECT_TRUE(movement->IsEnabled());
}

TEST_F(BaseGameEntityTest, WithoutAMovementTheDefaultsHoldAndATeleportWaitsForOne)
{
    Engine::Ref<TestEntity> bare = Spawn(BareEntityAsset, {1, 2, 3});
    EXPECT_FLOAT_EQ(bare->StoppingDistance(), 0.1f);
    EXPECT_EQ(bare->MovementState(), Korvane::MovementState::IsGrounded);
    EXPECT_EQ(bare->ExtraMovementState(), Korvane::ExtraMovementState::None);
    EXPECT_EQ(bare->Direction2D(), Korvane::DirectionVector2(0.0f, -1.0f));
    EXPECT_EQ(bare->CurrentMoveSpeed(), 0.0f);
    EXPECT_EQ(bare->GetLookRotation(), Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    Engine::Vec3 grounded;
    EXPECT_TRUE(bare->FindGroundedPosition({9, 9, 9}, 100, grounded));
    EXPECT_EQ(grounded, Engine::Vec3(1, 2, 3));

    bare->Teleport({4, 0, 4}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), false);
    EXPECT_TRUE(bare->onTeleports.empty());
    bare->DoLateUpdate();
    EXPECT_TRUE(bare->onTeleports.empty());
    // A vehicle brings a movement: the stored teleport happens through it at the next late update.
    Engine::Ref<TestVehicle> vehicle = Spawn<TestVehicle>(VehicleAsset);
    vehicle->SetPassenger(0, *bare);
    Engine::Ref<RecordingMovement> vehicleMovement = vehicle->GetComponent<RecordingMovement>();
    vehicleMovement->groundFound = true;
    vehicleMovement->ground = {4, -1, 4};
    bare->DoLateUpdate();
    EXPECT_EQ(vehicleMovement->teleports, std::vector<Engine::Vec3>{Engine::Vec3(4, -1, 4)});
    EXPECT_EQ(bare->onTeleports, std::vector<Engine::Vec3>{Engine::Vec3(4, -1, 4)});
    bare->DoLateUpdate();
    EXPECT_EQ(vehicleMovement->teleports.size(), 1u);

    // Forces are the server's: a client forwards none, and a client's teleport only reports itself.
    LocalManager* client = Join();
    Engine::Ref<TestEntity> entity = Spawn(EntityAsset);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Mirror(*client, entity->GetObjectId())); }));
    Engine::Ref<TestEntity> mirror = Mirror(*client, entity->GetObjectId());
    Engine::Ref<RecordingMovement> mirrorMovement = mirror->GetComponent<RecordingMovement>();
    mirror->ApplyForce({1, 0, 0}, Korvane::ApplyMovementForceMode::Dash, 1, 1, 1);
    mirror->ClearAllForces();
    mirror->Teleport({7, 0, 7}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f), true);
    EXPECT_TRUE(mirrorMovement->forces.empty());
    EXPECT_EQ(mirrorMovement->clearedForces, 0);
    EXPECT_TRUE(mirrorMovement->teleports.empty());
    EXPECT_EQ(mirror->onTeleports, std::vector<Engine::Vec3>{Engine::Vec3(7, 0, 7)});
    entity->ApplyForce({1, 0, 0}, Korvane::ApplyMovementForceMode::Dash, 1, 1, 1);
    EXPECT_EQ(entity->GetComponent<RecordingMovement>()->forces.size(), 1u);
}

TEST_F(BaseGameEntityTest, GateListenersMayTurnTheImplementationsAnswer)
{
    Engine::Ref<TestEntity> entity = Spawn(EntityAsset);
    EXPECT_FALSE(entity->CanMove());
    entity->canMove = true;
    EXPECT_TRUE(entity->CanMove());
    bool allow = false;
    entity->onCanMoveValidated.AddListener(*entity, [&](bool& result) { result = allow; });
    EXPECT_FALSE(entity->CanMove());
    allow = true;
    entity->canMove = false;
    EXPECT_TRUE(entity->CanMove());
    EXPECT_FALSE(entity->CanJump());
    entity->onCanJumpValidated.AddListener(*entity, [](bool& result) { result = !result; });
    EXPECT_TRUE(entity->CanJump());

    float jumped = 0;
    entity->onJumpForceApplied.AddListener(*entity, [&](float velocity) { jumped = velocity; });
    entity->OnJumpForceApplied(4.5f);
    EXPECT_FLOAT_EQ(jumped, 4.5f);
    EXPECT_EQ(entity->GetGravityRate(), 1.0f);
    EXPECT_EQ(entity->GetMoveSpeed(), 0.0f);
}

// The components are walked over a snapshot, for few and for many of them: one destroyed by an earlier update in the
// same walk is not called, all the others are, once each.
TEST_F(BaseGameEntityTest, AComponentDestroyedDuringTheWalkIsPassedOverForFewAndForManyComponents)
{
    for (const int journals : {3, 40}) {
        SCOPED_TRACE(journals);
        const int32_t asset = 850 + journals;
        Engine::SceneObject& crowded = Engine::CreateTemplate("crowded");
        crowded.AddComponent<Engine::NetworkIdentity>().hashAssetId = asset;
        crowded.AddComponent<TestEntity>();
        crowded.AddComponent<DestroyingComponent>();
        for (int i = 0; i < journals; ++i)
            crowded.AddComponent<JournalComponent>();
        server->RegisterSpawnable(crowded);
        Engine::Ref<TestEntity> entity = Spawn(asset);
        ASSERT_TRUE(entity);
        ASSERT_EQ(entity->EntityComponents().size(), static_cast<std::size_t>(journals + 1));
        const std::vector<Engine::Ref<JournalComponent>> parts = entity->GetComponents<JournalComponent>();
        auto sink = std::make_shared<std::vector<std::string>>();
        for (const Engine::Ref<JournalComponent>& part : parts) {
            part->sink = sink;
            part->SetAlwaysUpdate(true);
        }
        Engine::Ref<DestroyingComponent> destroyer = entity->GetComponent<DestroyingComponent>();
        destroyer->SetAlwaysUpdate(true);
        destroyer->victim = parts.back();

        entity->DoUpdate();
        EXPECT_EQ(std::count(sink->begin(), sink->end(), "update"), journals - 1);
        EXPECT_FALSE(parts.back());
        sink->clear();
        entity->DoLateUpdate();
        EXPECT_EQ(std::count(sink->begin(), sink->end(), "late"), journals - 1);
    }
}

// The entity destroyed alone by one of its components' updates empties its lists; the walk under way still calls the
// components after that one, which live on, and a drop it noted before (the idle one) waits for the emptying.
TEST_F(BaseGameEntityTest, AnEntityDestroyedDuringTheWalkLetsTheWalkEndOverItsEntries)
{
    constexpr int32_t asset = 848;
    Engine::SceneObject& doomed = Engine::CreateTemplate("doomed");
    doomed.AddComponent<Engine::NetworkIdentity>().hashAssetId = asset;
    doomed.AddComponent<TestEntity>();
    doomed.AddComponent<IdleComponent>();
    doomed.AddComponent<DestroyingComponent>();
    for (int i = 0; i < 3; ++i)
        doomed.AddComponent<JournalComponent>();
    server->RegisterSpawnable(doomed);
    Engine::Ref<TestEntity> entity = Spawn(asset);
    ASSERT_TRUE(entity);
    auto sink = std::make_shared<std::vector<std::string>>();
    const std::vector<Engine::Ref<JournalComponent>> parts = entity->GetComponents<JournalComponent>();
    for (const Engine::Ref<JournalComponent>& part : parts) {
        part->sink = sink;
        part->SetAlwaysUpdate(true);
    }
    entity->GetComponent<IdleComponent>()->SetAlwaysUpdate(true);
    Engine::Ref<DestroyingComponent> destroyer = entity->GetComponent<DestroyingComponent>();
    destroyer->SetAlwaysUpdate(true);
    destroyer->entityVictim = entity;

    entity->DoUpdate();
    EXPECT_FALSE(entity);
    EXPECT_EQ(std::count(sink->begin(), sink->end(), "update"), 3);
}

// A component whose class leaves an update empty is asked once, then no more; the others are called every frame.
TEST_F(BaseGameEntityTest, AComponentWithoutUpdatesIsLeftOutOfTheWalksAfterItsFirstCall)
{
    constexpr int32_t asset = 849;
    Engine::SceneObject& mixed = Engine::CreateTemplate("mixed");
    mixed.AddComponent<Engine::NetworkIdentity>().hashAssetId = asset;
    mixed.AddComponent<TestEntity>();
    mixed.AddComponent<IdleComponent>();
    mixed.AddComponent<JournalComponent>();
    server->RegisterSpawnable(mixed);
    Engine::Ref<TestEntity> entity = Spawn(asset);
    ASSERT_TRUE(entity);
    Engine::Ref<IdleComponent> idle = entity->GetComponent<IdleComponent>();
    Engine::Ref<JournalComponent> journal = entity->GetComponent<JournalComponent>();
    idle->SetAlwaysUpdate(true);
    journal->SetAlwaysUpdate(true);
    journal->Journal().clear();
    idle->calls = 0;

    for (int frame = 0; frame < 3; ++frame) {
        entity->DoUpdate();
        entity->DoLateUpdate();
    }
    EXPECT_EQ(idle->calls, 2) << "once by each walk";
    EXPECT_EQ(journal->Journal(), (std::vector<std::string>{"update", "late", "update", "late", "update", "late"}));

    // While the gate keeps it out it is not called, so it is not yet known to be idle.
    Engine::Ref<TestEntity> other = Spawn(asset);
    Engine::Ref<IdleComponent> otherIdle = other->GetComponent<IdleComponent>();
    otherIdle->calls = 0;
    other->DoUpdate();
    other->DoUpdate();
    EXPECT_EQ(otherIdle->calls, 0);
    otherIdle->SetAlwaysUpdate(true);
    other->DoUpdate();
    other->DoUpdate();
    EXPECT_EQ(otherIdle->calls, 1);
}

}  // namespace base_game_entity_test

DESCRIBE(base_game_entity_test::DestroyingComponent, Engine::Component);
DESCRIBE(base_game_entity_test::IdleComponent, Engine::Component);
