/*
 * Counts idle time each frame and raises the rare idle flag once a randomly drawn delay has
 * passed. Update runs the cancel test before it adds the frame's time, so a busy character never
 * gathers more than one frame of waiting. The animator flag itself is the shared state: it is set
 * here, and while it stands the count is held down.
 */
#include "game/models/lobby/rare_idle_player.h"

#include "game/entities/movement/entity_movement.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/models/character_model_manager.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"

namespace Korvane {

const int RareIdlePlayer::PARAM_IS_IDLE_RARE = Engine::Animator::HashOf("IsIdleRare");

void RareIdlePlayer::Start()
{
    _delay = Engine::Random::Range(randomDelayMin, randomDelayMax);
    if (!animator)
        animator = GetComponentInChildren<Engine::Animator>();
    if (!entity)
        entity = GetComponent<BasePlayerCharacterEntity>();
    if (!entity)
        SetEnabled(false);
}

void RareIdlePlayer::Update()
{
    ProceedResetIfNeeded();
    _elasped += Engine::Time::DeltaTime();
    // With a delay of 13, the flag goes up on the first frame that brings the count above 13; the
    // next delay is drawn at that moment.
    if (animator && !animator->GetBool(PARAM_IS_IDLE_RARE) && _elasped > _delay) {
        _delay = Engine::Random::Range(randomDelayMin, randomDelayMax);
        animator->SetBool(PARAM_IS_IDLE_RARE, true);
    }
}

void RareIdlePlayer::ProceedReset()
{
    _elasped = 0;
    if (animator)
        animator->SetBool(PARAM_IS_IDLE_RARE, false);
}

bool RareIdlePlayer::IsBusy(const Engine::Animator& animator, Korvane::ExtraMovementState extraMovementState)
{
    return animator.GetBool("IsPoseFighting") || !animator.GetBool("IsGround") ||
           animator.GetFloat("HorizontalMove") > 0.05f || animator.GetFloat("VerticalMove") > 0.05f ||
           animator.GetInteger("DeadState") > 0 || extraMovementState != ExtraMovementState::None;
}

void RareIdlePlayer::ProceedResetIfNeeded()
{
    if (!entity || !animator)
        return;
    // Holding the count at zero here makes the next wait start when the flag falls, not when it
    // rose.
    if (animator->GetBool(PARAM_IS_IDLE_RARE))
        _elasped = 0;
    if (IsBusy(*animator, entity->ExtraMovementState())) {
        ProceedReset();
        return;
    }
    // The shooter controller shows the local player's character in first person through its model manager; no rare
    // idle plays behind the first-person arms.
    if (entity == GameInstance::PlayingCharacterEntity() && entity->ModelManager && entity->ModelManager->IsFps())
        ProceedReset();
}

}  // namespace Korvane

DESCRIBE(Korvane::RareIdlePlayer, Engine::Component, FIELDS(animator, entity, randomDelayMin, randomDelayMax));
