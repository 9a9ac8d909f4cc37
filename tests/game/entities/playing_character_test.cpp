/*
 * Checks how the game instance keeps the playing character, either as a live entity or as a plain
 * data record, and how that choice decides which other players count as attack targets. The record
 * and its change event are process-wide, so each test must leave neither a record nor a listener
 * behind.
 */
#include "player_net_fixture.h"

#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"

#include "engine/scene/object_lifetime.h"

#include <memory>
#include <vector>

namespace playing_character_test {

using namespace player_net_fixture;

class PlayingCharacterTest : public PlayerNetTest {
protected:
    void TearDown() override
    {
        // Cleared before the base fixture takes down the entities that the record may point to.
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        PlayerNetTest::TearDown();
    }
};

TEST_F(PlayingCharacterTest, TheEntityAsPlayingRecordIsSeenDuringTheEventAndNotKeptPastItsDestruction)
{
    std::vector<bool> entitySeen;
    Engine::SceneObject& listener = Engine::CreateObject("listener");
    Korvane::GameInstance::OnSetPlayingCharacterEvent().AddListener(
        listener, [&](const std::shared_ptr<Korvane::IPlayerCharacterData>& record) {
            // Notes true only when the event's record and the playing entity are one object. The
            // cast to the interface makes both pointers refer to the same base part.
            entitySeen.push_back(record && Korvane::GameInstance::PlayingCharacterEntity() &&
                                 record.get() == static_cast<Korvane::IPlayerCharacterData*>(
                                                     Korvane::GameInstance::PlayingCharacterEntity().Get()));
        });

    Korvane::GameInstance::SetPlayingCharacterAsEntity(aOwn.As<Korvane::BasePlayerCharacterEntity>());
    EXPECT_EQ(Korvane::GameInstance::SelectedCharacterId(), aOwn->Id());
    Korvane::GameInstance::SetPlayingCharacter(std::make_shared<Korvane::PlayerCharacterData>());
    EXPECT_FALSE(Korvane::GameInstance::PlayingCharacterEntity()) << "a plain record is no entity";
    // One event for each set: the entity first, then the plain record.
    EXPECT_EQ(entitySeen, (std::vector<bool>{true, false}));

    Korvane::GameInstance::SetPlayingCharacterAsEntity(aOwn.As<Korvane::BasePlayerCharacterEntity>());
    Engine::Destroy(aOwn->Owner());
    Frame();
    EXPECT_FALSE(Korvane::GameInstance::PlayingCharacterEntity());
    EXPECT_FALSE(Korvane::GameInstance::PlayingCharacter()) << "the destroyed entity leaves no record to read";
    // The event outlives this test, while the listener writes to a local vector.
    Korvane::GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(listener);
}

TEST_F(PlayingCharacterTest, AnotherPlayerIsAnAttackTargetOnlyAliveAndSeenByThePlayingCharacter)
{
    // Player b as seen on the client that owns aOwn, so both stand in the same world.
    Engine::Ref<NetPlayer> other = Mirror<NetPlayer>(*clients[0], b->GetObjectId());
    ASSERT_TRUE(other);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(aOwn.As<Korvane::BasePlayerCharacterEntity>());
    EXPECT_FALSE(aOwn->ShouldBeAttackTarget()) << "never one's own character";
    const bool visible = other->ShouldBeAttackTarget();
    // Must start out true, or the refusals below would prove nothing.
    ASSERT_TRUE(visible);
    EXPECT_EQ(visible, other->CanReceiveDamageFrom(aOwn->GetInfo())) << "the damage rule answers for the watcher";

    other->ForceHide = true;
    EXPECT_FALSE(other->ShouldBeAttackTarget()) << "hidden from the playing character";
    other->ForceHide = false;
    EXPECT_EQ(other->ShouldBeAttackTarget(), visible);
    other->SetCurrentHp(0);
    EXPECT_FALSE(other->ShouldBeAttackTarget()) << "the dead are no target";
}

}  // namespace playing_character_test
