/*
 * Puts the outcome of web calls and plain messages of the account screens on the screen, and holds
 * no state of its own. A screen passes its result to ShowUnhandled and stops when that answers
 * true. The message helpers prefer the global scene dialog and fall back to the dialog installed
 * for networking, while the confirmation uses the global one alone.
 */
#include "client/ui/mmo/mmo_ui_results.h"

#include "client/ui/scenes/ui_scene_global.h"
#include "engine/scene/scene_object.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_operations.h"
#include "game/character/player_value_records.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "game/network/game_networking_reponse_utils.h"
#include "game/network/network_ui_interfaces.h"

namespace Korvane::MMO {

bool MmoUI::ShowUnhandled(const RestRecords::IResult& result, bool unreadable)
{
    const bool failed = RestRecords::IsError(result);
    // A success without its record gets past this test with an empty error text: failed is false,
    // unreadable is true, and the caller is told to stop.
    if (!failed && !unreadable)
        return false;
    // Without a dialog installed nothing shows, but the call still takes its failure path.
    GameNetworkingReponseUtils::ShowUnhandledResponseMessageDialog(
        WebResultView{result.StringContent(), failed ? result.Error() : std::string(), result.IsNetworkError(), true});
    return true;
}

void MmoUI::SetBusy(const Engine::Ref<Engine::SceneObject>& preloader, bool busy)
{
    if (preloader)
        preloader->SetActive(busy);
}

std::string MmoUI::Text(UITextKeys key)
{
    // Texts are looked up by the name of the key, not its number.
    return LanguageManager::GetText(KeyName(key));
}

void MmoUI::ShowError(const std::string& description)
{
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
        global->ShowMessageDialog(Text(UITextKeys::UI_LABEL_ERROR), description, true);
    else if (const Engine::Ref<IMessageDialog>& dialog = GameNetworkingReponseUtils::MessageDialog())
        dialog->ShowMessageDialog(Text(UITextKeys::UI_LABEL_ERROR), description);
}

void MmoUI::ShowMessage(UITextKeys title, UITextKeys description)
{
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
        global->ShowMessageDialog(Text(title), Text(description), true);
    else if (const Engine::Ref<IMessageDialog>& dialog = GameNetworkingReponseUtils::MessageDialog())
        dialog->ShowMessageDialog(Text(title), Text(description));
}

bool MmoUI::CanPay(CurrencyType currency, std::int64_t price)
{
    // Tested before the character, so such a type is refused even while no character is playing.
    if (static_cast<std::uint8_t>(currency) > static_cast<std::uint8_t>(CurrencyType::SkinShard))
        return false;
    const std::shared_ptr<IPlayerCharacterData>& character = GameInstance::PlayingCharacter();
    UserCurrencies changes;
    // The changes are a local needed for the call and dropped on return; callers get only the yes
    // or no.
    return !character ||
           PlayerCharacterDataExtensions::HasEnoughUserCurrenyAmount(*character, currency, price, changes);
}

void MmoUI::ShowConfirm(UITextKeys title, UITextKeys description, std::function<void()> onYes)
{
    // The flags turn OK off and Yes and No on. Without the global dialog nothing opens and onYes
    // does not run.
    if (const Engine::Ref<UISceneGlobal>& global = UISceneGlobal::Singleton())
        global->ShowMessageDialog(Text(title), Text(description), false, true, true, false, {}, std::move(onYes));
}

}  // namespace Korvane::MMO
