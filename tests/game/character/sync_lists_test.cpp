/*
 * Runs a server and a client manager in one process and checks which parts of a character's
 * synchronised lists and fields reach the client. The fixture registers one template with both
 * managers, fills the server's lists and then spawns the object, so the spawn brings the starting
 * records to the client's copy. Tests write through records, step frames until mirror shows the
 * awaited value, and then compare the rest of the record. Values changed on the server but not
 * meant to travel serve as probes: they must still have their old value on the mirror.
 */
#include "game/character/sync_record_lists.h"

#include "engine/base/describe.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_behaviour.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/scene/object_lifetime.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace sync_lists_test {

using namespace Korvane;

/// What a character entity keeps in synchronised lists and fields, seen through the record list interface.
class SurvivorRecords : public Engine::NetworkBehaviour {
public:
    // Setting an entry here sends its remaining time and not the other members, while an addition
    // sends the whole buff.
    SyncRecordList<CharacterBuff, SyncListCharacterBuff> buffs{*this};
    // Setting an entry sends the remaining cool-down; a changed dataId stays behind on the server.
    SyncRecordList<CharacterSkillUsage, SyncListCharacterSkillUsage> skillUsages{*this};
    // Setting an entry sends the object id and the remaining time; level and current hp stay as
    // the observer had them.
    SyncRecordList<CharacterSummon, SyncListCharacterSummon> summons{*this};
    SyncRecordList<CharacterAttribute> attributes{*this};
    SyncFieldEquipWeapons equipWeapons{*this};
    SyncFieldCharacterCurrencies currencies{*this};
    SyncFieldUserCurrencies userCurrencies{*this};
    SyncFieldCharacterAppearances appearances{*this};
    // Counts the changes heard after the initial value, so a test can tell that an equal value was
    // sent again.
    int equipWeaponsChanges = 0;

    void OnSetup() override
    {
        // The initial call is skipped so that the count on a fresh mirror starts at 0 and the
        // first assignment brings it to 1.
        equipWeapons.onChange.AddListener(*this, [this](bool initial, const EquipWeapons&) {
            if (!initial)
                ++equipWeaponsChanges;
        });
    }
};

// Gives both ends the same in-process transport; the flag passed to the override makes no
// difference here.
class LocalManager : public Engine::NetworkManager {
protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

// Joins the template to the instantiate call: both must use this id for the server to find what it
// should create.
constexpr std::int32_t SurvivorAsset = 611;

class SyncListsTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::SceneObject& survivor = Engine::CreateTemplate("survivor");
        // The id goes on the template before MakeManager registers it with either manager.
        survivor.AddComponent<Engine::NetworkIdentity>().hashAssetId = SurvivorAsset;
        survivor.AddComponent<SurvivorRecords>();
        server = &MakeManager("server", survivor);
        ASSERT_TRUE(server->StartServer());
        client = &MakeManager("client", survivor);
        ASSERT_TRUE(client->StartClient("local", 4243));

        // The object exists on the server from here on but is not spawned yet, which leaves room
        // to fill its lists first.
        auto identity = server->InstantiateSpawnable(SurvivorAsset, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(identity);
        records = identity->GetComponent<SurvivorRecords>();
        // Added before Spawn, so these records reach the client as part of the object's first
        // state and not as later updates.
        records->buffs.Add({"b0", BuffType::SkillBuff, 1, 1, 5.0f});
        records->buffs.Add({"b1", BuffType::SkillBuff, 2, 1, 5.0f});
        records->buffs.Add({"b2", BuffType::StatusEffect, 3, 4, 5.0f});
        records->summons.Add({"s0", SummonType::Skill, 7, 20.0f, 100, 3, 40, 250, 30, false});
        records->skillUsages.Add({SkillUsageType::Skill, 9, 1.5f});
        ASSERT_TRUE(server->Spawn(*identity));
        Engine::ObjectId id = identity->GetObjectId();
        // The client's copy appears some frames after Spawn, so mirror can be looked up only once
        // this wait has succeeded.
        ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(client->FindSpawned(id)); }));
        mirror = client->FindSpawned(id)->GetComponent<SurvivorRecords>();
    }

    // Server and client must agree on the port, and the client needs the template registered too
    // in order to build its own copy.
    LocalManager& MakeManager(const std::string& name, Engine::SceneObject& survivor)
    {
        auto& manager = Engine::CreateObject(name).AddComponent<LocalManager>();
        manager.networkPort = 4243;
        manager.RegisterSpawnable(survivor);
        return manager;
    }

    // Steps first and tests afterwards, so even a condition that already holds costs one frame.
    // With the default of 200 frames at 1/30 s it gives up after about 6.7 simulated seconds and
    // returns false, which the callers turn into a failed assertion.
    bool StepUntil(const std::function<bool()>& done, int frames = 200)
    {
        for (int i = 0; i < frames; ++i) {
            StepFrame(1.0 / 30);
            if (done())
                return true;
        }
        return false;
    }

    LocalManager* server = nullptr;
    LocalManager* client = nullptr;
    // The server's object, which the tests write to; mirror is the client's copy of it and is only
    // read.
    Engine::Ref<SurvivorRecords> records;
    Engine::Ref<SurvivorRecords> mirror;
};

TEST_F(SyncListsTest, AnObserverGetsWholeRecordsAndPartialUpdates)
{
    ASSERT_EQ(mirror->buffs.Count(), 3);
    EXPECT_EQ(mirror->buffs.Get(2), (CharacterBuff{"b2", BuffType::StatusEffect, 3, 4, 5.0f}));

    // A set of a buff carries its time only: the observer keeps the level it had.
    IRecordList<CharacterBuff>& buffs = records->buffs;
    CharacterBuff changed = buffs.Get(2);
    // A probe: the server's level goes from 4 to 9, and the mirror must still say 4 once the new
    // time has arrived.
    changed.level = 9;
    changed.buffRemainsDuration = 10.0f;
    buffs.Set(2, changed);
    ASSERT_TRUE(StepUntil([&] { return mirror->buffs.Get(2).buffRemainsDuration == 10.0f; }));
    EXPECT_EQ(mirror->buffs.Get(2).level, 4);

    // A re-summoned summon: new object id and time, the rest as the observer had it.
    CharacterSummon summon = records->summons.Get(0);
    summon.objectId = 300;
    summon.summonRemainsDuration = 12.0f;
    summon.level = 8;
    summon.currentHp = 1;
    records->summons.Set(0, summon);
    // Waiting for the object id is enough, because the remaining time must have come in the same
    // update.
    ASSERT_TRUE(StepUntil([&] { return mirror->summons.Get(0).objectId == 300u; }));
    EXPECT_EQ(mirror->summons.Get(0).summonRemainsDuration, 12.0f);
    EXPECT_EQ(mirror->summons.Get(0).level, 3);
    EXPECT_EQ(mirror->summons.Get(0).currentHp, 250);

    CharacterSkillUsage usage = records->skillUsages.Get(0);
    usage.coolDownRemainsDuration = 0.25f;
    usage.dataId = 99;
    records->skillUsages.Set(0, usage);
    ASSERT_TRUE(StepUntil([&] { return mirror->skillUsages.Get(0).coolDownRemainsDuration == 0.25f; }));
    EXPECT_EQ(mirror->skillUsages.Get(0).dataId, 9);

    // An addition carries the whole record.
    buffs.Add({"b3", BuffType::PotionBuff, 4, 2, 30.0f});
    ASSERT_TRUE(StepUntil([&] { return mirror->buffs.Count() == 4; }));
    EXPECT_EQ(mirror->buffs.Get(3), (CharacterBuff{"b3", BuffType::PotionBuff, 4, 2, 30.0f}));
    // Removal shifts the later entries down: b1 moves to index 0, and with three records left
    // index 3 is out of range.
    buffs.RemoveAt(0);
    ASSERT_TRUE(StepUntil([&] { return mirror->buffs.Count() == 3; }));
    EXPECT_EQ(mirror->buffs.Get(0).id, "b1");
    EXPECT_THROW(buffs.Get(3), std::out_of_range);
}

TEST_F(SyncListsTest, FieldsSendByTheirOwnChangeTests)
{
    EquipWeapons set;
    // A default value assigned over a default one: this field sends on assignment without
    // comparing.
    records->equipWeapons = set;
    ASSERT_TRUE(StepUntil([&] { return mirror->equipWeaponsChanges == 1; }));
    records->equipWeapons = set;  // equal, and still sent
    ASSERT_TRUE(StepUntil([&] { return mirror->equipWeaponsChanges == 2; }));

    records->currencies = CharacterCurrencies{0};  // the soft currency did not change: nothing at all
    EXPECT_EQ(records->currencies.Value().softCurrency, 0);
    // The move from 0 to 25 is a real change, so this assignment is sent where the one before it
    // was not.
    records->currencies = CharacterCurrencies{25};
    ASSERT_TRUE(StepUntil([&] { return mirror->currencies.Value().softCurrency == 25; }));

    UserCurrencies user;
    user.petShard = 3;
    records->userCurrencies = user;
    ASSERT_TRUE(StepUntil([&] { return mirror->userCurrencies.Value() == user; }));
    // The sixth value is the shoes, the one member that differs from zero and so the one worth
    // waiting for.
    records->appearances = CharacterAppearances{0, 0, 0, 0, 0, 4};
    ASSERT_TRUE(StepUntil([&] { return mirror->appearances.Value().shoes == 4; }));
}

}  // namespace sync_lists_test

DESCRIBE(sync_lists_test::SurvivorRecords, Engine::NetworkBehaviour);
DESCRIBE(sync_lists_test::LocalManager, Engine::NetworkManager);
