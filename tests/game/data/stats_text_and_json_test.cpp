/*
 * Checks two ways in which game data becomes text: character stats as lines for display, and
 * currency amounts as JSON. The stats tests fill a generator, call it once per scenario and
 * compare the joined text with what label widgets were told. The JSON tests register currencies
 * first, then build a converter on that registry, which turns names back into currencies. Bad
 * input is tested beside valid input, because some of it is skipped and some of it throws.
 */
#include "data_fixtures.h"
#include "engine/base/json.h"
#include "engine/base/object.h"
#include "game/core/dev_ext_utils.h"
#include "game/data/character_stats_text.h"
#include "game/data/game_data_json_converter.h"

#include <gtest/gtest.h>

namespace {

using namespace Korvane;
using Korvane::Testing::DataTest;

// Records what the generator writes. The starting text and the fully transparent colour match no
// expected result, so a label that was never written can be told from one set to an empty string.
class FakeLabel : public Engine::Object, public IColoredTextLabel {
public:
    std::string text = "untouched";
    Engine::Color color{0, 0, 0, 0};
    int writes = 0;

    std::string Text() const override { return text; }
    void SetText(std::string_view value) override
    {
        text = value;
        ++writes;
    }
    void SetColor(const Engine::Color& value) override { color = value; }
};

class StatsTextTest : public DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // A key without a text serves as the format itself.
        generator.hpStatsFormat = "HP {0}";
        generator.criRateStatsFormat = "Critical {0}%";
        generator.moveSpeedStatsFormat = "Speed {0}";
        generator.ammoCapacityFormat = "Magazine {0}";
        generator.nightVisionText = "Night vision";
        generator.flashLightText = "Flashlight";
    }

    // Returns the joined lines and, as a side effect, updates every widget assigned to the
    // generator; some tests call it for that effect alone.
    std::string Text() { return generator.GetText(green, red); }

    CharacterStatsTextGenerateData generator;
    Engine::Color green{0, 1, 0, 1};
    Engine::Color red{1, 0, 0, 1};
};

TEST_F(StatsTextTest, OnlyStatsThatAreNotZeroMakeLines)
{
    auto hpLabel = Engine::MakeShared<FakeLabel>();
    generator.uiTextHp = hpLabel;
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(hpLabel->text, "HP 0") << "a widget shows its line even for zero";

    generator.data.hp = 1500;
    // A rate is a fraction shown as a percentage with two decimals: 0.155 becomes 15.50. Plain
    // amounts get thousands separators and no decimals.
    generator.data.criRate = 0.155f;
    generator.data.ammoCapacity = 30;
    generator.data.nightVision = true;
    EXPECT_EQ(Text(), "HP 1,500\nCritical 15.50%\nMagazine 30\nNight vision");
    EXPECT_EQ(hpLabel->text, "HP 1,500");
}

// With isRate set, hp is treated as a fraction too: 1500 times 100 gives 150,000.00. Ammo capacity
// stays a plain number.
TEST_F(StatsTextTest, RatesShowPercentagesAndHideTheFlags)
{
    auto nightLabel = Engine::MakeShared<FakeLabel>();
    generator.uiTextNightVision = nightLabel;
    generator.isRate = true;
    generator.data.hp = 1500;
    generator.data.ammoCapacity = 2;
    generator.data.nightVision = true;
    EXPECT_EQ(Text(), "HP 150,000.00\nMagazine 2");
    // As a rate, the flag's label is not written at all; as a plain stat that is false, it is
    // written with an empty text.
    EXPECT_EQ(nightLabel->writes, 0);

    generator.isRate = false;
    generator.data.nightVision = false;
    Text();
    EXPECT_EQ(nightLabel->text, "");
}

// The plus sign goes in front of the whole line, not the number, while a negative value keeps its
// own minus sign.
TEST_F(StatsTextTest, BonusesGetSignsAndColours)
{
    auto speedLabel = Engine::MakeShared<FakeLabel>();
    auto hpLabel = Engine::MakeShared<FakeLabel>();
    generator.uiTextMoveSpeed = speedLabel;
    generator.uiTextHp = hpLabel;
    generator.isBonus = true;
    generator.data.hp = 5;
    generator.data.moveSpeed = -5;
    EXPECT_EQ(Text(), "+HP 5\nSpeed -5");
    EXPECT_EQ(hpLabel->color, green);
    EXPECT_EQ(speedLabel->color, red);
    EXPECT_EQ(speedLabel->text, "Speed -5");
}

// Receives the finished text by reference, so it can add to it after the lines have been joined.
void AppendSurvivalNote(CharacterStatsTextGenerateData& generator, std::string& text)
{
    text += generator.isBonus ? "\n(bonus)" : "\n(base)";
}

TEST_F(StatsTextTest, AddOnsJoinedToTheTextMayAppendToIt)
{
    const DevExtUtils::HookId hook =
        DevExtUtils::RegisterInstanceHook<CharacterStatsTextGenerateData>("GetText", &AppendSurvivalNote);
    generator.data.hp = 10;
    EXPECT_EQ(Text(), "HP 10\n(base)");
    // The check above is an EXPECT, so this line is reached even when it fails and the hook does
    // not stay registered for later tests.
    DevExtUtils::RemoveHook(hook);
    EXPECT_EQ(Text(), "HP 10");
}

using GameDataJsonTest = DataTest;

TEST_F(GameDataJsonTest, AmountMapsRoundTripByIdAndSkipUnknownNames)
{
    auto scrap = Make<Currency>("scrap");
    auto coupons = Make<Currency>("ration_coupon");
    const Engine::Ref<Currency> currencies[] = {scrap, coupons};
    GameInstance::AddCurrencies(currencies);
    GameDataIntDictJsonConverter<Currency> converter(GameInstance::Currencies());
    // Settled at compile time: the converter accepts only the map type of its own data, not any
    // map with amounts.
    static_assert(GameDataIntDictJsonConverter<Currency>::CanConvert<CurrencyMap>());
    static_assert(!GameDataIntDictJsonConverter<Currency>::CanConvert<ItemAmountMap>());

    EXPECT_EQ(Engine::Json::Write(converter.WriteJson({})), "{}");
    EXPECT_TRUE(converter.ReadJson(Engine::Json::Parse("{}")).empty());

    CurrencyMap cost;
    cost.emplace(coupons, 3);
    cost.emplace(scrap, 40);
    const Engine::Value json = converter.WriteJson(cost);
    EXPECT_EQ(Engine::Json::Write(json), R"({"ration_coupon":3,"scrap":40})");
    const CurrencyMap read = converter.ReadJson(json);
    EXPECT_EQ(read, cost);

    // A name missing from the registry is dropped without an error, and the entries around it are
    // still read.
    const CurrencyMap partial = converter.ReadJson(Engine::Json::Parse(R"({"gold_bar": 9, "scrap": 2})"));
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial.at(scrap), 2);
}

// Unlike an unknown name, these inputs reject the whole read.
TEST_F(GameDataJsonTest, DuplicatesEmptyNamesAndNonIntegersFail)
{
    auto scrap = Make<Currency>("scrap");
    const Engine::Ref<Currency> currencies[] = {scrap};
    GameInstance::AddCurrencies(currencies);
    GameDataIntDictJsonConverter<Currency> converter(GameInstance::Currencies());

    CurrencyMap existing;
    existing.emplace(scrap, 1);
    // A name already in the given map is an error; the amounts are neither added up nor replaced.
    EXPECT_THROW(converter.ReadJson(Engine::Json::Parse(R"({"scrap": 2})"), &existing), std::invalid_argument);
    EXPECT_THROW(converter.ReadJson(Engine::Json::Parse(R"({"": 2})")), std::invalid_argument);
    EXPECT_THROW(converter.ReadJson(Engine::Json::Parse(R"({"scrap": "lots"})")), std::invalid_argument);
    // The root must be an object, so an array fails before any amount is looked at.
    EXPECT_THROW(converter.ReadJson(Engine::Json::Parse(R"([1])")), std::invalid_argument);
    const CurrencyMap added = converter.ReadJson(Engine::Json::Parse("{}"), &existing);
    EXPECT_EQ(added, existing);

    CurrencyMap gone;
    {
        auto first = Make<Currency>("first");
        auto second = Make<Currency>("second");
        gone.emplace(first, 1);
        gone.emplace(second, 2);
        // The entries stay in the map after their currencies are destroyed. Writing them throws
        // instead of leaving them out.
        Engine::DataAsset::Destroy(*first);
        Engine::DataAsset::Destroy(*second);
    }
    EXPECT_THROW(converter.WriteJson(gone), std::invalid_argument);
}

}  // namespace
