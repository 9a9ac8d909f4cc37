/*
 * Turns web-service reward records into mails, adds up the rewards of several mails, and answers
 * claims that a map server does not carry out itself. GetMail reads the packed list texts, scales
 * their entries and stores them in a new mail; GetRewards merges such mails into one set of sums
 * and lists. The ClaimMailRewards overloads hand over from record to mail to one-element list.
 * That last form, like ClaimRewards and UpdateQuestTaskCurrencie, ends in ServiceNotAvailable. No
 * state is kept between calls.
 */
#include "services/rest/service_utils.h"

#include "game/instance/ui_text_keys.h"

namespace Korvane::ServiceUtils {

// Each of the three lists goes through the same steps: read from its text, scale the local copy,
// store it in the mail. Scaling must come before the move into the mail, since the local list is
// given away there. A multiplier of 0 keeps the entries but sets their amounts to 0; a negative
// one flips the signs.
Mail GetMail(const MailRestClient::ClaimableMailDto& mailDto, std::int32_t rewardMultiplier)
{
    Mail mail;
    mail.Id = std::to_string(mailDto.id);
    std::vector<CharacterCurrency> currencies = mail.ReadCurrencies(mailDto.currencies.value_or(std::string()));
    // The product is taken in unsigned 32-bit arithmetic because signed overflow would be
    // undefined. With a multiplier of 3, an amount of 5 becomes 15; with a multiplier of 2,
    // 2,000,000,000 becomes 4,000,000,000, which reads back as -294,967,296.
    for (CharacterCurrency& currency : currencies)
        currency.amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(currency.amount) *
                                                    static_cast<std::uint32_t>(rewardMultiplier));
    mail.SetCurrencies(std::move(currencies));
    std::vector<CharacterItem> items = mail.ReadItems(mailDto.items.value_or(std::string()));
    for (CharacterItem& item : items)
        item.amount = static_cast<std::int32_t>(static_cast<std::uint32_t>(item.amount) *
                                                static_cast<std::uint32_t>(rewardMultiplier));
    mail.SetItems(std::move(items));
    std::vector<UnlockableContent> contents =
        mail.ReadUnlockableContents(mailDto.unlockableContents.value_or(std::string()));
    // Unlockable content has no amount here, so its progression is scaled instead: 2 with a
    // multiplier of 3 becomes 6.
    for (UnlockableContent& content : contents)
        content.progression = static_cast<std::int32_t>(static_cast<std::uint32_t>(content.progression) *
                                                        static_cast<std::uint32_t>(rewardMultiplier));
    mail.SetUnlockableContents(std::move(contents));
    // Plain products in two's complement, as the service's own integers wrap; never undefined.
    const auto times = [rewardMultiplier](std::int64_t amount) {
        // The multiplier is widened with its sign before it becomes unsigned, so -1 turns into
        // 2^64 - 1 and an amount of 5 still wraps to -5. These amounts have 64 bits, so
        // 2,000,000,000 times 2 stays 4,000,000,000 here, unlike in the lists above.
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(amount) *
                                         static_cast<std::uint64_t>(static_cast<std::int64_t>(rewardMultiplier)));
    };
    mail.UserCurrencies.softCurrency = times(mailDto.softCurrency);
    mail.UserCurrencies.hardCurrency = times(mailDto.hardCurrency);
    mail.UserCurrencies.friendCurrency = times(mailDto.friendCurrency);
    mail.UserCurrencies.guildCurrency = times(mailDto.guildCurrency);
    mail.UserCurrencies.equipmentShard = times(mailDto.equipmentShard);
    mail.UserCurrencies.characterShard = times(mailDto.characterShard);
    mail.UserCurrencies.petShard = times(mailDto.petShard);
    mail.UserCurrencies.skinShard = times(mailDto.skinShard);
    return mail;
}

// Two mails with 100 and 50 soft currency, holding 2 and 3 items, give 150 and a list of 5 items.
// With no mails the totals stay those of a new UserCurrencies and the lists come out empty, so
// whatever the caller had in the outputs is gone either way. A new user currency needs its own
// line in the loop, or its rewards drop out of the totals.
void GetRewards(const std::vector<Mail>& mails, UserCurrencies& rewardUserCurrencies,
                std::vector<CharacterCurrency>& rewardCurrencies,
                std::vector<UnlockableContent>& rewardUnlockableContents, std::vector<CharacterItem>& rewardItems)
{
    UserCurrencies totals;
    std::vector<CharacterCurrency> currencies;
    std::vector<UnlockableContent> contents;
    std::vector<CharacterItem> items;
    for (const Mail& mail : mails) {
        totals.softCurrency += mail.UserCurrencies.softCurrency;
        totals.hardCurrency += mail.UserCurrencies.hardCurrency;
        totals.friendCurrency += mail.UserCurrencies.friendCurrency;
        totals.guildCurrency += mail.UserCurrencies.guildCurrency;
        totals.equipmentShard += mail.UserCurrencies.equipmentShard;
        totals.characterShard += mail.UserCurrencies.characterShard;
        totals.petShard += mail.UserCurrencies.petShard;
        totals.skinShard += mail.UserCurrencies.skinShard;
        // Both iterators of an insert must come from the same list, so these accessors have to
        // return references rather than fresh copies.
        currencies.insert(currencies.end(), mail.Currencies().begin(), mail.Currencies().end());
        contents.insert(contents.end(), mail.UnlockableContents().begin(), mail.UnlockableContents().end());
        items.insert(items.end(), mail.Items().begin(), mail.Items().end());
    }
    // The outputs are written only after the loop, so an exception while the lists grow leaves the
    // caller's values as they were.
    rewardUserCurrencies = totals;
    rewardCurrencies = std::move(currencies);
    rewardUnlockableContents = std::move(contents);
    rewardItems = std::move(items);
}

void GetRewards(const Mail& mail, UserCurrencies& rewardUserCurrencies,
                std::vector<CharacterCurrency>& rewardCurrencies,
                std::vector<UnlockableContent>& rewardUnlockableContents, std::vector<CharacterItem>& rewardItems)
{
    // The braces make a list holding a copy of the mail, and that type selects the list overload.
    // Passing the mail itself would call this function again without end.
    GetRewards(std::vector<Mail>{mail}, rewardUserCurrencies, rewardCurrencies, rewardUnlockableContents, rewardItems);
}

namespace service_utils_cpp {

/// The answer of every claim: the user web service owns mail rewards here, a map server grants none itself.
Engine::Task<UITextKeys> ServiceNotAvailable()
{
    // The co_return makes this function a coroutine. It has no parameters, so its frame holds no
    // reference to anything a claim was given.
    co_return UITextKeys::UI_ERROR_SERVICE_NOT_AVAILABLE;
}

}  // namespace service_utils_cpp

Engine::Task<UITextKeys> ClaimMailRewards(IDatabaseClient& databaseClient,
                                          const MailRestClient::ClaimableMailDto& mailDto,
                                          IPlayerCharacterData& playerCharacter, UserCurrencies& changeUserCurrencies,
                                          std::vector<UnlockableContent>& changeUnlockableContents,
                                          std::vector<ItemAmount>& decreaseItems,
                                          tsl::ordered_map<std::int32_t, std::int32_t>& decreaseItemsByIndexes,
                                          tsl::ordered_map<std::string, std::int32_t>& decreaseItemsByIds,
                                          bool pickupToBackpack, std::int32_t rewardMultiplier)
{
    // GetMail runs during this call, not when the task is awaited, so the record is parsed and
    // scaled even though the claim is then turned down. The temporary mail is destroyed when this
    // statement ends; a later form that does real work in a coroutine must hold its own copy.
    return ClaimMailRewards(databaseClient, GetMail(mailDto, rewardMultiplier), playerCharacter, changeUserCurrencies,
                            changeUnlockableContents, decreaseItems, decreaseItemsByIndexes, decreaseItemsByIds,
                            pickupToBackpack);
}

Engine::Task<UITextKeys> ClaimMailRewards(IDatabaseClient& databaseClient, const Mail& mail,
                                          IPlayerCharacterData& playerCharacter, UserCurrencies& changeUserCurrencies,
                                          std::vector<UnlockableContent>& changeUnlockableContents,
                                          std::vector<ItemAmount>& decreaseItems,
                                          tsl::ordered_map<std::int32_t, std::int32_t>& decreaseItemsByIndexes,
                                          tsl::ordered_map<std::string, std::int32_t>& decreaseItemsByIds,
                                          bool pickupToBackpack)
{
    // The one-element list is a temporary too and does not outlive this statement.
    return ClaimMailRewards(databaseClient, std::vector<Mail>{mail}, playerCharacter, changeUserCurrencies,
                            changeUnlockableContents, decreaseItems, decreaseItemsByIndexes, decreaseItemsByIds,
                            pickupToBackpack);
}

// The other two forms end here. The parameters are unnamed because none is read, so the currency,
// content and item outputs keep what the caller put in them.
Engine::Task<UITextKeys> ClaimMailRewards(IDatabaseClient&, const std::vector<Mail>&, IPlayerCharacterData&,
                                          UserCurrencies&, std::vector<UnlockableContent>&, std::vector<ItemAmount>&,
                                          tsl::ordered_map<std::int32_t, std::int32_t>&,
                                          tsl::ordered_map<std::string, std::int32_t>&, bool)
{
    return service_utils_cpp::ServiceNotAvailable();
}

Engine::Task<UITextKeys> ClaimRewards(IDatabaseClient&, const UserCurrencies&, const std::vector<CharacterCurrency>&,
                                      const std::vector<UnlockableContent>&, const std::vector<CharacterItem>&,
                                      IPlayerCharacterData&, UserCurrencies&, std::vector<UnlockableContent>&,
                                      std::vector<ItemAmount>&, tsl::ordered_map<std::int32_t, std::int32_t>&,
                                      tsl::ordered_map<std::string, std::int32_t>&, bool)
{
    return service_utils_cpp::ServiceNotAvailable();
}

// Both arguments are taken by value and dropped unread; the answer is the same task the claims
// return.
Engine::Task<UITextKeys> UpdateQuestTaskCurrencie(std::string, UserCurrencies)
{
    return service_utils_cpp::ServiceNotAvailable();
}

}  // namespace Korvane::ServiceUtils
