/*
 * Feeds buff, status effect, removal, resistance and item data to their views and checks the
 * texts, gauges and visibility that result. Each test builds its views in code, wires the labels
 * and nested views it wants to read, then pushes data through Setup, SetData or UpdateData. Where
 * time matters it steps frames before reading the widgets back. List views need a container, a
 * prefab and a dialog, and their object is switched off and on once these are set and before the
 * first data arrives. Most tests give the same view a second set of data, so that anything left
 * over from the first shows up.
 */
#include "amount_views_fixture.h"

#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_attribute_amounts.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_buff_removals.h"
#include "client/ui/character/ui_character_buff.h"
#include "client/ui/character/ui_character_buffs.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_resistance_amounts.h"
#include "client/ui/character/ui_status_effect_applyings.h"
#include "client/ui/character/ui_status_effect_resistances.h"
#include "client/ui/items/ui_character_item.h"
#include "engine/ui/image_graphic.h"
#include "game/character/character_buff.h"
#include "game/data/buff.h"

namespace AmountViewsTest {
namespace {

using Korvane::BuffType;
using Korvane::CharacterBuff;
using Korvane::UIBuff;
using Korvane::UIBuffData;
using Korvane::UICharacterBuff;

class BuffViews : public AmountViewsFixture {
protected:
    /// A character buff view with every counting widget wired, on an active object.
    Engine::Ref<UICharacterBuff> BuffView(const std::string& name, Engine::SceneObject* parent = nullptr)
    {
        // The labels and the gauge get names built from the view's name, so several of these
        // views, such as a prefab and a dialog, can stand in one scene without sharing names.
        auto view = Add<UICharacterBuff>(name, parent);
        view->uiTextTitle = Label(name + "Title", &view->Owner());
        view->uiTextDuration = Label(name + "Duration", &view->Owner());
        view->uiTextRemainsDuration = Label(name + "Remains", &view->Owner());
        view->imageDurationGage = Add<Engine::ImageGraphic>(name + "Gage", &view->Owner());
        return view;
    }

    CharacterBuff Adrenaline(float remains)
    {
        // The record names its buff by data id, not by reference, so a view has to look the buff
        // up before it can show a title or a full duration.
        CharacterBuff buff = CharacterBuff::Create(BuffType::SkillBuff, adrenaline->DataId(), 1);
        // Overrides the remaining time only; the full duration still comes from the buff's own
        // data.
        buff.buffRemainsDuration = remains;
        return buff;
    }
};

TEST_F(BuffViews, ABuffCountsDownOnTheClockAndFollowsTheServerOnlyWhenFarOff)
{
    auto view = BuffView("Buff");
    CharacterBuff record = Adrenaline(8);
    view->Setup(record, player, 0);
    // A step of zero seconds runs an update without moving the clock, so the texts are read while
    // all 8 seconds remain.
    StepFrame(0.0);
    EXPECT_EQ(view->uiTextTitle->Text(), "Adrenaline Rush");
    EXPECT_EQ(view->uiTextDuration->Text(), "Duration: 8");
    EXPECT_EQ(view->uiTextRemainsDuration->Text(), "8");

    StepFrames(30, 0.1);  // three seconds
    // 8 - 30 x 0.1 = 5, but thirty float steps add up with rounding, hence the tolerance.
    EXPECT_NEAR(view->BuffRemainsDuration(), 5.0f, 0.05f);
    EXPECT_EQ(view->uiTextRemainsDuration->Text(), "5");
    // The gauge shows the share of the full duration that is left: 5 / 8 = 0.625.
    EXPECT_NEAR(view->imageDurationGage->FillAmount(), 5.0f / 8.0f, 0.01f);

    record.buffRemainsDuration = 5.6f;  // within a second of the local count: ignored
    // The gap is 5.6 - 5.0 = 0.6, so the local count stands and the display does not jump at every
    // small difference from the server.
    view->SetData(record);
    EXPECT_NEAR(view->BuffRemainsDuration(), 5.0f, 0.05f);
    record.buffRemainsDuration = 6.2f;  // further off: taken
    // The gap is measured from the local count of 5.0, not from the 5.6 that was ignored: 6.2 -
    // 5.0 = 1.2 is over a second, while 6.2 - 5.6 would not be.
    view->SetData(record);
    EXPECT_NEAR(view->BuffRemainsDuration(), 6.2f, 0.001f);

    record.buffRemainsDuration = 0;  // the server's record runs out with it
    view->SetData(record);
    StepFrames(70, 0.1);
    // Seventy steps make 7 seconds, more than the 6.2 last shown, and the count has to stop at
    // exactly 0 instead of going negative.
    EXPECT_EQ(view->BuffRemainsDuration(), 0.0f);
    EXPECT_FALSE(IsActive(view->uiTextRemainsDuration));
    EXPECT_FALSE(view->imageDurationGage->Owner().ActiveSelf()) << "an empty gauge is hidden";
}

// Adds a complete buff list and two records with different ids, which lets a test tell a selection
// that follows the buff from one that follows the position.
class BuffList : public BuffViews {
protected:
    void SetUp() override
    {
        // Runs first because the bleeding and adrenaline data used below come from the base
        // fixtures.
        BuffViews::SetUp();
        list = Add<Korvane::UICharacterBuffs>("Buffs");
        auto container = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("Container"));
        list->uiContainer = Engine::Ref<Engine::Transform>(container->GetTransform());
        list->uiPrefab = BuffView("Prefab");
        // The prefab is an ordinary object in this scene, so it is switched off to keep the
        // template itself from showing beside the entries made from it.
        list->uiPrefab->Owner().SetActive(false);
        list->uiDialog = BuffView("Dialog");
        // Rebind now that the fields are set, as a loaded layout would have them before enabling.
        list->Owner().SetActive(false);
        list->Owner().SetActive(true);
        bleed = CharacterBuff::Create(BuffType::StatusEffect, bleeding->DataId(), 1);
        // The time must be above zero, since the list leaves out a record that has run out.
        bleed.buffRemainsDuration = 5;
        boost = Adrenaline(8);
    }

    // Gives an empty reference when no entry is shown at that index; the check on the dead
    // character relies on this.
    Engine::Ref<UICharacterBuff> Entry(int index) { return list->CacheSelectionManager()->Get(index); }

    Engine::Ref<Korvane::UICharacterBuffs> list;
    // Both records keep their ids for the whole test, so the same buff can be handed over again in
    // another order or with another remaining time. A change made here reaches the list only
    // through SetBuffs followed by UpdateData.
    CharacterBuff bleed, boost;
};

// One list goes through selection, reordering, expiry and death, and each step starts from the
// state the one before it left.
TEST_F(BuffList, TheSelectionStaysOnTheSameBuffAndTheDetailLeavesWithIt)
{
    player->SetBuffs({boost, bleed});
    list->UpdateData(player);
    ASSERT_EQ(list->CacheSelectionManager()->Count(), 2);
    // The entries follow the order of the player's buffs, so index 1 is the bleeding.
    Entry(1)->SelectByManager();
    EXPECT_TRUE(list->uiDialog->IsVisible());
    EXPECT_EQ(list->uiDialog->Data().id, bleed.id);
    EXPECT_EQ(list->uiDialog->IndexOfData(), 1);

    player->SetBuffs({bleed, boost});  // order changed: the selection follows the id
    list->UpdateData(player);
    ASSERT_TRUE(list->CacheSelectionManager()->SelectedUI());
    EXPECT_EQ(list->CacheSelectionManager()->SelectedUI()->Data().id, bleed.id);
    EXPECT_TRUE(list->uiDialog->IsVisible());
    // The bleeding moved from index 1 to index 0, so the mark has to move too; a selection kept by
    // index would now point at the adrenaline.
    EXPECT_TRUE(Entry(0)->IsSelected()) << "the entry that shows the bleeding is marked";

    bleed.buffRemainsDuration = 0;  // the bleeding stopped: its entry leaves, and so does the detail
    // The expired record is still handed over, so the list itself has to skip it. Putting boost in
    // front makes it take over entry 0, which was marked for the bleeding a moment ago, and a mark
    // left behind would show.
    player->SetBuffs({boost, bleed});
    list->UpdateData(player);
    EXPECT_EQ(list->CacheSelectionManager()->Count(), 1);
    EXPECT_FALSE(list->CacheSelectionManager()->SelectedUI());
    EXPECT_FALSE(list->uiDialog->IsVisible()) << "the detail view must not stay open on a buff that is gone";
    EXPECT_FALSE(Entry(0)->IsSelected()) << "the reused entry now shows another buff and is not marked selected";

    // Boost is not taken out of the player's buffs; zero hp is the only change before the next
    // update.
    player->SetCurrentHp(0);
    list->UpdateData(player);
    EXPECT_FALSE(Entry(0)) << "a dead character lists nothing";
}

// Every widget gets something to show first, so that hiding it is a real change of state.
TEST_F(BuffViews, ABuffViewWithoutABuffHidesEverything)
{
    auto view = Add<UIBuff>("Buff");
    view->uiTextDuration = Label("Duration", &view->Owner());
    view->uiTextExtras = Label("Extras", &view->Owner());
    view->uiBuffAttributes = Add<Korvane::UIAttributeAmounts>("Attributes", &view->Owner());
    view->disallowMoveObject = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("DisallowMove"));

    Korvane::Buff buff;
    buff.duration.baseAmount = 10;
    buff.disallowMove = true;
    buff.increaseAttributes.push_back({strength, {2}});
    view->SetData(UIBuffData(&buff, 1));
    // These are ASSERTs because the checks after the missing buff would prove nothing if the
    // widgets had been hidden all along.
    ASSERT_TRUE(IsActive(view->uiTextDuration));
    ASSERT_TRUE(view->uiBuffAttributes->IsVisible());
    ASSERT_TRUE(view->disallowMoveObject->ActiveSelf());

    // The cast gives the null the type of a buff pointer, which settles the constructor. The level
    // stays 1, so the missing buff alone makes the lines disappear.
    view->SetData(UIBuffData(static_cast<const Korvane::Buff*>(nullptr), 1));
    EXPECT_FALSE(IsActive(view->uiTextDuration));
    EXPECT_FALSE(IsActive(view->uiTextExtras));
    EXPECT_FALSE(view->uiBuffAttributes->IsVisible());
    EXPECT_FALSE(view->disallowMoveObject->ActiveSelf());
}

TEST_F(BuffViews, BuffLinesShowWhatIsNotZeroAndLabelsInTheirOrder)
{
    auto view = Add<UIBuff>("Buff");
    view->uiTextDuration = Label("Duration", &view->Owner());
    view->uiTextMaxStack = Label("MaxStack", &view->Owner());
    view->uiTextRecoveryHp = Label("RecoveryHp", &view->Owner());
    view->uiTextRemoveBuffWhenAttackChance = Label("RemoveWhenAttack", &view->Owner());
    view->uiTextExtras = Label("Extras", &view->Owner());
    view->uiBuffAttributes = Add<Korvane::UIAttributeAmounts>("Attributes", &view->Owner());
    view->uiBuffAttributes->uiTextAllAmounts = Label("AllAttributes", &view->uiBuffAttributes->Owner());

    Korvane::Buff buff;
    // A negative amount counts as not zero: the line appears and keeps its minus sign.
    buff.recoveryHp.baseAmount = -20;
    // Chances are stored as fractions and written as percentages with two decimals: 0.125 x 100
    // gives 12.50%.
    buff.removeBuffWhenAttackChance.baseAmount = 0.125f;
    buff.disallowMove = true;
    buff.muteFootstepSound = true;
    buff.doNotRemoveOnDead = true;
    buff.increaseAttributes.push_back({strength, {2}});
    view->SetData(UIBuffData(&buff, 1));
    EXPECT_FALSE(IsActive(view->uiTextDuration)) << "duration 0";
    EXPECT_FALSE(IsActive(view->uiTextMaxStack)) << "maximum stack 0";
    EXPECT_EQ(view->uiTextRecoveryHp->Text(), "Recovery Hp: -20");
    EXPECT_EQ(view->uiTextRemoveBuffWhenAttackChance->Text(), "This buff have chance 12.50% to be removed when attack");
    // The labels are joined with a comma in the view's own order, movement, death, footsteps. A
    // flag that is off adds neither text nor separator.
    EXPECT_EQ(view->uiTextExtras->Text(),
              "Disallow to move while this buff is activated, This buff will not be removed when character dead, "
              "Mute footstep sound while this buff is activated");
    // The test sets no bonus flag itself, so the plus sign has to come from the views.
    EXPECT_EQ(view->uiBuffAttributes->uiTextAllAmounts->Text(), "+Strength: 2") << "attributes are a bonus";

    // A buff with rate stats only (the adrenaline rush): the rate view shows, the flat one hides.
    view->uiBuffStats = Add<Korvane::UICharacterStats>("Stats", &view->Owner());
    // Both stats views are wired after the first buff was shown, so the next SetData is the first
    // to fill them.
    view->uiBuffStatsRate = Add<Korvane::UICharacterStats>("StatsRate", &view->Owner());
    view->SetData(UIBuffData(adrenaline->TryGetBuff(), 1));
    EXPECT_FALSE(view->uiBuffStats->IsVisible());
    ASSERT_TRUE(view->uiBuffStatsRate->IsVisible());
    // The flat and the rate view are of the same class, so the display type is what tells them
    // apart; the test leaves it to the buff view to set this and the bonus flag.
    EXPECT_EQ(view->uiBuffStatsRate->displayType, Korvane::UICharacterStats::DisplayType::Rate);
    EXPECT_TRUE(view->uiBuffStatsRate->isBonus);
    EXPECT_FALSE(IsActive(view->uiTextExtras)) << "no flag of the earlier buff is left";
}

TEST_F(BuffViews, ApplyingsSelectTheFirstAndRemovalsShareTheirChanceOverLevels)
{
    auto applyings = Add<Korvane::UIStatusEffectApplyings>("Applyings");
    applyings->uiTextAllEntries = Label("All", &applyings->Owner());
    auto container = Engine::Ref<Engine::SceneObject>(Engine::CreateObject("Container"));
    applyings->uiContainer = Engine::Ref<Engine::Transform>(container->GetTransform());
    applyings->uiPrefab = Add<Korvane::UIStatusEffectApplying>("Prefab");
    applyings->uiPrefab->Owner().SetActive(false);
    applyings->uiDialog = Add<Korvane::UIStatusEffectApplying>("Dialog");
    applyings->uiDialog->textApplyingTarget = Label("DialogText", &applyings->uiDialog->Owner());
    applyings->Owner().SetActive(false);
    // Adding the component to an active object enabled it before its container, prefab and dialog
    // were set, so it is enabled once more, as in BuffList.
    applyings->Owner().SetActive(true);

    // The same effect is listed twice with different amounts, 1 and 2, so that the two entries can
    // be told apart by their buff level.
    const std::vector<Korvane::StatusEffectApplying> list = {{bleeding, {1}}, {bleeding, {2}}};
    applyings->UpdateData(list, 3, Korvane::UIStatusEffectApplyingTarget::EnemyWhenAttacking);
    // Both lines read Lv. 3, the level passed to UpdateData, and not the 1 and 2 of the entries.
    EXPECT_EQ(applyings->uiTextAllEntries->Text(),
              "Applies Bleeding, Lv. 3 to enemy when attacking\nApplies Bleeding, Lv. 3 to enemy when attacking");
    // Nothing was selected by hand here, unlike in the buff list test: this list opens its detail
    // on the first entry by itself.
    EXPECT_TRUE(applyings->uiDialog->IsVisible());
    EXPECT_EQ(applyings->uiDialog->textApplyingTarget->Text(), "Applies Bleeding, Lv. 3 to enemy when attacking");
    // The dialog's text would be the same for either entry, so only the level shows which one is
    // selected: 1 for the first, 2 for the second.
    EXPECT_EQ(applyings->uiDialog->BuffLevel(), 1) << "the first applying is selected";

    applyings->UpdateData({}, 3, Korvane::UIStatusEffectApplyingTarget::EnemyWhenAttacking);
    EXPECT_FALSE(IsActive(applyings->uiTextAllEntries));

    auto removals = Add<Korvane::UIBuffRemovals>("Removals");
    removals->uiTextAllEntries = Label("AllRemovals", &removals->Owner());
    removals->isBonus = true;
    Korvane::BuffRemoval removal;
    removal.source.type = BuffType::StatusEffect;
    // The source holds a reference to the base data type, so the effect is converted; together
    // with the type set above it makes up the key of the map.
    removal.source.data = Engine::Ref<Korvane::BaseGameData>(bleeding);
    Korvane::BuffRemovalMap chances;
    // A chance of 0.3 is used up within the first level, so the line names Lv.1 alone with 30.00%.
    chances[removal] = 0.3f;
    removals->UpdateData(chances);
    EXPECT_EQ(removals->uiTextAllEntries->Text(), "+Chance to remove Bleeding: Lv.1 30.00%");
    removals->UpdateData({});
    EXPECT_FALSE(IsActive(removals->uiTextAllEntries));
}

// One item view shows a bandage and then a vest, so each nested view has to switch its visibility
// when the item changes.
TEST_F(BuffViews, AnItemViewShowsItsBuffArmorAndBonusesThroughTheseViews)
{
    const auto vest = Register<Korvane::BaseItem>(Korvane::GameInstance::Items(), "data/armor/riot_vest.json");
    auto item = Add<Korvane::UICharacterItem>("Item");
    item->uiBuff = Add<UIBuff>("ItemBuff", &item->Owner());
    // Only the label that is read gets wired; the buff view has to cope with its other fields
    // being unset.
    item->uiBuff->uiTextRecoveryHp = Label("RecoveryHp", &item->uiBuff->Owner());
    item->uiArmorAmount = Add<Korvane::UIArmorAmount>("ItemArmor", &item->Owner());
    item->uiArmorAmount->uiTextTitleWithAmount = Label("Armor", &item->uiArmorAmount->Owner());
    item->uiIncreaseResistances = Add<Korvane::UIResistanceAmounts>("ItemResistances", &item->Owner());
    item->uiIncreaseResistances->uiTextAllAmounts = Label("Resistances", &item->uiIncreaseResistances->Owner());

    item->SetData(Korvane::UICharacterItemData(Korvane::CharacterItem::Create(*bandage, 1, 3),
                                               Korvane::InventoryType::NonEquipItems));
    StepFrame();
    EXPECT_TRUE(item->uiBuff->IsVisible());
    EXPECT_EQ(item->uiBuff->uiTextRecoveryHp->Text(), "Recovery Hp: 60");
    EXPECT_FALSE(item->uiArmorAmount->IsVisible()) << "a bandage has no armor";
    EXPECT_FALSE(item->uiIncreaseResistances->IsVisible()) << "nor any bonus";

    item->SetData(Korvane::UICharacterItemData(Korvane::CharacterItem::Create(*vest, 1, 1),
                                               Korvane::InventoryType::NonEquipItems));
    StepFrame();
    // The bandage's buff must not stay on screen once the view holds an item without one.
    EXPECT_FALSE(item->uiBuff->IsVisible());
    EXPECT_TRUE(item->uiArmorAmount->IsVisible());
    EXPECT_EQ(item->uiArmorAmount->uiTextTitleWithAmount->Text(), "Ballistic Armor: 10");
    ASSERT_TRUE(item->uiIncreaseResistances->IsVisible());
    EXPECT_EQ(item->uiIncreaseResistances->uiTextAllAmounts->Text(), "+Infection Resistance: 5.00%");
}

TEST_F(BuffViews, StatusEffectResistancesListTheLevelsTheTotalCovers)
{
    auto panel = Add<Korvane::UIStatusEffectResistances>("Resistances");
    panel->uiTextAllEntries = Label("All", &panel->Owner());
    panel->isBonus = true;
    Korvane::StatusEffectMap totals;
    totals[bleeding] = 5;  // capped by the effect's maximum of 0.8: one level
    panel->UpdateData(totals);
    // The total of 5 is cut to 0.8 before it is written, which gives 80.00% and not 500.00%.
    EXPECT_EQ(panel->uiTextAllEntries->Text(), "+Bleeding resistance: Lv.1 80.00%");

    totals[bleeding] = 0;
    panel->UpdateData(totals);
    EXPECT_TRUE(IsActive(panel->uiTextAllEntries)) << "a pair of 0 still writes its line";
    // The title and its separator stay, with no level after them, because 0 covers no level.
    EXPECT_EQ(panel->uiTextAllEntries->Text(), "+Bleeding resistance: ");

    auto entry = Add<Korvane::UIStatusEffectResistance>("Entry");
    entry->uiTextTitleWithEntries = Label("Line", &entry->Owner());
    // 0.5 is below the cap of 0.8, so it is shown unchanged as 50.00%.
    entry->SetData(Korvane::UIStatusEffectResistanceData(bleeding, 0.5f));
    EXPECT_EQ(entry->uiTextTitleWithEntries->Text(), "Bleeding resistance: Lv.1 50.00%") << "the entry has no sign";

    // An empty map is not the same as a pair of 0: with no pair there is no line to write, and the
    // label is hidden.
    panel->UpdateData({});
    EXPECT_FALSE(IsActive(panel->uiTextAllEntries));
}

}  // namespace
}  // namespace AmountViewsTest
