/*
 * Checks which of its three marker objects a CharacterAllianceIndicator shows for a character, as
 * seen by one client. The fixture runs a server and a client in one process, spawns two characters
 * on the server and waits until the client's mirrors carry their party ids. It then names the
 * first mirror as the locally played character. A test hangs an indicator on a mirror, steps
 * frames and reads the active flags; party ids change on the server and must reach the mirrors
 * first.
 */
#include "entity_test_support.h"

#include "game/entities/character/character_alliance_indicator.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"

#include "engine/base/describe.h"

namespace character_alliance_indicator_test {

using namespace entity_test_support;

class Member : public Korvane::PlayerCharacterEntity {
public:
    int32_t MaxHp() const override { return 100; }
};

constexpr int32_t MemberAsset = 881;

/// Two player characters seen on a client, whose local player plays the first.
class CharacterAllianceIndicatorTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        Engine::SceneObject& memberTemplate = Engine::CreateTemplate("member");
        memberTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = MemberAsset;
        memberTemplate.AddComponent<Member>();
        memberTemplate.AddComponent<RecordingMovement>();
        server->RegisterSpawnable(memberTemplate);
        client = MakeManager("member's client");
        client->RegisterSpawnable(memberTemplate);
        ASSERT_TRUE(client->StartClient("local", TestPort));
        ASSERT_TRUE(StepUntil([&] { return ReadyCount() == 1; }));
        self = Spawn<Member>(MemberAsset, {0, 0, 0});
        // Spawned 30 units from the first, the distance at which the party marker is still
        // expected to show.
        other = Spawn<Member>(MemberAsset, {30, 0, 0});
        self->SetPartyId(5);
        other->SetPartyId(5);
        // A mirror can exist before its party id has arrived, so the wait asks for both; the tests
        // rely on 5 on either side.
        ASSERT_TRUE(StepUntil([&] {
            Engine::Ref<Member> a = Mirror<Member>(*client, self->GetObjectId());
            Engine::Ref<Member> b = Mirror<Member>(*client, other->GetObjectId());
            return a && b && b->PartyId() == 5 && a->PartyId() == 5;
        }));
        localSelf = Mirror<Member>(*client, self->GetObjectId());
        localOther = Mirror<Member>(*client, other->GetObjectId());
        // The deleter does nothing because the scene owns the mirror. The pointer merely lends it,
        // so TearDown has to take it back.
        Korvane::GameInstance::SetPlayingCharacter(
            std::shared_ptr<Korvane::IPlayerCharacterData>(&*localSelf, [](Korvane::IPlayerCharacterData*) {}));
    }

    void TearDown() override
    {
        // Cleared before the base class tears the network down, so that no static pointer to a
        // mirror outlives it.
        Korvane::GameInstance::SetPlayingCharacter({});
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    Korvane::CharacterAllianceIndicator& Indicator(Member& character)
    {
        // A child of the character's transform, so the markers move with it.
        Engine::SceneObject& holder = Engine::CreateObject("markers", character.GetTransform());
        auto& indicator = holder.AddComponent<Korvane::CharacterAllianceIndicator>();
        indicator.owningIndicator =
            Engine::Ref<Engine::SceneObject>(Engine::CreateObject("own", holder.GetTransform()));
        indicator.partyMemberIndicator =
            Engine::Ref<Engine::SceneObject>(Engine::CreateObject("party", holder.GetTransform()));
        indicator.guildMemberIndicator =
            Engine::Ref<Engine::SceneObject>(Engine::CreateObject("guild", holder.GetTransform()));
        return indicator;
    }

    Engine::Ref<Korvane::GameInstance> instance;
    LocalManager* client = nullptr;
    Engine::Ref<Member> self;
    Engine::Ref<Member> other;
    Engine::Ref<Member> localSelf;
    Engine::Ref<Member> localOther;
};

TEST_F(CharacterAllianceIndicatorTest, PartyMembersShowWithinRangeOnly)
{
    Korvane::CharacterAllianceIndicator& indicator = Indicator(*localOther);
    StepFrame(1.0 / 30);
    EXPECT_TRUE(indicator.partyMemberIndicator->ActiveSelf()) << "30 m away";
    EXPECT_FALSE(indicator.owningIndicator->ActiveSelf());
    EXPECT_FALSE(indicator.guildMemberIndicator->ActiveSelf()) << "neither has a guild";

    // Moves the client's mirror alone; the server's character stays at 30.
    localOther->GetTransform().SetPosition({31, 0, 0});
    // 32 frames of 1/30 s make about 1.07 s, which gives an indicator that does not check on each
    // frame time to check again.
    for (int i = 0; i < 32; ++i)
        StepFrame(1.0 / 30);
    EXPECT_FALSE(indicator.partyMemberIndicator->ActiveSelf()) << "31 m away, after the next check";
}

TEST_F(CharacterAllianceIndicatorTest, OwnCharacterAndPartyIdZero)
{
    self->SetPartyId(0);
    other->SetPartyId(0);
    // The indicators are added only after both mirrors read 0; a leftover 5 would show the party
    // marker.
    ASSERT_TRUE(StepUntil([&] { return localSelf->PartyId() == 0 && localOther->PartyId() == 0; }));
    Korvane::CharacterAllianceIndicator& own = Indicator(*localSelf);
    Korvane::CharacterAllianceIndicator& theirs = Indicator(*localOther);
    StepFrame(1.0 / 30);
    EXPECT_TRUE(own.owningIndicator->ActiveSelf());
    EXPECT_FALSE(theirs.owningIndicator->ActiveSelf());
    EXPECT_FALSE(theirs.partyMemberIndicator->ActiveSelf()) << "party id 0 on both is no party";

    Korvane::GameInstance::SetPlayingCharacter({});
    StepFrame(1.0 / 30);
    // Called directly, so the result does not hang on when the next timed check falls due.
    own.UpdateIndicator();
    EXPECT_FALSE(own.owningIndicator->ActiveSelf()) << "no local player, no markers";
}

}  // namespace character_alliance_indicator_test

DESCRIBE(character_alliance_indicator_test::Member, Korvane::PlayerCharacterEntity);
