// Answers of the user web services as their clients read them: the first byte picks an answer record and whether it
// came with a success or an error status, the rest is the body. Reading ends with the record or without content,
// never in a crash; an answer with content is never an error that a caller could mistake, and the record it gives
// writes JSON that reads back to the same JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/codec.h"
#include "engine/base/json.h"
#include "engine/base/log.h"
#include "engine/base/object_io.h"
#include "services/rest/battle_pass_rest_client.h"
#include "services/rest/chat_profanity_detector.h"
#include "services/rest/daily_rewarding_rest_client.h"
#include "services/rest/exchange_rest_client.h"
#include "services/rest/gacha_rest_client.h"
#include "services/rest/gate_rest_client.h"
#include "services/rest/guild_rest_clients.h"
#include "services/rest/iap_shop_rest_client.h"
#include "services/rest/mail_rest_client.h"
#include "services/rest/mission_rest_client.h"
#include "services/rest/party_match_making_rest_client.h"
#include "services/rest/shop_rest_client.h"
#include "services/rest/subscription_rest_client.h"
#include "services/rest/unlockable_content_rest_client.h"
#include "services/rest/user_rest_client.h"

namespace Korvane::fuzz_web_answers {

template <class T>
std::string Written(const T& record)
{
    Engine::WriteContext context(Engine::ReadMode::Lenient);
    return Engine::Json::Write(Engine::CodecFor<T>().Write(&record, context));
}

template <class T>
RestClient::Result<T> Answer(std::string body, bool httpError)
{
    return RestClient::Result<T>(RestClient::Result<>("http://127.0.0.1/answer", "GET", {}, {}, {},
                                                      httpError ? 500 : 200, httpError, false, std::move(body), {}));
}

template <class T>
void Check(const std::string& body, bool httpError)
{
    const RestClient::Result<T> once = Answer<T>(body, httpError);
    if (httpError && !RestClientResultExtensions::IsError(once))
        std::abort();
    if (!once.HasContent())
        return;
    const std::string written = Written(once.Content());
    const RestClient::Result<T> twice = Answer<T>(written, false);
    if (!twice.HasContent() || Written(twice.Content()) != written)
        std::abort();
}

using Reader = void (*)(const std::string&, bool);

/// An item's `extra` text, which the shop screens read on their own: a record or nothing, and a record writes JSON
/// that reads back to the same record.
void CheckShopExtra(const std::string& extra, bool)
{
    const std::optional<ShopRestClient::ShopExtra> once = ShopRestClient::ReadExtra(extra);
    if (!once)
        return;
    const std::string written = Written(*once);
    const std::optional<ShopRestClient::ShopExtra> twice = ShopRestClient::ReadExtra(written);
    if (!twice || Written(*twice) != written)
        std::abort();
}

const std::vector<Reader>& Readers()
{
    using Exchange = ExchangeRestClient;
    using Shop = ShopRestClient;
    using BattlePass = BattlePassRestClient;
    using Guilds = GuildActivityRestClient;
    using Donations = GuildDonationRestClient;
    using GuildRewards = GuildRewardingRestClient;
    static const std::vector<Reader> readers{
        &Check<GateRestClient::ChannelDto>,
        &Check<GateRestClient::ChannelList>,
        &Check<MailRestClient::ClaimableMailDto>,
        &Check<MailRestClient::ClaimableMailsDto>,
        &Check<MailRestClient::MailDto>,
        &Check<MailRestClient::MailsDto>,
        &Check<MailRestClient::CountDto>,
        &Check<UserRestClient::UserCombatStatDto>,
        &Check<UserHandleData>,
        &Check<MissionRestClient::MissionDto>,
        &Check<std::vector<MissionRestClient::UserQuestTasks>>,
        &Check<std::vector<SubscriptionRestClient::SubscriptionDto>>,
        &Check<SubscriptionRestClient::SubscriptionContentDto>,
        &Check<std::vector<std::string>>,
        &Check<UnlockableContent>,
        &Check<std::vector<UnlockableContent>>,
        &Check<std::vector<UnlockableContentRestClient::UnlockableContentRarity>>,
        &Check<PartyMatchMakingRestClient::PartyMatchMakingDto>,
        &Check<std::vector<Shop::ShopDto>>,
        &Check<Shop::ShopResDto>,
        &Check<Shop::ShopStatusDto>,
        &Check<std::vector<Shop::LogDto>>,
        &Check<GachaRestClient::GachaBoxDto>,
        &Check<GachaRestClient::GachaDto>,
        &Check<GachaRestClient::GachanRewardDto>,
        &Check<Guilds::GuildActivityDto>,
        &Check<std::vector<Guilds::CharacterGuildActivityDto>>,
        &Check<Guilds::GuildSkillLevelUpRequirement>,
        &Check<Donations::GuildDonationablesDto>,
        &Check<Donations::GuildDonateResponseDto>,
        &Check<std::vector<Donations::GuildDonationDto>>,
        &Check<GuildRewards::GuildRewardingInfoDto>,
        &Check<std::vector<GuildRewards::GuildRewardingInfoDto>>,
        &Check<std::vector<IAPShopRestClient::IAPShopDto>>,
        &Check<std::vector<IAPShopRestClient::LogDto>>,
        &Check<std::vector<Exchange::CurrencyExchangeDto>>,
        &Check<std::vector<Exchange::ItemExchangeDto>>,
        &Check<std::vector<Exchange::ItemExchangeV2Dto>>,
        &Check<std::vector<Exchange::UnlockableExchangeDto>>,
        &Check<Exchange::ExchangeResDto>,
        &Check<BattlePass::BattlePassSeasonDto>,
        &Check<BattlePass::UserBattlePassDto>,
        &Check<std::vector<DailyRewardingRestClient::DailyRewardingInfoDto>>,
        &Check<DailyRewardingRestClient::DailyRetroLogDto>,
        &Check<ProfanityDetectResult>,
        // Appended, so that the seeds keep the readers they were written for.
        &Check<Shop::ShopDto>,
        &CheckShopExtra,
        &Check<std::vector<MailRestClient::ClaimableMailDto>>,
        &Check<BattlePass::BattlePassDto>,
    };
    return readers;
}

}  // namespace Korvane::fuzz_web_answers

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Korvane::fuzz_web_answers;
    if (size == 0)
        return 0;
    static const bool quiet = [] {
        Engine::Log::SetConsoleEnabled(false);  // an unreadable answer is logged, which would flood the run
        return true;
    }();
    static_cast<void>(quiet);
    const std::vector<Reader>& readers = Readers();
    const std::size_t pick = data[0] % (readers.size() * 2);
    readers[pick / 2](std::string(reinterpret_cast<const char*>(data + 1), size - 1), pick % 2 == 1);
    return 0;
}
