/*
 * Tests the server's building registry and the rules that turn a character and a storage type into
 * a storage id, its limits and the right to open it. The fixture installs a game instance with
 * building and guild handlers first, because the storage functions are passed only a character or
 * an id and depend on that shared state for the rest. Three characters serve the cases: c1 and c2
 * share the user u1, while c3 belongs to u3.
 */
#include "network_fixture.h"

#include "game/character/building_save_data.h"
#include "game/network/server/default_server_building_handlers.h"
#include "game/network/server/default_server_guild_handlers.h"
#include "game/network/server/server_storage_handlers_extensions.h"
#include "game/rules/guild_data.h"

#include <gtest/gtest.h>

namespace Korvane::Testing {

namespace storage_access_test {

// Passes the building interface on to a plain BuildingSaveData member, so that a test can hand the
// registry a building without setting up a full entity.
class TestBuilding : public Engine::Object, public IBuildingSaveData {
public:
    BuildingSaveData data;
// Writes one getter and setter pair. Stripping the reference makes the setter take its value by
// copy and move it on, so const std::string& in a line below becomes a std::string parameter.
#define STORAGE_ACCESS_TEST_FORWARD(Type, Name)        \
    Type Name() const override { return data.Name(); } \
    void Set##Name(std::remove_cvref_t<Type> value) override { data.Set##Name(std::move(value)); }
    STORAGE_ACCESS_TEST_FORWARD(const std::string&, Id)
    STORAGE_ACCESS_TEST_FORWARD(const std::string&, ParentId)
    STORAGE_ACCESS_TEST_FORWARD(int32_t, EntityId)
    STORAGE_ACCESS_TEST_FORWARD(int32_t, CurrentHp)
    STORAGE_ACCESS_TEST_FORWARD(float, RemainsLifeTime)
    STORAGE_ACCESS_TEST_FORWARD(bool, IsLocked)
    STORAGE_ACCESS_TEST_FORWARD(const std::string&, LockPassword)
    STORAGE_ACCESS_TEST_FORWARD(const std::string&, CreatorId)
    STORAGE_ACCESS_TEST_FORWARD(const std::string&, CreatorName)
    STORAGE_ACCESS_TEST_FORWARD(const std::string&, ExtraData)
    STORAGE_ACCESS_TEST_FORWARD(bool, IsSceneObject)
#undef STORAGE_ACCESS_TEST_FORWARD
    glm::vec3 Position() const override { return data.Position(); }
    // Written by hand because this setter takes a const reference; the macro would declare one by
    // value, which overrides nothing and does not compile.
    void SetPosition(const glm::vec3& value) override { data.SetPosition(value); }
    glm::vec3 Rotation() const override { return data.Rotation(); }
    void SetRotation(const glm::vec3& value) override { data.SetRotation(value); }
};

class StorageAccessTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<GameInstance>();
        GameInstance::SetSingleton(instance);
        // Weight limit first, then slot limit, as the limits test reads them back.
        instance->playerStorage = {300, 40};
        instance->guildStorage = {900, 80};
        Engine::SceneObject& services = Engine::CreateObject("services");
        buildings = &services.AddComponent<DefaultServerBuildingHandlers>();
        guilds = &services.AddComponent<DefaultServerGuildHandlers>();
        GameInstance::SetServerBuildingHandlers(Engine::Ref<IServerBuildingHandlers>(*buildings, *buildings));
        GameInstance::SetServerGuildHandlers(Engine::Ref<IServerGuildHandlers>(*guilds, *guilds));
        for (auto [id, user] : {std::pair{"c1", "u1"}, {"c2", "u1"}, {"c3", "u3"}}) {
            Engine::Ref<TestCharacter> character = Engine::MakeShared<TestCharacter>();
            character->SetId(id);
            character->SetUserId(user);
            characters.push_back(character);
        }
    }

    // GameInstance is filled through static setters, so the empty references keep the next test
    // from finding this one's objects. The handlers are components of a scene object, so they are
    // cleared before the base class teardown.
    void TearDown() override
    {
        buildings->ClearBuildings();
        guilds->ClearGuild();
        GameInstance::SetServerBuildingHandlers({});
        GameInstance::SetServerGuildHandlers({});
        GameInstance::SetSingleton({});
        SceneTest::TearDown();
    }

    // Fails the test when the id is already taken; a check of duplicates has to call the registry
    // itself.
    Engine::Ref<TestBuilding> AddBuilding(const std::string& id, const std::string& creator, int32_t entityId,
                                          bool sceneObject = false)
    {
        Engine::Ref<TestBuilding> building = Engine::MakeShared<TestBuilding>();
        building->SetId(id);
        building->SetCreatorId(creator);
        building->SetEntityId(entityId);
        building->SetIsSceneObject(sceneObject);
        EXPECT_TRUE(buildings->AddBuilding(id, building));
        return building;
    }

    Engine::Ref<GameInstance> instance;
    DefaultServerBuildingHandlers* buildings = nullptr;
    DefaultServerGuildHandlers* guilds = nullptr;
    std::vector<Engine::Ref<TestCharacter>> characters;
};

TEST_F(StorageAccessTest, TheRegistryKeepsTheFirstBuildingOfAnIdAndCountsByCreatorAndKind)
{
    Engine::Ref<TestBuilding> first = AddBuilding("b1", "c1", 7);
    AddBuilding("b2", "c1", 7);
    AddBuilding("b3", "c1", 8);
    AddBuilding("b4", "c3", 7);
    // The second b1 must be refused without replacing the first, which the lookup then confirms.
    EXPECT_FALSE(buildings->AddBuilding("b1", Engine::MakeShared<TestBuilding>()));
    Engine::Ref<IBuildingSaveData> found;
    ASSERT_TRUE(buildings->TryGetBuilding("b1", found));
    EXPECT_EQ(found, Engine::Ref<IBuildingSaveData>(first));
    EXPECT_EQ(buildings->BuildingsCount(), 4u);
    // Creator and kind must both match: b1 and b2 count, b3 is of kind 8 and b4 is by c3.
    EXPECT_EQ(buildings->CountPlayerBuildings("c1", 7), 2);
    EXPECT_EQ(buildings->CountPlayerBuildings("c3", 8), 0);
    Engine::Ref<TestBuilding> typed;
    EXPECT_TRUE(ServerBuildingHandlersExtensions::TryGetBuilding(*buildings, "b2", typed));
    EXPECT_FALSE(ServerBuildingHandlersExtensions::TryGetBuilding(*buildings, "b9", typed));
    EXPECT_TRUE(buildings->RemoveBuilding("b2"));
    EXPECT_FALSE(buildings->RemoveBuilding("b2"));
    EXPECT_EQ(buildings->GetBuildings().size(), 3u);
    buildings->ClearBuildings();
    EXPECT_EQ(buildings->BuildingsCount(), 0u);
}

TEST_F(StorageAccessTest, StorageIdsBelongToTheUserOrTheGuild)
{
    using namespace ServerStorageHandlersExtensions;
    StorageId first, second;
    ASSERT_TRUE(GetStorageId(*characters[0], StorageType::Player, 0, first));
    ASSERT_TRUE(GetStorageId(*characters[1], StorageType::Player, 0, second));
    EXPECT_EQ(first, StorageId(StorageType::Player, "u1"));
    EXPECT_EQ(first, second);
    EXPECT_TRUE(CanAccessStorage(*characters[1], first));
    EXPECT_FALSE(CanAccessStorage(*characters[2], first));
    ASSERT_TRUE(GetStorageId(*characters[2], StorageType::Protected, 0, first));
    EXPECT_EQ(first, StorageId(StorageType::Protected, "u3"));

    // Starts out filled, so the check for Empty proves that a failed call resets the id.
    StorageId guild = StorageId(StorageType::Building, "x");
    EXPECT_FALSE(GetStorageId(*characters[0], StorageType::Guild, 0, guild));
    EXPECT_EQ(guild, StorageId::Empty);
    // The id needs only the character's guild number, written as the text 15. Access also needs
    // that guild to be registered, and c3 is refused because it was never given the number.
    characters[0]->SetGuildId(15);
    ASSERT_TRUE(GetStorageId(*characters[0], StorageType::Guild, 0, guild));
    EXPECT_EQ(guild, StorageId(StorageType::Guild, "15"));
    EXPECT_FALSE(CanAccessStorage(*characters[0], guild));  // the guild is gone
    guilds->SetGuild(15, std::make_shared<GuildData>());
    EXPECT_TRUE(CanAccessStorage(*characters[0], guild));
    EXPECT_FALSE(CanAccessStorage(*characters[2], guild));
    EXPECT_FALSE(GetStorageId(*characters[0], StorageType::None, 0, guild));
}

TEST_F(StorageAccessTest, LimitsAndBuildingAccess)
{
    using namespace ServerStorageHandlersExtensions;
    // Starts at 5 to show that asking for a player storage sets it to 0.
    Engine::ObjectId objectId = 5;
    const Storage player = GetStorage(StorageId(StorageType::Player, "u1"), objectId);
    EXPECT_EQ(player.weightLimit, 300);
    EXPECT_EQ(player.slotLimit, 40);
    EXPECT_EQ(objectId, 0u);
    EXPECT_EQ(GetStorage(StorageId(StorageType::Guild, "1"), objectId).slotLimit, 80);
    const Storage protectedStorage = GetStorage(StorageId(StorageType::Protected, "u1"), objectId);
    EXPECT_EQ(protectedStorage.weightLimit, 0);
    EXPECT_EQ(protectedStorage.slotLimit, 0);

    // A building belongs to the character that made it, not to the user: c2 shares u1 with c1 and
    // is still refused. The shrine is a scene object without a creator, and c3, who did not make
    // it, may open it.
    AddBuilding("chest", "c1", 3);
    AddBuilding("shrine", "", 3, true);
    EXPECT_TRUE(CanAccessStorage(*characters[0], StorageId(StorageType::Building, "chest")));
    EXPECT_FALSE(CanAccessStorage(*characters[1], StorageId(StorageType::Building, "chest")));
    EXPECT_TRUE(CanAccessStorage(*characters[2], StorageId(StorageType::Building, "shrine")));
    EXPECT_FALSE(CanAccessStorage(*characters[0], StorageId(StorageType::Building, "gone")));
    EXPECT_FALSE(CanAccessStorage(*characters[0], StorageId(StorageType::None, "u1")));
}

}  // namespace storage_access_test

}  // namespace Korvane::Testing
