/*
 * Checks the flashlight and night vision of a networked character by comparing the server's copy,
 * the owning client's copy and the copy another client sees. A test dresses the character through
 * Wear, switches an ability through one of the copies, then runs frames until the copies agree.
 * Flashlight requests need those frames because the state travels over the network, while night
 * vision answers within the call and is read from a counting manager. The last two tests cover the
 * light models: a table of equip positions, then beams hung on the other client's copy.
 */
#include "game/entities/player_net_fixture.h"

#include "game/character/character_item.h"
#include "game/data/items/base_equipment_item.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "title/gameplay/base_night_vision_manager.h"
#include "title/gameplay/character_ability_hotkeys.h"
#include "title/gameplay/character_ability_state_component.h"
#include "title/gameplay/flash_light_controller.h"

#include "engine/input/input_injector.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>
#include <string>

namespace character_abilities_test {

using namespace player_net_fixture;
using Dravel::CharacterAbilityStateComponent;
using Dravel::FlashLightController;

/// Counts what the manager is asked to apply.
class CountingNightVision : public Dravel::BaseNightVisionManager {
public:
    // Tests compare the running total with the number of real changes: 0 after a refused switch, 1
    // after switching on twice, 2 once death has switched it off.
    int updates = 0;

protected:
    void UpdateIsOn(bool) override { ++updates; }
};

class CharacterAbilitiesTest : public PlayerNetTest {
protected:
    // Without this component Abilities would dereference a null pointer.
    void AddPlayerParts(Engine::SceneObject& player) override { player.AddComponent<CharacterAbilityStateComponent>(); }

    // The base set-up has to run first, since the mirror lookup below uses its clients and its
    // player. A missing mirror is a fatal failure, so the test body is then not run and can't
    // dereference an empty reference.
    void SetUp() override
    {
        PlayerNetTest::SetUp();
        nightVision = &Engine::CreateObject("Night Vision").AddComponent<CountingNightVision>();
        lamp = Engine::DataAsset::Create<Korvane::ArmorItem>("lamp");
        lamp->increaseStats.baseStats.flashLight = true;
        goggles = Engine::DataAsset::Create<Korvane::ArmorItem>("goggles");
        goggles->increaseStats.baseStats.nightVision = true;
        // The item table is shared by the whole process, so insert_or_assign replaces an entry
        // that an earlier test left under the same id instead of keeping the old object.
        for (const Engine::Ref<Korvane::ArmorItem>& item : {lamp, goggles})
            Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
        aSeenByB = Mirror<NetPlayer>(*clients[1], a->GetObjectId());
        ASSERT_TRUE(aSeenByB);
    }

    void TearDown() override
    {
        // Let go of the mirrored player before the base class takes the peers apart.
        aSeenByB = {};
        PlayerNetTest::TearDown();
    }

    // Precondition: the player carries the component, as the result isn't checked for null.
    static CharacterAbilityStateComponent& Abilities(const Engine::Ref<NetPlayer>& player)
    {
        return *player->GetComponent<CharacterAbilityStateComponent>();
    }

    /// Equips or takes off an item on the server and lets every peer rebuild its caches.
    void Wear(const Korvane::ArmorItem& item, bool wear)
    {
        // Wearing adds to what is already worn, so lamp and goggles can be combined. Taking off
        // clears the whole list, and the item passed in is then ignored.
        if (wear)
            a->EquipItems().Add(Korvane::CharacterItem::Create(item));
        else
            a->EquipItems().Clear();
        // Time for the changed equipment to reach the clients; rebuilding their caches sooner
        // would work from the old list.
        Frames(5);
        // The three copies keep caches of their own, so each is rebuilt for itself.
        for (const Engine::Ref<NetPlayer>& player : {a, aOwn, aSeenByB})
            player->ForceMakeCaches();
        Frames(5);
    }

    // Waits for a frame in which the three copies agree, so a state that has reached just one or
    // two of them doesn't count. The result is false if that frame doesn't come.
    bool LitEverywhere(bool lit)
    {
        return FramesUntil([&] {
            return Abilities(a).IsFlashLightOn() == lit && Abilities(aOwn).IsFlashLightOn() == lit &&
                   Abilities(aSeenByB).IsFlashLightOn() == lit;
        });
    }

    CountingNightVision* nightVision = nullptr;
    Engine::Ref<Korvane::ArmorItem> lamp, goggles;
    Engine::Ref<NetPlayer> aSeenByB;
};

/// The owner asks, the server decides by the stats, and every client sees the flashlight; it goes off when the stats
/// stop granting it and when the character dies.
TEST_F(CharacterAbilitiesTest, TheFlashLightIsTheServersAndEveryoneSeesIt)
{
    Frames(3);
    // No lamp is worn yet. The ten frames that follow give the request time to arrive, so a dark
    // light means a refusal and not a delay.
    Abilities(aOwn).TurnFlashLightOn();
    Frames(10);
    EXPECT_FALSE(Abilities(a).IsFlashLightOn()) << "without the ability it stays off";

    Wear(*lamp, true);
    // Counting starts after the lamp is put on and before the first switch, so the one change
    // expected further down is the step from off to on.
    int seenChanges = 0;
    Abilities(aSeenByB).onCharacterAbilityStateChange.AddListener(*aSeenByB, [&](const auto&) { ++seenChanges; });
    Abilities(aSeenByB).ToggleFlashLight();  // not the owner: nothing is sent
    Frames(10);
    EXPECT_FALSE(Abilities(a).IsFlashLightOn());

    Abilities(aOwn).ToggleFlashLight();
    ASSERT_TRUE(LitEverywhere(true));
    EXPECT_EQ(seenChanges, 1);
    Abilities(aOwn).ToggleFlashLight();
    ASSERT_TRUE(LitEverywhere(false));
    // Lit once more so that taking off the lamp has something to put out.
    Abilities(aOwn).TurnFlashLightOn();
    ASSERT_TRUE(LitEverywhere(true));

    Wear(*lamp, false);
    EXPECT_TRUE(LitEverywhere(false)) << "the next recache without the ability puts it out";

    Wear(*lamp, true);
    Abilities(aOwn).TurnFlashLightOn();
    ASSERT_TRUE(LitEverywhere(true));
    a->CallRpcOnDead();
    EXPECT_TRUE(LitEverywhere(false)) << "dying puts it out";
}

/// Night vision is the owning client's alone, needs the ability, goes off on death, and the manager applies only a
/// change.
TEST_F(CharacterAbilitiesTest, NightVisionIsTheOwnersAloneAndEndsWithDeath)
{
    Frames(3);
    // The checks follow with no frame in between: the owner's night vision is decided inside the
    // call, not by a round trip to the server.
    Abilities(aOwn).TurnNightVisionOn();
    EXPECT_FALSE(nightVision->IsOn()) << "without the ability";
    EXPECT_EQ(nightVision->updates, 0) << "the same value is not applied again";

    Wear(*goggles, true);
    // The goggles are worn by now, so the refusal comes from who is asking and not from missing
    // stats.
    Abilities(a).TurnNightVisionOn();
    Abilities(aSeenByB).ToggleNightVision();
    EXPECT_FALSE(nightVision->IsOn()) << "neither the server nor another client switches it";

    Abilities(aOwn).ToggleNightVision();
    EXPECT_TRUE(nightVision->IsOn());
    EXPECT_TRUE(Abilities(aOwn).IsNightVisionOn());
    Abilities(aOwn).TurnNightVisionOn();
    EXPECT_EQ(nightVision->updates, 1);

    // The death is announced from the server's copy, so here the owner's reaction has to be waited
    // for. The second update counted below is this switching off.
    a->CallRpcOnDead();
    EXPECT_TRUE(FramesUntil([&] { return !nightVision->IsOn(); })) << "dying switches it off on the owner";
    EXPECT_EQ(nightVision->updates, 2);
}

/// The keys switch the playing character's abilities as the player presses them.
TEST_F(CharacterAbilitiesTest, TheKeysToggleThePlayingCharactersFlashLightAndNightVision)
{
    Engine::CreateObject("Keys").AddComponent<Dravel::CharacterAbilityHotkeys>();
    Engine::InputInjector keys;
    Wear(*lamp, true);
    Wear(*goggles, true);
    keys.Tap(Engine::KeyCode::L);
    Frames(5);
    EXPECT_FALSE(Abilities(a).IsFlashLightOn()) << "nobody plays yet";

    Korvane::GameInstance::SetPlayingCharacterAsEntity(aOwn);
    keys.Tap(Engine::KeyCode::L);
    EXPECT_TRUE(LitEverywhere(true));
    keys.Tap(Engine::KeyCode::N);
    Frames(1);
    EXPECT_TRUE(nightVision->IsOn());
    // Both keys are tapped before a frame runs. The frames that LitEverywhere steps handle both,
    // which is why night vision is read after it and needs no wait of its own.
    keys.Tap(Engine::KeyCode::L);
    keys.Tap(Engine::KeyCode::N);
    EXPECT_TRUE(LitEverywhere(false));
    EXPECT_FALSE(nightVision->IsOn());
    // The playing character is static and would otherwise outlive this test.
    Korvane::GameInstance::SetPlayingCharacterAsEntity({});
}

TEST(FlashLightPositions, ARightHandLightShinesOnlyInTheActiveSet)
{
    struct Case {
        bool onEquipment;
        std::string position;
        bool lit;
    };
    // The suffix decides: "<RIGHT_HAND>" shines and "<RIGHT_HAND>_1" stays dark, while
    // "<LEFT_HAND>" and "HEAD" shine on equipment too.
    const Case cases[] = {
        {false, "", true},           {true, "", false},   {true, "<RIGHT_HAND>", true}, {true, "<RIGHT_HAND>_1", false},
        {true, "<LEFT_HAND>", true}, {true, "HEAD", true}};
    for (const Case& c : cases)
        EXPECT_EQ(FlashLightController::LitOnPosition(c.onEquipment, c.position), c.lit) << "'" << c.position << "'";
}

/// Flashlight models on another client's view of the character follow the synced state: the active weapon's light
/// shines, the inactive set's stays dark.
TEST_F(CharacterAbilitiesTest, FlashLightModelsFollowTheStateWhereTheyAreWorn)
{
    Wear(*lamp, true);
    // Builds weapon, holder and beam as a chain of children below the other client's character.
    // The equip position is set before the controller is added, and the beam is an object of its
    // own, so switching it off leaves the controller's object active.
    const auto model = [&](const std::string& position) {
        Engine::SceneObject& weapon = Engine::CreateObject("Weapon " + position, aSeenByB->GetTransform());
        weapon.AddComponent<Korvane::EquipmentEntity>().EquipPosition = position;
        Engine::SceneObject& holder = Engine::CreateObject("Flash Light", weapon.GetTransform());
        Engine::SceneObject& light = Engine::CreateObject("Beam", holder.GetTransform());
        holder.AddComponent<FlashLightController>().flashLightObject = Engine::RefTo(light);
        return &light;
    };
    Engine::SceneObject* active = model("<RIGHT_HAND>");
    Engine::SceneObject* inactive = model("<RIGHT_HAND>_1");
    Frames(2);
    EXPECT_FALSE(active->ActiveSelf()) << "starts dark while the flashlight is off";

    Abilities(aOwn).TurnFlashLightOn();
    ASSERT_TRUE(LitEverywhere(true));
    EXPECT_TRUE(active->ActiveSelf());
    EXPECT_FALSE(inactive->ActiveSelf());
    Abilities(aOwn).TurnFlashLightOff();
    ASSERT_TRUE(LitEverywhere(false));
    EXPECT_FALSE(active->ActiveSelf());
}

}  // namespace character_abilities_test
