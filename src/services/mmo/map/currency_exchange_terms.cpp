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

}  // namespace currency_exchange_terms_cpp

CurrencyExchangeTerms CurrencyExchangeTermsOf(const ExchangeRestClient::CurrencyExchangeDto& row,
                                              const RequestExchangeCurrencyMessage& request,
                                              const UserCurrencies& owned)
{
    CurrencyExchangeTerms terms;
    terms.message = UITextKeys::UI_ERROR_INVALID_DATA;
    std::int64_t UserCurrencies::* const balance = currency_exchange_terms_cpp::BalanceOf(request.currencyType);
    if (!balance || request.multiplier < 1 || row.currencyAmount < 1 ||
        row.currencyType != static_cast<std::uint8_t>(request.currencyType))
        return terms;
    terms.message = UITextKeys::UI_ERROR_NOT_ENOUGH_CURRENCY_AMOUNTS;
    // A product past the 64-bit range is more than any balance holds.
    if (__builtin_mul_overflow(row.currencyAmount, static_cast<std::int64_t>(request.multiplier), &terms.required) ||
        owned.*balance < terms.required)
        return terms;
    terms.message = UITextKeys::NONE;
    terms.change = ServiceUtils::GetMail(row.ToClaimableMailDto(), request.multiplier).UserCurrencies;
    terms.change.*balance -= terms.required;
    return terms;
}

}  // namespace Korvane::MMO
