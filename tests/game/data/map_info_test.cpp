#include "game/data/world/map_info.h"
#include "engine/base/binary.h"
#include "game/data/faction.h"
#include "game/data/world/map_relation_entity.h"
#include "game/data/world/monster_character.h"
#include "world_fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;

/// A character as a map test sees it.
struct MapRelation : IMapRelationEntity {
    // The defaults describe a spawned player without party, guild, faction or duel, so a test sets
    // only what it is about.
    std::string id;
    Kind kind = Kind::Player;
    bool spawned = true;
    std::uint32_t objectId = 0;
    std::int32_t dataId = 0, factionId = 0, partyId = 0, guildId = 0;
    bool duelStarting = false, duelStarted = false;
    // Holds the objectId of the opponent, not its string id.
    std::uint32_t duelPartner = 0;
    // Not owned: the summoner has to outlive this object.
    const IMapRelationEntity* summoner = nullptr;

    std::string Id() const override { return id; }
    Kind EntityKind() const override { return kind; }
    bool IsSpawned() const override { return spawned; }
    std::uint32_t ObjectId() const override { return objectId; }
    std::int32_t DataId() const override { return dataId; }
    std::int32_t FactionId() const override { return factionId; }
    std::int32_t PartyId() const override { return partyId; }
    std::int32_t GuildId() const override { return guildId; }
    bool DuelingStarting() const override { return duelStarting; }
    bool DuelingStarted() const override { return duelStarted; }
    std::uint32_t DuelingCharacterObjectId() const override { return duelPartner; }
    const IMapRelationEntity* Summoner() const override { return summoner; }
};

MapRelation RelationPlayer(std::string id, std::uint32_t objectId)
{
    MapRelation relation;
    relation.id = std::move(id);
    relation.objectId = objectId;
    return relation;
}

// Leaves objectId at zero, so monsters made here differ by id and not by object id.
MapRelation RelationMonster(std::string id, std::int32_t dataId)
{
    MapRelation relation;
    relation.id = std::move(id);
    relation.kind = IMapRelationEntity::Kind::Monster;
    relation.dataId = dataId;
    return relation;
}

using MapInfoTest = Korvane::Testing::DataTest;

TEST_F(MapInfoTest, PvpModesDecideBetweenPlayers)
{
    const Engine::Ref<MapInfo> map = Make<MapInfo>("town", "town");
    MapRelation a = RelationPlayer("a", 1);
    MapRelation b = RelationPlayer("b", 2);
    struct Case {
        PvpMode mode;
        std::int32_t factionA, factionB, guildA, guildB;
        bool ally, enemy;
    };
    // Zero means no faction: under FactionPvp, 0 and 0 are enemies while 3 and 3 are allies.
    // Guilds 7 and 8 show that two different guilds fight.
    const Case cases[] = {
        {PvpMode::None, 0, 0, 0, 0, true, false},       {PvpMode::Pvp, 0, 0, 0, 0, false, true},
        {PvpMode::FactionPvp, 0, 0, 0, 0, false, true}, {PvpMode::FactionPvp, 3, 3, 0, 0, true, false},
        {PvpMode::GuildPvp, 0, 0, 7, 7, true, false},   {PvpMode::GuildPvp, 0, 0, 7, 8, false, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(static_cast<int>(test.mode));
        map->pvpMode = test.mode;
        // The two characters are reused for all rows, so each row writes all four ids, or values
        // of the previous row would leak in.
        a.factionId = test.factionA;
        b.factionId = test.factionB;
        a.guildId = test.guildA;
        b.guildId = test.guildB;
        EXPECT_EQ(map->IsAlly(&a, b), test.ally);
        EXPECT_EQ(map->IsEnemy(&a, b), test.enemy);
    }
    map->pvpMode = PvpMode::Pvp;
    // The guilds are still 7 and 8 and the mode is open PvP, so the shared party alone turns the
    // two into allies.
    a.partyId = b.partyId = 4;
    EXPECT_TRUE(map->IsAlly(&a, b));
    EXPECT_FALSE(map->IsEnemy(&a, b));
    EXPECT_TRUE(map->IsAlly(&a, a));
    EXPECT_FALSE(map->IsEnemy(&a, a));
    // Without a first character there is no relation, and the answer is no rather than a crash.
    EXPECT_FALSE(map->IsAlly(nullptr, a));
}

TEST_F(MapInfoTest, DuelOpponentsAreAlliesUntilTheDuelStarts)
{
    const Engine::Ref<MapInfo> map = Make<MapInfo>("town", "town");
    MapRelation a = RelationPlayer("a", 1);
    MapRelation b = RelationPlayer("b", 2);
    // Only a's side of the duel is filled in, because the questions below are asked from a; its
    // partner id 2 is b's object id.
    a.duelPartner = 2;
    a.duelStarting = true;
    EXPECT_TRUE(map->IsAlly(&a, b));
    EXPECT_FALSE(map->IsEnemy(&a, b));
    a.duelStarting = false;
    a.duelStarted = true;
    EXPECT_FALSE(map->IsAlly(&a, b));
    EXPECT_TRUE(map->IsEnemy(&a, b));

    map->duelersCanAttackEachOtherOnly = true;
    // c takes no part in the duel, which is what separates it from b here.
    MapRelation c = RelationPlayer("c", 3);
    EXPECT_TRUE(map->IsAlly(&c, a)) << "others leave a dueller alone";
    EXPECT_FALSE(map->IsEnemy(&c, a));
}

TEST_F(MapInfoTest, WildMonstersAreNeverEnemiesAndShareAllyGroups)
{
    const Engine::Ref<MapInfo> map = Make<MapInfo>("town", "town");
    const Engine::Ref<MonsterCharacter> walker = Make<MonsterCharacter>("walker", "walker");
    const Engine::Ref<MonsterCharacter> runner = Make<MonsterCharacter>("runner", "runner");
    const Engine::Ref<MonsterCharacter> dog = Make<MonsterCharacter>("dog", "dog");
    walker->allyId = runner->allyId = 1;
    dog->allyId = 2;
    const Engine::Ref<BaseCharacter> list[] = {walker, runner, dog};
    // The ally group lives in the character data, so without this registration walker and runner
    // could not be found to share group 1.
    GameInstance::AddCharacters(list);
    MapRelation w = RelationMonster("w", walker->DataId());
    MapRelation r = RelationMonster("r", runner->DataId());
    MapRelation d = RelationMonster("d", dog->DataId());
    EXPECT_TRUE(map->IsAlly(&w, r));
    EXPECT_FALSE(map->IsAlly(&w, d));
    EXPECT_FALSE(map->IsEnemy(&w, d));
    // A shared faction makes allies even of different groups: walker is in 1 and dog in 2.
    d.factionId = w.factionId = 5;
    EXPECT_TRUE(map->IsAlly(&w, d));

    MapRelation owner = RelationPlayer("owner", 9);
    MapRelation pet = RelationMonster("pet", dog->DataId());
    // The pet uses the dog's data and has no faction of its own, so its tie to the owner comes
    // from this pointer.
    pet.summoner = &owner;
    MapRelation stranger = RelationPlayer("stranger", 10);
    EXPECT_TRUE(map->IsAlly(&pet, owner));
    EXPECT_TRUE(map->IsEnemy(&w, pet) == map->IsEnemy(&w, owner)) << "a summon is judged by its summoner";
    EXPECT_TRUE(map->IsAlly(&owner, pet));
    EXPECT_FALSE(map->IsEnemy(&owner, pet));
    EXPECT_TRUE(map->IsEnemy(&stranger, w));
}

TEST_F(MapInfoTest, ExclusionsRespawnPointsAndTheRulesOnTheWire)
{
    const Engine::Ref<MapInfo> map = Make<MapInfo>("town", "town");
    const Engine::Ref<Testing::FixtureItem> heirloom = MakeItem("heirloom");
    heirloom->SetDeadDropProtected(true);
    EXPECT_TRUE(map->ExcludeItemFromDropping(heirloom));
    const Engine::Ref<Testing::FixtureItem> potion = MakeItem("potion", ItemType::Potion);
    EXPECT_FALSE(map->ExcludeItemFromDropping(potion));
    map->excludePotion = true;
    EXPECT_TRUE(map->ExcludeItemFromDropping(potion));
    // An empty reference is simply not excluded, so a caller may pass a failed lookup.
    EXPECT_FALSE(map->ExcludeItemFromDropping({}));

    PlayerCharacterData character;
    character.SetFactionId(5);
    map->startPosition = {1, 2, 3};
    // With no conditional points set, the map falls back to its own start position.
    EXPECT_EQ(map->GetRespawnPoint(character).position, glm::vec3(1, 2, 3));
    const Engine::Ref<MapInfo> outskirts = Make<MapInfo>("outskirts", "outskirts");
    const Engine::Ref<MapInfo> other = Make<MapInfo>("other", "other");
    // The condition is left empty, so it holds for this character of faction 5, and the entry's
    // map and position are used in place of the map's own.
    other->respawnPointsByCondition = {WarpPointByCondition{{}, WarpPortalType::Default, outskirts, {7, 0, 7}}};
    const MapWarpPoint point = other->GetRespawnPoint(character);
    EXPECT_EQ(point.mapName, "outskirts");
    EXPECT_EQ(point.position, glm::vec3(7, 0, 7));

    // Vending is disabled while dealing and dueling stay allowed. If the order of the flags were
    // changed on one side only, a wrong flag would come out set.
    map->enablePkRules = true;
    map->disableVending = true;
    map->pvpMode = PvpMode::GuildPvp;
    map->duelersCanAttackEachOtherOnly = true;
    Engine::BinaryWriter writer;
    map->Serialize(writer);
    // Six rules take one byte each. The reader depends on this order and size, so a change to
    // Serialize needs the same change in Deserialize.
    ASSERT_EQ(writer.Length(), 6u);
    EXPECT_EQ(writer.Data()[2], 0) << "dueling travels before vending";
    EXPECT_EQ(writer.Data()[3], 1);
    const Engine::Ref<MapInfo> client = Make<MapInfo>("town", "town");
    Engine::BinaryReader reader(writer.Data());
    client->Deserialize(reader);
    EXPECT_TRUE(client->enablePkRules && client->disableVending && client->duelersCanAttackEachOtherOnly);
    EXPECT_FALSE(client->disableDealing || client->disableDueling);
    EXPECT_EQ(client->pvpMode, PvpMode::GuildPvp);
}

TEST_F(MapInfoTest, OnlyMapsWithASceneAreRegistered)
{
    const Engine::Ref<MapInfo> withScene = Make<MapInfo>("town", "town");
    withScene->scene = "AbandonedTown";
    const Engine::Ref<MapInfo> withoutScene = Make<MapInfo>("void", "void");
    // The map without a scene comes first, so skipping it must not end the registration of those
    // after it.
    const Engine::Ref<BaseMapInfo> list[] = {withoutScene, withScene};
    GameInstance::AddMapInfos(list);
    ASSERT_EQ(GameInstance::MapInfos().size(), 1u);
    EXPECT_TRUE(GameInstance::MapInfos().begin()->second == withScene);
    EXPECT_EQ(MapInfoExtensions::GetSceneInfo(withScene.Get()).sceneName, "AbandonedTown");
    // An unregistered map can still be asked for its scene and gives an empty name.
    EXPECT_EQ(MapInfoExtensions::GetSceneInfo(withoutScene.Get()).sceneName, "");
}

}  // namespace
