#pragma once

#include "services/rest/base_mmo_rest_client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class BinaryWriter;
class BinaryReader;
}  // namespace Engine

namespace Korvane {

/// The records of the gacha endpoints, whole before the client names them.
namespace GachaRecords {

struct GachaOpenDto {
    std::optional<std::string> userId;
    std::int32_t gachaId = 0;
    std::int32_t count = 0;
};
struct GachaItemDto {
    std::int32_t id = 0;
    std::int32_t gachaId = 0;
    std::string name;
    std::string title;
    std::int64_t softCurrency = 0;
    std::int64_t hardCurrency = 0;
    std::int64_t friendCurrency = 0;
    std::int64_t guildCurrency = 0;
    std::int64_t equipmentShard = 0;
    std::int64_t characterShard = 0;
    std::int64_t petShard = 0;
    std::int64_t skinShard = 0;
    std::string currencies;
    std::string items;
    std::string unlockableContents;
    std::int32_t rarity = 0;
    std::string iconUrl;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};
struct GachaGuarantee {
    std::int32_t id = 0;
    std::int32_t guarantee = 0;
    std::string title;
    std::string iconUrl;
    std::int32_t gachaId = 0;
    std::vector<GachaItemDto> items;
};
struct GachaBoxDto {
    std::int32_t id = 0;
    std::string name;
    std::string title;
    std::string description;
    std::int32_t currencyType = 0;
    std::int32_t priceOne = 0;
    std::int32_t priceTen = 0;
    float dropRateLegendary = 0;
    float dropRateEpic = 0;
    float dropRateRare = 0;
    float dropRateUncommon = 0;
    float dropRateCommon = 0;
    std::string iconUrl;
    std::string bannerUrl;
    std::string bannerTextUrl;
    std::int32_t animationId = 0;
    std::vector<GachaItemDto> items;
    std::optional<GachaGuarantee> guaranteeItem;

    /// Only the currency type and the two prices travel in the byte form.
    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};
struct GachaCategoryDto {
    std::int32_t id = 0;
    std::string name;
    std::string title;
    std::string iconUrl;
    std::vector<GachaBoxDto> gachas;
};
struct DropDto {
    std::int32_t gachaId = 0;
    std::int32_t count = 0;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};
struct GachaDto {
    std::vector<GachaCategoryDto> gachaCategory;
    std::vector<DropDto> userGachaCount;
};
struct GachanRewardDto {
    std::vector<GachaItemDto> rewardData;
    std::vector<DropDto> userGachaCount;

    void Serialize(Engine::BinaryWriter& writer) const;
    void Deserialize(Engine::BinaryReader& reader);
};

}  // namespace GachaRecords

/// The account-side gacha of the user web service: its categories and boxes, draws and guarantee claims for the
/// signed-in player, and one box read for server roles.
class GachaRestClient : public BaseMMORestClient {
public:
    using GachaOpenDto = GachaRecords::GachaOpenDto;
    using GachaItemDto = GachaRecords::GachaItemDto;
    using GachaGuarantee = GachaRecords::GachaGuarantee;
    using GachaBoxDto = GachaRecords::GachaBoxDto;
    using GachaCategoryDto = GachaRecords::GachaCategoryDto;
    using DropDto = GachaRecords::DropDto;
    using GachaDto = GachaRecords::GachaDto;
    using GachanRewardDto = GachaRecords::GachanRewardDto;

    Engine::Task<Result<GachaDto>> GetGacha(std::string userId);
    Engine::Task<Result<GachaBoxDto>> GetGachaData(std::string gachaId);
    Engine::Task<Result<GachanRewardDto>> OpenGachaRewards(GachaOpenDto data);
    Engine::Task<Result<GachanRewardDto>> ClaimGuaranteeRewards(GachaOpenDto data);

    /// The user's draws towards the box's guarantee over the draws it needs; nothing for a box without one.
    static std::optional<float> GuaranteeProgress(const GachaBoxDto& box, const std::vector<DropDto>& counts);
};

}  // namespace Korvane
