/*
 * Builds the movement logic for a body and passes engine events on to it. CreateFunctions has to
 * run first: trigger and owner events that arrive earlier stop at a null check, while the
 * animator's move event is hooked up there.
 */
#include "game/entities/movement/built_in_entity_movement_3d_component.h"

#include "game/entities/base_game_entity.h"

#include "engine/animation/animator.h"

namespace Korvane {

void BuiltInEntityMovement3DComponent::CreateFunctions()
{
    if (_animator)
        _animator->onAnimatorMove.AddListener(*this, &BuiltInEntityMovement3DComponent::OnAnimatorMove);
    Engine::Ref<BaseGameEntity> entity = Entity();
    _functions = std::make_unique<BuiltInEntityMovementFunctions3D>(*entity, _animator, *this, *this, *this);
    // The subclass writes its settings into _functions here, so the object has to be made first.
    SetupFunctions();
    _functions->ClearNavPaths();
    _functions->ClearLagMoveSpeedRate();
}

void BuiltInEntityMovement3DComponent::OnSetOwnerClient(bool isOwnerClient)
{
    BaseNetworkedGameEntityComponent::OnSetOwnerClient(isOwnerClient);
    if (_functions)
        _functions->OnSetOwnerClient();
}

void BuiltInEntityMovement3DComponent::OnTriggerEnter(Engine::Collider& other)
{
    if (_functions)
        _functions->OnTriggerEnter(other);
}

void BuiltInEntityMovement3DComponent::OnTriggerExit(Engine::Collider& other)
{
    if (_functions)
        _functions->OnTriggerExit(other);
}

void BuiltInEntityMovement3DComponent::OnAnimatorMove()
{
    _functions->OnAnimatorMove();
}

}  // namespace Korvane
