/*
 * Runs a server and its clients in one process and checks what the frame loop and the services
 * around it do to game entities: updates, hit box histories, state messages, visibility, lobby
 * rules, deaths, warps, chat and social groups. SetUp builds templates for a monster, a player and
 * a probe player. StartServer and JoinWithTemplates register the same templates on both sides,
 * Spawn creates an entity on the server, and Mirror finds a client's copy by object id. Recording
 * services stand in for those that would send messages or respawn players, so tests read their
 * logs. Several handlers and registries are static, so TearDown clears them.
 */
#include "network_fixture.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/net/network_identity.h"
#include "engine/physics/collider.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/transform.h"
#include "game/assets/typed_asset_references.h"
#include "game/data/items/usable_items.h"
#include "game/data/world/monster_character.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/combat/hit_registration_manager.h"
#include "game/entities/combat/lag_compensation_manager.h"
#include "game/entities/entity_info.h"
#include "game/entities/entity_state_messages.h"
#include "game/entities/game_entity_component.h"
#include "game/entities/monster/monster_character_entity.h"
#include "game/entities/movement/nav_mesh_entity_movement.h"
#include "game/entities/player/player_character_entity.h"
#include "game/network/client/default_client_chat_handlers.h"
#include "game/network/client/default_client_request_handlers.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/server/default_server_game_message_handlers.h"
#include "game/network/server/default_server_guild_handlers.h"
#include "game/network/server/default_server_party_handlers.h"
#include "game/network/server/default_server_player_handlers.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"
#include "game/rules/guild_data.h"
#include "game/rules/guild_info_cache_manager.h"
#include "game/rules/party_data.h"
#include "game/rules/social_character_data.h"
#include "game/rules/social_system_setting.h"
#include "game/world/safe_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace Korvane::Testing {

namespace entity_frame_loop_test {

// The ids under which both sides register the templates, so a spawn sent by the server finds the
// same template on the client.
constexpr std::int32_t MonsterAsset = 951;
constexpr std::int32_t PlayerAsset = 952;

/// Counts the frames the entity hands it; it runs under the entity's component gate like any component.
class TickCounter : public BaseGameEntityComponent<BaseGameEntity> {
public:
    int updates = 0;
    int lateUpdates = 0;
    void EntityUpdate() override { ++updates; }
    void EntityLateUpdate() override { ++lateUpdates; }
};

/// Counts its entity's updates where the count outlives the entity, and destroys its victim's object at once from
/// its update, as an update that ends another entity does.
class DestroyingTicker : public BaseGameEntityComponent<BaseGameEntity> {
public:
    // A test takes its own copy of this pointer and can read the count after the entity is gone.
    std::shared_ptr<int> updates = std::make_shared<int>(0);
    Engine::Ref<Engine::SceneObject> victim;
    // Set on awake, so the counts can be compared frame by frame from the first update on.
    void EntityAwake() override { SetAlwaysUpdate(true); }
    void EntityUpdate() override
    {
        // Counted before the destruction. The reference turns empty once its object is gone, so
        // later updates pass the check below without destroying anything.
        ++*updates;
        if (victim)
            Engine::DestroyImmediate(*victim);
    }
};

/// A player whose server commands a test may run directly.
class ProbePlayer : public PlayerCharacterEntity {
public:
    using BaseCharacterEntity::CmdDropItem;
};

/// Notes the game messages the server sends instead of sending them.
class RecordingMessages : public DefaultServerGameMessageHandlers {
public:
    std::vector<std::pair<Engine::ConnectionId, UITextKeys>> sent;
    void SendGameMessage(Engine::ConnectionId connectionId, UITextKeys message) override
    {
        // The base is not called, so nothing goes out; the order of entries is the order of the
        // calls.
        sent.emplace_back(connectionId, message);
    }

    /// "connection:group:member name:member level", one per member update sent.
    std::vector<std::string> memberUpdates;
    void SendUpdatePartyMember(Engine::ConnectionId connectionId, std::int32_t id,
                               const SocialCharacterData& member) override
    {
        // For example "1:party5:Ann:10" for connection 1, party 5, and Ann at level 10. The guild
        // override differs in the word before the id, so one list keeps the order across both
        // kinds.
        memberUpdates.push_back(fmt::format("{}:party{}:{}:{}", connectionId, id, member.characterName, member.level));
    }
    void SendUpdateGuildMember(Engine::ConnectionId connectionId, std::int32_t id,
                               const SocialCharacterData& member) override
    {
        memberUpdates.push_back(fmt::format("{}:guild{}:{}:{}", connectionId, id, member.characterName, member.level));
    }
};

/// Notes the respawns the server asks for.
class RecordingRespawns : public DefaultServerPlayerHandlers {
public:
    std::vector<std::pair<std::int32_t, std::string>> respawns;
    void Respawn(std::int32_t option, IPlayerCharacterData& playerCharacter) override
    {
        // Only noted: the base is not called, so the character stays dead in the test.
        respawns.emplace_back(option, playerCharacter.Id());
    }
};

/// A map whose dead come back by themselves.
class RespawningMap : public MapInfo {
public:
    bool AutoRespawnWhenDead() const override { return true; }
};

}  // namespace entity_frame_loop_test

using entity_frame_loop_test::TickCounter;

/// A game server and a client in one process whose monster and player templates carry a tick counter. Nothing here
/// calls an entity's update by hand: only the frame loop runs.
class EntityFrameLoopTest : public NetworkTest {
protected:
    // Builds the templates before any server exists. A test may still add components to a
    // template, as long as it does so before spawning from it.
    void SetUp() override
    {
        NetworkTest::SetUp();
        walker = Engine::DataAsset::Create<MonsterCharacter>("walker");
        walker->stats.baseStats.hp = 100;
        // Entered under its data id in the shared registry, which TearDown empties.
        GameInstance::Characters().insert_or_assign(walker->DataId(), walker);
        monsterTemplate = &Engine::CreateTemplate("monster");
        monsterTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = entity_frame_loop_test::MonsterAsset;
        monsterTemplate->AddComponent<MonsterCharacterEntity>().characterDatabase = walker;
        monsterTemplate->AddComponent<TickCounter>();
        playerTemplate = &Engine::CreateTemplate("player");
        playerTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = entity_frame_loop_test::PlayerAsset;
        playerTemplate->AddComponent<PlayerCharacterEntity>();
        playerTemplate->AddComponent<TickCounter>();
        // Both objects are children of the player template, so every spawned player has a pair of
        // its own that Child finds by name.
        Engine::SceneObject& hud = Engine::CreateObject("hud", playerTemplate->GetTransform());
        Engine::SceneObject& nameplate = Engine::CreateObject("nameplate", playerTemplate->GetTransform());
        auto& entity = *playerTemplate->GetComponent<PlayerCharacterEntity>();
        // The "hud" is meant for the owning client and the "nameplate" for the others; the
        // visibility tests look at which of the two is active.
        entity.ownerObjects.push_back(Engine::RefTo(hud));
        entity.nonOwnerObjects.push_back(Engine::RefTo(nameplate));
        // The probe is a player whose drop command is public, so a test can run it without a
        // client.
        probeTemplate = &Engine::CreateTemplate("probe");
        probeTemplate->AddComponent<Engine::NetworkIdentity>().hashAssetId = ProbeAsset;
        probeTemplate->AddComponent<entity_frame_loop_test::ProbePlayer>();
        // The recording services sit on an object of their own; StartServer passes them to the
        // manager.
        Engine::SceneObject& services = Engine::CreateObject("services");
        messages = &services.AddComponent<entity_frame_loop_test::RecordingMessages>();
        respawns = &services.AddComponent<entity_frame_loop_test::RecordingRespawns>();
    }

    void TearDown() override
    {
        // These static references point at components that the base teardown does away with, so
        // they are emptied first.
        GameInstance::SetServerGameMessageHandlers({});
        GameInstance::SetServerPlayerHandlers({});
        GameInstance::SetClientGuildHandlers({});
        GameInstance::Items().clear();
        GameInstance::Characters().clear();
        NetworkTest::TearDown();
    }

    // Assigns the handlers and registers the templates before the server starts, and sets the map
    // afterwards. A test that wants another map has to replace it after this call.
    TestNetworkManager& StartServer(GameServerType type)
    {
        TestNetworkManager& manager =
            MakeServer(type, [this](Engine::SceneObject& object) { users = &object.AddComponent<TestUserHandlers>(); });
        manager.ServerUserHandlers = Engine::Ref<IServerUserHandlers>(*users, *users);
        manager.ServerGameMessageHandlers = Engine::Ref<IServerGameMessageHandlers>(*messages, *messages);
        manager.ServerPlayerHandlers = Engine::Ref<IServerPlayerHandlers>(*respawns, *respawns);
        manager.RegisterSpawnable(*monsterTemplate);
        manager.RegisterSpawnable(*playerTemplate);
        manager.RegisterSpawnable(*probeTemplate);
        // EXPECT and not ASSERT, because ASSERT macros return without a value and this function
        // returns a reference.
        EXPECT_TRUE(manager.StartServer());
        manager.SetMapInfo("field");
        return manager;
    }

    // `before` sets up the client's object, for tests that need more components on it. The call
    // returns once the server reports the latest connection ready, so a spawn can be given to that
    // connection at once.
    TestNetworkManager& JoinWithTemplates(const Setup& before = {})
    {
        TestNetworkManager& client = MakeClient(before);
        client.RegisterSpawnable(*monsterTemplate);
        client.RegisterSpawnable(*playerTemplate);
        client.RegisterSpawnable(*probeTemplate);
        EXPECT_TRUE(client.StartClient("local", port));
        EXPECT_TRUE(StepUntil([&] { return !server->ConnectionIds().empty() && server->IsReady(LastConnection()); }));
        return client;
    }

    template <class T>
    Engine::Ref<T> Spawn(std::int32_t asset, glm::vec3 position,
                         Engine::ConnectionId owner = Engine::ServerConnectionId)
    {
        // glm takes w first, so this is a half turn about the y axis. A rotation other than the
        // identity lets the lobby test see that the rotation is reset.
        Engine::Ref<Engine::NetworkIdentity> identity =
            server->InstantiateSpawnable(asset, position, glm::quat(0.0f, 0.0f, 1.0f, 0.0f));
        // A failed spawn is reported here. Without an identity the caller gets an empty reference,
        // so tests assert on the result before using it.
        EXPECT_TRUE(identity && server->Spawn(*identity, 0, owner));
        return identity ? identity->GetComponent<T>() : Engine::Ref<T>();
    }

    template <class T>
    static Engine::Ref<T> Mirror(TestNetworkManager& manager, const BaseGameEntity& entity)
    {
        // Both sides know an entity by the same object id. The result is empty while the client
        // has no copy.
        Engine::Ref<Engine::NetworkIdentity> identity = manager.FindSpawned(entity.GetObjectId());
        return identity ? identity->GetComponent<T>() : Engine::Ref<T>();
    }

    static Engine::Ref<TickCounter> Counter(const BaseGameEntity& entity) { return entity.GetComponent<TickCounter>(); }

    static Engine::SceneObject& Child(const BaseGameEntity& entity, const std::string& name)
    {
        // Looks at direct children only. A missing name throws with the name in the text, so a
        // template change fails clearly instead of through an empty reference.
        for (const Engine::Ref<Engine::Transform>& child : entity.GetTransform().Children())
            if (child->Owner().Name() == name)
                return child->Owner();
        throw std::runtime_error("no child " + name);
    }

    Engine::Ref<MonsterCharacter> walker;
    Engine::SceneObject* monsterTemplate = nullptr;
    static constexpr std::int32_t ProbeAsset = 953;

    Engine::SceneObject* playerTemplate = nullptr;
    Engine::SceneObject* probeTemplate = nullptr;
    TestUserHandlers* users = nullptr;
    entity_frame_loop_test::RecordingMessages* messages = nullptr;
    entity_frame_loop_test::RecordingRespawns* respawns = nullptr;
};

// Both managers must drive their own copies, once a frame, and let go of an entity when it is
// destroyed.
TEST_F(EntityFrameLoopTest, TheFrameLoopTicksMonstersAndPlayersOnBothSidesUntilTheyAreDestroyed)
{
    StartServer(GameServerType::Game);
    TestNetworkManager& client = JoinWithTemplates();
    Engine::Ref<BaseMonsterCharacterEntity> monster =
        Spawn<BaseMonsterCharacterEntity>(entity_frame_loop_test::MonsterAsset, {4, 0, 0});
    Engine::Ref<BasePlayerCharacterEntity> player =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, 0, 0}, LastConnection());
    ASSERT_TRUE(monster && player);
    // One second of frames. The limits of 20 below, and 10 for the client's copy, leave room for
    // the first frames, in which the copy has yet to arrive.
    StepFrames(30, 1.0 / 30);

    EXPECT_EQ(server->GameEntityCount(), 2u);
    EXPECT_EQ(client.GameEntityCount(), 2u) << "each side's manager drives its own copies";
    EXPECT_GT(Counter(*monster)->updates, 20) << "an observed monster runs its components";
    EXPECT_GT(Counter(*monster)->lateUpdates, 20);
    EXPECT_GT(Counter(*player)->updates, 20);
    EXPECT_GT(Counter(*player)->lateUpdates, 20);
    Engine::Ref<BasePlayerCharacterEntity> mirror = Mirror<BasePlayerCharacterEntity>(client, *player);
    ASSERT_TRUE(mirror);
    EXPECT_GT(Counter(*mirror)->updates, 10);

    // Destroyed from the server, the monster leaves both managers' sets and nothing touches it again.
    Engine::Ref<TickCounter> monsterCounter = Counter(*monster);
    // Destroyed through the server, so the client has to drop its copy by message; the ten frames
    // give that time.
    server->NetworkDestroy(*monster->Identity());
    StepFrames(10, 1.0 / 30);
    EXPECT_FALSE(monster);
    EXPECT_EQ(server->GameEntityCount(), 1u);
    EXPECT_EQ(client.GameEntityCount(), 1u);
    const int playerTicks = Counter(*player)->updates;
    StepFrames(5, 1.0 / 30);
    // Exactly one update a frame: five frames, five more.
    EXPECT_EQ(Counter(*player)->updates, playerTicks + 5);
}

TEST_F(EntityFrameLoopTest, AnEntityDestroyedByAnEarlierOnesUpdateIsPassedOverAndEveryFrameWalksEachOnce)
{
    // Added to the template before the spawns, so all three monsters carry it.
    monsterTemplate->AddComponent<entity_frame_loop_test::DestroyingTicker>();
    StartServer(GameServerType::Game);
    JoinWithTemplates();
    std::vector<Engine::Ref<BaseMonsterCharacterEntity>> monsters;
    for (int i = 0; i < 3; ++i)
        monsters.push_back(Spawn<BaseMonsterCharacterEntity>(entity_frame_loop_test::MonsterAsset, {4.0f + i, 0, 0}));
    // Lets the new monsters start and settle before the counts are taken.
    StepFrames(2, 1.0 / 30);
    std::vector<std::shared_ptr<int>> updates;
    for (const Engine::Ref<BaseMonsterCharacterEntity>& monster : monsters)
        updates.push_back(monster->GetComponent<entity_frame_loop_test::DestroyingTicker>()->updates);
    const std::vector<int> before{*updates[0], *updates[1], *updates[2]};
    StepFrames(4, 1.0 / 30);
    // Four frames add exactly four to each count; a monster visited twice or left out in a frame
    // would stand out.
    for (std::size_t i = 0; i < updates.size(); ++i)
        EXPECT_EQ(*updates[i], before[i] + 4) << "monster " << i;

    // The first destroys the last in its update: the last is not called in that frame, nor after.
    monsters[0]->GetComponent<entity_frame_loop_test::DestroyingTicker>()->victim = Engine::RefTo(monsters[2]->Owner());
    // Taken after `victim` is set but before the next frame, so even one call to the destroyed
    // monster would show.
    const int lastBefore = *updates[2];
    StepFrames(3, 1.0 / 30);
    EXPECT_FALSE(monsters[2]);
    EXPECT_EQ(*updates[2], lastBefore);
    // The survivors miss nothing when a neighbour leaves in the middle of the walk: 4 frames from
    // before plus these 3 make 7.
    EXPECT_EQ(*updates[0], before[0] + 7);
    EXPECT_EQ(*updates[1], before[1] + 7);
    EXPECT_EQ(server->GameEntityCount(), 2u);
}

// Compares each hit box's history with the heights that the test set frame by frame, while
// entities and boxes vanish during the walk.
TEST_F(EntityFrameLoopTest, EachFrameThatRecordsPosesGivesEveryLiveHitBoxOneEntryOfItsPoseAtItsEntitysUpdate)
{
    // Two boxes for each monster: "body" at 0.5 and "head" at 1.5 above its origin, in that order
    // in HitBoxes.
    for (const float height : {0.5f, 1.5f}) {
        Engine::SceneObject& part =
            Engine::CreateObject(height > 1.0f ? "head" : "body", monsterTemplate->GetTransform());
        part.GetTransform().SetLocalPosition({0.0f, height, 0.0f});
        part.AddComponent<Engine::BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
        part.AddComponent<DamageableHitBox>();
    }
    monsterTemplate->AddComponent<entity_frame_loop_test::DestroyingTicker>();
    StartServer(GameServerType::Game);
    JoinWithTemplates();
    const Engine::Ref<ILagCompensationManager>& lag = server->LagCompensationManager();
    ASSERT_TRUE(lag);
    std::vector<Engine::Ref<BaseMonsterCharacterEntity>> monsters;
    // Nine monsters, four units apart along x, so an entry copied from a neighbour would show a
    // wrong x.
    for (int i = 0; i < 9; ++i)
        monsters.push_back(Spawn<BaseMonsterCharacterEntity>(entity_frame_loop_test::MonsterAsset, {4.0f * i, 0, 0}));
    StepFrames(2, 1.0 / 30);
    for (const Engine::Ref<BaseMonsterCharacterEntity>& monster : monsters)
        ASSERT_EQ(monster->HitBoxes.size(), 2u);

    // Early updates end a later monster and another's head, within the reach of the walk's look-ahead; a box on an
    // inactive object is recorded all the same; a monster placed anew before each frame gives each of its entries a
    // pose of its own.
    monsters[0]->GetComponent<entity_frame_loop_test::DestroyingTicker>()->victim = Engine::RefTo(monsters[3]->Owner());
    // Monster 1 destroys only the head of monster 4, so monster 4 lives on with an empty reference
    // in its list.
    monsters[1]->GetComponent<entity_frame_loop_test::DestroyingTicker>()->victim =
        Engine::RefTo(Child(*monsters[4], "head"));
    Child(*monsters[2], "body").SetActive(false);
    std::vector<std::size_t> before;
    // The head's count serves for both boxes of a monster, since they are recorded in the same
    // frames.
    for (const Engine::Ref<BaseMonsterCharacterEntity>& monster : monsters)
        before.push_back(monster->HitBoxes[1]->HistoryCount());
    std::vector<float> recordedHeights;
    for (int frame = 1; frame <= 12; ++frame) {
        // Heights run from 0.25 to 3.0 and no two frames share one, so a recorded height names its
        // frame.
        const float height = 0.25f * static_cast<float>(frame);
        // Monster 3 ends in the first of these frames; its reference is empty from then on.
        for (std::size_t i = 0; i < monsters.size(); ++i)
            if (monsters[i])
                monsters[i]->GetTransform().SetPosition({4.0f * static_cast<float>(i), height, 0.0f});
        // Asked right before the frame that it speaks about, because not every frame records
        // poses. The list thus holds the heights of the recorded frames alone.
        if (lag->ShouldStoreHitBoxesTransformHistory())
            recordedHeights.push_back(height);
        StepFrames(1, 1.0 / 30);
    }
    // With too few recorded frames the comparison below would prove little.
    ASSERT_GE(recordedHeights.size(), 4u);
    EXPECT_FALSE(monsters[3]);
    EXPECT_FALSE(monsters[4]->HitBoxes[1]);

    // A history holds at most MaxHistorySize entries, so only the newest ones can be compared when
    // more frames were recorded than that.
    const std::size_t kept = std::min<std::size_t>(recordedHeights.size(), lag->MaxHistorySize());
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        if (i == 3)
            continue;
        // Box by box: the count must have grown by one entry per recorded frame, up to the limit,
        // and the newest entries must match the heights in order.
        for (const Engine::Ref<DamageableHitBox>& box : monsters[i]->HitBoxes) {
            if (!box)
                continue;
            // The box's own height is added to the monster's: in frame 4 the monster stands at
            // 1.0, so its head belongs at 2.5 and its body at 1.5.
            const float offset = box->Owner().Name() == "head" ? 1.5f : 0.5f;
            ASSERT_EQ(box->HistoryCount(),
                      std::min<std::size_t>(before[i] + recordedHeights.size(), lag->MaxHistorySize()))
                << "monster " << i << " " << box->Owner().Name();
            for (std::size_t k = 0; k < kept; ++k) {
                // Counts from the end. With, say, 7 entries and 5 kept, k runs over the entries 2
                // to 6, the last 5.
                const DamageableHitBox::TransformHistory& entry = box->HistoryAt(box->HistoryCount() - kept + k);
                EXPECT_EQ(entry.Position,
                          Engine::Vec3(4.0f * static_cast<float>(i),
                                       recordedHeights[recordedHeights.size() - kept + k] + offset, 0.0f))
                    << "monster " << i << " " << box->Owner().Name() << " entry " << k;
                // Strictly rising times rule out two entries from one frame.
                if (k > 0)
                    EXPECT_GT(entry.Time, box->HistoryAt(box->HistoryCount() - kept + k - 1).Time);
            }
        }
    }
}

TEST_F(EntityFrameLoopTest, AnEntitysStateGoesOutEachTickButOnceInAFrameThatRunsSeveral)
{
    // The movement component gives the monster a state to send.
    monsterTemplate->AddComponent<NavMeshEntityMovement>();
    StartServer(GameServerType::Game);
    TestNetworkManager& client = JoinWithTemplates();
    int states = 0;
    // Counts arrivals at the client. `states` is set back to 0 before each measured stretch.
    client.RegisterClientMessage(EntityStateMessages::MessageId, [&states](Engine::MessageContext&) { ++states; });
    ASSERT_TRUE(Spawn<BaseMonsterCharacterEntity>(entity_frame_loop_test::MonsterAsset, {4, 0, 0}));
    StepFrames(5, 1.0 / 30);
    ASSERT_GT(states, 0) << "the client sees the monster's state";

    // One tick a frame: a state every tick.
    states = 0;
    // At 1/30 s a frame runs one tick, so 30 frames bring about 30 states; one more or less is
    // allowed for a message under way at either end.
    StepFrames(30, 1.0 / 30);
    EXPECT_GE(states, 29);
    EXPECT_LE(states, 31);
    // Frames four ticks long: the monster has not moved between a frame's ticks, so its state goes once a frame.
    states = 0;
    // These frames run four ticks each, 40 in all, yet about ten states must arrive: one a frame.
    StepFrames(10, 4.0 / 30);
    EXPECT_GE(states, 9);
    EXPECT_LE(states, 11);
}

TEST_F(EntityFrameLoopTest, EachFrameSendsEveryEnabledEntitysStateOnceInTheOrderTheyRegistered)
{
    monsterTemplate->AddComponent<NavMeshEntityMovement>();
    StartServer(GameServerType::Game);
    TestNetworkManager& client = JoinWithTemplates();
    std::vector<Engine::ObjectId> received;
    // A state message begins with the entity's object id, which is all this test needs from it.
    client.RegisterClientMessage(EntityStateMessages::MessageId, [&received](Engine::MessageContext& context) {
        received.push_back(context.reader.GetPackedUInt());
    });
    // More entities than the walk loads ahead, one of them disabled and one destroyed.
    std::vector<Engine::Ref<BaseMonsterCharacterEntity>> monsters;
    for (int i = 0; i < 13; ++i)
        monsters.push_back(Spawn<BaseMonsterCharacterEntity>(entity_frame_loop_test::MonsterAsset, {4.0f + i, 0, 0}));
    StepFrames(5, 1.0 / 30);
    // Disabled and destroyed entities must fall silent without upsetting the order of the others.
    monsters[7]->SetEnabled(false);
    Engine::DestroyImmediate(monsters[11]->Owner());
    // The expected order is the order of spawning without indexes 7 and 11, which leaves 11 ids.
    std::vector<Engine::ObjectId> order;
    for (std::size_t i = 0; i < monsters.size(); ++i)
        if (i != 7 && i != 11)
            order.push_back(monsters[i]->GetObjectId());
    // Two frames let states sent before the change arrive, and then they are thrown away.
    StepFrames(2, 1.0 / 30);
    received.clear();
    StepFrames(6, 1.0 / 30);

    // What arrived is the frames' walks one after the other, from wherever the first frame's delivery began.
    ASSERT_GE(received.size(), 4 * order.size());
    // Reception may begin in the middle of a walk, so the first id in the expected order marks
    // where the next whole walk starts.
    const auto first = std::find(received.begin(), received.end(), order.front());
    ASSERT_NE(first, received.end());
    const auto start = static_cast<std::size_t>(first - received.begin());
    ASSERT_LT(start, order.size());
    // Matches the arrivals against the repeated order, shifted by `start`. With 11 ids and start
    // 3, k = 0 gives (0 + 11 - 3) % 11 = 8 and k = 3 gives 0. Adding the size first keeps the
    // unsigned subtraction from wrapping.
    for (std::size_t k = 0; k < received.size(); ++k)
        EXPECT_EQ(received[k], order[(k + order.size() - start) % order.size()]) << "state " << k;
}

TEST_F(EntityFrameLoopTest, AnEntityThatStartedBeforeAnyManagerIsNeverUpdated)
{
    // Instantiated while no manager exists; the two frames let it start before the server is made.
    Engine::SceneObject& early = Engine::Instantiate(*monsterTemplate);
    StepFrames(2, 1.0 / 30);
    StartServer(GameServerType::Game);
    StepFrames(10, 1.0 / 30);
    // The manager that comes later does not pick the entity up, so it is neither counted nor
    // updated.
    EXPECT_EQ(server->GameEntityCount(), 0u);
    EXPECT_EQ(early.GetComponent<TickCounter>()->updates, 0);
}

TEST_F(EntityFrameLoopTest, OwnerObjectsShowOnlyToTheOwnerInAGame)
{
    StartServer(GameServerType::Game);
    TestNetworkManager& client = JoinWithTemplates();
    Engine::Ref<BasePlayerCharacterEntity> own =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, 0, 0}, LastConnection());
    // Without an owner argument the server owns this one, so to the client it is somebody else's
    // player.
    Engine::Ref<BasePlayerCharacterEntity> other =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {2, 0, 0});
    StepFrames(10, 1.0 / 30);
    Engine::Ref<BasePlayerCharacterEntity> ownMirror = Mirror<BasePlayerCharacterEntity>(client, *own);
    Engine::Ref<BasePlayerCharacterEntity> otherMirror = Mirror<BasePlayerCharacterEntity>(client, *other);
    ASSERT_TRUE(ownMirror && otherMirror);
    // The checks read the client's copies, because showing or hiding is decided on each side for
    // its own copy.
    EXPECT_TRUE(Child(*ownMirror, "hud").ActiveSelf());
    EXPECT_FALSE(Child(*ownMirror, "nameplate").ActiveSelf());
    EXPECT_FALSE(Child(*otherMirror, "hud").ActiveSelf());
    EXPECT_TRUE(Child(*otherMirror, "nameplate").ActiveSelf());
}

TEST_F(EntityFrameLoopTest, ALobbyPinsItsCharactersAndHidesBothObjectLists)
{
    StartServer(GameServerType::Lobby);
    Engine::Ref<BasePlayerCharacterEntity> player =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {3, 1, 2});
    ASSERT_TRUE(player);
    // Even when it is told that it belongs to the local client, a lobby character must show
    // neither list.
    player->OnSetOwnerClient(true);
    StepFrames(3, 1.0 / 30);
    // It was spawned at (3, 1, 2) with a half turn; both are set back to the origin and the
    // identity.
    EXPECT_EQ(player->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(player->GetTransform().LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(Child(*player, "hud").ActiveSelf());
    EXPECT_FALSE(Child(*player, "nameplate").ActiveSelf());
}

TEST_F(EntityFrameLoopTest, ALobbyCharacterKeepsWhereItCameFromAndALobbyWarpsNobody)
{
    StartServer(GameServerType::Lobby);
    instance->inventoryManager = Engine::DataAsset::Create<DefaultInventoryManager>("inventory_manager");
    // No client joins in this test; the number merely stands for a connection.
    const Engine::ConnectionId connection = 42;
    GameInstance::RemotePlayerCharacterEntities().insert_or_assign(entity_frame_loop_test::PlayerAsset,
                                                                   AssetReferenceBasePlayerCharacterEntity());
    // The record holds the place where the character was last in the game, which the lobby has to
    // keep.
    auto record = std::make_shared<PlayerCharacterData>();
    record->SetId("cLee");
    record->SetUserId("uLee");
    record->SetCharacterName("Lee");
    record->SetEntityId(entity_frame_loop_test::PlayerAsset);
    record->SetCurrentChannel("north");
    record->SetCurrentMapName("field");
    record->SetCurrentPosition({7.0f, 1.0f, 9.0f});
    record->SetCurrentSafeArea("camp");
    // Asked twice: one character, one body.
    for (int request = 0; request < 2; ++request) {
        // Spawning runs as a task that is not awaited, so the frames that follow drive it to its
        // end.
        server->SpawnLobbyPlayerCharacter(connection, record).Forget();
        StepFrames(3);
    }
    // The registry is static, so the entry is taken out once both requests are through.
    GameInstance::RemotePlayerCharacterEntities().clear();
    ASSERT_EQ(users->characters.size(), 1u);
    std::size_t bodies = 0;
    // Counts spawned player objects, since a second body could exist even if the user handlers
    // hold a single character.
    for (const Engine::Ref<Engine::NetworkIdentity>& identity : server->SpawnedObjects())
        bodies += identity && identity->GetComponent<BasePlayerCharacterEntity>() ? 1 : 0;
    EXPECT_EQ(bodies, 1u);
    Engine::Ref<BasePlayerCharacterEntity> lee = users->characters[0].second.As<BasePlayerCharacterEntity>();
    ASSERT_TRUE(lee);

    lee->GetTransform().SetPosition({50.0f, 0.0f, 50.0f});  // walking about the lobby changes nothing saved
    EXPECT_EQ(lee->CurrentChannel(), "north");
    EXPECT_EQ(lee->CurrentMapName(), "field");
    EXPECT_EQ(lee->CurrentPosition(), glm::vec3(7.0f, 1.0f, 9.0f));
    EXPECT_EQ(lee->CurrentSafeArea(), "camp");
    // In a lobby the current position is a stored value: setting it changes what is read back but
    // does not move the object.
    lee->SetCurrentPosition({1.0f, 2.0f, 3.0f});
    EXPECT_EQ(lee->CurrentPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(lee->GetTransform().Position(), glm::vec3(50.0f, 0.0f, 50.0f)) << "only the kept place moves";

    // Both kinds of warp are tried; the test manager notes accepted warps in `warps`, which has to
    // stay empty.
    for (WarpPortalType type : {WarpPortalType::Default, WarpPortalType::EnterInstance})
        server->WarpCharacter(type, *lee, "field", glm::vec3(0.0f), false, glm::vec3(0.0f));
    EXPECT_TRUE(server->warps.empty());
}

TEST_F(EntityFrameLoopTest, BelowTheDeadHeightTheServerKillsACharacterOnce)
{
    // Set on the map data before the server starts and the player is spawned.
    field->deadY = -10;
    StartServer(GameServerType::Game);
    Engine::Ref<BasePlayerCharacterEntity> player =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, -5, 0});
    ASSERT_TRUE(player);
    player->SetCurrentHp(50);
    int deaths = 0;
    player->onDead.AddListener(*player, [&deaths] { ++deaths; });
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(player->CurrentHp(), 50) << "above the dead height nothing happens";
    // Exactly at the limit: a height equal to deadY already kills.
    player->GetTransform().SetPosition({0, -10, 0});
    StepFrames(10, 1.0 / 30);
    EXPECT_EQ(player->CurrentHp(), 0);
    // The character stays at that height for ten frames, so one death shows that a dead character
    // is not killed again.
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(respawns->respawns.empty()) << "this map leaves its dead lying";
}

TEST_F(EntityFrameLoopTest, OnAMapThatRespawnsItsDeadTheServerRespawnsAKilledPlayer)
{
    StartServer(GameServerType::Game);
    Engine::Ref<entity_frame_loop_test::RespawningMap> map =
        Engine::DataAsset::Create<entity_frame_loop_test::RespawningMap>("arena");
    // Replaces the map that StartServer has set, so it has to come after it.
    BaseGameNetworkManager::SetCurrentMapInfo(map);
    Engine::Ref<BasePlayerCharacterEntity> player =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, 0, 0});
    player->SetId("c1");
    player->SetCurrentHp(0);
    // No frame is stepped after this call, so the respawn must be asked for within Killed itself.
    player->Killed(player->GetInfo());
    const std::vector<std::pair<std::int32_t, std::string>> expected{{0, "c1"}};
    EXPECT_EQ(respawns->respawns, expected);
}

// A refused action must change nothing and tell the player why, here through the recorded
// messages.
TEST_F(EntityFrameLoopTest, RefusalsReachTheOwnerAndALobbyDropsNothing)
{
    StartServer(GameServerType::Lobby);
    Engine::Ref<entity_frame_loop_test::ProbePlayer> player =
        Spawn<entity_frame_loop_test::ProbePlayer>(ProbeAsset, {0, 0, 0});
    Engine::Ref<BaseMonsterCharacterEntity> monster =
        Spawn<BaseMonsterCharacterEntity>(entity_frame_loop_test::MonsterAsset, {4, 0, 0});
    ASSERT_TRUE(player && monster);
    Engine::Ref<WarpToMapItem> scroll = Engine::DataAsset::Create<WarpToMapItem>("scroll");
    GameInstance::Items().insert_or_assign(scroll->DataId(), scroll);
    player->SetCurrentHp(10);
    // A single slot with three scrolls, so a dropped one would show as 2.
    player->SetNonEquipItems({CharacterItem::Create(*scroll, 1, 3)});

    player->CmdDropItem(0, 1);
    EXPECT_EQ(player->NonEquipItems().Get(0).amount, 3) << "nothing is dropped in a lobby";
    player->CallCmdEnterVehicle(monster->GetObjectId(), 0);  // the server's own call: a monster is no vehicle
    // One refusal for the drop and one for the vehicle, in the order of the calls.
    ASSERT_EQ(messages->sent.size(), 2u);
    EXPECT_EQ(messages->sent[0], std::make_pair(player->ConnectionId(), UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE));
    EXPECT_EQ(messages->sent[1].first, player->ConnectionId());
    // The exact reason is left open; it must merely be a reason.
    EXPECT_NE(messages->sent[1].second, UITextKeys::NONE);
}

TEST_F(EntityFrameLoopTest, AWarpScrollIsUsedUpAndAsksTheManagerForTheWarp)
{
    StartServer(GameServerType::Game);
    instance->inventoryManager = Engine::DataAsset::Create<DefaultInventoryManager>("inventory_manager");
    Engine::Ref<entity_frame_loop_test::ProbePlayer> player =
        Spawn<entity_frame_loop_test::ProbePlayer>(ProbeAsset, {0, 0, 0});
    Engine::Ref<WarpToMapItem> scroll = Engine::DataAsset::Create<WarpToMapItem>("scroll");
    scroll->warpToMapInfo = field;
    Engine::Ref<WarpToMapItem> instanceScroll = Engine::DataAsset::Create<WarpToMapItem>("instance scroll");
    // This scroll has no map, so the warp it asks for is noted as "instance:" with nothing after
    // the colon.
    instanceScroll->warpPortalType = WarpPortalType::EnterInstance;
    for (const Engine::Ref<WarpToMapItem>& item : {scroll, instanceScroll})
        GameInstance::Items().insert_or_assign(item->DataId(), item);
    // Slot 0 holds two map scrolls and slot 1 one instance scroll; UseItem below names the slot as
    // well as the item.
    player->SetNonEquipItems({CharacterItem::Create(*scroll, 1, 2), CharacterItem::Create(*instanceScroll, 1, 1)});

    player->SetCurrentHp(0);
    // At 0 hp the scroll must neither warp nor be used up; the final amount covers this second
    // part.
    scroll->UseItem(*player, 0, player->NonEquipItems().Get(0));
    EXPECT_TRUE(server->warps.empty()) << "the dead use nothing";
    player->SetCurrentHp(10);
    scroll->UseItem(*player, 0, player->NonEquipItems().Get(0));
    instanceScroll->UseItem(*player, 1, player->NonEquipItems().Get(1));
    const std::vector<std::string> expected{"field", "instance:"};
    EXPECT_EQ(server->warps, expected);
    // Two scrolls less the one used alive make 1; a scroll lost to the attempt while dead would
    // leave 0.
    EXPECT_EQ(player->NonEquipItems().Get(0).amount, 1);
}

TEST_F(EntityFrameLoopTest, FoundingAGuildChargesTheAccountsHardCurrencyThroughTheServerUserHandlers)
{
    StartServer(GameServerType::Game);
    Engine::Ref<DefaultGameplayRule> rule = Engine::DataAsset::Create<DefaultGameplayRule>("rule");
    Engine::Ref<SocialSystemSetting> setting = Engine::DataAsset::Create<SocialSystemSetting>("social");
    // The one cost this test sets, so a single change is expected.
    setting->createGuildRequiredHardCurrency = 7;
    Engine::Ref<TestCharacter> founder = Engine::MakeShared<TestCharacter>();
    founder->SetUserId("u1");
    rule->DecreaseCurrenciesWhenCreateGuild(*founder, *setting);
    // The change is booked on the user id, not the character, and as a negative amount.
    const std::vector<std::pair<std::string, std::int64_t>> expected{{"u1", -7}};
    EXPECT_EQ(users->hardCurrencyChanges, expected);
}

TEST_F(EntityFrameLoopTest, TheGuildCacheAsksTheServerThroughTheClientGuildHandlers)
{
    StartServer(GameServerType::Game);
    // Stands in for the guild lookup: guild 5 is found, any other id is refused.
    server->RegisterServerRequest<RequestGetGuildInfoMessage, ResponseGetGuildInfoMessage>(
        176, [](Engine::RequestHandlerData&, const RequestGetGuildInfoMessage& request,
                Engine::RequestResponder<ResponseGetGuildInfoMessage> result) {
            ResponseGetGuildInfoMessage response;
            response.guild.Id = request.guildId;
            response.guild.GuildName = "Wolves";
            result(request.guildId == 5 ? Engine::ResponseCode::Success : Engine::ResponseCode::Error, response);
        });
    DefaultClientGuildHandlers* guilds = nullptr;
    // `guilds` is filled in while the client's object is being set up, before the client starts.
    JoinWithTemplates(
        [&](Engine::SceneObject& object) { guilds = &object.AddComponent<DefaultClientGuildHandlers>(); });
    // The cache reaches the server through this static reference, which TearDown empties again.
    GameInstance::SetClientGuildHandlers(Engine::Ref<IClientGuildHandlers>(*guilds, *guilds));
    std::vector<std::string> answers;
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(
        5, [&](const GuildListEntry& guild) { answers.push_back(guild.GuildName); });
    GuildInfoCacheManager::LoadOrGetGuildInfoFromCache(
        6, [&](const GuildListEntry& guild) { answers.push_back(guild.GuildName); });
    // The answer needs frames to travel, so the guild counts as loading until then.
    EXPECT_TRUE(GuildInfoCacheManager::IsLoading(5));
    StepFrames(10, 1.0 / 30);
    EXPECT_EQ(answers, std::vector<std::string>{"Wolves"}) << "a refused guild answers nothing";
    // A refusal ends the loading state too, although it calls nobody back.
    EXPECT_FALSE(GuildInfoCacheManager::IsLoading(6));
    ASSERT_NE(GuildInfoCacheManager::GetCached(5), nullptr);
}

TEST_F(EntityFrameLoopTest, HitsTellTheAttackingAndTheStruckPlayer)
{
    StartServer(GameServerType::Game);
    TestNetworkManager& client = JoinWithTemplates();
    Engine::Ref<BaseMonsterCharacterEntity> monster =
        Spawn<BaseMonsterCharacterEntity>(entity_frame_loop_test::MonsterAsset, {4, 0, 0});
    Engine::Ref<BasePlayerCharacterEntity> player =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, 0, 0}, LastConnection());
    ASSERT_TRUE(monster && player);
    // Both have health to spare, so the blows of 5 kill neither.
    monster->SetCurrentHp(100);
    player->SetCurrentHp(100);
    StepFrames(5, 1.0 / 30);
    int hitsGiven = 0;
    std::vector<std::pair<std::uint32_t, bool>> hitsTaken;
    client.onHitToSomeoneNotify.AddListener(client, [&hitsGiven] { ++hitsGiven; });
    client.onHitFromSomeoneNotify.AddListener(client, [&hitsTaken](glm::vec3, std::uint32_t attacker, bool overTime) {
        hitsTaken.emplace_back(attacker, overTime);
    });

    // The player strikes the monster. The player's client hears of a hit given; the monster has no
    // client to hear of a hit taken.
    monster->ReceivedDamage(HitBoxPosition::None, player->GetTransform().Position(), player->GetInfo(), {},
                            CombatAmountType::NormalDamage, 5, CharacterItem::Empty, {}, 1, CharacterBuff::Empty,
                            false);
    // The monster strikes back with the last argument true, which must reach the client as the
    // over-time flag.
    player->ReceivedDamage(HitBoxPosition::None, monster->GetTransform().Position(), monster->GetInfo(), {},
                           CombatAmountType::NormalDamage, 5, CharacterItem::Empty, {}, 1, CharacterBuff::Empty, true);
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(hitsGiven, 1) << "only the player's blow is reported to it";
    // The attacker is named by its object id, which the client shares with the server.
    const std::vector<std::pair<std::uint32_t, bool>> expected{{monster->GetObjectId(), true}};
    EXPECT_EQ(hitsTaken, expected) << "the monster has no connection to tell";
}

TEST_F(EntityFrameLoopTest, OnlyAConnectionWithItsPlayerInTheGameMayRewindHitBoxes)
{
    StartServer(GameServerType::Game);
    JoinWithTemplates();
    ASSERT_TRUE(server->HitRegistrationManager());
    const Engine::Ref<ILagCompensationManager>& lag = server->LagCompensationManager();
    ASSERT_TRUE(lag);
    // The connection is ready but has no player registered, so the rewind is refused.
    EXPECT_FALSE(lag->BeginSimlateHitBoxes(LastConnection(), server->ServerTimestamp()));
    Engine::Ref<BasePlayerCharacterEntity> player =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, 0, 0}, LastConnection());
    player->SetId("c1");
    player->SetUserId("u1");
    player->SetCharacterName("Ann");
    server->RegisterPlayerCharacter(LastConnection(), player);
    // The same call succeeds once the player is registered, so it is the registration that makes
    // the difference.
    EXPECT_TRUE(lag->BeginSimlateHitBoxes(LastConnection(), server->ServerTimestamp()));
    // Pairs with the successful Begin above; the refused one has nothing to end.
    lag->EndSimulateHitBoxes();
}

TEST_F(EntityFrameLoopTest, ClientsKnowTheVisiblePlayersByIdAndNameWhileTheirEntitiesLive)
{
    StartServer(GameServerType::Game);
    DefaultClientCharacterHandlers* characters = nullptr;
    TestNetworkManager& client = JoinWithTemplates(
        [&](Engine::SceneObject& object) { characters = &object.AddComponent<DefaultClientCharacterHandlers>(); });
    GameInstance::SetClientCharacterHandlers(Engine::Ref<IClientCharacterHandlers>(*characters, *characters));
    Engine::Ref<BasePlayerCharacterEntity> player =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, 0, 0});
    // Id and name are set on the server after the spawn and have to reach the client's copy before
    // it can be found by them.
    player->SetId("c7");
    player->SetCharacterName("Ann");
    StepFrames(10, 1.0 / 30);
    Engine::Ref<IPlayerCharacterData> found;
    ASSERT_TRUE(DefaultClientCharacterHandlers::TryGetSubscribedPlayerCharacterById("c7", found));
    // The lookup must return the client's own copy, not the server's entity in the same process.
    EXPECT_EQ(found, Mirror<BasePlayerCharacterEntity>(client, *player));
    ASSERT_TRUE(DefaultClientCharacterHandlers::TryGetSubscribedPlayerCharacterByName("Ann", found));

    // A newer entity of the same character took the entries: the old one's end leaves them alone.
    Engine::Ref<BasePlayerCharacterEntity> newer =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {1, 0, 0});
    newer->SetId("c7");
    newer->SetCharacterName("Ann");
    StepFrames(10, 1.0 / 30);
    // The older entity ends after the newer one took over both entries. If it removed them by id
    // alone, the newer player could no longer be found.
    server->NetworkDestroy(*player->Identity());
    StepFrames(10, 1.0 / 30);
    ASSERT_TRUE(DefaultClientCharacterHandlers::TryGetSubscribedPlayerCharacterById("c7", found));
    EXPECT_EQ(found, Mirror<BasePlayerCharacterEntity>(client, *newer));
    server->NetworkDestroy(*newer->Identity());
    StepFrames(10, 1.0 / 30);
    // Once the last entity with this id and name is gone, both entries must be gone as well.
    EXPECT_FALSE(DefaultClientCharacterHandlers::TryGetSubscribedPlayerCharacterById("c7", found));
    EXPECT_FALSE(DefaultClientCharacterHandlers::TryGetSubscribedPlayerCharacterByName("Ann", found));
    // This reference is not among those that the fixture's TearDown empties, so the test does it.
    GameInstance::SetClientCharacterHandlers({});
}

TEST_F(EntityFrameLoopTest, TheStockChatSenderReachesTheServerAsTheClientsOwnCharacter)
{
    Engine::SceneObject& services = Engine::CreateObject("services");
    TestChatHandlers& chat = services.AddComponent<TestChatHandlers>();
    StartServer(GameServerType::Game);
    server->ServerChatHandlers = Engine::Ref<IServerChatHandlers>(chat, chat);
    DefaultClientChatHandlers* sender = nullptr;
    JoinWithTemplates([&](Engine::SceneObject& object) { sender = &object.AddComponent<DefaultClientChatHandlers>(); });
    // A bare character record is enough here: the server finds it through the connection, not as a
    // spawned entity.
    Engine::Ref<TestCharacter> own = Engine::MakeShared<TestCharacter>();
    own->SetId("c1");
    own->SetUserId("u1");
    own->SetCharacterName("Ann");
    users->AddPlayerCharacter(LastConnection(), Engine::Ref<IPlayerCharacterData>(*own, *own));

    ChatMessage line;
    line.channel = ChatChannel::Global;
    line.message = "hello";
    // The line claims another name. The server must replace it with the name of the character that
    // belongs to the connection.
    line.senderName = "Bob";
    sender->SendChatMessage(line);
    StepFrames(10, 1.0 / 30);
    ASSERT_EQ(chat.delivered.size(), 1u);
    EXPECT_EQ(chat.delivered[0].first.message, "hello");
    EXPECT_EQ(chat.delivered[0].first.senderName, "Ann");
}

}  // namespace Korvane::Testing

// These stand at global scope with full names, so the namespace is closed before them and opened
// again for the remaining tests.
DESCRIBE(Korvane::Testing::entity_frame_loop_test::TickCounter, Engine::Component);
DESCRIBE(Korvane::Testing::entity_frame_loop_test::DestroyingTicker, Engine::Component);
DESCRIBE(Korvane::Testing::entity_frame_loop_test::ProbePlayer, Korvane::PlayerCharacterEntity);
DESCRIBE(Korvane::Testing::entity_frame_loop_test::RecordingMessages, Korvane::DefaultServerGameMessageHandlers);
DESCRIBE(Korvane::Testing::entity_frame_loop_test::RecordingRespawns, Korvane::DefaultServerPlayerHandlers);
DESCRIBE(Korvane::Testing::entity_frame_loop_test::RespawningMap, Korvane::MapInfo);

namespace Korvane::Testing {

TEST_F(EntityFrameLoopTest, AForceHiddenPlayerIsHiddenFromOthersThroughTheLayersPredicates)
{
    StartServer(GameServerType::Game);
    TestNetworkManager& client = JoinWithTemplates();
    Engine::Ref<BasePlayerCharacterEntity> own =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, 0, 0}, LastConnection());
    // Done by hand rather than through Spawn, because ForceHide has to be set between creating the
    // object and spawning it.
    Engine::Ref<Engine::NetworkIdentity> hiddenIdentity =
        server->InstantiateSpawnable(entity_frame_loop_test::PlayerAsset, {2, 0, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(hiddenIdentity);
    Engine::Ref<BasePlayerCharacterEntity> hidden = hiddenIdentity->GetComponent<BasePlayerCharacterEntity>();
    hidden->ForceHide = true;
    ASSERT_TRUE(server->Spawn(*hiddenIdentity));
    Engine::Ref<BasePlayerCharacterEntity> shown =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {4, 0, 0});
    StepFrames(10, 1.0 / 30);
    // The first argument is the object looked at and the second the observer. Hiding works one
    // way: the hidden player can still see the other.
    EXPECT_TRUE(Engine::NetworkManager::IsForceHidden(*hidden->Identity(), *own->Identity()));
    EXPECT_FALSE(Engine::NetworkManager::IsForceHidden(*shown->Identity(), *own->Identity()));
    EXPECT_TRUE(server->IsHideEntity(*hidden->Identity(), *own->Identity()));
    EXPECT_FALSE(server->IsHideEntity(*own->Identity(), *hidden->Identity()));
    // An object without an entity is never hidden by the entity rule.
    Engine::SceneObject& plain = Engine::CreateObject("plain");
    Engine::NetworkIdentity& plainIdentity = plain.AddComponent<Engine::NetworkIdentity>();
    EXPECT_FALSE(server->IsHideEntity(plainIdentity, *own->Identity()));
    // The same pair asked of the client's manager gives false, so the rule depends on who is
    // asked.
    EXPECT_FALSE(client.IsHideEntity(*hidden->Identity(), *own->Identity())) << "only a server hides";
}

TEST_F(EntityFrameLoopTest, OnALobbyServerEveryObjectIsHiddenFromEveryOther)
{
    StartServer(GameServerType::Lobby);
    Engine::Ref<BasePlayerCharacterEntity> a =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, 0, 0});
    Engine::SceneObject& plain = Engine::CreateObject("plain");
    Engine::NetworkIdentity& plainIdentity = plain.AddComponent<Engine::NetworkIdentity>();
    // One of the two has no entity, which in a game would keep it visible; the lobby rule applies
    // before that and in both directions.
    EXPECT_TRUE(server->IsHideEntity(*a->Identity(), plainIdentity));
    EXPECT_TRUE(server->IsHideEntity(plainIdentity, *a->Identity()));
}

// Checks one refresh of party and guild members: live data goes into the stored groups first, and
// then each connection is told about its own groups.
TEST_F(EntityFrameLoopTest, EachSecondTheOnlineMembersRefreshTheirGroupsAndEachConnectionHearsItsGroupOnce)
{
    StartServer(GameServerType::Game);
    auto& parties = Engine::CreateObject("parties").AddComponent<DefaultServerPartyHandlers>();
    auto& guilds = Engine::CreateObject("guilds").AddComponent<DefaultServerGuildHandlers>();
    server->ServerPartyHandlers = Engine::Ref<IServerPartyHandlers>(parties, parties);
    server->ServerGuildHandlers = Engine::Ref<IServerGuildHandlers>(guilds, guilds);
    const char* names[] = {"Ann", "Bo", "Cy"};
    std::vector<Engine::Ref<BasePlayerCharacterEntity>> players;
    std::vector<Engine::ConnectionId> connections;
    for (int i = 0; i < 3; ++i) {
        JoinWithTemplates();
        connections.push_back(LastConnection());
        players.push_back(
            Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {float(i), 0, 0}, LastConnection()));
        players[i]->SetId(std::string("c") + names[i]);
        players[i]->SetUserId(std::string("u") + names[i]);
        players[i]->SetCharacterName(names[i]);
        // Levels 10, 11 and 12, so a level in the log names its player.
        players[i]->SetLevel(10 + i);
        users->AddPlayerCharacter(LastConnection(), players[i].As<IPlayerCharacterData>());
    }
    // Stale entries: the refresh must bring the live levels in before anything is sent.
    auto party = std::make_shared<PartyData>(5, false, false, "cAnn");
    // Ann and Bo join the party with level 1 in their entries, against 10 and 11 on the live
    // characters.
    for (int i : {0, 1}) {
        SocialCharacterData stale = SocialCharacterData::Create(*players[i]);
        stale.level = 1;
        party->AddMember(stale);
        players[i]->SetPartyId(5);
    }
    parties.SetParty(5, party);
    auto guild = std::make_shared<GuildData>(9, "Wolves", "cAnn", std::vector<GuildRoleData>{});
    // The guild is stored with Ann as its leader and no further member is added.
    guilds.SetGuild(9, guild);
    players[0]->SetGuildId(9);
    players[2]->SetPartyId(6);  // no such party: marked online, nothing sent

    // Frames have run while the clients joined, so whatever a timed refresh may have logged is
    // dropped.
    messages->memberUpdates.clear();
    // Called directly instead of waiting a second for the timer.
    server->UpdateOnlineCharacters();
    const auto c = [&](int i) { return std::to_string(connections[i]); };
    // The party comes first: two connections with two members each make four lines, then one for
    // Ann's guild. Cy appears nowhere, and no line shows the stale level 1.
    const std::vector<std::string> expected{
        c(0) + ":party5:Ann:10", c(0) + ":party5:Bo:11",  c(1) + ":party5:Ann:10",
        c(1) + ":party5:Bo:11",  c(0) + ":guild9:Ann:10",
    };
    EXPECT_EQ(messages->memberUpdates, expected);
    // The stored party holds the live level too, not just the messages.
    EXPECT_EQ(party->GetMember("cBo").level, 11);
    parties.ClearParty();
    guilds.ClearGuild();
}

TEST_F(EntityFrameLoopTest, ChatFromAGuildMemberCarriesTheGuildsNameAndTheSafeAreaIsNamedByItsObject)
{
    StartServer(GameServerType::Game);
    auto& guilds = Engine::CreateObject("guilds").AddComponent<DefaultServerGuildHandlers>();
    server->ServerGuildHandlers = Engine::Ref<IServerGuildHandlers>(guilds, guilds);
    JoinWithTemplates();
    Engine::Ref<BasePlayerCharacterEntity> player =
        Spawn<BasePlayerCharacterEntity>(entity_frame_loop_test::PlayerAsset, {0, 0, 0}, LastConnection());
    player->SetId("cAnn");
    player->SetUserId("uAnn");
    player->SetCharacterName("Ann");
    player->SetGuildId(9);
    users->AddPlayerCharacter(LastConnection(), player.As<IPlayerCharacterData>());
    guilds.SetGuild(9, std::make_shared<GuildData>(9, "Wolves", "cAnn", std::vector<GuildRoleData>{}));
    // Keeps each message as the server hands it over, before any delivery to clients.
    struct Recorder : Engine::Component, IServerChatHandlers {
        std::vector<ChatMessage> delivered;
        void OnChatMessage(ChatMessage message, Engine::Ref<IPlayerCharacterData>) override
        {
            delivered.push_back(std::move(message));
        }
        // Part of the interface, so it has to be defined.
        bool CanSendSystemAnnounce(const std::string&, const Engine::Ref<IPlayerCharacterData>&) const override
        {
            return true;
        }
    };
    auto& chat = Engine::CreateObject("chat").AddComponent<Recorder>();
    server->ServerChatHandlers = Engine::Ref<IServerChatHandlers>(chat, chat);
    // The server looks the sender up by name. The guild id comes from the character and the
    // guild's name from the stored guild.
    server->ServerSendLocalMessage("Ann", "hi");
    // An unknown sender's line is still passed on, but with guild id 0 and no guild name.
    server->ServerSendLocalMessage("Nobody", "hi");
    ASSERT_EQ(chat.delivered.size(), 2u);
    EXPECT_EQ(chat.delivered[0].guildId, 9);
    EXPECT_EQ(chat.delivered[0].guildName, "Wolves");
    EXPECT_EQ(chat.delivered[1].guildId, 0);
    EXPECT_TRUE(chat.delivered[1].guildName.empty());

    // Without a safe area the name is empty rather than an error.
    EXPECT_EQ(server->GetCurrentSafeArea(*player), "");
    Engine::SceneObject& town = Engine::CreateObject("town gate");
    player->SetSafeArea(Engine::RefTo(town.AddComponent<SafeArea>()));
    // The name is that of the scene object which carries the component.
    EXPECT_EQ(server->GetCurrentSafeArea(*player), "town gate");
    guilds.ClearGuild();
}

TEST_F(EntityFrameLoopTest, TheFriendListTravelsToTheClientWithItsMemberSummaries)
{
    StartServer(GameServerType::Game);
    // The server makes up as many friends as the request's limit, so the answer also shows that
    // the limit arrived.
    server->RegisterServerRequest<RequestGetFriendsMessage, ResponseGetFriendsMessage>(
        137, [](Engine::RequestHandlerData&, const RequestGetFriendsMessage& request,
                Engine::RequestResponder<ResponseGetFriendsMessage> result) {
            ResponseGetFriendsMessage response;
            for (int i = 0; i < request.limit; ++i) {
                SocialCharacterData friendData;
                friendData.id = "f" + std::to_string(i);
                friendData.characterName = "Friend" + std::to_string(i);
                friendData.maxHp = 80 + i;
                response.friends.push_back(friendData);
            }
            result(Engine::ResponseCode::Success, response);
        });
    DefaultClientFriendHandlers* friends = nullptr;
    JoinWithTemplates(
        [&](Engine::SceneObject& object) { friends = &object.AddComponent<DefaultClientFriendHandlers>(); });
    std::vector<SocialCharacterData> received;
    RequestGetFriendsMessage request;
    request.limit = 2;
    // The returned flag says whether the request went out; the answer comes later through the
    // callback.
    ASSERT_TRUE(friends->RequestGetFriends(request, [&](Engine::ResponseHandlerData&, Engine::ResponseCode code,
                                                        const ResponseGetFriendsMessage& response) {
        EXPECT_EQ(code, Engine::ResponseCode::Success);
        received = response.friends;
    }));
    ASSERT_TRUE(StepUntil([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].characterName, "Friend1");
    // 80 + 1 for the second friend, so the maximum hp travels for each member separately.
    EXPECT_EQ(received[1].maxHp, 81);
}

}  // namespace Korvane::Testing
