/*
 * These tests check the wording two item views produce, the random bonus list and the equipment
 * requirements, rather than how they are laid out. The fixture loads one vest, one damage element
 * and one attribute, then builds both views on a single scene object with a text label for each
 * part under test. Each test changes a bonus or the vest's requirement, calls SetData again and
 * compares the whole text. The vest asset is edited in place, so tests that give it a requirement
 * set it back to empty at the end.
 */
#include "client/ui/character/ui_attribute_amounts.h"
#include "client/ui/items/ui_item_random_bonus.h"
#include "client/ui/items/ui_item_requirement.h"
#include "game/data/attribute.h"
#include "game/data/damage_element.h"
#include "game/data/faction.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/world/player_character.h"
#include "item_view_fixture.h"

#include <gtest/gtest.h>

namespace ItemTextsTest {

namespace {

using Korvane::ItemRandomBonus;

class ItemTexts : public ItemViewTest::ItemViewFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because it installs the game instance and creates the
        // player that the requirement tests modify.
        ItemViewFixture::SetUp();
        vest = Register<Korvane::BaseItem>("data/armor/riot_vest.json");
        // The element and the attribute are only loaded; unlike the vest, they are not entered in
        // a game instance registry here.
        fire = catalog.Load<Korvane::DamageElement>("data/damage_elements/fire.json");
        strength = catalog.Load<Korvane::Attribute>("data/attributes/strength.json");
        Engine::SceneObject& object = Engine::CreateObject("Texts");
        random = Engine::Ref<Korvane::UIItemRandomBonus>(object.AddComponent<Korvane::UIItemRandomBonus>());
        random->uiTextAllRandomBonus = Label(object, "Random");
        requirement = Engine::Ref<Korvane::UIItemRequirement>(object.AddComponent<Korvane::UIItemRequirement>());
        requirement->uiTextRequireLevel = Label(object, "Level");
        requirement->uiTextRequireClasses = Label(object, "Classes");
        requirement->uiTextRequireFactions = Label(object, "Factions");
    }

    // Gives writable access to the loaded asset itself, not to a copy, so a change made through it
    // is what the view reads on the next SetData. The cast is to a reference and throws
    // std::bad_cast if the loaded item is not equipment.
    Korvane::BaseEquipmentItem& Vest() { return dynamic_cast<Korvane::BaseEquipmentItem&>(*vest.Get()); }

    Engine::Ref<Korvane::BaseItem> vest;
    Engine::Ref<Korvane::DamageElement> fire;
    Engine::Ref<Korvane::Attribute> strength;
    Engine::Ref<Korvane::UIItemRandomBonus> random;
    Engine::Ref<Korvane::UIItemRequirement> requirement;
};

TEST_F(ItemTexts, RandomBonusLinesFollowTheSectionOrderAndSkipWhatCannotRoll)
{
    ItemRandomBonus bonus;
    // A default bonus has only empty ranges, so the text must be empty, with no headings or blank
    // lines.
    random->SetData(bonus);
    EXPECT_EQ(random->uiTextAllRandomBonus->Text(), "") << "nothing can roll";

    // The rate block is filled before the flat block on purpose of order: the text must still
    // print the flat Hp line first. Rates print as percentages, so 0.1 to 0.2 becomes
    // 10.00~20.00%.
    bonus.randomCharacterStatsRate.minHp = 0.1f;
    bonus.randomCharacterStatsRate.maxHp = 0.2f;
    // Critical rate sits among the flat stats yet is a fraction, so 0.05 prints as 5.00 and only
    // the upper end carries the percent sign.
    bonus.randomCharacterStats.minCriRate = 0.05f;
    bonus.randomCharacterStats.maxCriRate = 0.1f;
    bonus.randomCharacterStats.minHp = 10;
    bonus.randomCharacterStats.maxHp = 20;
    bonus.randomCharacterStats.hpApplyRate = 0.5f;
    // Three cases in one list: strength from 0 to 0 with no chance gives no line, strength from 0
    // to 5 gives "0~5", and the entry without an attribute is dropped although its range is not
    // empty.
    bonus.randomAttributeAmounts = {{strength, 0, 0, 0}, {strength, 0, 5, 0}, {nullptr, 1, 2, 1}};
    // Each end of a damage roll is itself a range, so the lowest roll {1, 2} and the highest {3,
    // 4} print as "1-2~3-4".
    bonus.randomDamageAmounts = {{fire, {1, 2}, {3, 4}, 0}};
    bonus.randomResistanceAmounts = {{nullptr, 0.1f, 0.2f, 0}};
    random->SetData(bonus);
    // Resistances come before damages although they were assigned after them, and the last line
    // has no newline behind it. Titles read from the assets keep the test independent of their
    // wording, except for the fire title, which is written out.
    const std::string expected =
        "Hp: 10~20\n"
        "Cri. Rate: 5.00~10.00%\n"
        "Hp: 10.00~20.00%\n" +
        strength->Title() + ": 0~5\n" +
        (Korvane::GameInstance::DefaultDamageElement() ? Korvane::GameInstance::DefaultDamageElement()->Title()
                                                       : std::string()) +
        " Resistance: 10.00~20.00%\n"
        "Fire Damage: 1-2~3-4";
    EXPECT_EQ(random->uiTextAllRandomBonus->Text(), expected)
        << "stats before stat rates; a zero range with no chance is skipped, a range to 5 is not; no attribute, no "
           "line; no element, the default one";
}

TEST_F(ItemTexts, RequirementsAreMarkedMetOrUnmetForThePlayingCharacter)
{
    const auto classA = Engine::DataAsset::Create<Korvane::PlayerCharacter>("medic");
    classA->defaultTitle = "Medic";
    const auto classB = Engine::DataAsset::Create<Korvane::PlayerCharacter>("scout");
    classB->defaultTitle = "Scout";
    const auto faction = Engine::DataAsset::Create<Korvane::Faction>("wardens");
    faction->defaultTitle = "Wardens";
    // The player refers to class and faction by id, so the assets are registered under the same
    // DataId values that the cases below hand to the player.
    Korvane::GameInstance::PlayerCharacters().insert_or_assign(classA->DataId(), classA);
    Korvane::GameInstance::PlayerCharacters().insert_or_assign(classB->DataId(), classB);
    Korvane::GameInstance::Factions().insert_or_assign(faction->DataId(), faction);

    requirement->SetData(vest.As<Korvane::IItemWithRequirement>());
    EXPECT_FALSE(IsActive(requirement->uiTextRequireLevel)) << "the vest asks for no level";
    EXPECT_FALSE(IsActive(requirement->uiTextRequireClasses));
    EXPECT_FALSE(IsActive(requirement->uiTextRequireFactions));

    // From here all three labels must be shown. The view was filled before this edit, so the new
    // requirement is checked only after the SetData in the loop.
    Vest().requirement.level = 10;
    Vest().requirement.availableClasses = {classA, classB};
    Vest().requirement.availableFactions = {faction};
    struct Case {
        int32_t level;
        Engine::Ref<Korvane::PlayerCharacter> own;
        int32_t factionId;
        std::string level_, classes, factions;
    };
    // In the first case level 7 is below 10, so it is red and shows both numbers, while Scout
    // satisfies the class list and both names stay plain. In the second, level 10 meets the limit
    // exactly and the current level is left out, while the missing class and faction turn those
    // lines red.
    const Case cases[] = {
        {7, classB, faction->DataId(), "Require Level: <color=red>7/10</color>", "Require Class: Medic/Scout",
         "Require Faction: Wardens"},
        {10, nullptr, 0, "Require Level: 10", "Require Class: <color=red>Medic/Scout</color>",
         "Require Faction: <color=red>Wardens</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        player->SetLevel(c.level);
        // A case without a class gives the player id 0, which matches neither registered class.
        player->SetDataId(c.own ? c.own->DataId() : 0);
        player->SetFactionId(c.factionId);
        requirement->SetData(vest.As<Korvane::IItemWithRequirement>());
        EXPECT_TRUE(IsActive(requirement->uiTextRequireLevel));
        EXPECT_EQ(requirement->uiTextRequireLevel->Text(), c.level_);
        EXPECT_EQ(requirement->uiTextRequireClasses->Text(), c.classes);
        EXPECT_EQ(requirement->uiTextRequireFactions->Text(), c.factions);
    }
    // The fixture's TearDown does not empty these two registries, so the test does it; clear()
    // drops every entry, not only the ones added here.
    Vest().requirement = {};
    Korvane::GameInstance::PlayerCharacters().clear();
    Korvane::GameInstance::Factions().clear();
}

TEST_F(ItemTexts, RequiredAttributesAreShownAsRequirementsAndOutliveTheView)
{
    Vest().requirement.attributeAmounts = {Korvane::AttributeAmount{strength, 5}};
    Engine::SceneObject& listObject = Engine::CreateObject("Attributes");
    const auto list = Engine::Ref<Korvane::UIAttributeAmounts>(listObject.AddComponent<Korvane::UIAttributeAmounts>());
    requirement->uiRequireAttributeAmounts = list;
    requirement->SetData(vest.As<Korvane::IItemWithRequirement>());
    EXPECT_TRUE(list->IsVisible());
    EXPECT_EQ(list->displayType, Korvane::UIAttributeAmounts::DisplayType::Requirement);
    // These switches are set by the requirement view while filling the list: equipment and skills
    // count towards the current amounts, buffs do not.
    EXPECT_TRUE(list->includeEquipmentsForCurrentAmounts && list->includeSkillsForCurrentAmounts);
    EXPECT_FALSE(list->includeBuffsForCurrentAmounts || list->isBonus);
    ASSERT_EQ(list->Data().size(), 1u);

    requirement->SetData(nullptr);
    EXPECT_FALSE(list->IsVisible()) << "no item, no requirement";
    // The list is filled again and then destroyed while it still shows the vest's requirement, so
    // any clean-up that emptied shared data would show in the size check below.
    requirement->SetData(vest.As<Korvane::IItemWithRequirement>());
    Engine::DestroyImmediate(listObject);
    ASSERT_EQ(Vest().RequireAttributeAmounts().size(), 1u) << "the item's own table is not the view's to empty";
    EXPECT_EQ(Vest().RequireAttributeAmounts().begin()->second, 5.0f);
    // Drops the reference to the destroyed list, so the requirement view is not left pointing at
    // it for the rest of the test.
    requirement->uiRequireAttributeAmounts = nullptr;
    Vest().requirement = {};
}

}  // namespace

}  // namespace ItemTextsTest
