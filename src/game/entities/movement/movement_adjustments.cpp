/*
 * Switches an entity's collision shape, or the target of a child transform, between standing,
 * crouching, crawling and swimming settings. The two shape components remember the last water and
 * posture state and lend both to PickShape, which compares them with the entity's present state
 * and returns settings just when something changed. The transform component keeps no such history:
 * its late update stores a target and its next update slides towards it. A component that
 * EntityAwake did not find turns the late update into a no-op.
 */
#include "game/entities/movement/movement_adjustments.h"

#include "game/entities/base_game_entity.h"

#include "engine/base/time.h"
#include "engine/base/vector_maths.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/scene/transform.h"

namespace Korvane {

namespace movement_adjustments {

/// Which posture shape to apply this late update, if any. Leaving water re-applies the current posture so the swim
/// shape never stays on land.
template <class Settings>
const Settings* PickShape(BaseGameEntity& entity, bool& previousIsUnderWater, ExtraMovementState& previousExtra,
                          const Settings& stand, const Settings& crouch, const Settings& crawl, const Settings& swim)
{
    const bool underWater = MovementStateExtensions::Has(entity.MovementState(), MovementState::IsUnderWater);
    const ExtraMovementState extra = entity.ExtraMovementState();
    const Settings* picked = nullptr;
    // A posture change while still under water picks nothing, since neither branch matches.
    // Example: dive standing (swim), crouch below, then surface: the second branch sees
    // previousIsUnderWater and picks crouch.
    if (underWater && !previousIsUnderWater) {
        picked = &swim;
    } else if (!underWater && (previousIsUnderWater || extra != previousExtra)) {
        picked = extra == ExtraMovementState::IsCrawling    ? &crawl
                 : extra == ExtraMovementState::IsCrouching ? &crouch
                                                            : &stand;
    }
    // Both memories are updated even when nothing was picked, so one change yields one Apply. An
    // entity that begins on land with no extra state therefore keeps the shape it was set up with
    // until its first change.
    previousIsUnderWater = underWater;
    previousExtra = extra;
    return picked;
}

}  // namespace movement_adjustments

void CharacterControllerAdjustment::EntityAwake()
{
    _controller = GetComponent<Engine::CharacterController>();
}

void CharacterControllerAdjustment::EntityLateUpdate()
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!_controller || !entity)
        return;
    if (const Settings* settings =
            movement_adjustments::PickShape(*entity, _previousIsUnderWater, _previousExtraMovementState, standSettings,
                                            crouchSettings, crawlSettings, swimSettings))
        Apply(*settings);
}

void CharacterControllerAdjustment::Apply(const Settings& settings)
{
    if (!_controller)
        return;
    _controller->SetCenter(settings.center);
    _controller->SetRadius(settings.radius);
    _controller->SetHeight(settings.height);
}

void MovementColliderAdjustment::EntityAwake()
{
    _capsule = GetComponent<Engine::CapsuleCollider>();
}

void MovementColliderAdjustment::EntityLateUpdate()
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!_capsule || !entity)
        return;
    if (const Settings* settings =
            movement_adjustments::PickShape(*entity, _previousIsUnderWater, _previousExtraMovementState, standSettings,
                                            crouchSettings, crawlSettings, swimSettings))
        Apply(*settings);
}

void MovementColliderAdjustment::Apply(const Settings& settings)
{
    if (!_capsule)
        return;
    _capsule->SetCenter(settings.center);
    _capsule->SetRadius(settings.radius);
    _capsule->SetHeight(settings.height);
    // The enum values 0, 1 and 2 are passed on as the axis index, so their numbers must not be
    // reordered.
    _capsule->SetDirection(static_cast<int>(settings.direction));
}

void MovementTransformAdjustment::EntityUpdate()
{
    if (!targetTransform)
        return;
    // Scaling by the frame time makes the slide independent of the frame rate: at speed 5 and a
    // 0.02 s frame it moves at most 0.1 units, and it stops on the target without passing it.
    targetTransform->SetLocalPosition(Engine::Maths::MoveTowards(targetTransform->LocalPosition(), _targetPosition,
                                                                 translateSpeed * Engine::Time::DeltaTime()));
}

void MovementTransformAdjustment::EntityLateUpdate()
{
    Engine::Ref<BaseGameEntity> entity = Entity();
    if (!targetTransform || !entity)
        return;
    const ExtraMovementState extra = entity->ExtraMovementState();
    // Water is tested first, so it wins over crawling and crouching. Repeating this each late
    // update is cheap, as Apply just stores the target.
    if (MovementStateExtensions::Has(entity->MovementState(), MovementState::IsUnderWater))
        Apply(swimSettings);
    else if (extra == ExtraMovementState::IsCrawling)
        Apply(crawlSettings);
    else if (extra == ExtraMovementState::IsCrouching)
        Apply(crouchSettings);
    else
        Apply(standSettings);
}

}  // namespace Korvane
