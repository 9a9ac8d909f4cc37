/*
 * Presents what a purchase brought, falling back from the panel's reward view to the global
 * scene's and then to a plain message.
 */
#include "client/ui/items/ui_offer_list.h"

#include "client/ui/character/ui_rewarding.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"

namespace Korvane {

void UIOfferList::ShowRewards(Engine::Ref<UIRewarding>& uiRewarding, const UIRewardingData& data, UITextKeys success)
{
    if (!uiRewarding && UISceneGlobal::Singleton())
        uiRewarding = UISceneGlobal::Singleton()->uiRewarding;
    if (uiRewarding) {
        uiRewarding->SetData(data);
        uiRewarding->Show();
    } else if (UISceneGlobal::Singleton()) {
        // Reached when neither the panel nor the scene has a reward view; with no scene either,
        // the call does nothing.
        UISceneGlobal::Singleton()->ShowMessageDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_SUCCESS)),
                                                      LanguageManager::GetText(KeyName(success)), true);
    }
}

}  // namespace Korvane
