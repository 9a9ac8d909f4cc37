/*
 * Moves soft currency in three steps: a click opens the global amount dialog, the confirmed amount
 * goes to the virtual confirm method of the concrete bank, and that method sends a request paired
 * with its response action. No balance is changed here; Update reads GetAmount afresh, so a
 * transfer shows once the records behind it have changed. The player and guild banks differ in the
 * requests they send and the balance they read.
 */
#include "client/ui/items/ui_banks.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "game/character/player_character_data.h"
#include "game/character/player_character_data_extensions.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/network/client_handlers.h"
#include "game/network/client_response_actions.h"
#include "game/network/records/storage_request_records.h"
#include "game/rules/guild_data.h"

DESCRIBE(Korvane::UIBaseBank, Korvane::UIBase, FIELDS(formatKeyAmount, uiTextAmount),
         METHODS(OnClickDeposit, OnClickWithdraw));
DESCRIBE(Korvane::UIPlayerBank, Korvane::UIBaseBank);
DESCRIBE(Korvane::UIGuildBank, Korvane::UIBaseBank);

namespace Korvane {

namespace ui_banks_cpp {

/// Asks for an amount of 0 or more, starting at 0, and hands it to `confirm` while the bank still lives.
void AskAmount(UIBaseBank& bank, UITextKeys title, UITextKeys description, void (UIBaseBank::*confirm)(std::int32_t))
{
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    if (!dialogs)
        return;
    // The dialog answers after this call has returned, when a plain reference could dangle; a Ref
    // can be tested at that moment, and a late answer is then dropped.
    const Engine::Ref<UIBaseBank> self = Engine::RefTo(bank);
    dialogs->ShowInputDialog(LanguageManager::GetText(KeyName(title)), LanguageManager::GetText(KeyName(description)),
                             std::function<void(std::int32_t)>([self, confirm](std::int32_t amount) {
                                 if (self)
                                     (self.Get()->*confirm)(amount);
                             }),
                             0, std::nullopt, 0);
}

// Both message types are deduced from the handler method, so pairing a request with the response
// action of another message does not compile.
template <class Request, class Response>
void Send(bool (IClientBankHandlers::*request)(const Request&, Engine::ResponseHandler<Response>),
          void (*responseAction)(Engine::ResponseHandlerData&, Engine::ResponseCode, const Response&),
          std::int32_t amount)
{
    const Engine::Ref<IClientBankHandlers>& handlers = GameInstance::ClientBankHandlers();
    if (!handlers)
        return;
    Request message;
    // The amount goes out as confirmed, without a comparison with GetAmount, so 0 or a sum above
    // the shown balance also reaches the handler.
    message.softCurrency = amount;
    (handlers.Get()->*request)(message, responseAction);
}

}  // namespace ui_banks_cpp

UIBaseBank::UIBaseBank() : formatKeyAmount(UIFormatKeys::UI_FORMAT_SOFT_CURRENCY) {}

void UIBaseBank::OnClickDeposit()
{
    // Naming the base's pure virtual is enough: a call through a pointer to a virtual member
    // dispatches on the object, so a guild bank ends up in its own OnDepositConfirm.
    ui_banks_cpp::AskAmount(*this, UITextKeys::UI_BANK_DEPOSIT, UITextKeys::UI_BANK_DEPOSIT_DESCRIPTION,
                            &UIBaseBank::OnDepositConfirm);
}

void UIBaseBank::OnClickWithdraw()
{
    ui_banks_cpp::AskAmount(*this, UITextKeys::UI_BANK_WITHDRAW, UITextKeys::UI_BANK_WITHDRAW_DESCRIPTION,
                            &UIBaseBank::OnWithdrawConfirm);
}

void UIBaseBank::Update()
{
    // No call to the base: reaching the default Update marks the class as having none.
    FormattedLabel::Set(uiTextAmount, formatKeyAmount, FormattedLabel::N0(GetAmount()));
}

void UIBaseBank::OnDestroy()
{
    UIBase::OnDestroy();
    uiTextAmount = nullptr;
}

void UIPlayerBank::OnDepositConfirm(std::int32_t amount)
{
    ui_banks_cpp::Send(&IClientBankHandlers::RequestDepositUserSoftCurrency,
                       &ClientBankActions::ResponseDepositUserSoftCurrency, amount);
}

void UIPlayerBank::OnWithdrawConfirm(std::int32_t amount)
{
    ui_banks_cpp::Send(&IClientBankHandlers::RequestWithdrawUserSoftCurrency,
                       &ClientBankActions::ResponseWithdrawUserSoftCurrency, amount);
}

// The result has 64 bits while a confirmed amount has 32, so one transfer moves at most
// 2,147,483,647 however large the balance is.
std::int64_t UIPlayerBank::GetAmount() const
{
    const std::shared_ptr<IPlayerCharacterData>& playing = GameInstance::PlayingCharacter();
    return playing ? PlayerCharacterDataExtensions::GetCharacterSoftCurrency(*playing) : 0;
}

void UIGuildBank::OnDepositConfirm(std::int32_t amount)
{
    ui_banks_cpp::Send(&IClientBankHandlers::RequestDepositGuildSoftCurrency,
                       &ClientBankActions::ResponseDepositGuildSoftCurrency, amount);
}

void UIGuildBank::OnWithdrawConfirm(std::int32_t amount)
{
    ui_banks_cpp::Send(&IClientBankHandlers::RequestWithdrawGuildSoftCurrency,
                       &ClientBankActions::ResponseWithdrawGuildSoftCurrency, amount);
}

std::int64_t UIGuildBank::GetAmount() const
{
    // The guild is looked up on each call, so joining or leaving one while the panel is open
    // changes the label at the next Update.
    const std::shared_ptr<GuildData>& guild = GameInstance::JoinedGuild();
    return guild ? guild->softCurrency : 0;
}

}  // namespace Korvane
