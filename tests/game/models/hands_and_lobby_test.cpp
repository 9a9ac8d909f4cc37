/*
 * Drives the first-person hands and the lobby character with the fixture's animator controller and
 * settings, then reads animator parameters, flags and child objects back to see what each call
 * did. The hands fixture builds nothing by itself: a test first edits the shared settings or
 * controller and then calls MakeHands, which binds them. The lobby fixture builds its character up
 * front and writes its own small prop templates, whose loads take frames, so prop checks step the
 * scene before they look. Tests that name a playing character set it back to null before they end,
 * because it is static state outside the scene.
 */
#include "animator_fixture.h"

#include "game/data/items/equipment_records.h"
#include "game/data/items/zoom_weapon_ability.h"
#include "game/entities/character/base_character_entity.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/behaviours/animation_state_behaviours.h"
#include "game/models/character_model_manager.h"
#include "game/models/fps/fps_hand_character_model.h"
#include "game/models/lobby/lobby_character_model.h"
#include "game/models/lobby/rare_idle_player.h"

#include "engine/animation/animation_clip.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <functional>

namespace Korvane::ModelsTests {
namespace {

// The pointers stay empty until MakeHands has run, so a test calls it before Attack or any read
// through `model` or `handsAnimator`.
class FpsHandsTest : public AnimatorModelTest {
protected:
    // The object stays inactive while its components and references are put in place, so that the
    // model is activated with its animator and settings already assigned.
    void MakeHands()
    {
        hands = &Engine::CreateObject("hands");
        hands->SetActive(false);
        handsAnimator = hands->AddComponent<Engine::Animator>();
        model = hands->AddComponent<FpsHandCharacterModel>();
        model->animator = handsAnimator;
        model->settings = settings;
        hands->SetActive(true);
        model->SetEquipItemsImmediately({}, {}, 0, false);
        StepFrame();
    }
    // The model takes both flags by reference, hence the two locals. Their results are dropped:
    // the tests judge an attack by the AttackState parameter.
    void Attack(int index)
    {
        bool skip = false;
        bool rootMove = true;
        model->PlayActionAnimation(AnimActionType::AttackRightHand, 0, index, skip, rootMove, 1);
    }

    Engine::SceneObject* hands = nullptr;
    Engine::Ref<Engine::Animator> handsAnimator;
    Engine::Ref<FpsHandCharacterModel> model;
};

// The settings are changed before MakeHands, so the hands start with the bare controller and never
// see the fixture's own attack clips.
TEST_F(FpsHandsTest, AnAttackIndexOutsideTheHandsListPlaysNothing)
{
    // Hands whose controller overrides no attack clip: an empty list, whatever index the caller drew.
    auto bare = Engine::DataAsset::Create<Engine::OverrideController>("hands_bare");
    bare->controller = controller;
    settings->defaultTpsState = TpsState();
    settings->defaultTpsState.animatorController = bare;
    MakeHands();
    EXPECT_EQ(model->GetRightHandAttackRandomMax(0), 0);
    // With a count of 0 no index is valid: 0 is already one past the end, 1 and 7 lie beyond it
    // and -1 below it. AttackState has to stay 0 after each.
    for (const int index : {0, 1, -1, 7}) {
        Attack(index);
        EXPECT_EQ(handsAnimator->GetInteger("AttackState"), 0) << index;
    }
}

// The zoom events are static and carry no character, so the model has to compare its own entity
// with the playing one. The steps go through a different entity, the same one, the end of the
// zoom, and no playing character.
TEST_F(FpsHandsTest, OnlyThePlayingCharactersHandsAimWhenAZoomStartsAndStopWhenItEnds)
{
    MakeHands();
    Engine::SceneObject& me = Engine::CreateObject("me");
    PlayerCharacterEntity& mine = me.AddComponent<PlayerCharacterEntity>();
    Engine::SceneObject& them = Engine::CreateObject("them");
    PlayerCharacterEntity& theirs = them.AddComponent<PlayerCharacterEntity>();
    GameInstance::SetPlayingCharacterAsEntity(Engine::Ref<BasePlayerCharacterEntity>(mine));

    model->SetEntity(Engine::Ref<BaseGameEntity>(theirs));
    ZoomWeaponAbility::OnActivateZoomAbility().Invoke();
    EXPECT_FALSE(model->isAimming) << "another character's hands";
    model->SetEntity(Engine::Ref<BaseGameEntity>(mine));
    ZoomWeaponAbility::OnActivateZoomAbility().Invoke();
    EXPECT_TRUE(model->isAimming);
    ZoomWeaponAbility::OnDeactivateZoomAbility().Invoke();
    EXPECT_FALSE(model->isAimming);
    // The model keeps its entity here while the playing character goes away, so the next zoom
    // start has nobody to match.
    GameInstance::SetPlayingCharacter(nullptr);
    ZoomWeaponAbility::OnActivateZoomAbility().Invoke();
    EXPECT_FALSE(model->isAimming) << "nobody plays";
}

// Index 2 is refused and index 1 is taken, and the parameter becomes 3: AttackState holds an
// animator slot, not the index that was passed in.
TEST_F(FpsHandsTest, AnIndexInsideTheListPlaysItsSlotOnceUntilTheStateClearsIt)
{
    MakeHands();
    Attack(2);
    EXPECT_EQ(handsAnimator->GetInteger("AttackState"), 0);
    Attack(1);
    EXPECT_EQ(handsAnimator->GetInteger("AttackState"), 3);
    // Index 0 is within the list, but slot 3 is still playing, so this call must not replace it.
    Attack(0);
    EXPECT_EQ(handsAnimator->GetInteger("AttackState"), 3);
    // 65 frames of 0.02 s are 1.3 s, long enough for the attack state to end and put the parameter
    // back to 0.
    StepFrames(65);
    EXPECT_EQ(handsAnimator->GetInteger("AttackState"), 0);
}

// The Equip state, its clip and the flag that leads to it are added to the shared controller
// before MakeHands binds it.
TEST_F(FpsHandsTest, EquipStatesWithoutClipsClearTheirFlagSoonAfterEntering)
{
    Engine::ControllerLayer& base = controller->layers[0];
    Engine::StateTransition toEquip;
    toEquip.destination = "Equip";
    toEquip.conditions.push_back({"IsEquippingWeapon", Engine::ConditionMode::If, 0});
    // With no blend time, Equip is already the current state after the single frame stepped below.
    toEquip.duration = 0;
    base.anyStateTransitions.push_back(toEquip);
    controller->AddParameter("IsEquippingWeapon", Engine::ParameterType::Bool);
    // The reference points into the layer's own list of states, so this state is filled in before
    // another could be added.
    Engine::ControllerState& equip = base.states.emplace_back();
    equip.name = "Equip";
    equip.clip = "A_STAND_WEAPON_EQUIP";
    controller->SetClip("A_STAND_WEAPON_EQUIP", Engine::AnimationClip::Create("equip", 3));
    equip.AddBehaviour<WeaponEquipStateBehaviour>();
    MakeHands();
    handsAnimator->SetBool("IsEquippingWeapon", true);
    StepFrame();
    EXPECT_EQ(handsAnimator->GetCurrentStateInfo(0).name, "Equip");
    // One frame entered the state; ten more bring it to about 0.2 s and the next five to about 0.3
    // s. The flag has to clear between those two points.
    StepFrames(10);
    EXPECT_TRUE(handsAnimator->GetBool("IsEquippingWeapon"));  // 0.2 s in
    StepFrames(5);
    EXPECT_FALSE(handsAnimator->GetBool("IsEquippingWeapon"));
}

// A character that carries the in-game model and the lobby model side by side on one animator,
// with `hand` as the container that props are parented to.
class LobbyModelTest : public AnimatorModelTest {
protected:
    // The base SetUp runs first because it creates the content folder that Write puts the
    // templates in.
    void SetUp() override
    {
        AnimatorModelTest::SetUp();
        for (const char* name : {"bat", "flag", "radio"})
            Write(std::string("templates/") + name + ".json", std::string(R"({"name": ")") + name + R"("})");
        character = &Engine::CreateObject("survivor");
        character->SetActive(false);
        hand = Engine::CreateObject("hand_r", character->GetTransform()).GetTransform();
        animator = character->AddComponent<Engine::Animator>();
        model = character->AddComponent<TpsCharacterModel>();
        model->animator = animator;
        model->settings = settings;
        model->equipmentContainers = {EquipmentContainer{"WEAPON_R", hand}};
        lobby = character->AddComponent<LobbyCharacterModel>();
        for (const char* name : {"bat", "flag", "radio"}) {
            EquipmentModel prop;
            prop.remoteMeshPrefab = AssetReferenceGameObject(std::string("templates/") + name + ".json");
            prop.localPosition = {0, 0.1f, 0};
            prop.localScale = {2, 2, 2};
            lobby->objectEachStates.push_back(prop);
        }
        // Entry 1 is the one that lobbyState 2 shows, since state 0 means no prop. Its zero scale
        // differs from the 2 of the others, so the scale alone tells which entry was used.
        lobby->objectEachStates[1].localScale = glm::vec3(0.0f);
        character->SetActive(true);
        StepFrame();
    }
    // Lists whatever hangs under the hand, so a prop left by an overtaken load shows up as an
    // extra name.
    std::vector<std::string> Props() const
    {
        std::vector<std::string> names;
        for (const Engine::Ref<Engine::Transform>& child : hand->Children())
            names.push_back(child->Owner().Name());
        return names;
    }

    Engine::Ref<Engine::Transform> hand;
    Engine::Ref<LobbyCharacterModel> lobby;
};

// The three plays follow each other without a frame between them, so the later ones overtake loads
// that are still pending.
TEST_F(LobbyModelTest, OverlappingPlaysLeaveOnlyTheLatestPropAndAZeroScaleShowsAtOne)
{
    lobby->lobbyState = 1;
    lobby->Play().Forget();
    lobby->lobbyState = 3;
    lobby->Play().Forget();
    lobby->lobbyState = 2;
    lobby->Play().Forget();
    // Play must switch the in-game model off at once, before a prop has arrived; Stop switches it
    // on again.
    EXPECT_FALSE(model->Enabled());
    EXPECT_EQ(animator->GetInteger("LobbyState"), 2);
    ASSERT_TRUE(StepUntil([&] { return static_cast<bool>(lobby->InstantiatedObject()); }));
    // These extra frames give the overtaken loads time to finish; without them a late second prop
    // would go unnoticed.
    StepFrames(10);
    ASSERT_EQ(Props().size(), 1u);
    EXPECT_EQ(lobby->InstantiatedObject()->GetTransform().Parent(), hand.Get());
    EXPECT_EQ(lobby->InstantiatedObject()->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(lobby->InstantiatedObject()->GetTransform().LocalPosition(), glm::vec3(0, 0.1f, 0));

    lobby->lobbyState = 0;
    lobby->Play().Forget();
    StepFrames(10);
    EXPECT_TRUE(Props().empty());
    EXPECT_EQ(animator->GetInteger("LobbyState"), 0);
    lobby->Stop();
    EXPECT_TRUE(model->Enabled());
}

TEST_F(LobbyModelTest, ARareIdleStartsAfterItsRandomDelayAndAnyActionCountsAsBusy)
{
    RareIdlePlayer& rareIdle = character->AddComponent<RareIdlePlayer>();
    rareIdle.animator = animator;
    StepFrame();
    EXPECT_FALSE(rareIdle.Enabled());  // no player entity: it switches itself off
    EXPECT_GE(rareIdle.Delay(), 12.0f);
    EXPECT_LE(rareIdle.Delay(), 15.0f);
    const float delay = rareIdle.Delay();
    rareIdle.SetEnabled(true);
    // The steps follow the delay that was drawn: 13 s is about 650 frames of 0.02 s, so 648 frames
    // fall just short and four more pass it. The margin of two frames on each side absorbs the
    // truncating cast and float rounding.
    StepFrames(static_cast<int>(delay / 0.02f) - 2);
    EXPECT_FALSE(animator->GetBool("IsIdleRare"));
    StepFrames(4);
    EXPECT_TRUE(animator->GetBool("IsIdleRare"));
    rareIdle.ProceedReset();
    EXPECT_FALSE(animator->GetBool("IsIdleRare"));
    EXPECT_EQ(rareIdle.Elapsed(), 0.0f);

    struct Case {
        const char* what;
        std::function<void()> apply;
        ExtraMovementState stance;
    };
    // Restores each animator parameter that a case below changes, so that a case differs from
    // standing still in one thing only.
    const auto reset = [&] {
        animator->SetBool("IsPoseFighting", false);
        animator->SetBool("IsGround", true);
        animator->SetFloat("HorizontalMove", 0);
        animator->SetFloat("VerticalMove", 0);
        animator->SetInteger("DeadState", 0);
    };
    reset();
    // Standing still must not count as busy, or the cases below would pass without their own
    // change mattering.
    EXPECT_FALSE(RareIdlePlayer::IsBusy(*animator, ExtraMovementState::None));
    // Crouching changes no parameter because it arrives as the stance argument; the other cases
    // keep the stance at None.
    const Case cases[] = {
        {"crouching", [] {}, ExtraMovementState::IsCrouching},
        {"jumping", [&] { animator->SetBool("IsGround", false); }, ExtraMovementState::None},
        {"forward", [&] { animator->SetFloat("VerticalMove", 0.5f); }, ExtraMovementState::None},
        {"right", [&] { animator->SetFloat("HorizontalMove", 0.5f); }, ExtraMovementState::None},
        {"fighting", [&] { animator->SetBool("IsPoseFighting", true); }, ExtraMovementState::None},
        {"dead", [&] { animator->SetInteger("DeadState", 1); }, ExtraMovementState::None},
    };
    for (const Case& c : cases) {
        reset();
        c.apply();
        EXPECT_TRUE(RareIdlePlayer::IsBusy(*animator, c.stance)) << c.what;
    }
}

// The rare idle sits on a separate player object but drives the survivor's animator, so the flag
// is read from there.
TEST_F(LobbyModelTest, TheLocalPlayersCharacterPlaysNoRareIdleInFirstPersonView)
{
    Engine::SceneObject& player = Engine::CreateObject("player");
    player.SetActive(false);
    PlayerCharacterEntity& entity = player.AddComponent<PlayerCharacterEntity>();
    CharacterModelManager& models = player.AddComponent<CharacterModelManager>();
    RareIdlePlayer& rareIdle = player.AddComponent<RareIdlePlayer>();
    rareIdle.animator = animator;
    rareIdle.entity = entity;
    player.SetActive(true);
    entity.ModelManager = models;
    animator->SetBool("IsGround", true);
    GameInstance::SetPlayingCharacterAsEntity(Engine::Ref<BasePlayerCharacterEntity>(entity));

    struct Case {
        bool isFps;
        bool idleAfter;
    };
    // Third person goes first: it shows that the flag survives a frame in this setup, so its
    // clearing in the second case comes from the view.
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        models.SetIsFps(c.isFps);
        animator->SetBool("IsIdleRare", true);
        StepFrame();
        EXPECT_EQ(animator->GetBool("IsIdleRare"), c.idleAfter) << "first person: " << c.isFps;
    }
    GameInstance::SetPlayingCharacter(nullptr);
}

}  // namespace
}  // namespace Korvane::ModelsTests
