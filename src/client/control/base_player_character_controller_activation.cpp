#include "client/control/base_player_character_controller.h"

#include "engine/scene/transform.h"
#include "game/entities/activatable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_pet_hooks.h"

#include <glm/geometric.hpp>

namespace Korvane {

namespace base_player_character_controller_activation {

/// The distance test shared by the three activation rules: an empty entity, no playing character or a distance
/// beyond the entity's activatable distance fails; exactly at it passes.
bool WithinActivatableDistance(const Engine::Ref<IBaseActivatableEntity>& entity)
{
    if (!entity)
        return false;
    const Engine::Ref<BasePlayerCharacterEntity> playing = BasePlayerCharacterController::PlayingCharacterEntity();
    if (!playing)
        return false;
    const float distance = glm::distance(playing->EntityTransform().Position(), entity->EntityTransform().Position());
    return distance <= entity->GetActivatableDistance();
}

/// Whether the entity is a player's pet companion (the title's class, known through its hooks).
bool IsPet(const Engine::Ref<ITargetableEntity>& entity)
{
    const std::shared_ptr<IPlayerPetHooks>& hooks = IPlayerPetHooks::Installed();
    const Engine::Ref<BaseGameEntity> gameEntity = entity.As<BaseGameEntity>();
    return hooks && gameEntity && hooks->IsPet(*gameEntity);
}

}  // namespace base_player_character_controller_activation

namespace {
namespace Activation = base_player_character_controller_activation;
}  // namespace

bool BasePlayerCharacterController::CanActivate(const Engine::Ref<IActivatableEntity>& entity) const
{
    return Activation::WithinActivatableDistance(entity) && entity->CanActivate();
}

bool BasePlayerCharacterController::CanHoldActivate(const Engine::Ref<IHoldActivatableEntity>& entity) const
{
    return Activation::WithinActivatableDistance(entity) && entity->CanHoldActivate();
}

bool BasePlayerCharacterController::CanPickupActivate(const Engine::Ref<IPickupActivatableEntity>& entity) const
{
    return Activation::WithinActivatableDistance(entity) && entity->CanPickupActivate();
}

bool BasePlayerCharacterController::ShouldShowActivateButtons()
{
    // A pet is used through its emote button, never the activate button.
    if (Activation::IsPet(_selectedEntity))
        return false;
    return CanActivate(_selectedEntity.As<IActivatableEntity>());
}

bool BasePlayerCharacterController::ShouldShowEmoteButtons(const Engine::Ref<PetEmoteController>& emoteController)
{
    if (!Activation::IsPet(_selectedEntity) || !CanActivate(_selectedEntity.As<IActivatableEntity>()))
        return false;
    const Engine::Ref<BaseGameEntity> pet = _selectedEntity.As<BaseGameEntity>();
    if (emoteController)
        IPlayerPetHooks::Installed()->SetEmoteController(*pet, emoteController);
    return true;
}

bool BasePlayerCharacterController::ShouldShowHoldActivateButtons()
{
    return CanHoldActivate(_selectedEntity.As<IHoldActivatableEntity>());
}

bool BasePlayerCharacterController::ShouldShowPickUpButtons()
{
    return CanPickupActivate(_selectedEntity.As<IPickupActivatableEntity>());
}

}  // namespace Korvane
