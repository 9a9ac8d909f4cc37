/*
 * Draws item slots, the item detail and the refine, repair, dismantle and bulk sell panels with
 * fixed data, takes a picture of each state and checks the texts and sections that should be
 * showing. SetUp registers a handful of catalogue items with the game instance, and ItemOf finds
 * them there by title. A typical test loads a screen from JSON, puts records into the player's
 * bag, and points the panel at a bag entry before the Shot; the bulk sell test needs no record.
 */
#include "client/ui/authored_screen_shots.h"
#include "client/ui/character/ui_amount_entries.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_character_stats.h"
#include "client/ui/character/ui_status_effect_applyings.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_bulk_sell_items.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_dismantle_item.h"
#include "client/ui/items/ui_item_requirement.h"
#include "client/ui/items/ui_refine_item.h"
#include "client/ui/items/ui_repair_item.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "game/data/attribute.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/base_item.h"
#include "game/instance/game_instance.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace ItemShotTest {

namespace {

using Korvane::CharacterItem;
using Korvane::InventoryType;
using Korvane::UICharacterItemData;

/// A row of item slots and an item's detail panel as content authors them, drawn through the real renderer for a
/// person to look at, with the playing character's own bag behind them.
class ItemShots : public authored_screen_shots::AuthoredScreenShots {
protected:
    ItemShots() : AuthoredScreenShots("items", "items") {}

    void SetUp() override
    {
        // The base has to run first, because the catalogue used below comes from it. A skip raised
        // there ends only the base's function, so this one checks for it and returns before
        // touching the catalogue.
        AuthoredScreenShots::SetUp();
        if (IsSkipped())
            return;
        // ItemOf can find only what is loaded here; a test that needs another title needs its key
        // in this list.
        for (const char* key : {"data/weapons/patrol_rifle.json", "data/weapons/service_pistol.json",
                                "data/items/rounds_9mm.json", "data/items/bandage.json", "data/armor/riot_helmet.json",
                                "data/weapons/machete.json", "data/armor/riot_vest.json"}) {
            Engine::Ref<Korvane::BaseItem> item = catalog->Load<Korvane::BaseItem>(key);
            // insert_or_assign replaces an item left under the same id, where a plain insert would
            // keep the old object.
            Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
        }
    }

    Engine::Ref<Korvane::UICharacterItem> View(const std::string& name)
    {
        // Hidden views are searched too, and the first one with the name wins, so names have to be
        // unique within a test's screen.
        for (const Engine::Ref<Korvane::UICharacterItem>& view :
             Engine::FindObjectsOfType<Korvane::UICharacterItem>(true))
            if (view->Owner().Name() == name)
                return view;
        // ADD_FAILURE marks the test as failed but does not stop it, so callers assert the result
        // before using it.
        ADD_FAILURE() << "no view " << name;
        return nullptr;
    }
};

Engine::Ref<Korvane::BaseItem> ItemOf(const std::string& title)
{
    // Titles are compared exactly. A title that is not registered gives null, and most callers
    // dereference the result at once, so pass only titles of items loaded in SetUp.
    for (const auto& [dataId, item] : Korvane::GameInstance::Items())
        if (item->defaultTitle == title)
            return item;
    return nullptr;
}

/// Every shown section of the detail has something to show and takes room; neighbours stand exactly the panel's
/// spacing apart, so no hidden or empty section leaves a gap.
void ExpectNoEmptySection(const Korvane::UICharacterItem& detail, const std::string& title)
{
    const Engine::Transform& panel = detail.Owner().GetTransform();
    float previousBottom = 0;
    bool first = true;
    // The children are expected in order from top to bottom, since each one is measured against
    // the bottom of the section before it.
    for (std::size_t i = 0; i < panel.ChildCount(); ++i) {
        const Engine::SceneObject& section = panel.GetChild(i).Owner();
        const Engine::Ref<Engine::RectTransform> rect = section.GetComponent<Engine::RectTransform>();
        // A skipped child leaves previousBottom alone. If a hidden section lies between two shown
        // ones, those two must still stand one spacing apart.
        if (!section.ActiveSelf() || !rect || section.Name() == "Edge")
            continue;
        for (const Engine::Ref<Engine::Text>& text : section.GetComponentsInChildren<Engine::Text>())
            EXPECT_FALSE(text->GetText().empty()) << title << ": an empty text shows in " << section.Name();
        // Corner 0 is at the bottom and corner 1 at the top, with y growing upwards. If one
        // section ends at y 300, the next has to begin at 284, give or take 0.5.
        const auto corners = rect->GetWorldCorners();
        EXPECT_GT(corners[1].y - corners[0].y, 0.5f) << title << ": " << section.Name() << " takes no room";
        if (!first)
            EXPECT_NEAR(previousBottom - corners[1].y, 16.0f, 0.5f) << title << ": the gap above " << section.Name();
        previousBottom = corners[0].y;
        // The first shown section has nothing above it, so the gap check starts with the second.
        first = false;
    }
}

TEST_F(ItemShots, SlotsAndTheDetailOfARifle)
{
    // The row sits at the top left and the detail at the top right. The layout group places the
    // slots 8 apart but controls neither their width nor their height, so they keep the template's
    // size.
    LoadScreen(R"([
        {"name": "Bag", "components": [
          {"$type": "Engine.RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
           "anchoredPosition": [40, -40], "sizeDelta": [420, 96]},
          {"$type": "Engine.HorizontalLayoutGroup", "spacing": 8, "childControlWidth": false, "childControlHeight": false,
           "childForceExpandWidth": false, "childForceExpandHeight": false}],
         "children": [
          {"template": "ui/items/item_slot.json", "name": "SlotRifle"},
          {"template": "ui/items/item_slot.json", "name": "SlotBandage"},
          {"template": "ui/items/item_slot.json", "name": "SlotRounds"},
          {"template": "ui/items/item_slot.json", "name": "SlotEmpty"}]},
        {"template": "ui/items/item_detail.json", "name": "Detail", "overrides": [
          {"object": "", "component": "Engine.RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
           "pivot": [1, 1], "anchoredPosition": [-40, -40]}}]}
    ])");
    const auto slotRifle = View("SlotRifle");
    const auto slotBandage = View("SlotBandage");
    const auto slotRounds = View("SlotRounds");
    const auto slotEmpty = View("SlotEmpty");
    const auto detail = View("Detail");
    ASSERT_TRUE(slotRifle && slotBandage && slotRounds && slotEmpty && detail);

    // Durability and ammo are set to values below full, so that the texts show the record's own
    // state instead of the item's maximum.
    CharacterItem rifle = CharacterItem::Create(*ItemOf("Patrol Rifle"), 3, 1);
    rifle.durability = 164;
    rifle.ammo = 18;
    player->NonEquipItems().Add(rifle);
    player->NonEquipItems().Add(CharacterItem::Create(*ItemOf("Bandage"), 1, 12));
    player->NonEquipItems().Add(CharacterItem::Create(*ItemOf("9mm Rounds"), 1, 47));
    // The last argument of Setup is the record's index in the bag and has to match the index given
    // to Get.
    slotRifle->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
    slotBandage->Setup(UICharacterItemData(player->NonEquipItems().Get(1), InventoryType::NonEquipItems), player, 1);
    slotRounds->Setup(UICharacterItemData(player->NonEquipItems().Get(2), InventoryType::NonEquipItems), player, 2);
    // The bag holds only 0 to 2, so this slot's record is made on the spot instead of being read
    // from index 3.
    slotEmpty->Setup(UICharacterItemData(CharacterItem::CreateEmptySlot(), InventoryType::NonEquipItems), player, 3);
    detail->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);

    const Engine::Image picture = Shot("item_slots_and_rifle_detail");
    EXPECT_EQ(slotBandage->uiTextStack->Text(), "12/20");
    EXPECT_EQ(detail->uiTextDurability->Text(), "Durability: 164/200");
    // The sprite is asserted first: an active icon object without a sprite would not prove that
    // the rifle's picture was found.
    ASSERT_TRUE(slotRifle->imageIcon->Sprite()) << "the rifle's icon is loaded and shown";
    EXPECT_TRUE(slotRifle->imageIcon->Owner().ActiveSelf());
    EXPECT_FALSE(slotEmpty->imageIcon->Owner().ActiveSelf()) << "an empty slot shows no picture";

    // The same view is set up again with another kind of item, to picture how it looks after
    // having shown a weapon.
    detail->Setup(UICharacterItemData(player->NonEquipItems().Get(1), InventoryType::NonEquipItems), player, 1);
    Shot("item_detail_bandage");
}

TEST_F(ItemShots, TheDetailShowsTheSectionsOfEachKindOfItem)
{
    LoadScreen(R"([{"template": "ui/items/item_detail.json", "name": "Detail", "overrides": [
          {"object": "", "component": "Engine.RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1],
           "pivot": [1, 1], "anchoredPosition": [-40, -40]}}]}])");
    const auto detail = View("Detail");
    ASSERT_TRUE(detail && detail->uiDamageAmount && detail->uiArmorAmount && detail->uiIncreaseStats && detail->uiBuff);
    // The flags follow the order damage, armor, stats, buff, bleeding. The stats text is compared
    // only when statsBonus is true, so the other rows leave it blank.
    const struct {
        const char* title;
        const char* shot;
        bool damage, armor, statsBonus, buff, bleeds;
        const char* statsText;
    } kinds[] = {
        {"Patrol Rifle", "item_detail_weapon", true, false, false, false, false, ""},
        {"Machete", "item_detail_bleeding_weapon", true, false, false, false, true, ""},
        {"Riot Helmet", "item_detail_armor", false, true, true, false, false, "+Head Damage Absorbs: 10.00%"},
        {"Bandage", "item_detail_buff", false, false, false, true, false, ""},
        {"9mm Rounds", "item_detail_ammo", false, false, false, false, false, ""},
        // A fraction of a flat stat keeps its digits; a loss has no "+".
        {"Riot Vest", "item_detail_vest", false, true, true, false, false,
         "Move Speed: -0.2\n+Body Damage Absorbs: 12.00%"},
    };
    // One detail view goes through all kinds in turn, so a section left on from the previous item
    // is caught: the helmet after the machete has to lose both the damage and the bleeding
    // section.
    for (const auto& kind : kinds) {
        // Emptying the bag puts each new record at index 0, the index that Setup is given.
        player->NonEquipItems().Clear();
        player->NonEquipItems().Add(CharacterItem::Create(*ItemOf(kind.title), 1, 1));
        detail->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
        Shot(kind.shot);
        EXPECT_EQ(detail->uiDamageAmount->IsVisible(), kind.damage) << kind.title;
        EXPECT_EQ(detail->uiArmorAmount->IsVisible(), kind.armor) << kind.title;
        EXPECT_EQ(detail->uiIncreaseStats->IsVisible(), kind.statsBonus) << kind.title;
        EXPECT_EQ(detail->uiBuff->IsVisible(), kind.buff) << kind.title;
        EXPECT_EQ(detail->uiStatusEffectApplyingsEnemyWhenAttacking->IsVisible(), kind.bleeds) << kind.title;
        // The effects on the wielder, the skill text and the building text belong to none of the
        // six items, so they have to stay hidden throughout.
        EXPECT_FALSE(detail->uiStatusEffectApplyingsSelfWhenAttacking->IsVisible()) << kind.title;
        EXPECT_FALSE(detail->uiTextSkill->Owner().ActiveSelf()) << kind.title;
        EXPECT_FALSE(detail->uiTextBuilding->Owner().ActiveSelf()) << kind.title;
        if (kind.statsBonus)
            EXPECT_EQ(detail->uiIncreaseStats->uiTextStats->Text(), kind.statsText) << kind.title;
        ExpectNoEmptySection(*detail, kind.title);
    }
    // The vest came last and hides the buff section, so this reads the text that the bandage left
    // in the hidden view. A later row with a buff of its own would overwrite it.
    EXPECT_EQ(detail->uiBuff->uiTextRecoveryHp->Text(), "Recovery Hp: 60");
}

TEST_F(ItemShots, AnItemThatNeedsOnlyAnAttributeShowsItInItsRequirement)
{
    LoadScreen(R"([{"template": "ui/items/item_detail.json", "name": "Detail"}])");
    const auto detail = View("Detail");
    ASSERT_TRUE(detail && detail->uiRequirement);
    // SetUp registers items only, so the attribute is loaded and registered here before the
    // requirement refers to it.
    const Engine::Ref<Korvane::Attribute> agility = catalog->Load<Korvane::Attribute>("data/attributes/agility.json");
    Korvane::GameInstance::Attributes().insert_or_assign(agility->DataId(), agility);
    // The requirement belongs to equipment, not to every item, hence the cast; it gives null for
    // an item of another kind, which the next line stops on.
    auto* helmet = dynamic_cast<Korvane::BaseEquipmentItem*>(ItemOf("Riot Helmet").Get());
    ASSERT_NE(helmet, nullptr);
    // This changes the registered item itself, not a record, so it has to happen before the detail
    // is set up from it.
    helmet->requirement.attributeAmounts = {{agility, 3}};
    player->NonEquipItems().Add(CharacterItem::Create(*helmet, 1, 1));
    detail->Setup(UICharacterItemData(player->NonEquipItems().Get(0), InventoryType::NonEquipItems), player, 0);
    Shot("item_detail_attribute_requirement");

    ASSERT_TRUE(detail->uiRequirement->IsVisible());
    // Exactly one text proves that the requirement's other lines are off and do not show as
    // blanks.
    const auto texts = detail->uiRequirement->Owner().GetComponentsInChildren<Engine::Text>();
    ASSERT_EQ(texts.size(), 1u) << "only the attribute line shows";
    EXPECT_NE(texts[0]->GetText().find("Agility"), std::string::npos) << texts[0]->GetText();
    ExpectNoEmptySection(*detail, "Riot Helmet needing agility");
}

TEST_F(ItemShots, TheRefinePanelOnARifle)
{
    LoadScreen(R"([{"template": "ui/items/refine_item.json", "name": "Refine"}])");
    // The panel starts hidden, so the search has to include inactive objects.
    const Engine::Ref<Korvane::UIRefineItem> refine = Engine::FindObjectOfType<Korvane::UIRefineItem>(true);
    ASSERT_TRUE(refine);
    EXPECT_FALSE(refine->IsVisible()) << "the panel waits to be opened";

    player->NonEquipItems().Add(CharacterItem::Create(*ItemOf("Patrol Rifle"), 2, 1));
    Korvane::CharacterCurrencies currencies;
    currencies.softCurrency = 320;
    player->SetCharacterCurrencies(currencies);
    // The panel is given a place in the bag, not a record, so the rifle must already lie at index
    // 0. The money is set beforehand too, as the cost line compares it with the price.
    refine->SetData(Korvane::UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
    refine->Show();

    Shot("refine_panel_rifle");
    // For this level 2 rifle the panel says "+2", whereas an equipment slot writes "+1" for the
    // same level; the two texts count differently.
    EXPECT_EQ(refine->uiTextRefiningLevel->Text(), "Refining Level: +2");
    EXPECT_EQ(refine->uiTextSuccessRate->Text(), "Success Rate: 70.00%");
    // The line reads owned before required. With 320 of 400 the player is short, so the numbers
    // are wrapped in red markup.
    EXPECT_EQ(refine->uiTextRequireSoftCurrency->Text(), "Dollars: <color=red>320/400</color>");
    EXPECT_TRUE(refine->uiRefiningItem->IsVisible());
}

TEST_F(ItemShots, TheRepairPanelOnAWornRifle)
{
    LoadScreen(R"([{"template": "ui/items/repair_item.json", "name": "Repair"}])");
    const Engine::Ref<Korvane::UIRepairItem> repair = Engine::FindObjectOfType<Korvane::UIRepairItem>(true);
    ASSERT_TRUE(repair);
    CharacterItem rifle = CharacterItem::Create(*ItemOf("Patrol Rifle"), 1, 1);
    // The rifle is worn in the sense of used up, 40 of 200; it lies in the bag and is not
    // equipped.
    rifle.durability = 40;
    player->NonEquipItems().Add(rifle);
    Korvane::CharacterCurrencies currencies;
    currencies.softCurrency = 1500;
    player->SetCharacterCurrencies(currencies);
    repair->SetData(Korvane::UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
    repair->Show();
    Shot("repair_panel_rifle");
    EXPECT_EQ(repair->uiTextDurability->Text(), "Durability: 40/200");
    // 1500 covers the price of 30, so the numbers stand without colour markup, and thousands are
    // separated by a comma.
    EXPECT_EQ(repair->uiTextRequireSoftCurrency->Text(), "Dollars: 1,500/30");
}

TEST_F(ItemShots, TheDismantlePanelOnAStackOfRounds)
{
    LoadScreen(R"([{"template": "ui/items/dismantle_item.json", "name": "Dismantle"}])");
    const Engine::Ref<Korvane::UIDismantleItem> dismantle = Engine::FindObjectOfType<Korvane::UIDismantleItem>(true);
    ASSERT_TRUE(dismantle);
    player->NonEquipItems().Add(CharacterItem::Create(*ItemOf("9mm Rounds"), 1, 40));
    dismantle->SetData(Korvane::UIOwningCharacterItemData(InventoryType::NonEquipItems, 0));
    dismantle->Show();
    Shot("dismantle_panel_rounds");
    // Without any input the panel proposes the whole stack, all 40 rounds.
    EXPECT_EQ(dismantle->uiTextDismantleAmount->Text(), "Amount: 40");
    EXPECT_TRUE(dismantle->uiCharacterItem->IsVisible());
}

TEST_F(ItemShots, TheBulkSellPanel)
{
    LoadScreen(R"([{"template": "ui/items/bulk_sell.json", "name": "BulkSell"}])");
    const Engine::Ref<Korvane::UIBulkSellItems> bulkSell = Engine::FindObjectOfType<Korvane::UIBulkSellItems>(true);
    ASSERT_TRUE(bulkSell);
    // This panel gets no SetData, as it is not tied to a single bag entry, and it is shown here
    // with nothing chosen.
    bulkSell->Show();
    Shot("bulk_sell_panel");
    // Checks only that the layout has wired up the text for the returned money; its content is
    // left to the picture.
    ASSERT_TRUE(bulkSell->uiTextReturnSoftCurrency);
    EXPECT_TRUE(bulkSell->IsVisible());
}

}  // namespace

}  // namespace ItemShotTest
