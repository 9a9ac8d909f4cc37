/*
 * Copies the playing character's current and maximum values into the gauges on every update, then
 * asks the gameplay rule whether to show the hunger and thirst warnings. It keeps no state of its
 * own: everything is read afresh from the game instance.
 */
#include "client/ui/scenes/ui_playing_character_status.h"

#include "engine/base/describe.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/base_gameplay_rule.h"

DESCRIBE(Korvane::UIPlayingCharacterStatus, Engine::Component,
         FIELDS(uiGageHp, uiGageStamina, uiGageFood, uiGageWater, hungryWarning, thirstyWarning));

namespace Korvane {

void UIPlayingCharacterStatus::Update()
{
    const Engine::Ref<BasePlayerCharacterEntity> character = GameInstance::PlayingCharacterEntity();
    // Leaving here also keeps the warnings as they were, not just the gauges.
    if (!character)
        return;
    uiGageHp.Update(character->CurrentHp(), character->MaxHp());
    uiGageStamina.Update(character->CurrentStamina(), character->MaxStamina());
    uiGageFood.Update(character->CurrentFood(), character->MaxFood());
    uiGageWater.Update(character->CurrentWater(), character->MaxWater());
    const Engine::Ref<GameInstance>& instance = GameInstance::Singleton();
    // Without an instance or a rule both warnings are hidden, while the gauges still update.
    const Engine::Ref<BaseGameplayRule> rule = instance ? instance->GameplayRule() : nullptr;
    const auto show = [](const Engine::Ref<Engine::SceneObject>& warning, bool shown) {
        // Switches the object only on a change, since this runs on every update.
        if (warning && warning->ActiveSelf() != shown)
            warning->SetActive(shown);
    };
    show(hungryWarning, rule && rule->IsHungry(*character));
    show(thirstyWarning, rule && rule->IsThirsty(*character));
}

}  // namespace Korvane
