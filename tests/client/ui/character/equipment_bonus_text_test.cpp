/*
 * Checks the text that an equipment bonus view builds from a bonus record: line order, signs,
 * number formats and skipped entries. The fixture loads a fire element and a strength attribute
 * from the content folder and registers a game instance, which supplies the default element. Tests
 * fill a bonus by hand and compare the whole text, so a misplaced line break fails as well as a
 * wrong value.
 */
#include "client/ui/character/ui_base_equipment_bonus.h"
#include "engine/assets/asset_catalog.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/data/amounts.h"
#include "game/data/attribute.h"
#include "game/data/damage_element.h"
#include "game/data/items/equipment_records.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace EquipmentBonusTextTest {

namespace {

/// The smallest view over the base: it shows nothing of its own data.
class BonusView : public Korvane::UIBaseEquipmentBonus<int> {
protected:
    // The override only makes the class concrete; tests call GetEquipmentBonusText directly and
    // never give the view data.
    void UpdateData() override {}
};

std::filesystem::path ContentRoot()
{
    // Without the variable the path is relative to the working directory, so the tests then have
    // to be started from the source root.
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") / "content";
}

class EquipmentBonusText : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        fire = catalog.Load<Korvane::DamageElement>("data/damage_elements/fire.json");
        strength = catalog.Load<Korvane::Attribute>("data/attributes/strength.json");
        view = Engine::Ref<BonusView>(Engine::CreateObject("Bonus").AddComponent<BonusView>());
    }

    // Declared first, so it is built before the references below and destroyed after them.
    Engine::AssetCatalog catalog{{ContentRoot()}};
    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::DamageElement> fire;
    Engine::Ref<Korvane::Attribute> strength;
    Engine::Ref<BonusView> view;
};

TEST_F(EquipmentBonusText, LinesInTheFixedOrderWithSignsAndSkips)
{
    Korvane::EquipmentBonus bonus;
    EXPECT_EQ(view->GetEquipmentBonusText(bonus), "") << "nothing in the bonus";

    // The fields are filled in a different order from the expected lines, so the order must come
    // from the view. A zero minimum still takes a plus sign, as in "+0~5", and rates are
    // fractions: 0.1 to 0.2 reads "+10.00~20.00%".
    bonus.damages = {{fire, {0, 5}}};
    bonus.damagesRate = {{fire, {0.1f, 0.2f}}};
    bonus.armors = {{fire, -3}};
    // The second entry has a rate that would print, so only its missing attribute can cause the
    // skip. The flat strength entry below is the reverse case: a valid attribute with a zero
    // amount.
    bonus.attributesRate = {{strength, 0.05f}, {nullptr, 0.5f}};
    bonus.attributes = {{strength, 0}};
    bonus.skills = {{nullptr, 3}};
    const std::string expected = strength->Title() +
                                 ": +5.00%\n"
                                 "Fire Damage: +0~5\n"
                                 "Fire Damage: +10.00~20.00%\n"
                                 "Fire Armor: -3";
    EXPECT_EQ(view->GetEquipmentBonusText(bonus), expected)
        << "attribute rates, damages, damage rates, armors; zero amounts and missing attributes or skills skipped";

    Korvane::EquipmentBonus rates;
    // With no flat stats before it, a rate line must not bring a separator along; the checks below
    // look at both the front and the rest of the text.
    rates.statsRate.hp = 0.1f;
    const std::string rateText = view->GetEquipmentBonusText(rates);
    EXPECT_FALSE(rateText.empty());
    EXPECT_NE(rateText.front(), '\n') << "a text of rate stats alone starts with its first line";
    EXPECT_NE(rateText.find("Hp"), std::string::npos) << rateText;
    EXPECT_EQ(rateText.find('\n'), std::string::npos) << "one rate stat, one line";
}

TEST_F(EquipmentBonusText, AnEntryWithoutElementTakesTheDefaultOneAndListsFollowTheirOrder)
{
    // Entries with a null element are now titled as fire, which makes them differ from null
    // attributes and skills, which are dropped.
    instance->defaultDamageElement = fire;
    Korvane::EquipmentBonus bonus;
    bonus.resistances = {{nullptr, 0.1f}, {fire, 0}};
    bonus.armorsRate = {{nullptr, -0.25f}};
    bonus.attributes = {{strength, 4}};
    // The sign follows the minimum: -2 prints its own minus and gets no plus. The range is kept
    // although its maximum is zero.
    bonus.damages = {{nullptr, {-2, 0}}};
    const std::string expected = strength->Title() +
                                 ": +4\n"
                                 "Fire Resistance: +10.00%\n"
                                 "Fire Damage: -2~0\n"
                                 "Fire Armor: -25.00%";
    EXPECT_EQ(view->GetEquipmentBonusText(bonus), expected)
        << "no element reads as the default one; a zero resistance is skipped; a negative minimum keeps its sign";

    // With the default removed as well, the title is empty, and the space before "Armor" is what
    // remains of the line's format.
    instance->defaultDamageElement = nullptr;
    bonus = {};
    bonus.armors = {{nullptr, 2}};
    EXPECT_EQ(view->GetEquipmentBonusText(bonus), " Armor: +2") << "neither element: an empty title, still a line";
}

TEST_F(EquipmentBonusText, TheBuyAndSellRateLinesUseTheFlatKeys)
{
    // For buy and sell prices the rate-of-rate key equals the plain rate key. HP is the contrast,
    // with separate keys for its flat and rate lines.
    EXPECT_EQ(view->formatKeyBuyItemPriceRateRateStats.ToString(), view->formatKeyBuyItemPriceRateStats.ToString());
    EXPECT_EQ(view->formatKeySellItemPriceRateRateStats.ToString(), view->formatKeySellItemPriceRateStats.ToString());
    EXPECT_NE(view->formatKeyHpRateStats.ToString(), view->formatKeyHpStats.ToString());
}

}  // namespace

}  // namespace EquipmentBonusTextTest
