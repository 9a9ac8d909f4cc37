/*
 * Ties one character view to the game-wide playing character event. Waking subscribes and pushes
 * the present character through the same handler that serves later changes; destruction
 * unsubscribes, pushes null and lets the view go.
 */
#include "client/ui/character/ui_update_current_character.h"

#include "client/ui/character/ui_character.h"
#include "engine/base/describe.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"

DESCRIBE(Korvane::UIUpdateCurrentCharacter, Engine::Component, FIELDS(uiCharacter));

namespace Korvane {

void UIUpdateCurrentCharacter::Awake()
{
    // Clearing this object's listeners first keeps a repeated Awake from subscribing twice.
    GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    GameInstance::OnSetPlayingCharacterEvent().AddListener(
        *this, &UIUpdateCurrentCharacter::GameInstance_onSetPlayingCharacter);
    GameInstance_onSetPlayingCharacter(GameInstance::PlayingCharacter());
}

void UIUpdateCurrentCharacter::OnDestroy()
{
    GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    // Has to come before uiCharacter is dropped, because the handler skips an unset view.
    GameInstance_onSetPlayingCharacter(nullptr);
    uiCharacter = nullptr;
}

void UIUpdateCurrentCharacter::GameInstance_onSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& record)
{
    if (uiCharacter)
        uiCharacter->SetData(CharacterDataHandle(record));
}

}  // namespace Korvane
