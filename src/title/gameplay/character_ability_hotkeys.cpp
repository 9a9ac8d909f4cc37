/*
 * Polls two key bindings per update and forwards a press to the toggles of the playing character's
 * ability component, which is looked up again on such a press rather than stored, so a change of
 * character needs no handling here.
 */
#include "title/gameplay/character_ability_hotkeys.h"

#include "client/control/input/input_manager.h"
#include "engine/base/describe.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "title/gameplay/character_ability_state_component.h"

namespace Dravel {

namespace {

// An unset key or an empty button name is skipped before the input manager is asked, so either
// half of a binding may be left out.
bool Pressed(Engine::KeyCode key, const std::string& button)
{
    return (key != Engine::KeyCode::None && Korvane::InputManager::GetKeyDown(key)) ||
           (!button.empty() && Korvane::InputManager::GetButtonDown(button));
}

}  // namespace

void CharacterAbilityHotkeys::Update()
{
    const bool flashLight = Pressed(flashLightKey, flashLightButton);
    const bool nightVision = Pressed(nightVisionKey, nightVisionButton);
    if (!flashLight && !nightVision)
        return;
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> playing = Korvane::GameInstance::PlayingCharacterEntity();
    const Engine::Ref<CharacterAbilityStateComponent> abilities =
        playing ? playing->GetComponent<CharacterAbilityStateComponent>() : nullptr;
    if (!abilities)
        return;
    if (flashLight)
        abilities->ToggleFlashLight();
    if (nightVision)
        abilities->ToggleNightVision();
}

DESCRIBE(CharacterAbilityHotkeys, Engine::Component,
         FIELDS(flashLightKey, flashLightButton, nightVisionKey, nightVisionButton));

}  // namespace Dravel
