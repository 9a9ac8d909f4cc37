/*
 * Runs the dialog that shows what duplicate unlockables from claimed mail were exchanged for. The
 * dialog's Show builds one entry per exchange, gives each a longer delay than the one before, and
 * adds up the amounts per currency for the title and summary. Each entry then runs its own timer
 * from OnEnable and swaps its icon for the currency in ShowExchange. OnClickConfirm either cuts
 * the timers short or hides the dialog, and OnHide runs the caller's action.
 */
#include "client/ui/social/ui_mail_exchange.h"

#include "client/ui/character/ui_component_extensions.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_craft_list.h"
#include "engine/base/format.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/image_graphic.h"
#include "game/instance/language_manager.h"
#include "game/instance/ui_text_keys.h"
#include "services/mmo/auth/account_rules.h"

#include <algorithm>
#include <cstdlib>
#include <string>

DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIMailExchangeUnlockableEntry,
                            FIELDS(textCurrency, textStack, imageIcon, uiFxTransition, delayTransition),
                            METHODS(StopTransition, ShowExchange));
DESCRIBE(Korvane::UIMailDialogExchangeUnlockable, Korvane::UIBase,
         FIELDS(textTitle, textSummary, uiPrefab, uiContainer), METHODS(OnClickConfirm));

namespace Korvane {

namespace ui_mail_exchange_cpp {

std::string Sprite(CurrencyType type)
{
    return std::string(MMO::TextSprite::CurrencyToTextSprice(type));
}

std::string Filled(UITextKeys key, const std::string& value)
{
    return Engine::Strings::Format(LanguageManager::GetText(KeyName(key)), value);
}

}  // namespace ui_mail_exchange_cpp

void UIMailExchangeUnlockableEntry::OnEnable()
{
    UISelectionEntry<MailExchangeUnlockable>::OnEnable();
    if (textCurrency)
        textCurrency->Owner().SetActive(false);
    if (uiFxTransition)
        uiFxTransition->SetActive(false);
    // Any earlier wait is cancelled first, so one entry never has two timers. The flag is raised
    // before the task is created because ShowExchange lowers it; raising it afterwards could
    // overwrite that.
    _transition.Cancel();
    _isTransitionRunning = true;
    _transition = UITransition();
}

void UIMailExchangeUnlockableEntry::OnDisable()
{
    UISelectionEntry<MailExchangeUnlockable>::OnDisable();
    _transition.Cancel();
}

Engine::Task<> UIMailExchangeUnlockableEntry::UITransition()
{
    co_await Engine::Wait::Seconds(delayTransition);
    ShowExchange();
}

void UIMailExchangeUnlockableEntry::StopTransition()
{
    // Without the cancel, the pending wait would run out later and play the exchange a second
    // time.
    _transition.Cancel();
    ShowExchange();
}

// Reached from the timer or from StopTransition. It reads Data(), so the entry must have its data
// by then. The stack text changes meaning here, from the unlockable's count to the currency
// amount.
void UIMailExchangeUnlockableEntry::ShowExchange()
{
    if (uiFxTransition)
        uiFxTransition->SetActive(true);
    if (textCurrency) {
        textCurrency->Owner().SetActive(true);
        textCurrency->SetText(ui_mail_exchange_cpp::Sprite(Data().currencyType));
    }
    if (imageIcon)
        imageIcon->Owner().SetActive(false);
    if (textStack)
        textStack->SetText(std::to_string(Data().amount));
    _isTransitionRunning = false;
}

void UIMailExchangeUnlockableEntry::UpdateData()
{
    UIComponentExtensions::SetImageItem(imageIcon, {}, {Data().unlockable});
    // Shows the size of the progression without its sign, so -3 reads "3". Widening before abs
    // keeps the lowest value of a narrower type representable.
    if (textStack)
        textStack->SetText(std::to_string(std::abs(static_cast<long long>(Data().unlockable.progression))));
}

void UIMailExchangeUnlockableEntry::OnDestroy()
{
    UISelectionEntry<MailExchangeUnlockable>::OnDestroy();
    // Ends the wait so that it can't resume into ShowExchange on a destroyed entry.
    _transition.Cancel();
    textCurrency = nullptr;
    textStack = nullptr;
    imageIcon = nullptr;
    uiFxTransition = nullptr;
}

UIList& UIMailDialogExchangeUnlockable::CacheList()
{
    return UICraftList::Cache(_cacheList, Owner(), uiPrefab, uiContainer);
}

void UIMailDialogExchangeUnlockable::Show(const std::vector<MailExchangeUnlockable>& exchangeUnlockables,
                                          std::function<void()> eventComplete)
{
    // Forgets the entries of an earlier showing; otherwise OnClickConfirm would still ask them
    // whether they are running.
    _uiEntrys.clear();
    float delay = 0.0f;
    CacheList().Generate(exchangeUnlockables, [&](int, const MailExchangeUnlockable& exchanged,
                                                  const Engine::Ref<Engine::SceneObject>& entry) {
        const Engine::Ref<UIMailExchangeUnlockableEntry> ui =
            entry ? entry->GetComponent<UIMailExchangeUnlockableEntry>() : nullptr;
        if (!ui)
            return;
        // The delay grows only for entries that have the component: three of them get 0.5, 1.0 and
        // 1.5 seconds. It must be set before Show(), since enabling the entry starts the timer
        // with it.
        delay += 0.5f;
        ui->delayTransition = delay;
        ui->Show();
        ui->SetData(exchanged);
        _uiEntrys.push_back(ui);
    });
    EventComplete = std::move(eventComplete);
    // Two parallel lists, matched by index, keep currencies in order of first appearance. Amounts
    // of 5 in one currency, 3 in another and 2 more in the first give sums of 7 and 3.
    std::vector<CurrencyType> types;
    std::vector<std::int64_t> sums;
    for (const MailExchangeUnlockable& exchanged : exchangeUnlockables) {
        const auto found = std::find(types.begin(), types.end(), exchanged.currencyType);
        if (found == types.end()) {
            types.push_back(exchanged.currencyType);
            sums.push_back(exchanged.amount);
        } else {
            sums[static_cast<std::size_t>(found - types.begin())] += exchanged.amount;
        }
    }
    std::string titled;
    std::string summary;
    for (std::size_t i = 0; i < types.size(); ++i) {
        titled += " " + ui_mail_exchange_cpp::Sprite(types[i]);
        summary += ui_mail_exchange_cpp::Sprite(types[i]) + " " + std::to_string(sums[i]) + " ";
    }
    if (textTitle)
        textTitle->SetText(ui_mail_exchange_cpp::Filled(UITextKeys::UI_MAIL_EXCHANGE_UNLOCKABLE, titled));
    if (textSummary)
        textSummary->SetText(ui_mail_exchange_cpp::Filled(UITextKeys::UI_MAIL_SUMMARY, summary));
    UIBase::Show();
}

void UIMailDialogExchangeUnlockable::OnClickConfirm()
{
    // Entries whose timers have all run out, or an empty list, let the first click close the
    // dialog.
    bool waiting = false;
    for (const Engine::Ref<UIMailExchangeUnlockableEntry>& entry : _uiEntrys)
        waiting = waiting || (entry && entry->IsTransitionRunning());
    if (!waiting) {
        Hide();
        return;
    }
    for (const Engine::Ref<UIMailExchangeUnlockableEntry>& entry : _uiEntrys)
        if (entry)
            entry->StopTransition();
    // With the list empty, the next click finds nothing waiting and hides the dialog.
    _uiEntrys.clear();
}

void UIMailDialogExchangeUnlockable::OnHide()
{
    // Calls a copy, so the action may reassign EventComplete without destroying the function that
    // is still executing.
    if (const std::function<void()> complete = EventComplete)
        complete();
    _uiEntrys.clear();
}

void UIMailDialogExchangeUnlockable::OnDestroy()
{
    UIBase::OnDestroy();
    EventComplete = nullptr;
    _uiEntrys.clear();
    _cacheList = nullptr;
    textTitle = nullptr;
    textSummary = nullptr;
    uiPrefab = nullptr;
    uiContainer = nullptr;
}

}  // namespace Korvane
