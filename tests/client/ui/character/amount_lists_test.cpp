/*
 * Checks how the character amount lists turn a map handed to SetData into formatted text, coloured
 * requirement lines and shown or hidden objects. A test builds a list component in code, points it
 * at labels, sets its options and only then calls SetData, whose result is read from the labels
 * with no frame stepped in between. Requirement lists weigh the map against the playing character,
 * so those tests fill the player's record first. The last two tests give the list a prefab and a
 * container instead of labels and look at the entries it generates.
 */
#include "amount_views_fixture.h"

#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_armor_amounts.h"
#include "client/ui/character/ui_attribute_amounts.h"
#include "client/ui/character/ui_character_attribute.h"
#include "client/ui/character/ui_currency_amounts.h"
#include "client/ui/character/ui_damage_element_amounts.h"
#include "client/ui/character/ui_damage_element_inflictions.h"
#include "client/ui/character/ui_item_amounts.h"
#include "client/ui/character/ui_skill_levels.h"
#include "client/ui/framework/ui_list.h"
#include "game/character/character_item.h"
#include "game/character/small_records.h"

namespace AmountViewsTest {
namespace {

using Korvane::AttributeMap;
using Korvane::UIAttributeAmounts;

// Shares one attribute list layout between tests. The two fields follow the newest call of
// AttributeList, so a test that builds several lists in a loop reads the pair of the current one.
class AmountLists : public AmountViewsFixture {
protected:
    /// An attribute list with a combined text and one pair for strength (with a root).
    Engine::Ref<UIAttributeAmounts> AttributeList()
    {
        auto list = Add<UIAttributeAmounts>("Attributes");
        list->uiTextAllAmounts = Label("All", &list->Owner());
        // The root has no parent, so hiding it touches neither the list's object nor the combined
        // label beneath that object.
        strengthRoot = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("StrengthRoot"));
        strengthText = Label("StrengthText", strengthRoot.Get());
        // The pair holds the key, its text, a slot left empty and the root to switch. Agility gets
        // no pair on purpose: it can show up only in the combined text.
        list->textAmounts.push_back({strength, strengthText, nullptr, strengthRoot});
        return list;
    }

    Engine::Ref<Engine::SceneObject> strengthRoot;
    Engine::Ref<Korvane::TextWrapper> strengthText;
};

TEST_F(AmountLists, RequirementsAreColouredAgainstWhatThePlayerHasNow)
{
    // Strength 3 falls short of the required 5 and agility 5 meets it exactly, so one record
    // covers both outcomes and the boundary between them.
    player->SetAttributes(
        {Korvane::CharacterAttribute::Create(*strength, 3), Korvane::CharacterAttribute::Create(*agility, 5)});
    struct Case {
        const char* name;
        bool useSimpleIfEnough;
        bool hasPlayer;
        const char* expected;
    };
    // The simple format shortens met lines only: agility turns from "5/5" into "5", while strength
    // stays "3/5" in both of the first two cases. The lines are expected in the order the keys go
    // into the map.
    const Case cases[] = {
        {"met, simple", true, true, "Strength: <color=red>3/5</color>\nAgility: 5"},
        {"met, current/required", false, true, "Strength: <color=red>3/5</color>\nAgility: 5/5"},
        {"no player: nothing is met", true, false, "Strength: <color=red>0/5</color>\nAgility: <color=red>0/5</color>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null character counts as holding 0 of everything, hence "0/5" for both keys. It must
        // be set before SetData, because the text is compared right after that call.
        Korvane::GameInstance::SetPlayingCharacter(c.hasPlayer ? player : nullptr);
        // A new list for each case keeps the options and texts of the case before out of the
        // result.
        auto list = AttributeList();
        list->displayType = UIAttributeAmounts::DisplayType::Requirement;
        list->useSimpleFormatIfAmountEnough = c.useSimpleIfEnough;
        list->isBonus = true;  // a requirement never carries the bonus sign
        AttributeMap required;
        required[strength] = 5;
        required[agility] = 5;
        list->SetData(required);
        EXPECT_EQ(list->uiTextAllAmounts->Text(), c.expected);
        EXPECT_EQ(strengthText->Text(),
                  c.hasPlayer ? "Strength: <color=red>3/5</color>" : "Strength: <color=red>0/5</color>");
    }
}

TEST_F(AmountLists, SimpleAndRateTextsCarryTheBonusSignBeforeTheWholeLine)
{
    auto list = AttributeList();
    list->isBonus = true;
    AttributeMap bonus;
    // 1234 is large enough to show the thousands separator, which a smaller amount would leave
    // untested.
    bonus[strength] = 1234;
    list->SetData(bonus);
    EXPECT_EQ(list->uiTextAllAmounts->Text(), "+Strength: 1,234");

    list->displayType = UIAttributeAmounts::DisplayType::Rate;
    // A rate is a fraction shown as a percentage with two decimals: 0.15 becomes "15.00%". The
    // sign still stands before the title, not before the number.
    bonus[strength] = 0.15f;
    list->SetData(bonus);
    EXPECT_EQ(list->uiTextAllAmounts->Text(), "+Strength: 15.00%");

    // The pair still shows 15.00% from the call before, so this also proves that SetData resets
    // pairs whose key is absent from the new map.
    list->SetData(AttributeMap{});
    EXPECT_FALSE(IsActive(list->uiTextAllAmounts)) << "no data hides the combined text";
    EXPECT_EQ(strengthText->Text(), "+Strength: 0.00%") << "a pair falls back to the zero text of its display type";
}

TEST_F(AmountLists, ZeroAmountsHideTheirRootsOnlyWhenAsked)
{
    for (const bool inactiveIfZero : {true, false}) {
        SCOPED_TRACE(inactiveIfZero ? "inactive if zero" : "zero shown");
        auto list = AttributeList();
        list->inactiveIfAmountZero = inactiveIfZero;
        AttributeMap data;
        // The key is present with an amount of 0, which differs from an empty map: with the option
        // off, the combined text still lists "Strength: 0".
        data[strength] = 0;
        list->SetData(data);
        EXPECT_EQ(strengthText->Text(), "Strength: 0");
        // The pair's text is written in both cases and only its root reacts to the option. The
        // combined label reacts in both ways: it is hidden and its text is left empty.
        EXPECT_EQ(strengthRoot->ActiveSelf(), !inactiveIfZero);
        EXPECT_EQ(IsActive(list->uiTextAllAmounts), !inactiveIfZero);
        EXPECT_EQ(list->uiTextAllAmounts->Text(), inactiveIfZero ? "" : "Strength: 0");
    }
}

TEST_F(AmountLists, TheLaterOfTwoPairsForOneKeyIsTheOneUpdated)
{
    auto list = Add<UIAttributeAmounts>("Attributes");
    auto first = Label("First");
    auto second = Label("Second");
    // Both pairs name strength and neither has a root. The second takes the 7, while the first is
    // treated like a pair without data and shows the zero text.
    list->textAmounts = {{strength, first, nullptr, nullptr}, {strength, second, nullptr, nullptr}};
    AttributeMap data;
    data[strength] = 7;
    list->SetData(data);
    EXPECT_EQ(second->Text(), "Strength: 7");
    EXPECT_EQ(first->Text(), "Strength: 0");
}

TEST_F(AmountLists, TheOwnersDictionaryOutlivesTheList)
{
    // The map belongs to the test and is passed as a named variable, so the list may read it but
    // has to leave its contents alone, even when it is cleaned up.
    AttributeMap owners;
    owners[strength] = 4;
    owners[agility] = 2;
    {
        auto list = AttributeList();
        list->SetData(owners);
        // Destroying the owning object takes the component with it. The Ref is still in scope
        // here, so the check after the frame shows that it reads as empty once its target is gone,
        // and that the list's clean-up really ran before the map is examined.
        Engine::Destroy(list->Owner());
        StepFrame();
        EXPECT_FALSE(list);
    }
    ASSERT_EQ(owners.size(), 2u) << "destroying a list must not empty what its owner handed over";
    EXPECT_EQ(owners.at(strength), 4.0f);
}

TEST_F(AmountLists, DamageRangesSumAndHideRootsWithAZeroEnd)
{
    auto list = Add<Korvane::UIDamageElementAmounts>("Damages");
    list->uiTextAllDamages = Label("All");
    list->uiTextSumDamage = Label("Sum");
    auto blankRoot = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("BlankRoot"));
    auto blankText = Label("BlankText", blankRoot.Get());
    auto fireRoot = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("FireRoot"));
    auto fireText = Label("FireText", fireRoot.Get());
    // A pair without element stands for the default element.
    list->textDamages = {{nullptr, blankText, nullptr, blankRoot}, {fire, fireText, nullptr, fireRoot}};
    list->inactiveIfAmountZero = true;
    // The fixture makes ballistic the default element. Its title is read from the asset, so the
    // expected lines follow the content's wording.
    const Engine::Ref<Korvane::DamageElement> standard = Korvane::GameInstance::DefaultDamageElement();
    ASSERT_TRUE(standard);

    Korvane::DamageMap damages;
    // Each value is a lowest and a highest damage, and the sum adds the ends separately: 10 + 0
    // and 20 + 5 give "10~25".
    damages[fire] = {10, 20};
    damages[standard] = {0, 5};
    list->SetData(damages);
    EXPECT_EQ(list->uiTextAllDamages->Text(), "Fire Damage: 10~20\n" + standard->Title() + " Damage: 0~5");
    EXPECT_EQ(list->uiTextSumDamage->Text(), "10~25");
    EXPECT_TRUE(fireRoot->ActiveSelf());
    // The default element's range 0~5 has a zero only at its low end, and that is enough to hide
    // the root. The combined text keeps the line all the same.
    EXPECT_FALSE(blankRoot->ActiveSelf()) << "one zero end hides the root while the line stays";
    EXPECT_EQ(blankText->Text(), standard->Title() + " Damage: 0~5");

    list->displayType = Korvane::UIDamageElementAmounts::DisplayType::Rate;
    // Rates are summed as fractions before formatting: 0.1 + 0.05 and 0.2 + 0.05 give 15.00 and
    // 25.00, with a single percent sign after the upper end.
    damages[fire] = {0.1f, 0.2f};
    damages[standard] = {0.05f, 0.05f};
    list->SetData(damages);
    EXPECT_EQ(list->uiTextAllDamages->Text(),
              "Fire Damage: 10.00~20.00%\n" + standard->Title() + " Damage: 5.00~5.00%");
    EXPECT_EQ(list->uiTextSumDamage->Text(), "15.00~25.00%");

    // With no data the sum falls back to a zero range in the current display type, while the
    // combined text is hidden.
    list->SetData(Korvane::DamageMap{});
    EXPECT_EQ(list->uiTextSumDamage->Text(), "0.00~0.00%");
    EXPECT_FALSE(IsActive(list->uiTextAllDamages));
}

TEST_F(AmountLists, ItemSkillAndCurrencyRequirementsReadTheirOwnSources)
{
    // The player holds 2 bandages. Needing 3 gives the red "2/3"; needing 2 is just met and
    // shrinks to "2", as the item list uses the simple format without being told to.
    player->NonEquipItems().Add(Korvane::CharacterItem::Create(*bandage, 1, 2));
    auto items = Add<Korvane::UIItemAmounts>("Items");
    items->uiTextAllAmounts = Label("AllItems");
    items->displayType = Korvane::UIItemAmounts::DisplayType::Requirement;
    Korvane::ItemAmountMap needed;
    needed[bandage] = 3;
    items->SetData(needed);
    EXPECT_EQ(items->uiTextAllAmounts->Text(), "Bandage: <color=red>2/3</color>");
    needed[bandage] = 2;
    items->SetData(needed);
    EXPECT_EQ(items->uiTextAllAmounts->Text(), "Bandage: 2");

    player->SetSkills({Korvane::CharacterSkill::Create(*firstAid, 2)});
    auto skills = Add<Korvane::UISkillLevels>("Skills");
    skills->uiTextAllLevels = Label("AllSkills");
    skills->displayType = Korvane::UISkillLevels::DisplayType::Requirement;
    // Turned off so that a met level shows both numbers, "2/2". Adrenaline was never given to the
    // player and therefore counts as level 0.
    skills->useSimpleFormatIfLevelEnough = false;
    Korvane::SkillLevelMap levels;
    levels[firstAid] = 2;
    levels[adrenaline] = 1;
    skills->SetData(levels);
    EXPECT_EQ(skills->uiTextAllLevels->Text(), "First Aid: 2/2\nAdrenaline Rush: <color=red>0/1</color>");

    // The record keeps no custom currencies yet, so the player holds 0 of each: a cost reads as not met, and no
    // longer as met or as garbage.
    auto costs = Add<Korvane::UICurrencyAmounts>("Costs");
    costs->uiTextAllAmounts = Label("AllCosts");
    costs->displayType = Korvane::UICurrencyAmounts::DisplayType::Requirement;
    Korvane::CurrencyMap price;
    price[scrap] = 5;
    costs->SetData(price);
    EXPECT_EQ(costs->uiTextAllAmounts->Text(), "Scrap: <color=red>0/5</color>");
    // Holding 0 meets a price of 0, so the line loses its colour and takes the simple form. It
    // also shows that a zero price is still listed.
    price[scrap] = 0;
    costs->SetData(price);
    EXPECT_EQ(costs->uiTextAllAmounts->Text(), "Scrap: 0");
}

TEST_F(AmountLists, ZeroSkillLevelsAndInflictionsOfTheDefaultElement)
{
    auto skills = Add<Korvane::UISkillLevels>("Skills");
    skills->uiTextAllLevels = Label("AllSkills");
    Korvane::SkillLevelMap levels;
    levels[firstAid] = 0;
    skills->SetData(levels);
    EXPECT_FALSE(IsActive(skills->uiTextAllLevels)) << "a level of 0 is never listed";

    auto inflictions = Add<Korvane::UIDamageElementInflictions>("Inflictions");
    inflictions->uiTextAllInflictions = Label("AllInflictions");
    Korvane::DamageElementMap rates;
    // The default element gets a sentence without an element name, other elements are named. Rates
    // here carry no decimals: 0.5 reads as 50% and 1.25 as 125%.
    rates[Korvane::GameInstance::DefaultDamageElement()] = 0.5f;
    rates[fire] = 1.25f;
    inflictions->SetData(rates);
    EXPECT_EQ(inflictions->uiTextAllInflictions->Text(), "Inflict 50% damage\nInflict 125% as Fire damage");
}

TEST_F(AmountLists, GeneratedEntriesGetPlainAmounts)
{
    // The prefab stays outside the container, so the child count below covers generated entries
    // alone, and it is made inactive so that it does not act as an entry itself.
    auto prefabObject = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("ArmorEntry"));
    auto prefab = Engine::Ref<Korvane::UIArmorAmount>(prefabObject->AddComponent<Korvane::UIArmorAmount>());
    prefab->uiTextTitleWithAmount = Label("Title", prefabObject.Get());
    prefabObject->SetActive(false);
    auto container = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("Container"));

    auto list = Add<Korvane::UIArmorAmounts>("Armors");
    list->uiEntryPrefab = prefab;
    list->uiListContainer = Engine::Ref<Engine::Transform>(container->GetTransform());
    // Rate and bonus are set to prove that they do not reach the entries: with them, 12 would not
    // read as a plain "Fire Armor: 12".
    list->displayType = Korvane::UIArmorAmounts::DisplayType::Rate;
    list->isBonus = true;
    Korvane::DamageElementMap armors;
    armors[fire] = 12;
    armors[blunt] = 3;
    list->SetData(armors);
    ASSERT_EQ(container->GetTransform().ChildCount(), 2u);
    auto firstEntry = container->GetTransform().GetChild(0).Owner().GetComponent<Korvane::UIArmorAmount>();
    ASSERT_TRUE(firstEntry);
    EXPECT_EQ(firstEntry->Data().amount, 12.0f) << "the entry gets the raw amount, not the list's rate or sign";
    EXPECT_EQ(firstEntry->uiTextTitleWithAmount->Text(), "Fire Armor: 12");

    // Going from two elements to one keeps both children: the first is filled again and the second
    // is only switched off, so it can still be fetched by index.
    armors.erase(blunt);
    list->SetData(armors);
    EXPECT_TRUE(container->GetTransform().GetChild(0).Owner().ActiveSelf());
    EXPECT_FALSE(container->GetTransform().GetChild(1).Owner().ActiveSelf()) << "the pooled second entry is hidden";
}

TEST_F(AmountLists, GeneratedAttributeEntriesRoundTheAmountUp)
{
    auto prefabObject = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("AttributeEntry"));
    // This prefab has no labels, so the test reads the amount from the entry's data instead of
    // from text.
    prefabObject->AddComponent<Korvane::UICharacterAttribute>();
    prefabObject->SetActive(false);
    auto container = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("Container"));
    auto list = Add<UIAttributeAmounts>("Attributes");
    list->uiEntryPrefab = prefabObject->GetComponent<Korvane::UICharacterAttribute>();
    list->uiListContainer = Engine::Ref<Engine::Transform>(container->GetTransform());
    AttributeMap data;
    // 2.3 tells rounding up from rounding to the nearest: the entry must hold 3, where the nearest
    // whole number would be 2.
    data[strength] = 2.3f;
    list->SetData(data);
    ASSERT_EQ(container->GetTransform().ChildCount(), 1u);
    const auto entry = container->GetTransform().GetChild(0).Owner().GetComponent<Korvane::UICharacterAttribute>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetCharacterAttribute().amount, 3);
    EXPECT_EQ(entry->Amount(), 3.0f);
}

}  // namespace
}  // namespace AmountViewsTest
