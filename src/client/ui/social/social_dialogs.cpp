/*
 * Fills the global message dialog for the social screens, turning text keys into texts of the
 * current language on each call. A confirmation hands its callback to the dialog and returns at
 * once, so the caller's work continues only from there.
 */
#include "client/ui/social/social_dialogs.h"

#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/format.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

#include <utility>

namespace Korvane {

void SocialDialogs::Confirm(UITextKeys title, UITextKeys description, const std::string& argument,
                            std::function<void()> onYes)
{
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    dialogs->ShowMessageDialog(LanguageManager::GetText(KeyName(title)),
                               Engine::Strings::Format(LanguageManager::GetText(KeyName(description)), argument), false,
                               true, true, false, {}, std::move(onYes));
}

// The message is shown as it is, without placeholders being filled in.
void SocialDialogs::Error(UITextKeys message)
{
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    dialogs->ShowMessageDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_ERROR)),
                               LanguageManager::GetText(KeyName(message)), true);
}

}  // namespace Korvane
