/*
 * Builds in memory what the animator tests need: a controller with its parameters, layers and
 * states, a rifle override with the attack clips, and settings that point at the override. SetUp
 * prepares these shared assets, and MakeCharacter then creates a character that uses the settings,
 * so it has to run after SetUp. States leave Idle when a parameter matches and come back at the
 * end of their clip or when the parameter is reset. TearDown empties the static animation cache
 * before the base fixture is torn down.
 */
#include "animator_fixture.h"

#include "game/models/animator/cache_animations.h"
#include "game/models/behaviours/animation_state_behaviours.h"

#include "engine/animation/animation_clip.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"

namespace Korvane::ModelsTests {

namespace {
// Makes a transition with a single condition and no blend time, so a test sees the new state
// without a crossfade in between. The threshold matters for comparisons such as Equals; the If and
// IfNot callers leave it at 0.
Engine::StateTransition When(std::string destination, std::string parameter, Engine::ConditionMode mode,
                             float threshold = 0)
{
    Engine::StateTransition transition;
    transition.destination = std::move(destination);
    transition.conditions.push_back({std::move(parameter), mode, threshold});
    transition.duration = 0;
    return transition;
}

// Makes a transition without conditions that waits for one full pass of the clip (exitTime 1) and
// then switches without a blend.
Engine::StateTransition AtEnd(std::string destination)
{
    Engine::StateTransition transition;
    transition.destination = std::move(destination);
    transition.hasExitTime = true;
    transition.exitTime = 1;
    transition.duration = 0;
    return transition;
}
}  // namespace

void AnimatorModelTest::SetUp()
{
    ModelTest::SetUp();
    controller = Engine::DataAsset::Create<Engine::AnimationController>("survivor_tps");
    using Engine::ParameterType;
    for (const char* name : {"AttackState", "ReloadState", "DeadState", "HitState", "LobbyState"})
        controller->AddParameter(name, ParameterType::Int);
    for (const char* name : {"HorizontalMove", "VerticalMove", "AttackSpeed"})
        controller->AddParameter(name, ParameterType::Float);
    for (const char* name : {"IsMoving", "IsJumping", "IsGround", "IsStand", "IsCrouch", "IsProne", "IsWalk", "IsSwim",
                             "IsIdleRare", "IsPoseFighting"})
        controller->AddParameter(name, ParameterType::Bool);
    controller->AddLayer("Base");
    for (const char* name : {"Stand Upper Actions", "Crouch Upper Actions", "Prone Upper Actions", "Pose Hand R"})
        controller->AddLayer(name);
    // Taken after the last AddLayer, since growing the list of layers could move them and leave
    // this reference dangling. The other layers get no states.
    Engine::ControllerLayer& base = controller->layers[0];

    // Each state is completed before the next emplace_back, because adding a state may move the
    // earlier ones and invalidate references to them.
    Engine::ControllerState& idle = base.states.emplace_back();
    idle.name = "Idle";
    idle.clip = "A_STAND_IDLE";
    // The attack is chosen by number: AttackState 1 leads to Attack1 and 3 to Attack3, while 2 has
    // no transition and leaves the character in Idle.
    idle.transitions = {When("Attack1", "AttackState", Engine::ConditionMode::Equals, 1),
                        When("Attack3", "AttackState", Engine::ConditionMode::Equals, 3),
                        When("Reload", "ReloadState", Engine::ConditionMode::Equals, 1),
                        When("StandToCrouch", "IsCrouch", Engine::ConditionMode::If)};
    for (const auto& [name, clip] : {std::pair{"Attack1", "A_STAND_ATTACK_01"}, {"Attack3", "A_STAND_ATTACK_03"}}) {
        Engine::ControllerState& attack = base.states.emplace_back();
        attack.name = name;
        attack.clip = clip;
        attack.transitions = {AtEnd("Idle")};
        attack.AddBehaviour<AttackStateBehaviour>();
    }
    Engine::ControllerState& reload = base.states.emplace_back();
    reload.name = "Reload";
    reload.clip = "A_STAND_RELOAD";
    reload.transitions = {AtEnd("Idle")};
    // The rates are fractions of the clip length. With the 2 s reload clip set below, the triggers
    // fall at 0.6 s and 1.2 s.
    reload.AddBehaviour<ReloadStateBehaviour>().triggerDurationRates = {0.3f, 0.6f};
    Engine::ControllerState& change = base.states.emplace_back();
    change.name = "StandToCrouch";
    change.clip = "A_CHANGE_STAND_TO_CROUCH";
    // Crouching passes through this change state on the way down, whereas standing up goes
    // straight from CrouchIdle to Idle once IsCrouch is false.
    change.transitions = {AtEnd("CrouchIdle")};
    change.AddBehaviour<MovementStateChangingBehaviour>();
    Engine::ControllerState& crouch = base.states.emplace_back();
    crouch.name = "CrouchIdle";
    crouch.clip = "A_CROUCH_IDLE";
    crouch.transitions = {When("Idle", "IsCrouch", Engine::ConditionMode::IfNot)};

    controller->SetClip("A_STAND_IDLE", Engine::AnimationClip::Create("idle", 6, true));
    controller->SetClip("A_STAND_RELOAD", Engine::AnimationClip::Create("reload", 2));
    controller->SetClip("A_CHANGE_STAND_TO_CROUCH", Engine::AnimationClip::Create("stand_to_crouch", 0.5f));
    controller->SetClip("A_CROUCH_IDLE", Engine::AnimationClip::Create("crouch", 2.5f, true));

    rifle = Engine::DataAsset::Create<Engine::OverrideController>("survivor_rifle");
    rifle->controller = controller;
    // The controller is given no clips for the two attack names, so the 1.2 s shots come from this
    // override alone.
    rifle->SetClip("A_STAND_ATTACK_01", Engine::AnimationClip::Create("shoot", 1.2f));
    rifle->SetClip("A_STAND_ATTACK_03", Engine::AnimationClip::Create("shoot_burst", 1.2f));

    settings = Engine::DataAsset::Create<TpsCharacterModelSettings>("survivor_settings");
    settings->defaultTpsState.animatorController = rifle;
    settings->defaultTpsState.enableMainHandIk = true;
    settings->defaultTpsState.enableSupportHandIk = true;
    settings->defaultTpsState.enableAimIk = true;
    settings->defaultTpsState.enableLookAtIk = true;
    settings->defaultTpsState.enableSwayNBob = true;
}

void AnimatorModelTest::TearDown()
{
    // The cache is reached without an instance and would outlive the test, so its entries are
    // dropped here to keep them from reaching the next one.
    CacheAnimationsManager::CacheAnims().clear();
    ModelTest::TearDown();
}

void AnimatorModelTest::MakeCharacter()
{
    character = &Engine::CreateObject("survivor");
    // Kept inactive while the components are added and wired, so that the model already has its
    // animator and settings when it is activated. Calling MakeCharacter again redirects character,
    // animator and model to the new object.
    character->SetActive(false);
    animator = character->AddComponent<Engine::Animator>();
    model = character->AddComponent<TpsCharacterModel>();
    model->animator = animator;
    model->settings = settings;
    character->SetActive(true);
}

}  // namespace Korvane::ModelsTests
