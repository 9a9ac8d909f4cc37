/*
 * Checks the playing character's hit points at the moment of the call and raises one of two
 * events, adding a dialog on refusal. Having no playing character counts as a refusal, just like 0
 * hit points.
 */
#include "client/components/do_action_while_alive_only.h"

#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/describe.h"
#include "game/character/player_character_data.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

DESCRIBE(Korvane::DoActionWhileAliveOnly, Engine::Component,
         FIELDS(onAbleToDoAction, onNotAbleToDoAction, notAbleToDoActionMessage,
                languageSpecificNotAbleToDoActionMessages),
         METHODS(DoAction));

namespace Korvane {

void DoActionWhileAliveOnly::DoAction()
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    if (playing && playing->CurrentHp() > 0) {
        onAbleToDoAction.Invoke();
        return;
    }
    onNotAbleToDoAction.Invoke();
    // The refusal event has fired by now, so its listeners hear it even when there is no global
    // scene to show the dialog.
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
        global->ShowMessageDialog(
            LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_ERROR), ""),
            Language::GetText(languageSpecificNotAbleToDoActionMessages, notAbleToDoActionMessage), true);
}

}  // namespace Korvane
