/*
 * Runs the JSON conversion and the default armour type against authored content on disk. Assets
 * are loaded through a catalog, registered with GameInstance, named by a social setting, and then
 * written out and read back. Registration has to come before reading, because the converters turn
 * ids back into objects through the GameInstance maps they are given.
 */
#include "data_fixtures.h"
#include "engine/assets/asset_catalog.h"
#include "engine/base/json.h"
#include "game/data/game_data_json_converter.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/legacy_item.h"
#include "game/rules/social_system_setting.h"
#include "game/rules/social_system_setting_json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace game_data_json_content_test {

using namespace Korvane;
using Korvane::Testing::DataTest;

class GameDataJsonContentTest : public DataTest {
protected:
    // The root comes from an environment variable and falls back to the working directory, so
    // without the variable the tests must be started from the directory that holds content.
    static std::filesystem::path Content()
    {
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        return std::filesystem::path(source != nullptr ? source : ".") / "content";
    }
    Engine::AssetCatalog catalog{{Content()}};
};

TEST_F(GameDataJsonContentTest, AuthoredItemsAndCurrenciesRoundTripThroughTheSocialSetting)
{
    const auto scrap = catalog.Load<Currency>("data/currencies/scrap.json");
    const auto coupon = catalog.Load<Currency>("data/currencies/ration_coupon.json");
    const auto bandage = catalog.Load<BaseItem>("data/items/bandage.json");
    const auto tape = catalog.Load<BaseItem>("data/items/duct_tape.json");
    const Engine::Ref<Currency> currencies[] = {scrap, coupon};
    GameInstance::AddCurrencies(currencies);
    const Engine::Ref<BaseItem> items[] = {bandage, tape};
    GameInstance::AddItems(items);

    auto setting = Engine::DataAsset::Create<SocialSystemSetting>("social");
    setting->maxPartyMember = 5;
    // The last number is the amount that reaches the cost map: 3 of tape and 1 of bandage. Tape is
    // listed first, and the written JSON keeps that order.
    setting->createGuildRequireItems = {{tape, 1, 3}, {bandage, 1, 1}};
    setting->createGuildRequireCurrencies = {{coupon, 2}};
    const Engine::Value json = SocialSystemSettingContractResolver::Serialize(*setting);

    // Property names only, never the authored field names.
    ASSERT_TRUE(json.IsObject());
    const auto& members = json.AsObject();
    EXPECT_EQ(members.at("MaxPartyMember").TryInt64(), 5);
    EXPECT_TRUE(members.contains("GuildMemberRoles"));
    for (const char* field : {"maxPartyMember", "createGuildRequireItems", "guildExpTree", "friendType"})
        EXPECT_FALSE(members.contains(field)) << field;
    EXPECT_TRUE(SocialSystemSettingContractResolver::ShouldSerialize(false, false));
    EXPECT_FALSE(SocialSystemSettingContractResolver::ShouldSerialize(true, false));

    // The cost maps are keyed by Id in the map's order and read back to the same registered objects.
    const Engine::Value& itemJson = members.at("CreateGuildRequireItems");
    // Comparing the written text, not the parsed members, makes the order of the keys part of the
    // check.
    EXPECT_EQ(Engine::Json::Write(itemJson), "{\"" + tape->Id() + "\":3,\"" + bandage->Id() + "\":1}");
    const GameDataIntDictJsonConverter<BaseItem> itemConverter(GameInstance::Items());
    // Equality holds because each id resolves to the object registered above, not to a fresh copy
    // of the asset.
    EXPECT_EQ(itemConverter.ReadJson(itemJson), setting->CreateGuildRequireItems());
    const GameDataIntDictJsonConverter<Currency> currencyConverter(GameInstance::Currencies());
    const CurrencyMap readCurrencies = currencyConverter.ReadJson(members.at("CreateGuildRequireCurrencies"));
    ASSERT_EQ(readCurrencies.size(), 1u);
    EXPECT_EQ(readCurrencies.at(coupon), 2);

    // An existing map takes the read entries; one it already holds fails the read.
    ItemAmountMap existing;
    existing.emplace(bandage, 9);
    // The map already holds 9 of bandage and the JSON has 1. The converter neither overwrites nor
    // adds; it throws.
    EXPECT_THROW(itemConverter.ReadJson(itemJson, &existing), std::invalid_argument);
}

TEST_F(GameDataJsonContentTest, LegacyArmorTakesTheDefaultTypeAndKeepsIt)
{
    // The first file the directory yields is taken, in an order the standard leaves unspecified,
    // so nothing below may depend on which type it is. The directory must hold at least one entry,
    // since the iterator is dereferenced without a check.
    const auto cloth = catalog.Load<ArmorType>(
        "data/armor_types/" +
        std::filesystem::directory_iterator(Content() / "data/armor_types")->path().filename().string());
    instance->SetDefaultArmorType(cloth);
    auto vest = Engine::DataAsset::Create<Item>("vest");
    vest->itemType = LegacyItemType::Armor;
    EXPECT_EQ(vest->ArmorType(), cloth);
    EXPECT_EQ(vest->armorType, cloth) << "written into the field";
    // With the default gone, the same answer can come just from the field that the first read
    // filled in.
    instance->SetDefaultArmorType(nullptr);
    EXPECT_EQ(vest->ArmorType(), cloth);
    EXPECT_EQ(vest->TypeTitle(), cloth->Title());
}

}  // namespace game_data_json_content_test
