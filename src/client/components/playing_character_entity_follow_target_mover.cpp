/*
 * Moves the character to the target, not the target to the character. Each LateUpdate looks up the
 * playing entity afresh, so a change of character needs no rebinding, and skips the frame while
 * either one is missing.
 */
#include "client/components/playing_character_entity_follow_target_mover.h"

#include "engine/base/describe.h"
#include "engine/scene/transform.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::PlayingCharacterEntityFollowTargetMover, Engine::Component, FIELDS(targetTransform));

namespace Korvane {

void PlayingCharacterEntityFollowTargetMover::LateUpdate()
{
    const Engine::Ref<BasePlayerCharacterEntity> entity = GameInstance::PlayingCharacterEntity();
    if (!entity || !targetTransform)
        return;
    Engine::Transform& transform = entity->GetTransform();
    transform.SetPosition(targetTransform->Position());
    transform.SetRotation(targetTransform->Rotation());
}

}  // namespace Korvane
