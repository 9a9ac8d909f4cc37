/*
 * Checks the small functions around entities: accessors that accept a lost entity, the rule for
 * who is hidden from whom, the snapshot of a summoner, and the compact wire forms of aims and
 * directions. The first two spawn entities through the networked fixture, while the others work on
 * plain values. The wire tests pin byte counts and the cut to hundredths, because sender and
 * receiver have to agree on both.
 */
#include "entity_test_support.h"

#include "game/entities/character/aim_position_wire.h"
#include "game/entities/entity_info.h"
#include "game/entities/game_entity_extensions.h"

#include <limits>

namespace entity_functions_test {

using namespace entity_test_support;
using namespace Korvane;

class EntityFunctionsTest : public EntityNetTest {};

TEST_F(EntityFunctionsTest, DestroyedEntitiesReadAsNoneInTheEntityFunctions)
{
    LocalManager* client = Join();
    // The client must have joined by now, because at(0) takes its connection id and throws on an
    // empty list. The entity is then spawned with that id.
    Engine::ConnectionId clientId = server->ConnectionIds().at(0);
    Engine::Ref<TestEntity> entity = Spawn(EntityAsset, {1, 0, 0}, clientId);
    Engine::Ref<IGameEntity> asGameEntity(*entity);
    EXPECT_FALSE(GameEntityExtensions::IsNull(asGameEntity));
    EXPECT_EQ(GameEntityExtensions::GetConnectionId(asGameEntity), clientId);
    EXPECT_EQ(GameEntityExtensions::GetObjectId(asGameEntity), entity->GetObjectId());
    EXPECT_EQ(GameEntityExtensions::GetTransform(asGameEntity), Engine::Ref<Engine::Transform>(entity->GetTransform()));
    EXPECT_EQ(GameEntityExtensions::GetGameObject(asGameEntity), Engine::Ref<Engine::SceneObject>(entity->Owner()));

    Engine::Destroy(entity->Owner());
    // The interface reference outlives the object, which is gone after this frame. From here the
    // functions have to answer with defaults instead of reaching into the entity.
    StepFrame();
    EXPECT_TRUE(GameEntityExtensions::IsNull(asGameEntity));
    // A lost entity falls back to the server's id, so it is not taken for one that belongs to a
    // client.
    EXPECT_EQ(GameEntityExtensions::GetConnectionId(asGameEntity), Engine::ServerConnectionId);
    EXPECT_EQ(GameEntityExtensions::GetObjectId(asGameEntity), 0u);
    EXPECT_FALSE(GameEntityExtensions::GetTransform(asGameEntity));
    EXPECT_FALSE(GameEntityExtensions::GetGameObject({}));
    (void)client;
}

TEST_F(EntityFunctionsTest, HidingFollowsForceHideBlindnessAndRevealing)
{
    Engine::Ref<TestEntity> target = Spawn(BareEntityAsset);
    Engine::Ref<TestEntity> watcher = Spawn(BareEntityAsset);
    struct Case {
        bool forceHide, hide, blind, reveals, hidden;
    };
    // Force hide wins even over a watcher that reveals. Plain hiding gives way to revealing. A
    // blind watcher does not see even a target that is not hiding.
    const Case cases[] = {
        {false, false, false, false, false}, {false, true, false, false, true}, {false, true, false, true, false},
        {true, false, false, true, true},    {false, false, true, false, true}, {true, true, false, true, true},
    };
    for (const Case& c : cases) {
        target->ForceHide = c.forceHide;
        target->hide = c.hide;
        watcher->blind = c.blind;
        watcher->revealsHide = c.reveals;
        EXPECT_EQ(GameEntityExtensions::IsHideFrom(*target, *watcher), c.hidden)
            << c.forceHide << c.hide << c.blind << c.reveals;
    }
}

TEST(EntityInfoTest, ASnapshotsSummonerIsASnapshotWithoutOne)
{
    // Asking a snapshot without a summoner gives an empty snapshot, so callers need no separate
    // null case.
    EXPECT_EQ(EntityInfo::Empty.Summoner(), EntityInfo::Empty);
    EXPECT_EQ(EntityInfo::Empty.Summoner().ObjectId, 0u);
    EntityInfo info("BaseMonsterCharacterEntity", 9, "9", 3, 4, 0, 0, false);
    info.HasSummoner = true;
    info.SummonerType = "BasePlayerCharacterEntity";
    // The numeric summoner fields all have different values, so two of them swapped in the copy
    // would fail the comparison below.
    info.SummonerObjectId = 5;
    info.SummonerId = "hero";
    info.SummonerDataId = 11;
    info.SummonerFactionId = 2;
    info.SummonerPartyId = 7;
    info.SummonerGuildId = 8;
    info.SummonerIsInSafeArea = true;
    const EntityInfo summoner = info.Summoner();
    EXPECT_EQ(summoner, EntityInfo("BasePlayerCharacterEntity", 5, "hero", 11, 2, 7, 8, true));
    // The copy does not claim a summoner of its own, so following summoners ends after one step.
    EXPECT_FALSE(summoner.HasSummoner);
    // A summoner that is gone is not copied.
    EntityInfo orphan("BaseMonsterCharacterEntity", 9, "9", 3, 4, 0, 0, false, Engine::Ref<BaseCharacterEntity>());
    EXPECT_FALSE(orphan.HasSummoner);
}

TEST(AimPositionWireTest, EachKindWritesOnlyItsPartsAndDirectionsKeepHundredths)
{
    struct Case {
        AimPosition aim;
        std::size_t bytes;
        AimPosition read;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The kind takes one byte. A position adds three floats of four bytes: 1 + 12 = 13. A
    // direction adds one more byte for each component: 13 + 3 = 16. On the way 0.555 is cut to
    // 0.55 and infinity becomes 0.
    const Case cases[] = {
        {AimPosition{}, 1, AimPosition{}},
        {AimPositionWire::CreatePosition({1, 2, 3}), 13, AimPositionWire::CreatePosition({1, 2, 3})},
        {AimPosition{AimPositionType::Direction, {1, 2, 3}, {0.555f, -1.0f, inf}}, 16,
         AimPosition{AimPositionType::Direction, {1, 2, 3}, {0.55f, -1.0f, 0.0f}}},
    };
    for (const Case& c : cases) {
        Engine::BinaryWriter writer;
        AimPositionWire::Serialize(writer, c.aim);
        EXPECT_EQ(writer.Length(), c.bytes);
        Engine::BinaryReader reader(writer.Data());
        AimPosition read;
        // Filled with 9s first, so a kind that sends no direction has to reset it and not leave
        // old values behind.
        read.direction = {9, 9, 9};
        AimPositionWire::Deserialize(reader, read);
        EXPECT_EQ(read.type, c.read.type);
        EXPECT_EQ(read.position, c.read.position);
        EXPECT_EQ(read.direction, c.read.direction);
    }
    // Creating a direction already cuts it to hundredths, so the sender works with the same values
    // that receivers will read. The cut goes towards zero: 0.999 becomes 0.99 and -0.015 becomes
    // -0.01.
    EXPECT_EQ(AimPositionWire::CreateDirection({0, 0, 0}, {0.999f, 0, -0.015f}).direction,
              glm::vec3(0.99f, 0.0f, -0.01f));
    // A short message throws for the reader's caller to drop.
    const uint8_t truncated[] = {1, 0, 0};
    Engine::BinaryReader reader{std::span<const uint8_t>(truncated)};
    AimPosition read;
    EXPECT_ANY_THROW(AimPositionWire::Deserialize(reader, read));
}

TEST(DirectionVectorTest, ComponentsTravelAsHundredthsAndNonFiniteAsZero)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(DirectionVector2(0.0f, -1.0f).ToVector2(), Engine::Vec2(0.0f, -1.0f));
    DirectionVector2 packed(0.707f, inf);
    // 0.707 * 100 = 70.7 is cut to 70, not rounded to 71.
    EXPECT_EQ(packed.x, 70);
    EXPECT_EQ(packed.y, 0);
    // -0.019 is cut towards zero to -0.01 and not down to -0.02, and NaN is stored as 0.
    EXPECT_EQ(DirectionVector2(-0.019f, std::numeric_limits<float>::quiet_NaN()), DirectionVector2(-0.01f, 0.0f));
}

}  // namespace entity_functions_test
