/*
 * Loads the buff bar and an amount panel from content templates, feeds them the playing
 * character's buffs, attributes and armor, and keeps pictures of the result. Data moves in two
 * steps: a test changes the player's record, then has the UICharacter on the bar's object pass it
 * on to the bar. Frames stepped by hand run the countdown, and clicks on the bar's entries open
 * the shared detail dialog. Expectations cover the texts and visibility, while layout and colours
 * are left to whoever looks at the pictures.
 */
#include "client/ui/authored_screen_shots.h"
#include "client/ui/character/ui_armor_amounts.h"
#include "client/ui/character/ui_attribute_amounts.h"
#include "client/ui/character/ui_buff.h"
#include "client/ui/character/ui_character.h"
#include "client/ui/character/ui_character_buff.h"
#include "client/ui/character/ui_character_buffs.h"
#include "client/ui/character/ui_status_effect_resistances.h"
#include "client/ui/framework/event_system_manager.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/render/render_system.h"
#include "engine/render/render_world.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_buff.h"
#include "game/character/small_records.h"
#include "game/data/attribute.h"
#include "game/data/damage_element.h"
#include "game/data/items/base_item.h"
#include "game/data/skills/base_skill.h"
#include "game/data/status_effect.h"
#include "game/instance/game_instance.h"
#include "support/ui_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace BuffBarShotTest {

namespace {

/// The HUD's buff bar and an amount panel as content authors them, on the real renderer, fed by the playing
/// character's own buffs and attributes, and clicked through the real event system.
class BuffBarShots : public authored_screen_shots::AuthoredScreenShots {
protected:
    // The first name becomes the scratch folder "dravel-buffs" and the scene "buffs.json", the
    // second the folder in which the pictures are kept.
    BuffBarShots() : AuthoredScreenShots("buffs", "character") {}

    void SetUp() override
    {
        AuthoredScreenShots::SetUp();
        // On a skip the base class returns before it creates the catalog, the instance and the
        // player, all of which the lines below dereference.
        if (IsSkipped())
            return;
        adrenaline =
            Register(Korvane::GameInstance::Skills(), Engine::Ref<Korvane::BaseSkill>(), "data/skills/adrenaline.json");
        bleeding = Register(Korvane::GameInstance::StatusEffects(), Engine::Ref<Korvane::StatusEffect>(),
                            "data/status_effects/bleeding.json");
        strength = Register(Korvane::GameInstance::Attributes(), Engine::Ref<Korvane::Attribute>(),
                            "data/attributes/strength.json");
        agility = Register(Korvane::GameInstance::Attributes(), Engine::Ref<Korvane::Attribute>(),
                           "data/attributes/agility.json");
        fire = Register(Korvane::GameInstance::DamageElements(), Engine::Ref<Korvane::DamageElement>(),
                        "data/damage_elements/fire.json");
        ballistic = Register(Korvane::GameInstance::DamageElements(), Engine::Ref<Korvane::DamageElement>(),
                             "data/damage_elements/ballistic.json");
        instance->defaultDamageElement = ballistic;
        player->SetCurrentHp(100);
        // Clicks travel through this event system, so it has to be there before a test starts to
        // drive the pointer.
        Korvane::EventSystemManager::SetUpEventSystem();
    }

    // The unnamed second parameter carries no data. Callers pass an empty Ref so that the compiler
    // can deduce the asset type from it. The asset is stored under its own id, and a repeated id
    // replaces the earlier entry.
    template <class Registry, class T>
    Engine::Ref<T> Register(Registry& registry, Engine::Ref<T>, const std::string& key)
    {
        Engine::Ref<T> data = catalog->Load<T>(key);
        registry.insert_or_assign(data->DataId(), data);
        return data;
    }

    // Returns the first view of the type whose object has this name, so names must be unique per
    // type on a screen. A miss records a failure but does not stop the test, which is why callers
    // assert the result before using it.
    template <class T>
    static Engine::Ref<T> Find(const std::string& name)
    {
        for (const Engine::Ref<T>& view : Engine::FindObjectsOfType<T>(true))
            if (view->Owner().Name() == name)
                return view;
        ADD_FAILURE() << "no view " << name;
        return nullptr;
    }

    Engine::Ref<Korvane::BaseSkill> adrenaline;
    Engine::Ref<Korvane::StatusEffect> bleeding;
    Engine::Ref<Korvane::Attribute> strength, agility;
    Engine::Ref<Korvane::DamageElement> fire, ballistic;
};

TEST_F(BuffBarShots, TheBuffBarCountsDownAndOpensTheDetailOfAClickedBuff)
{
    // The panel hangs 40 units in from the top right corner, 420 wide, with a height of 0 that the
    // size fitter replaces by what its rows need. References such as "#needs:Korvane.TextWrapper"
    // name an object by its id and then one of its components. The armor list uses its own
    // inactive child "Row" as the entry prefab, and that child sits in the same container as the
    // rows made from it.
    LoadScreen(R"([
        {"template": "ui/character/buff_bar.json", "name": "BuffBar"},
        {"template": "ui/theme/panel.json", "name": "Amounts", "components": [
          {"$type": "Engine.ContentSizeFitter", "verticalFit": "PreferredSize"}],
         "overrides": [{"object": "", "component": "Engine.RectTransform", "fields": {"anchorMin": [1, 1],
           "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-40, -40], "sizeDelta": [420, 0]}}],
         "children": [
          {"template": "ui/theme/title.json", "name": "Title", "overrides": [
            {"object": "", "component": "Engine.Text", "fields": {"text": "Requirements", "fontSize": 22}}]},
          {"template": "ui/theme/label.json", "id": "needs", "name": "Needs", "overrides": [
            {"object": "", "component": "Engine.Text", "fields": {"richText": true, "color": [0.93, 0.91, 0.87, 1]}}],
           "components": [{"$type": "Korvane.UIAttributeAmounts", "uiTextAllAmounts": "#needs:Korvane.TextWrapper",
                           "displayType": "Requirement"}]},
          {"template": "ui/theme/title.json", "name": "ArmorTitle", "overrides": [
            {"object": "", "component": "Engine.Text", "fields": {"text": "Armor", "fontSize": 22}}]},
          {"id": "armors", "name": "ArmorRows", "components": [
            {"$type": "Engine.RectTransform", "sizeDelta": [360, 0]},
            {"$type": "Engine.VerticalLayoutGroup", "spacing": 6, "childControlWidth": true, "childControlHeight": true,
             "childForceExpandWidth": true, "childForceExpandHeight": false},
            {"$type": "Korvane.UIArmorAmounts", "uiEntryPrefab": "#armors/Row:Korvane.UIArmorAmount",
             "uiListContainer": "#armors:Engine.Transform"}],
           "children": [{"template": "ui/character/armor_amount_row.json", "name": "Row", "active": false}]}]}
    ])");
    const auto bar = Find<Korvane::UICharacterBuffs>("BuffBar");
    const auto needs = Find<Korvane::UIAttributeAmounts>("Needs");
    const auto armors = Find<Korvane::UIArmorAmounts>("ArmorRows");
    ASSERT_TRUE(bar && needs && armors);

    // The two buffs differ in kind and length, 10 and 8 seconds, so mixed-up entries would show in
    // the titles and times. Their order in SetBuffs is the order in which the bar is read below.
    Korvane::CharacterBuff rush = Korvane::CharacterBuff::Create(Korvane::BuffType::SkillBuff, adrenaline->DataId(), 2);
    rush.buffRemainsDuration = 10;
    Korvane::CharacterBuff bleed =
        Korvane::CharacterBuff::Create(Korvane::BuffType::StatusEffect, bleeding->DataId(), 1);
    bleed.buffRemainsDuration = 8;
    player->SetBuffs({rush, bleed});
    // The bar follows the playing character through the summary view on its object, as the entity's recache does.
    const auto follower = bar->Owner().GetComponent<Korvane::UICharacter>();
    ASSERT_TRUE(follower);
    follower->UpdateOwningCharacterData();
    // 40 frames of 0.05 seconds make 2 seconds, which leaves 8 of the 10 and 6 of the 8. The
    // record is not touched meanwhile, so the views must count down by themselves.
    StepFrames(40, 0.05);  // two seconds

    const auto first = bar->CacheSelectionManager()->Get(0);
    const auto second = bar->CacheSelectionManager()->Get(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->uiTextTitle->Text(), "Adrenaline Rush");
    EXPECT_EQ(first->uiTextRemainsDuration->Text(), "8s") << "ten seconds less the two that passed";
    EXPECT_EQ(second->uiTextRemainsDuration->Text(), "6s");

    // The driver moves time on through this callback, 0.02 seconds a frame, so every click also
    // uses up a little of the buffs' remaining time.
    Engine::Testing::UIDriver ui{[this] { StepFrame(0.02); }};
    ui.Click(Engine::Testing::UIDriver::CenterOf(second->Owner()));
    ASSERT_TRUE(bar->uiDialog->IsVisible()) << "clicking a buff opens its detail";
    EXPECT_EQ(bar->uiDialog->uiTextTitle->Text(), "Bleeding");

    // These amounts are there for the picture and no expectation reads them. Strength has 3 of the
    // 5 needed and agility needs 0, which puts an unmet and a met requirement side by side.
    player->SetAttributes({Korvane::CharacterAttribute::Create(*strength, 3)});
    Korvane::AttributeMap required;
    required[strength] = 5;
    required[agility] = 0;
    needs->SetData(required);
    Korvane::DamageElementMap armor;
    armor[ballistic] = 14;
    armor[fire] = 6;
    armors->SetData(armor);

    Shot("buff_bar_with_detail");

    // Clicking another entry while the dialog is open must change its content, not close it.
    ui.Click(Engine::Testing::UIDriver::CenterOf(first->Owner()));
    ASSERT_TRUE(bar->uiDialog->IsVisible());
    EXPECT_EQ(bar->uiDialog->uiTextTitle->Text(), "Adrenaline Rush");
    Shot("buff_detail_rate_stats");
    // Selects the bleeding again, because the check for a closing dialog further down only means
    // something while the dialog shows the buff that ends.
    ui.Click(Engine::Testing::UIDriver::CenterOf(second->Owner()));
    ASSERT_EQ(bar->uiDialog->uiTextTitle->Text(), "Bleeding");

    // 60 frames of 0.1 seconds bring the total to at least 8 seconds, the full length of the
    // bleeding.
    StepFrames(60, 0.1);  // six more seconds: the bleeding has run out locally
    // SetBuffs was given copies, so these local records still say 8 and 10 seconds. They are set
    // by hand to what is left after 8 seconds: none for the bleeding and 2 for the rush.
    bleed.buffRemainsDuration = 0;
    rush.buffRemainsDuration = 2;
    // The ended buff is handed over together with the running one. The count of 1 shows that the
    // bar itself leaves out a buff with no time left.
    player->SetBuffs({rush, bleed});
    follower->UpdateOwningCharacterData();
    EXPECT_EQ(bar->CacheSelectionManager()->Count(), 1);
    EXPECT_FALSE(bar->uiDialog->IsVisible()) << "the detail of a buff that left closes";
    Shot("buff_bar_after_bleeding");
}

TEST_F(BuffBarShots, APotionsDetailListsTheStatusEffectResistanceItGives)
{
    LoadScreen(R"([{"template": "ui/character/buff_bar.json", "name": "BuffBar"}])");
    const auto bar = Find<Korvane::UICharacterBuffs>("BuffBar");
    ASSERT_TRUE(bar);
    // Registered for its title alone, which the resistance line in the detail shows. The returned
    // reference is not needed.
    Register(Korvane::GameInstance::StatusEffects(), Engine::Ref<Korvane::StatusEffect>(),
             "data/status_effects/infected.json");
    const auto antibiotics =
        Register(Korvane::GameInstance::Items(), Engine::Ref<Korvane::BaseItem>(), "data/items/antibiotics.json");
    // A potion buff carries the id of an item, so the antibiotics have to be in the item registry
    // before the bar looks the buff up.
    Korvane::CharacterBuff course =
        Korvane::CharacterBuff::Create(Korvane::BuffType::PotionBuff, antibiotics->DataId(), 1);
    // Far longer than the quarter second stepped below plus the click, so the buff cannot run out
    // during the test.
    course.buffRemainsDuration = 300;
    player->SetBuffs({course});
    const auto follower = bar->Owner().GetComponent<Korvane::UICharacter>();
    ASSERT_TRUE(follower);
    follower->UpdateOwningCharacterData();
    StepFrames(5, 0.05);

    const auto entry = bar->CacheSelectionManager()->Get(0);
    ASSERT_TRUE(entry);
    Engine::Testing::UIDriver ui{[this] { StepFrame(0.02); }};
    ui.Click(Engine::Testing::UIDriver::CenterOf(entry->Owner()));
    ASSERT_TRUE(bar->uiDialog->IsVisible());
    // Looked up once the dialog is open, since this view belongs to the detail and has content
    // only after a buff is chosen.
    const auto resistances = Find<Korvane::UIStatusEffectResistances>("StatusEffectResistances");
    ASSERT_TRUE(resistances && resistances->uiTextAllEntries);
    EXPECT_TRUE(resistances->IsVisible());
    // Only the start of the line is compared: the bonus sign, the title and the level. What
    // follows the level may change with the content without breaking the test, and the full text
    // is printed on failure.
    EXPECT_TRUE(resistances->uiTextAllEntries->Text().starts_with("+Infected resistance: Lv.1 "))
        << resistances->uiTextAllEntries->Text();
    Shot("buff_detail_status_effect_resistance");
}

}  // namespace
}  // namespace BuffBarShotTest
