/*
 * Forwards two lookups to the game instance singleton, so the component templates can use them
 * from forward declarations alone; without an instance the rule is empty.
 */
#include "game/entities/game_entity_component.h"

#include "game/instance/game_instance.h"

namespace Korvane::GameEntityComponentAccess {

const Engine::Ref<GameInstance>& CurrentGameInstance()
{
    return GameInstance::Singleton();
}

Engine::Ref<BaseGameplayRule> CurrentGameplayRule()
{
    const Engine::Ref<GameInstance>& instance = GameInstance::Singleton();
    return instance ? instance->GameplayRule() : Engine::Ref<BaseGameplayRule>();
}

}  // namespace Korvane::GameEntityComponentAccess
