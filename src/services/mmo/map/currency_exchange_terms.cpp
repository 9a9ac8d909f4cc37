/*
 * Works out whether a currency exchange may be made and what it would do to a user's balances; it
 * changes no balance itself, but hands the caller a net change and a mail of rewards to apply.
 * CurrencyExchangeTermsOf checks the request against the row, lets ExchangeRewardsTimes scale the
 * rewards, then compares the cost with what is owned. The refusal key is set before each group of
 * checks and becomes NONE only at the end, so an early return carries its reason.
 */
#include "services/mmo/map/currency_exchange_terms.h"

#include "game/instance/ui_text_keys.h"
#include "services/mmo/map/exchange_messages.h"
#include "services/rest/service_utils.h"

namespace Korvane::MMO {

namespace currency_exchange_terms_cpp {

/// The balance of a currency that users hold; nothing for the guild fund and real money.
std::int64_t UserCurrencies::* BalanceOf(CurrencyType type)
{
    switch (type) {
        case CurrencyType::SoftCurrency:
            return &UserCurrencies::softCurrency;
        case CurrencyType::HardCurrency:
            return &UserCurrencies::hardCurrency;
        case CurrencyType::FriendCurrency:
            return &UserCurrencies::friendCurrency;
        case CurrencyType::GuildCurrency:
            return &UserCurrencies::guildCurrency;
        case CurrencyType::EquipmentShard:
            return &UserCurrencies::equipmentShard;
        case CurrencyType::CharacterShard:
            return &UserCurrencies::characterShard;
        case CurrencyType::PetShard:
            return &UserCurrencies::petShard;
        case CurrencyType::SkinShard:
            return &UserCurrencies::skinShard;
        default:
            return nullptr;
    }
}

// Multiplies in place and tells whether the product fitted. The arithmetic is done in the amount's
// own type: 2,000,000,000 times 2 fails for a 32-bit count but fits a 64-bit balance. After a
// failure the amount holds a wrapped number and must not be used.
template <class Amount>
bool Times(Amount& amount, std::int32_t multiplier)
{
    return !__builtin_mul_overflow(amount, static_cast<Amount>(multiplier), &amount);
}

}  // namespace currency_exchange_terms_cpp

std::optional<Mail> ExchangeRewardsTimes(const MailRestClient::ClaimableMailDto& rewards, std::int32_t multiplier)
{
    using currency_exchange_terms_cpp::Times;
    Mail mail = ServiceUtils::GetMail(rewards, 1);
    // The lists are scaled as local copies and go back through the setters only when everything
    // fits. The balances are scaled inside the mail itself, which is dropped on failure.
    std::vector<CharacterCurrency> currencies = mail.Currencies();
    std::vector<CharacterItem> items = mail.Items();
    std::vector<UnlockableContent> contents = mail.UnlockableContents();
    bool fits = true;
    for (CharacterCurrency& currency : currencies)
        fits = Times(currency.amount, multiplier) && fits;
    for (CharacterItem& item : items)
        fits = Times(item.amount, multiplier) && fits;
    for (UnlockableContent& content : contents)
        fits = Times(content.progression, multiplier) && fits;
    // The same eight balances that BalanceOf knows. A currency added there but not here would be
    // paid once, whatever the multiplier.
    for (std::int64_t UserCurrencies::* field :
         {&UserCurrencies::softCurrency, &UserCurrencies::hardCurrency, &UserCurrencies::friendCurrency,
          &UserCurrencies::guildCurrency, &UserCurrencies::equipmentShard, &UserCurrencies::characterShard,
          &UserCurrencies::petShard, &UserCurrencies::skinShard})
        fits = Times(mail.UserCurrencies.*field, multiplier) && fits;
    if (!fits)
        return std::nullopt;
    mail.SetCurrencies(std::move(currencies));
    mail.SetItems(std::move(items));
    mail.SetUnlockableContents(std::move(contents));
    return mail;
}

CurrencyExchangeTerms CurrencyExchangeTermsOf(const ExchangeRestClient::CurrencyExchangeDto& row,
                                              const RequestExchangeCurrencyMessage& request,
                                              const UserCurrencies& owned)
{
    CurrencyExchangeTerms terms;
    terms.message = UITextKeys::UI_ERROR_INVALID_DATA;
    std::int64_t UserCurrencies::* const balance = currency_exchange_terms_cpp::BalanceOf(request.currencyType);
    // The null test guards the `owned.*balance` read further down. A row amount below 1 would make
    // the exchange free or even pay for it.
    if (!balance || request.multiplier < 1 || row.currencyAmount < 1 ||
        row.currencyType != static_cast<std::uint8_t>(request.currencyType))
        return terms;
    std::optional<Mail> rewards = ExchangeRewardsTimes(row.ToClaimableMailDto(), request.multiplier);
    if (!rewards)
        return terms;
    terms.message = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
    // A product past the 64-bit range is more than any balance holds.
    if (__builtin_mul_overflow(row.currencyAmount, static_cast<std::int64_t>(request.multiplier), &terms.required) ||
        owned.*balance < terms.required)
        return terms;
    // The change is net. A row that takes 100 and gives 30 of the same currency, taken twice,
    // yields 60 - 200 = -140, yet the user must own the full 200 first.
    UserCurrencies change = rewards->UserCurrencies;
    if (__builtin_sub_overflow(change.*balance, terms.required, &(change.*balance)))
        return terms;
    terms.message = UITextKeys::NONE;
    terms.change = change;
    terms.rewards = std::move(*rewards);
    return terms;
}

}  // namespace Korvane::MMO
