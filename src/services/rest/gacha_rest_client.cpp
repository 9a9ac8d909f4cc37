/*
 * Talks to the gacha endpoints of the user web service and gives the reward and draw records a
 * byte form. Calls made for a player carry the user token, while the read of a single box carries
 * the server token. An id meant for a URL path goes through PathParameter first, and a refused one
 * ends in Refused instead of Get. The byte form holds bare values without names or tags, so a
 * Serialize and its Deserialize must handle the same fields in the same order.
 */
#include "services/rest/gacha_rest_client.h"

#include "engine/base/binary.h"
#include "engine/base/describe.h"
#include "services/rest/reward_block.h"

DESCRIBE(Korvane::GachaRestClient, Korvane::BaseMMORestClient);
DESCRIBE_RECORD(Korvane::GachaRestClient::GachaOpenDto, FIELDS(userId, gachaId, count));
// The list is kept by hand: a member added to the struct stays out of the description until it is
// named here.
DESCRIBE_RECORD(Korvane::GachaRestClient::GachaItemDto,
                FIELDS(id, gachaId, name, title, KORVANE_REWARD_BLOCK_FIELDS, rarity, iconUrl));
DESCRIBE_RECORD(Korvane::GachaRestClient::GachaGuarantee, FIELDS(id, guarantee, title, iconUrl, gachaId, items));
// Names the box's fields in full, unlike its byte form, which holds three of them.
DESCRIBE_RECORD(Korvane::GachaRestClient::GachaBoxDto,
                FIELDS(id, name, title, description, currencyType, priceOne, priceTen, dropRateLegendary, dropRateEpic,
                       dropRateRare, dropRateUncommon, dropRateCommon, iconUrl, bannerUrl, bannerTextUrl, animationId,
                       items, guaranteeItem));
DESCRIBE_RECORD(Korvane::GachaRestClient::GachaCategoryDto, FIELDS(id, name, title, iconUrl, gachas));
DESCRIBE_RECORD(Korvane::GachaRestClient::DropDto, FIELDS(gachaId, count));
DESCRIBE_RECORD(Korvane::GachaRestClient::GachaDto, FIELDS(gachaCategory, userGachaCount));
DESCRIBE_RECORD(Korvane::GachaRestClient::GachanRewardDto, FIELDS(rewardData, userGachaCount));

namespace Korvane {

Engine::Task<GachaRestClient::Result<GachaRestClient::GachaDto>> GachaRestClient::GetGacha(std::string userId)
{
    // When the id is refused, value_or puts the raw text into the URL. That URL goes only to
    // Refused, since the return below keeps it from reaching Get.
    const std::optional<std::string> user = PathParameter(userId);
    const std::string url = Url("/gacha/" + user.value_or(userId));
    if (!user)
        return Refused<GachaDto>(url, "GET");
    return Get<GachaDto>(url, UserToken());
}

Engine::Task<GachaRestClient::Result<GachaRestClient::GachaBoxDto>> GachaRestClient::GetGachaData(std::string gachaId)
{
    const std::optional<std::string> box = PathParameter(gachaId);
    const std::string url = Url("/gacha/gachaId/" + box.value_or(gachaId));
    if (!box)
        return Refused<GachaBoxDto>(url, "GET");
    return Get<GachaBoxDto>(url, ServerToken(), ApiKeyAuthHeaderSettings);
}

// Answers with the drawn rewards together with draw counts, which can be passed to
// GuaranteeProgress as `counts`.
Engine::Task<GachaRestClient::Result<GachaRestClient::GachanRewardDto>> GachaRestClient::OpenGachaRewards(
    GachaOpenDto data)
{
    return Post<GachanRewardDto>(Url("/gacha/open"), data, UserToken());
}

// Shares its request and answer records with OpenGachaRewards; the path alone marks the call as a
// claim.
Engine::Task<GachaRestClient::Result<GachaRestClient::GachanRewardDto>> GachaRestClient::ClaimGuaranteeRewards(
    GachaOpenDto data)
{
    return Post<GachanRewardDto>(Url("/gacha/claim-item"), data, UserToken());
}

std::optional<float> GachaRestClient::GuaranteeProgress(const GachaBoxDto& box, const std::vector<DropDto>& counts)
{
    // A guarantee of 0 counts as having none, which also keeps the division below from dividing by
    // zero.
    if (!box.guaranteeItem || box.guaranteeItem->guarantee == 0)
        return std::nullopt;
    std::int32_t count = 0;
    // The first entry for the box decides and later ones are ignored. Without an entry the count
    // stays 0, so the progress is 0 rather than nothing.
    for (const DropDto& drop : counts)
        if (drop.gachaId == box.id) {
            count = drop.count;
            break;
        }
    // Both sides are cast because integer division would drop the fraction: 20 draws of 80 give
    // 0.25, not 0. The result is not capped, so 100 of 80 give 1.25.
    return static_cast<float>(count) / static_cast<float>(box.guaranteeItem->guarantee);
}

void GachaRestClient::GachaItemDto::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(id);
    writer.PutPackedInt(gachaId);
    writer.PutString(name);
    writer.PutString(title);
    for (const std::int64_t amount : {softCurrency, hardCurrency, friendCurrency, guildCurrency, equipmentShard,
                                      characterShard, petShard, skinShard})
        writer.PutPackedLong(amount);
    writer.PutString(currencies);
    writer.PutString(items);
    writer.PutString(unlockableContents);
    writer.PutPackedInt(rarity);
    writer.PutString(iconUrl);
}

void GachaRestClient::GachaItemDto::Deserialize(Engine::BinaryReader& reader)
{
    id = reader.GetPackedInt();
    gachaId = reader.GetPackedInt();
    name = reader.GetString();
    title = reader.GetString();
    // The list holds addresses because a list of values would hold copies, and the reads would
    // never reach the members. Its order has to match the amounts in Serialize.
    for (std::int64_t* amount : {&softCurrency, &hardCurrency, &friendCurrency, &guildCurrency, &equipmentShard,
                                 &characterShard, &petShard, &skinShard})
        *amount = reader.GetPackedLong();
    currencies = reader.GetString();
    items = reader.GetString();
    unlockableContents = reader.GetString();
    rarity = reader.GetPackedInt();
    iconUrl = reader.GetString();
}

void GachaRestClient::GachaBoxDto::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(currencyType);
    writer.PutPackedInt(priceOne);
    writer.PutPackedInt(priceTen);
}

// Sets three fields and leaves the others as they were, so reading into a used box keeps its old
// id, name and items.
void GachaRestClient::GachaBoxDto::Deserialize(Engine::BinaryReader& reader)
{
    currencyType = reader.GetPackedInt();
    priceOne = reader.GetPackedInt();
    priceTen = reader.GetPackedInt();
}

void GachaRestClient::DropDto::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutPackedInt(gachaId);
    writer.PutPackedInt(count);
}

void GachaRestClient::DropDto::Deserialize(Engine::BinaryReader& reader)
{
    gachaId = reader.GetPackedInt();
    count = reader.GetPackedInt();
}

void GachaRestClient::GachanRewardDto::Serialize(Engine::BinaryWriter& writer) const
{
    writer.PutRecords(rewardData);
    writer.PutRecords(userGachaCount);
}

// Rewards come before counts, as Serialize wrote them; swapping the two lines would read one
// list's bytes as the other's records.
void GachaRestClient::GachanRewardDto::Deserialize(Engine::BinaryReader& reader)
{
    rewardData = reader.GetRecords<GachaItemDto>();
    userGachaCount = reader.GetRecords<DropDto>();
}

}  // namespace Korvane
