#include "game/entities/game_entity_component.h"

#include "game/instance/game_instance.h"

namespace Korvane::GameEntityComponentAccess {

Engine::Ref<GameInstance> CurrentGameInstance()
{
    return GameInstance::Singleton();
}

Engine::Ref<BaseGameplayRule> CurrentGameplayRule()
{
    Engine::Ref<GameInstance> instance = GameInstance::Singleton();
    return instance ? instance->GameplayRule() : Engine::Ref<BaseGameplayRule>();
}

}  // namespace Korvane::GameEntityComponentAccess
