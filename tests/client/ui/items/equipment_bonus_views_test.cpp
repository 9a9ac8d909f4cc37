/*
 * Checks how a set view and a socket view turn their data into one block of text. The fixture
 * builds a view with a text child; a test then swaps in short custom formats, passes the data
 * through SetData and compares the text. The formats have to be in place first, because the text
 * is read right after the call with no frame in between.
 */
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/ui_equipment_bonus_views.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/scene_object.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/item_type.h"
#include "game/data/items/usable_items.h"
#include "game/instance/game_instance.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <string>

namespace equipment_bonus_views_test {

class EquipmentBonusViews : public Engine::Testing::SceneTest {
protected:
    template <class View>
    Engine::Ref<View> MakeView(const std::string& name)
    {
        Engine::SceneObject& object = Engine::CreateObject(name);
        Engine::SceneObject& text = Engine::CreateObject(name + " text");
        text.GetTransform().SetParent(&object.GetTransform());
        Engine::Ref<View> view(object.AddComponent<View>());
        view->uiTextAllBonus = Engine::Ref<Korvane::TextWrapper>(text.AddComponent<Korvane::TextWrapper>());
        return view;
    }
    void TearDown() override
    {
        // The item table is reached through a static call, so entries a test registered would
        // still be there for the next one.
        Korvane::GameInstance::Items().clear();
        SceneTest::TearDown();
    }
};

TEST_F(EquipmentBonusViews, ASetLabelsEachEffectByThePiecesItNeedsAndMarksThoseTheWornPiecesReach)
{
    const auto set = Engine::DataAsset::Create<Korvane::EquipmentSet>("scout_set");
    set->defaultTitle = "Scout";
    Korvane::EquipmentBonus two;
    two.stats.hp = 10;
    Korvane::EquipmentBonus nothing;
    Korvane::EquipmentBonus four;
    four.stats.stamina = 5;
    // A label is the effect's index plus two: index 0 reads [2] and index 2 reads [4]. The empty
    // effect writes no line but keeps its place, otherwise the last label would be [3].
    set->effects = {two, nothing, four};
    const auto view = MakeView<Korvane::UIEquipmentSet>("Set");
    view->formatKeySet.useCustomValue = true;
    view->formatKeySet.customValue = "{0}|{1}";
    view->formatKeyAppliedEffect.useCustomValue = true;
    view->formatKeyAppliedEffect.customValue = "[{0}] on";
    view->formatKeyUnappliedEffect.useCustomValue = true;
    view->formatKeyUnappliedEffect.customValue = "[{0}] off";

    view->SetData(Korvane::UIEquipmentSetData{set, 1});
    EXPECT_EQ(view->uiTextAllBonus->Text(), "Scout|[2] on\n[4] off")
        << "two worn pieces reach the first effect; an effect without a bonus writes no line";
    EXPECT_TRUE(view->uiTextAllBonus->Owner().ActiveSelf());

    set->effects = {nothing};
    view->SetData(Korvane::UIEquipmentSetData{set, 3});
    EXPECT_FALSE(view->uiTextAllBonus->Owner().ActiveSelf()) << "nothing to say hides the text";
}

TEST_F(EquipmentBonusViews, ASocketLineNamesItsEnhancerAndAnUnknownIdCountsAsEmpty)
{
    const auto scope = Engine::DataAsset::Create<Korvane::SocketEnhancerItem>("red_dot");
    scope->defaultTitle = "Red Dot";
    scope->socketEnhanceEffect.stats.hp = 3;
    // The view receives only ids, so the enhancer must be in the table before SetData can find its
    // title.
    Korvane::GameInstance::Items().insert_or_assign(scope->DataId(), scope);
    const auto view = MakeView<Korvane::UIEquipmentSockets>("Sockets");
    view->formatKeySocketFilled.useCustomValue = true;
    view->formatKeySocketFilled.customValue = "{0}:{1}";
    view->formatKeySocketEmpty.useCustomValue = true;
    view->formatKeySocketEmpty.customValue = "{0}:-";

    const Korvane::SocketEnhancerType type{};
    // Two ids meet three socket types: the first resolves to Red Dot, 424242 is not registered,
    // and the third type has no id. The last two both read as empty, and numbering starts at 1.
    view->SetData(Korvane::UIEquipmentSocketsData{{scope->DataId(), 424242}, {type, type, type}});
    EXPECT_EQ(view->uiTextAllBonus->Text(), "1:Red Dot\n2:-\n3:-")
        << "one line per socket type, whatever the record holds";
}

}  // namespace equipment_bonus_views_test
