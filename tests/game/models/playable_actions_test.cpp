/*
 * Drives a playable character model through attacks, casts, charges, custom animations, weapon
 * switches and freezing, and checks both the answers the model gives and the state of the
 * behaviour's action layers. Each test calls MakeArmed first, because the weapon types, clips and
 * items it uses exist only after that. Time moves only when a test steps frames, so the expected
 * values follow from the clip lengths and rates set in MakeArmed. Equip changes are started with
 * Forget and finish over later frames, which is why tests poll for the item in the hand rather
 * than reading it straight after the call.
 */
#include "playable_fixture.h"

#include "game/core/movement_state.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/movement/entity_movement.h"
#include "game/instance/game_instance.h"

#include <gtest/gtest.h>

namespace Korvane::ModelsTests {
namespace {

class PlayableActions : public PlayableTest {
protected:
    // Sets up the data that the expected numbers in the tests come from: changing a length, rate
    // or list order here changes results further down.
    void MakeArmed()
    {
        rifleType = Engine::DataAsset::Create<WeaponType>("rifle");
        knifeType = Engine::DataAsset::Create<WeaponType>("knife");
        // The weapon type registry is reached through a static call and outlives one test, so
        // insert_or_assign is needed: with a plain insert, an entry left under the same id would
        // stay and point to an older type object.
        GameInstance::WeaponTypes().insert_or_assign(rifleType->DataId(), rifleType);
        GameInstance::WeaponTypes().insert_or_assign(knifeType->DataId(), knifeType);
        Make([&](PlayableCharacterModel& m) {
            m.defaultAnimations.idleState = State("idle");
            ActionAnimation punch;
            punch.state = Action("punch", 0.5f);
            // Added to the clip length when the total is reported: 0.5 + 0.2 = 0.7 s.
            punch.extendDuration = 0.2f;
            m.defaultAnimations.rightHandAttackAnimations = {punch};
            m.defaultAnimations.skillCastState = Action("cast", 2.0f);
            m.defaultAnimations.rightHandChargeState = Action("charge", 1.0f);
            m.defaultAnimations.hurtState = Action("hurt", 0.3f);
            // Sheath clips are set only on the defaults, not on either weapon type. The right hand
            // triggers at 1.0 * 0.6 = 0.6 s and the left at 2.0 * 0.25 = 0.5 s, so the hand with
            // the longer clip is the one that triggers first.
            m.defaultAnimations.rightHandWeaponSheathingAnimation.sheathState = Action("holster_right", 1.0f);
            m.defaultAnimations.rightHandWeaponSheathingAnimation.sheathedDurationRate = 0.6f;
            m.defaultAnimations.leftHandWeaponSheathingAnimation.sheathState = Action("holster_left", 2.0f);
            m.defaultAnimations.leftHandWeaponSheathingAnimation.sheathedDurationRate = 0.25f;
            WeaponAnimations rifle;
            rifle.weaponType = rifleType;
            ActionAnimation burst;
            burst.state = Action("burst", 1.2f);
            // Set on this entry alone, so a true skip flag after an attack shows that burst was
            // the entry used.
            burst.state.skipMovementValidation = true;
            ActionAnimation aimed;
            aimed.state = Action("aimed", 2.0f);
            aimed.durationType = AnimationDurationType::ByFixedDuration;
            // Differs from the 2 s clip on purpose, so that a result computed from the clip length
            // would stand out: the trigger would be 1.0 s instead of 0.6 s.
            aimed.fixedDuration = 1.2f;
            aimed.triggerDurationRates = {0.5f};
            aimed.extendDuration = 0.3f;
            rifle.rightHandAttackAnimations = {burst, aimed};
            rifle.rightHandWeaponSheathingAnimation.unsheathState = Action("draw_rifle", 1.0f);
            rifle.rightHandWeaponSheathingAnimation.unsheathedDurationRate = 0.5f;
            WeaponAnimations knife;  // authored with an empty attack list
            knife.weaponType = knifeType;
            knife.rightHandWeaponSheathingAnimation.unsheathState = Action("draw_knife", 1.0f);
            knife.rightHandWeaponSheathingAnimation.unsheathedDurationRate = 0.5f;
            m.weaponAnimations = {rifle, knife};
            // The second entry has no clip, which gives index 1 a valid position with nothing to
            // play.
            m.customAnimations = {Action("wave", 1.0f), ActionState{}};
        });
        rifle = Weapon("rifle", rifleType);
        knife = Weapon("knife", knifeType);
    }
    /// Real-time frames, so that the routines' unscaled waits run out.
    void Run(float seconds)
    {
        // The small margin absorbs rounding in the summed float, which could otherwise add a
        // frame. Run(0.1f) steps exactly two frames, at t = 0 and t = 0.05.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f)
            Frame(0.05f);
    }
    PlayingActionState LayerState(int layer)
    {
        // A layer may not exist yet. It then reads as None, the same as a layer that has finished,
        // so a test that needs to know the layer exists must check the pointer itself.
        const ActionStatePlayingData* data = Behaviour().ActionLayer(layer);
        return data != nullptr ? data->_playingActionState : PlayingActionState::None;
    }
    /// The item in the right-hand socket once the rebuild has placed it; 0 for none.
    int32_t InHand()
    {
        auto found = model->EquippedModels().find("RightHand");
        return found == model->EquippedModels().end() ? 0 : found->second.item.dataId;
    }

    Engine::Ref<WeaponType> rifleType;
    Engine::Ref<WeaponType> knifeType;
    Engine::Ref<WeaponItem> rifle;
    Engine::Ref<WeaponItem> knife;
};

TEST_F(PlayableActions, TimingQueriesAnswerFromTheWeaponTypeOrTheDefaults)
{
    MakeArmed();
    float speed = 0, total = 0;
    std::vector<float> triggers;
    // Index 1 is the aimed entry: the trigger is 1.2 * 0.5 = 0.6 s and the total is 1.2 + 0.3 =
    // 1.5 s.
    ASSERT_TRUE(model->GetRightHandAttackAnimation(rifleType->DataId(), 1, speed, triggers, total));
    EXPECT_FLOAT_EQ(speed, 1);
    EXPECT_EQ(triggers, std::vector<float>{0.6f}) << "fixed duration 1.2 s, one rate 0.5";
    EXPECT_FLOAT_EQ(total, 1.5f);

    // The list has two entries, so index 2 is just past its end. The outputs still hold 0.6 and
    // 1.5 from the call above, so the next checks prove that a failed query overwrites them.
    EXPECT_FALSE(model->GetRightHandAttackAnimation(rifleType->DataId(), 2, speed, triggers, total));
    EXPECT_EQ(triggers, std::vector<float>{0});
    EXPECT_FLOAT_EQ(total, 0);
    EXPECT_FALSE(model->GetRightHandAttackAnimation(knifeType->DataId(), 0, speed, triggers, total))
        << "an empty list of a weapon type is not replaced by the defaults";
    EXPECT_EQ(model->GetRightHandAttackRandomMax(knifeType->DataId()), 0);
    ASSERT_TRUE(model->GetRightHandAttackAnimation(0, 0, speed, triggers, total)) << "no weapon: the defaults";
    EXPECT_FLOAT_EQ(total, 0.7f);

    int32_t first = -1, second = -1;
    // The same seed, 77, must pick the same entry both times. The two variables start equal at -1,
    // so the range checks below are what prove that an index was written.
    model->GetRandomRightHandAttackAnimation(rifleType->DataId(), 77, first, speed, triggers, total);
    model->GetRandomRightHandAttackAnimation(rifleType->DataId(), 77, second, speed, triggers, total);
    EXPECT_EQ(first, second);
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 2);
}

TEST_F(PlayableActions, AnAttackHoldsTheActionForItsClipAndExtensionThenFadesOut)
{
    MakeArmed();
    Frame();
    // Both flags start as the opposite of what is expected, so the checks fail if the call leaves
    // them untouched.
    bool skip = false, rootMove = true;
    model->PlayActionAnimation(AnimActionType::AttackRightHand, rifleType->DataId(), 0, skip, rootMove, 2.0f);
    EXPECT_TRUE(skip);
    EXPECT_FALSE(rootMove);
    EXPECT_TRUE(model->IsDoingAction());
    const ActionStatePlayingData* layer = Behaviour().ActionLayer(0);
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->_actionClipLength, 0.6f) << "1.2 s clip at twice the speed";
    Frame(0.05f);
    EXPECT_NEAR(Behaviour().LayerMixer.InputWeight(AnimationPlayableBehaviour::ACTION_LAYER), 1.0f, 1e-4f)
        << "fade time is divided by the speed: 0.1 / 2";
    EXPECT_EQ(LayerState(0), PlayingActionState::Playing);
    // With the frame above this makes 0.65 s: 0.6 s of play and 0.05 s of fade.
    Run(0.6f);
    EXPECT_EQ(LayerState(0), PlayingActionState::None) << "stopped at the end of its play time and faded out";
    EXPECT_FALSE(model->IsDoingAction());

    // An index outside the list plays entry 0; an empty list plays nothing and reports both flags false.
    model->PlayActionAnimation(AnimActionType::AttackRightHand, knifeType->DataId(), 3, skip, rootMove);
    // The flag was still true from the burst attack, so false here means the call wrote it even
    // though nothing played.
    EXPECT_FALSE(skip);
    EXPECT_FALSE(model->IsDoingAction());
}

TEST_F(PlayableActions, CastsChargesHitsAndCustomAnimationsUseTheirLayers)
{
    MakeArmed();
    Frame();
    bool skip = false, rootMove = false;
    // The 2 s cast clip has to fit the requested 1 s, so the layer reports half the clip's own
    // length.
    model->PlaySkillCastClip(12345, 1.0f, skip, rootMove);
    EXPECT_FLOAT_EQ(Behaviour().ActionLayer(0)->_actionClipLength, 1.0f) << "the cast lasts the given duration";
    EXPECT_TRUE(model->IsDoingAction());
    model->PlayHitAnimation();
    EXPECT_EQ(Behaviour().ActionLayer(0)->ActionLayerMixer.Input(0).Clip()->name, "cast")
        << "a character in an action is not interrupted by a hit";
    model->PlayCustomAnimation(0, false);
    EXPECT_EQ(Behaviour().ActionLayer(0)->_latestActionId, 0) << "custom animations wait for the action";
    Run(1.2f);
    EXPECT_FALSE(model->IsDoingAction());

    model->PlayWeaponChargeClip(rifleType->DataId(), false, skip, rootMove);
    EXPECT_EQ(LayerState(0), PlayingActionState::Looping);
    // Twice the length of the 1 s charge clip, so a clip played only once would have ended by now.
    Run(2.0f);
    EXPECT_EQ(LayerState(0), PlayingActionState::Looping) << "a charge plays until stopped";
    EXPECT_TRUE(model->IsDoingAction());
    model->StopWeaponChargeAnimation();
    // The doing-action flag clears at the stop itself, while the layer is still fading out.
    EXPECT_EQ(LayerState(0), PlayingActionState::Stopping);
    EXPECT_FALSE(model->IsDoingAction());
    // Lets that fade finish, so the custom animation below starts on an idle layer.
    Run(0.2f);

    // A custom animation stops only while it is still the last action on its layer.
    model->PlayCustomAnimation(0, true);
    EXPECT_EQ(Behaviour().ActionLayer(0)->_latestActionId, 1000);
    model->PlayCustomAnimation(1, true);  // no clip: nothing plays
    model->PlayCustomAnimation(2, true);  // outside the list
    EXPECT_EQ(Behaviour().ActionLayer(0)->_latestActionId, 1000);
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 0, 0, skip, rootMove);
    model->StopCustomAnimation();
    EXPECT_EQ(LayerState(0), PlayingActionState::Playing) << "the attack that replaced it plays on";

    // Frozen or dead, an action returns 0 and leaves the layer as it was.
    model->SetMovementState(MovementState::IsGrounded, ExtraMovementState::None, {0, -1}, true);
    // The hurt state has a clip, so the 0 comes from the freeze set above and not from an empty
    // state.
    EXPECT_FLOAT_EQ(Behaviour().PlayAction(1, model->defaultAnimations.hurtState, 1), 0);
    EXPECT_EQ(Behaviour().ActionLayer(1)->_playingActionState, PlayingActionState::None);
}

TEST_F(PlayableActions, SwitchingBackBeforeTheEquipTriggerEndsWithTheFirstWeaponInHand)
{
    MakeArmed();
    Run(1.0f);  // past the first second after waking, so changes play their equip animation
    const auto sets = Sets({rifle, knife});
    model->SetEquipItems({}, sets, 0, false).Forget();
    ASSERT_TRUE(StepUntil([&] { return InHand() == rifle->DataId(); }));

    model->SetEquipItems({}, sets, 1, false).Forget();  // the knife, pending until its draw triggers at 0.5 s
    EXPECT_TRUE(model->IsDoingAction());
    Run(0.2f);
    model->SetEquipItems({}, sets, 0, false).Forget();  // back to the rifle, which is what the model shows
    // Runs well past the 0.5 s at which the knife's draw would have triggered, so a routine that
    // was still alive would have applied its set by now.
    Run(2.0f);
    ASSERT_TRUE(StepUntil([&] { return model->EquipWeaponSet() == 0 && InHand() == rifle->DataId(); }));
    StepFrames(10);
    EXPECT_EQ(model->EquipWeaponSet(), 0) << "the knife's routine was dropped, not applied afterwards";
    EXPECT_EQ(InHand(), rifle->DataId());
    EXPECT_EQ(model->EquippedModelObjects().size(), 1u) << "nothing left over";
}

TEST_F(PlayableActions, AStopBetweenRoutinesStillAppliesThePendingWeaponSet)
{
    MakeArmed();
    Run(1.0f);
    const auto sets = Sets({rifle, knife});
    model->SetEquipItems({}, sets, 0, false).Forget();
    // Long enough for the rifle's 1 s draw to end, so the knife's change starts with no other
    // equip routine under way.
    Run(2.0f);
    model->SetEquipItems({}, sets, 1, false).Forget();
    EXPECT_EQ(model->EquipWeaponSet(), 0) << "pending until the draw triggers";
    model->StopActionAnimation();  // clears the doing-action flag while the equip routine waits
    bool skip = false, rootMove = false;
    model->PlayActionAnimation(AnimActionType::AttackRightHand, 0, 0, skip, rootMove);
    EXPECT_EQ(model->EquipWeaponSet(), 1) << "starting the attack applied the pending set first";
    // The set index changes at once, but the model in the hand follows some frames later.
    ASSERT_TRUE(StepUntil([&] { return InHand() == knife->DataId(); }));
    EXPECT_EQ(model->EquippedWeaponType(), knifeType);
}

TEST_F(PlayableActions, SheathingBothHandsPlaysTwoLayersAndSwapsAfterTheLaterTrigger)
{
    MakeArmed();
    const std::vector<EquipWeapons> sets{EquipWeapons{CharacterItem::Create(*rifle), CharacterItem::Create(*knife)}};
    model->SetEquipItems({}, sets, 0, false).Forget();  // within the first second: at once
    Run(1.0f);
    ASSERT_FALSE(model->IsWeaponsSheathed());

    // Same sets and same index as before: only the sheathed flag differs, and that alone starts
    // the change.
    model->SetEquipItems({}, sets, 0, true).Forget();
    ASSERT_NE(Behaviour().ActionLayer(1), nullptr);
    EXPECT_EQ(Behaviour().ActionLayer(0)->ActionLayerMixer.Input(0).Clip()->name, "holster_left");
    EXPECT_EQ(Behaviour().ActionLayer(1)->ActionLayerMixer.Input(0).Clip()->name, "holster_right");
    Run(0.55f);
    EXPECT_FALSE(model->IsWeaponsSheathed()) << "left triggers at 0.5 s, right at 0.6 s: the later one counts";
    // 0.65 s in total, just past the right hand's trigger.
    Run(0.1f);
    EXPECT_TRUE(model->IsWeaponsSheathed());
    EXPECT_TRUE(model->IsDoingAction()) << "until the longer sheath, 2 s, has played";
    // Brings the total to 2.05 s, past the end of the left hand's 2 s clip.
    Run(1.4f);
    EXPECT_FALSE(model->IsDoingAction());
}

TEST_F(PlayableActions, ChangesRightAfterWakingApplyAtOnceAndTheModelWakesWithoutABehaviourFault)
{
    MakeArmed();  // the base wake-up plays the move animation before the graph exists; it must not fail
    ASSERT_NE(model->Behaviour(), nullptr);
    model->SetMovementState(MovementState::IsGrounded, ExtraMovementState::None, {0, -1}, true);
    EXPECT_TRUE(Behaviour().IsFreeze);
    model->SetEquipItems({}, Sets({rifle}), 0, false).Forget();
    EXPECT_FALSE(model->IsDoingAction()) << "within a second of waking: no draw animation";
    EXPECT_EQ(model->EquipWeaponSet(), 0);
    ASSERT_TRUE(StepUntil([&] { return InHand() == rifle->DataId(); }));
}

TEST_F(PlayableActions, EveryChangeOfTheFreezeFlagReachesTheBehaviourAndRepeatsChangeNothing)
{
    MakeArmed();
    ASSERT_NE(model->Behaviour(), nullptr);
    // The order covers both directions of change and a repeat of each value.
    for (const bool freeze : {true, true, false, false, true, false}) {
        model->SetMovementState(MovementState::IsGrounded, ExtraMovementState::None, {0, -1}, freeze);
        EXPECT_EQ(Behaviour().IsFreeze, freeze);
        Run(0.1f);
        EXPECT_EQ(Behaviour().IsFreeze, freeze) << "a frame between keeps it";
    }
}

}  // namespace
}  // namespace Korvane::ModelsTests
