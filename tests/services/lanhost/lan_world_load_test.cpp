#include "lan_game_fixture.h"

#include "game/character/building_save_data.h"
#include "game/character/world_save_data.h"
#include "game/world/building_entity.h"

namespace lan_world_load_test {

using namespace lan_host_fixture;

/// A scene wall that counts how often its destruction is shown.
class CountingWall : public Korvane::BuildingEntity {
public:
    static inline int destructionsShown = 0;

protected:
    void RpcOnBuildingDestroy() override
    {
        ++destructionsShown;
        BuildingEntity::RpcOnBuildingDestroy();
    }
};

class LanWorldLoadTest : public LanGameTest {
protected:
    void SetUp() override
    {
        LanGameTest::SetUp();
        CountingWall::destructionsShown = 0;
    }

    Engine::Ref<CountingWall> SceneWall(const std::string& name, Engine::ObjectId sceneObjectId, int32_t hp)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        auto& identity = object.AddComponent<Engine::NetworkIdentity>();
        identity.isSceneObject = true;
        identity.sceneObjectId = sceneObjectId;
        auto& wall = object.AddComponent<CountingWall>();
        wall.maxHp = 100;
        wall.SetCurrentHp(hp);
        return Engine::RefTo(wall);
    }

    static Korvane::BuildingSaveData Saved(const std::string& id, int32_t hp, bool sceneObject)
    {
        Korvane::BuildingSaveData record;
        record.SetId(id);
        record.SetCurrentHp(hp);
        record.SetIsSceneObject(sceneObject);
        return record;
    }

    /// The host alone enters the map with the character "host1".
    void HostEnters()
    {
        Engine::Testing::ExpectLoggedError("a routine cannot start on a component that is not active");
        Engine::Testing::ExpectLoggedError("scenes/.json");
        host = &MakeManager("host", Korvane::GameStartType::Host);
        host->StartLobby();
        ASSERT_TRUE(StepUntil([&] { return host->IsReady(host->LocalClientConnectionId()); }));
        Select(*host, "host1");
        Answer<Korvane::ResponseEnterGameMessage> enters;
        ASSERT_TRUE(host->ClientLobbyHandlers->RequestEnterGame({}, enters.Callback()));
        ASSERT_TRUE(Answered(enters));
        host->EnterGame(enters.response);
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(Registered(*host, "host1")); }));
    }

    int32_t RegisteredHp(const std::string& id) const
    {
        for (const Engine::Ref<Korvane::IBuildingSaveData>& building : host->ServerBuildingHandlers->GetBuildings())
            if (building && building->Id() == id)
                return building->CurrentHp();
        return -1;
    }
};

// A scene building that went down in an earlier game is only taken away when the world loads: it drops nothing and
// shows no destruction again, and its record stays so that it stays down. The others keep or get their HP.
TEST_F(LanWorldLoadTest, SavedSceneBuildingsComeBackAsTheyWereLeft)
{
    SaveCharacter("host1", "field", {7, 0, 8});
    Engine::Ref<CountingWall> down = SceneWall("down", 7001, 100);
    Engine::Ref<CountingWall> dented = SceneWall("dented", 7002, 100);
    Engine::Ref<CountingWall> fresh = SceneWall("fresh", 7003, 10);
    Engine::Ref<CountingWall> namesake = SceneWall("namesake", 7004, 10);
    Korvane::WorldSaveData world;
    // A record that is no scene object never stands for a scene building, whatever its id.
    world.buildings = {Saved("7001", 0, true), Saved("7002", 35, true), Saved("7004", 60, false)};
    world.SavePersistentData("host1", "field");

    HostEnters();
    // A scene object taken away over the network stays in the scene, switched off.
    ASSERT_TRUE(StepUntil([&] { return !down->Identity()->IsSpawned() && !down->Owner().ActiveSelf(); }));
    StepFrames(5);
    EXPECT_EQ(CountingWall::destructionsShown, 0);
    ASSERT_TRUE(dented && fresh && namesake);
    EXPECT_EQ(dented->CurrentHp(), 35);
    EXPECT_EQ(fresh->CurrentHp(), 100) << "no record: a new scene building";
    EXPECT_EQ(namesake->CurrentHp(), 100) << "the player-built record is not this scene building's";
    EXPECT_EQ(RegisteredHp("7001"), 0);
    EXPECT_EQ(RegisteredHp("7002"), 35);

    host->Save({}, true, true);
    SaveSystem().WaitForWrites();
    Korvane::WorldSaveData saved;
    saved.LoadPersistentData("host1", "field");
    bool stillDown = false;
    for (const Korvane::BuildingSaveData& record : saved.buildings)
        stillDown = stillDown || (record.Id() == "7001" && record.CurrentHp() == 0);
    EXPECT_TRUE(stillDown);
}

}  // namespace lan_world_load_test

DESCRIBE(lan_world_load_test::CountingWall, Korvane::BuildingEntity);
