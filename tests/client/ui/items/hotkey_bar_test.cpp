/*
 * Runs the hotkey bar inside the loaded HUD: binding items and guild skills by drop, drag or
 * dialog, using them by key, and watching the slot follow the inventory and the cooldown. A test
 * changes the player's data, acts through simulated input or a drop handler, and then steps frames
 * until the result shows. Requests are answered later, so a positive result is awaited with
 * StepUntil, while a negative one is checked after a few spare frames. Guild membership and the
 * joystick list are static, so the tests that use them clear them again.
 */
#include "client/ui/items/hotkey_hud_fixture.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_list.h"
#include "client/ui/items/hotkey_joysticks.h"
#include "client/ui/items/ui_character_hotkey_assigner.h"
#include "client/ui/items/ui_character_hotkey_drop_handler.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "client/ui/social/ui_guild.h"
#include "client/ui/social/ui_guild_skill.h"
#include "engine/input/key_code.h"
#include "engine/scene/find_objects.h"
#include "engine/scene/object_lifetime.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/character/character_buff.h"
#include "game/character/character_data_queries.h"
#include "game/character/character_relates_data_extensions.h"
#include "game/character/small_records.h"
#include "game/data/skills/guild_skill.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"

namespace hotkey_bar_test {

using hotkey_hud_fixture::HotkeyHudTest;

class HotkeyBarTest : public HotkeyHudTest {
protected:
    void SetUp() override
    {
        HotkeyHudTest::SetUp();
        // Loading the HUD makes no sense when the base setup failed, and a fatal failure there
        // does not stop this function.
        if (HasFatalFailure())
            return;
        LoadHud();
    }

    static Engine::Ref<Korvane::UICharacterHotkeyDropHandler> DropTarget(int position)
    {
        return Slot(position)->Owner().GetComponent<Korvane::UICharacterHotkeyDropHandler>();
    }

    int32_t Bandages() const
    {
        // Only the first matching stack is read, so the result is not a total when the inventory
        // holds several. A negative index means that there is none and gives 0.
        const int index = Korvane::CharacterDataExtensions::IndexOfNonEquipItem(*player, bandage->DataId());
        return index < 0 ? 0 : player->NonEquipItems().Get(index).amount;
    }

    /// Drops the inventory's bandage stack on a slot and waits for the binding to come back from the server.
    void PutBandageOn(int position)
    {
        const int index = Korvane::CharacterDataExtensions::IndexOfNonEquipItem(*player, bandage->DataId());
        ASSERT_GE(index, 0);
        // The drop returns before the slot changes. The wait compares the bound id instead of
        // asking whether the slot is assigned, so an older binding of another kind cannot satisfy
        // it.
        ASSERT_TRUE(DropTarget(position)->DropCharacterItem(player->NonEquipItems().Get(index), {}));
        ASSERT_TRUE(StepUntil([&] { return Slot(position)->Data().relateId == bandage->Id(); }));
    }
};

TEST_F(HotkeyBarTest, TheBarShowsTenSlotsKeyedOneToZeroAndAMedicineDroppedOnOneIsUsedByItsKey)
{
    for (int position = 1; position <= 10; ++position) {
        const Engine::Ref<Engine::SceneObject> key = Engine::Testing::UIDriver::FindByPath(
            "Screen/GameplayHUD/Hotkeys/Hotkey" + std::to_string(position) + "/Key");
        ASSERT_TRUE(key);
        // The remainder maps positions 1 to 9 to themselves and position 10 to 0, the order of the
        // digit keys on a keyboard.
        EXPECT_EQ(key->GetComponent<Engine::Text>()->GetText(), std::to_string(position % 10));
        EXPECT_FALSE(Slot(position)->IsAssigned()) << "nothing is bound at first";
    }
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*bandage, 1, 3)});
    PutBandageOn(1);
    StepFrame();
    EXPECT_TRUE(Slot(1)->IsAssigned());
    // Three bandages held, followed by the stack limit of twenty.
    EXPECT_EQ(Slot(1)->uiCharacterItem->uiTextStack->Text(), "3/20");
    EXPECT_FALSE(Slot(1)->Owner().GetTransform().Find("Empty")->Owner().ActiveSelf());

    // The health is read before the key is pressed, so healing that arrives early still counts as
    // a rise.
    const int32_t hpBefore = player->CurrentHp();
    input.Tap(Engine::KeyCode::Alpha1);
    ASSERT_TRUE(StepUntil([&] { return Bandages() == 2; })) << "the key uses one bandage";
    EXPECT_TRUE(StepUntil([&] {
        // The buff is found by the bandage's own data id, so a buff from another source would not
        // satisfy the check.
        for (const Korvane::CharacterBuff& buff : player->Buffs().ToVector())
            if (buff.dataId == bandage->DataId())
                return true;
        return false;
    })) << "the bandage's healing buff is on the character";
    EXPECT_TRUE(StepUntil([&] { return player->CurrentHp() > hpBefore; }, 120)) << "and the character heals";
    EXPECT_TRUE(StepUntil([&] { return Slot(1)->uiCharacterItem->uiTextStack->Text() == "2/20"; }))
        << "the slot follows the stack";

    input.Tap(Engine::KeyCode::Alpha2);
    // A wrongly sent use would need a few frames to show up, so the amount is compared only after
    // five of them.
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(Bandages(), 2) << "an unbound key uses nothing";
}

TEST_F(HotkeyBarTest, AnItemDraggedOntoTheBagsDropAreaIsDroppedAndTheSellAreaShowsOnlyInAShop)
{
    // The rifle comes first because the drag below takes entry 0 of the bag, while the bandage has
    // to remain.
    player->SetNonEquipItems(
        {Korvane::CharacterItem::Create(*rifle, 1, 1), Korvane::CharacterItem::Create(*bandage, 1, 3)});
    StepFrame();
    ui.PressKey(Engine::KeyCode::I);
    // The search looks for an active bag, so it finds one only after the key has opened it.
    const Engine::Ref<Korvane::UINonEquipItems> bag = Engine::FindObjectOfType<Korvane::UINonEquipItems>();
    ASSERT_TRUE(bag && bag->IsActiveAndEnabled());
    const Engine::Ref<Engine::SceneObject> dropArea =
        Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/InventoryScreen/DropArea");
    ASSERT_TRUE(dropArea && dropArea->ActiveInHierarchy());
    EXPECT_FALSE(Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/InventoryScreen/SellArea"))
        << "no shop is open";

    ui.Drag(Engine::Testing::UIDriver::CenterOf(bag->CacheSelectionManager().Get(0)->Owner()),
            Engine::Testing::UIDriver::CenterOf(*dropArea));
    // The count falls from 2 to 1 once the drop is carried out; the next check makes sure that the
    // right item was taken.
    ASSERT_TRUE(StepUntil([&] { return player->NonEquipItems().Count() == 1; })) << "the rifle left the bag";
    EXPECT_EQ(player->NonEquipItems().Get(0).dataId, bandage->DataId());
}

// One binding travels from the bag to slot 1, on to slot 4 and then off the bar. The amount of
// three is checked after binding and at the end, as none of these drags may use or drop an item.
TEST_F(HotkeyBarTest, AMedicineDraggedFromTheBagOntoASlotIsBoundAndSlotsDragOntoEachOtherAndOff)
{
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*bandage, 1, 3)});
    StepFrame();
    ui.PressKey(Engine::KeyCode::I);
    const Engine::Ref<Korvane::UINonEquipItems> bag = Engine::FindObjectOfType<Korvane::UINonEquipItems>();
    ASSERT_TRUE(bag && bag->IsActiveAndEnabled());
    ASSERT_EQ(bag->CacheSelectionManager().Count(), 1);
    const Engine::Ref<Korvane::UICharacterItem> entry = bag->CacheSelectionManager().Get(0);
    ui.Drag(Engine::Testing::UIDriver::CenterOf(entry->Owner()), Engine::Testing::UIDriver::CenterOf(Slot(1)->Owner()));
    ASSERT_TRUE(StepUntil([&] { return Slot(1)->IsAssigned(); })) << "the dropped bandage is bound to the slot";
    EXPECT_EQ(Slot(1)->Data().relateId, bandage->Id());
    EXPECT_EQ(Bandages(), 3) << "binding uses nothing";
    // The key is pressed again to put the bag away before the slots themselves are dragged.
    ui.PressKey(Engine::KeyCode::I);

    ui.Drag(Engine::Testing::UIDriver::CenterOf(Slot(1)->Owner()),
            Engine::Testing::UIDriver::CenterOf(Slot(4)->Owner()));
    // Both slots are asked in one condition, since the new binding and the cleared one may arrive
    // in different frames.
    ASSERT_TRUE(StepUntil([&] { return Slot(4)->IsAssigned() && !Slot(1)->IsAssigned(); }))
        << "a slot dragged onto an empty one moves its binding";

    // The point lies off the bar and on no slot, so the drag ends without a target to take the
    // binding.
    ui.Drag(Engine::Testing::UIDriver::CenterOf(Slot(4)->Owner()), {640, 300});
    EXPECT_TRUE(StepUntil([&] { return !Slot(4)->IsAssigned(); })) << "a slot dragged off the bar is cleared";
    EXPECT_EQ(Bandages(), 3) << "and nothing is dropped from the bag";
}

TEST_F(HotkeyBarTest, AGuildSkillDraggedFromTheGuildPanelIsBoundShownInTheSlotAndClearedWhenDraggedOff)
{
    const Engine::Ref<Korvane::GuildSkill> rally = JoinGuildThatLearnedRally(1);
    // The argument includes inactive objects, which is needed because the panel is still closed at
    // this point.
    const Engine::Ref<Korvane::UIGuild> panel = Engine::FindObjectOfType<Korvane::UIGuild>(true);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Slot(2));
    ui.PressKey(Engine::KeyCode::G);
    ASSERT_TRUE(panel->IsVisible());
    ui.Step(3);
    const Engine::Ref<Engine::SceneObject> skillsTab =
        Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Guild/Tabs/SkillsTab");
    ASSERT_TRUE(skillsTab);
    ui.Click(Engine::Testing::UIDriver::CenterOf(*skillsTab));
    Engine::Ref<Korvane::UIGuildSkill> entry;
    // The entry is looked up by its skill and not by its position, so the test does not depend on
    // the order of the list.
    for (const Engine::Ref<Korvane::UIGuildSkill>& skill : panel->SkillSelectionManager()->GetAllUIs())
        if (skill && skill->GuildSkill() == rally)
            entry = skill;
    ASSERT_TRUE(entry && entry->Owner().ActiveInHierarchy());

    ui.Drag(Engine::Testing::UIDriver::CenterOf(entry->Owner()), Engine::Testing::UIDriver::CenterOf(Slot(2)->Owner()));
    ASSERT_TRUE(StepUntil([&] { return Slot(2)->IsAssigned(); })) << "the dropped guild skill is bound to the slot";
    EXPECT_EQ(Slot(2)->Data().relateId, rally->Id());
    // The slot holds its guild skill view under a more general type, so the cast must succeed
    // before the skill can be compared.
    const auto view = Slot(2)->uiGuildSkill.As<Korvane::UIGuildSkill>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->IsVisible()) << "the slot shows the bound guild skill";
    EXPECT_EQ(view->GuildSkill(), rally);
    ui.PressKey(Engine::KeyCode::G);

    // Off the bar the slot is cleared, unless a drop area is required or clearing is turned off.
    const Engine::Ref<Korvane::UIGuildSkillDragHandler> drag =
        view->Owner().GetComponentInChildren<Korvane::UIGuildSkillDragHandler>(true);
    ASSERT_TRUE(drag);
    // Each pass leaves exactly one obstacle. With true, a drop area is required but clearing is
    // allowed; with false, no area is needed but clearing is turned off. Either one alone must
    // keep the binding.
    for (const bool requireDropArea : {true, false}) {
        drag->requireDropArea = requireDropArea;
        drag->enableUnassignHotkeyAction = requireDropArea;
        ui.Drag(Engine::Testing::UIDriver::CenterOf(Slot(2)->Owner()), {640, 300});
        // The steps give a clear sent by mistake time to reach the slot before it is checked.
        ui.Step(5);
        EXPECT_TRUE(Slot(2)->IsAssigned()) << requireDropArea;
    }
    // With both obstacles gone the same drag has to clear the slot, which shows that the passes
    // above were stopped by the flags and not by the drag itself.
    drag->requireDropArea = false;
    drag->enableUnassignHotkeyAction = true;
    ui.Drag(Engine::Testing::UIDriver::CenterOf(Slot(2)->Owner()), {640, 300});
    EXPECT_TRUE(StepUntil([&] { return !Slot(2)->IsAssigned(); })) << "a guild skill dragged off the bar is cleared";
    // The joined guild is static state and would otherwise still be set when the next test starts.
    Korvane::GameInstance::SetJoinedGuild({});
}

TEST_F(HotkeyBarTest, TheAssignDialogListsTheGuildsLearnedSkillsAndBindsTheOneChosen)
{
    const Engine::Ref<Korvane::GuildSkill> rally = JoinGuildThatLearnedRally(2);
    // The guild now knows two skill ids, but only one of them leads to a skill, so the dialog has
    // to skip the other instead of showing an empty entry.
    Korvane::GameInstance::JoinedGuild()->SetSkillLevel(rally->DataId() + 7919, 1);  // no such skill in the data
    StepFrame();
    ui.Click("Screen/GameplayHUD/Hotkeys/Hotkey3/Assign");
    const Engine::Ref<Korvane::UICharacterHotkeyAssigner> assigner =
        Engine::FindObjectOfType<Korvane::UICharacterHotkeyAssigner>();
    ASSERT_TRUE(assigner && assigner->IsVisible());
    std::vector<Engine::Ref<Engine::SceneObject>> shown;
    // The list may keep entries that are no longer active, so only the active ones count as shown.
    for (const Engine::Ref<Engine::SceneObject>& entry : assigner->CacheGuildSkillList()->VisibleUIs())
        if (entry && entry->ActiveSelf())
            shown.push_back(entry);
    ASSERT_EQ(shown.size(), 1u) << "the learned skill that is in the data";
    const auto entry = shown[0]->GetComponent<Korvane::UIGuildSkill>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GuildSkill(), rally);
    // The level comes from the guild, which learned the skill at 2, and not from the skill's own
    // data.
    EXPECT_EQ(entry->Level(), 2);
    // The new entries get two frames before their centre is used as the point to click.
    ui.Step(2);
    ui.Click(Engine::Testing::UIDriver::CenterOf(*shown[0]));
    EXPECT_FALSE(assigner->IsVisible()) << "choosing closes the dialog";
    ASSERT_TRUE(StepUntil([&] { return Slot(3)->IsAssigned(); }));
    EXPECT_EQ(Slot(3)->Data().relateId, rally->Id());

    // Outside a guild the dialog lists none.
    Korvane::GameInstance::SetJoinedGuild({});
    ui.Click("Screen/GameplayHUD/Hotkeys/Hotkey4/Assign");
    // Entries from the first opening may still be in the list; what matters is that none of them
    // is active.
    for (const Engine::Ref<Engine::SceneObject>& other : assigner->CacheGuildSkillList()->VisibleUIs())
        EXPECT_FALSE(other && other->ActiveSelf());
    assigner->Hide();
}

TEST_F(HotkeyBarTest, TheSlotsAssignButtonOpensTheDialogWhoseEntryBindsTheSlotAndWhoseClearButtonUnbindsIt)
{
    // Two stacks of the same item show the merging: the dialog must offer one entry and not two.
    player->SetNonEquipItems(
        {Korvane::CharacterItem::Create(*bandage, 1, 3), Korvane::CharacterItem::Create(*bandage, 1, 2)});
    StepFrame();
    ui.Click("Screen/GameplayHUD/Hotkeys/Hotkey3/Assign");
    const Engine::Ref<Engine::SceneObject> dialog =
        Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Hotkeys/Assigner");
    ASSERT_TRUE(dialog) << "the dialog opens above the bar";
    const Engine::Ref<Korvane::UICharacterHotkeyAssigner> assigner =
        Engine::FindObjectOfType<Korvane::UICharacterHotkeyAssigner>();
    std::vector<Engine::Ref<Engine::SceneObject>> shown;
    for (const Engine::Ref<Engine::SceneObject>& entry : assigner->CacheItemList()->VisibleUIs())
        if (entry->ActiveSelf())
            shown.push_back(entry);
    ASSERT_EQ(shown.size(), 1u) << "one entry for the two bandage stacks";
    const Engine::Ref<Engine::SceneObject> entry = shown[0];
    ui.Click(Engine::Testing::UIDriver::CenterOf(*entry));
    EXPECT_FALSE(dialog->ActiveSelf()) << "choosing closes the dialog";
    ASSERT_TRUE(StepUntil([&] { return Slot(3)->IsAssigned(); }));
    // The slot stores the id of the item's definition and not that of a stack, which is why one
    // entry can stand for both stacks.
    EXPECT_EQ(Slot(3)->Data().relateId, bandage->Id());

    ui.Click("Screen/GameplayHUD/Hotkeys/Hotkey3/Assign");
    // The button is clicked by its bare name, which works because the dialog is open again at this
    // moment.
    ui.Click("Clear");
    EXPECT_TRUE(StepUntil([&] { return !Slot(3)->IsAssigned(); })) << "the clear button unbinds the slot";
}

TEST_F(HotkeyBarTest, AnItemUseFillsTheSlotsCooldownOverTheUseDelayAndCountsItDown)
{
    // A delay of one second makes the remaining time equal to the fill, so the expected numbers
    // below can be read off directly.
    instance->useItemDelay = 1.0f;
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*bandage, 1, 3)});
    PutBandageOn(1);
    const Engine::Ref<Korvane::UICharacterHotkey> slot = Slot(1);
    // The object is held directly because the test has to look at it while it is hidden as well as
    // while it is shown.
    const Engine::Ref<Engine::SceneObject> timer(slot->Owner().GetTransform().Find("CooldownTime")->Owner());
    EXPECT_FALSE(timer->ActiveSelf());

    input.Tap(Engine::KeyCode::Alpha1);
    // A frame of zero length handles the key press and starts the cooldown without using up any of
    // it.
    StepFrame(0.0);
    ASSERT_TRUE(slot->IsCooldownAnimating());
    EXPECT_TRUE(timer->ActiveSelf());
    // Two quarters of a second leave 0.5 of the 1 second: the cooldown image is half full, and the
    // icon, which fills in the opposite direction, stands at 0.5 as well.
    StepFrame(0.25);
    StepFrame(0.25);
    EXPECT_NEAR(slot->CooldownImage->FillAmount(), 0.5f, 0.01f);
    EXPECT_NEAR(slot->uiCharacterItem->imageIcon->FillAmount(), 0.5f, 0.01f) << "the icon fills with it";
    EXPECT_EQ(slot->CooldownTimerText->Text(), "0.5");
    // 0.5 less 0.3 leaves 0.2, which the text shows with one decimal.
    StepFrame(0.3);
    EXPECT_EQ(slot->CooldownTimerText->Text(), "0.2");
    // This step goes 0.1 past the end. The time must stop at zero, so the text reads 0, the image
    // is empty and the icon is full.
    StepFrame(0.3);
    EXPECT_FALSE(slot->IsCooldownAnimating());
    EXPECT_FALSE(timer->ActiveSelf()) << "the count-down hides when it ends";
    EXPECT_EQ(slot->CooldownTimerText->Text(), "0");
    EXPECT_FLOAT_EQ(slot->CooldownImage->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(slot->uiCharacterItem->imageIcon->FillAmount(), 1.0f);
}

TEST_F(HotkeyBarTest, ASlotDroppedOnAnEmptySlotMovesItsBindingAndARefusedDropLeavesTheSourceAlone)
{
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*bandage, 1, 3)});
    PutBandageOn(1);
    // The record is copied, so it can be offered to several targets whatever happens to the
    // inventory in the meantime.
    const Korvane::CharacterItem record = player->NonEquipItems().Get(0);

    // A second bar whose filters take no items, with one slot of its own hotkey id.
    Engine::SceneObject& otherBarObject = Engine::CreateObject("OtherBar");
    // The bar is assembled while inactive, so that its filter and its slot list are complete when
    // it wakes.
    otherBarObject.SetActive(false);
    auto& otherBar = otherBarObject.AddComponent<Korvane::UICharacterHotkeys>();
    otherBar.doNotIncludeItems = true;
    Engine::SceneObject& otherSlotObject = Engine::CreateObject("OtherSlot", otherBarObject.GetTransform());
    auto& otherSlot = otherSlotObject.AddComponent<Korvane::UICharacterHotkey>();
    auto& otherDrop = otherSlotObject.AddComponent<Korvane::UICharacterHotkeyDropHandler>();
    otherDrop.uiCharacterHotkey = Engine::Ref<Korvane::UICharacterHotkey>(otherSlot);
    // The hotkey id differs from those of the HUD's bar, so a binding made here by mistake could
    // be found in the player's hotkeys under that name.
    otherBar.uiCharacterHotkeys.push_back({"OTHER_1", Engine::Ref<Korvane::UICharacterHotkey>(otherSlot)});
    otherBarObject.SetActive(true);
    StepFrame();

    EXPECT_FALSE(otherDrop.DropCharacterItem(record, Slot(1))) << "the other bar takes no items";
    // The refusal is immediate, but a request sent by mistake would change the bindings only
    // later, so a few frames pass before both sides are checked.
    StepFrames(5, 1.0 / 30);
    EXPECT_EQ(Slot(1)->Data().relateId, bandage->Id()) << "a refused drop leaves the source's binding";
    EXPECT_EQ(Korvane::CharacterRelatesDataExtensions::IndexOf(player->Hotkeys(), "OTHER_1"), -1)
        << "and binds nothing on the target";

    ASSERT_TRUE(DropTarget(3)->DropCharacterItem(record, Slot(1)));
    ASSERT_TRUE(StepUntil([&] { return Slot(3)->Data().relateId == bandage->Id(); }));
    // The two slots exchange their bindings. Slot 3 was empty, so slot 1 ends up with type None.
    EXPECT_TRUE(StepUntil([&] { return Slot(1)->Data().type == Korvane::HotkeyType::None; }))
        << "the source takes the empty target's former binding";
    // One more frame lets the views catch up with the data before the assigned state is read from
    // them.
    StepFrame();
    EXPECT_FALSE(Slot(1)->IsAssigned());
    EXPECT_TRUE(Slot(3)->IsAssigned());
}

TEST_F(HotkeyBarTest, ADestroyedJoystickLeavesTheListAndTheAimingJoystickIsMadeFromALiveOne)
{
    // Creates an object with the slot and the handler a joystick needs. The handler is expected to
    // enter the static list by itself, as the test never adds it.
    auto makeJoystick = [](const std::string& name) {
        Engine::SceneObject& object = Engine::CreateObject(name);
        object.AddComponent<Engine::RectTransform>();
        object.AddComponent<Korvane::UICharacterHotkey>();
        return Engine::Ref<Korvane::IHotkeyJoystickEventHandler>(
            object.AddComponent<Korvane::UIStaticHotkeyJoystickEventHandler>());
    };
    const Engine::Ref<Korvane::IHotkeyJoystickEventHandler> first = makeJoystick("FirstJoystick");
    const Engine::Ref<Korvane::IHotkeyJoystickEventHandler> second = makeJoystick("SecondJoystick");
    // Two entries for two joysticks also means that the list was empty before; the counts that
    // follow rely on it.
    ASSERT_EQ(Korvane::UICharacterHotkeys::HotkeyJoysticks().size(), 2u);

    // The first entry is the one destroyed, because a copy made blindly from the front of the list
    // would fail exactly here.
    Engine::Destroy(first->HandlerObject());
    StepFrame();
    ASSERT_EQ(Korvane::UICharacterHotkeys::HotkeyJoysticks().size(), 1u) << "the destroyed one left the list";
    const Engine::Ref<Korvane::IHotkeyJoystickEventHandler> aiming =
        Korvane::UICharacterHotkeys::HotkeyJoystickForAimming();
    ASSERT_TRUE(aiming) << "a dead first entry must not leave the game without an aiming joystick";
    EXPECT_EQ(aiming->HandlerObject().Name(), "_HotkeyJoystickForAimming");
    EXPECT_TRUE(aiming->HandlerObject().ActiveSelf());

    // The aiming joystick is kept between calls, so its destruction has to be noticed and a new
    // one made from the second joystick, which is still alive.
    Engine::Destroy(aiming->HandlerObject());
    StepFrame();
    const Engine::Ref<Korvane::IHotkeyJoystickEventHandler> again =
        Korvane::UICharacterHotkeys::HotkeyJoystickForAimming();
    ASSERT_TRUE(again) << "a destroyed aiming joystick is made again from a live one";
    EXPECT_NE(again, aiming);

    // With the last source and the copy both gone, there is nothing left to make a joystick from,
    // so the request has to come back empty. This also leaves the static list clean.
    Engine::Destroy(second->HandlerObject());
    Engine::Destroy(again->HandlerObject());
    StepFrame();
    EXPECT_TRUE(Korvane::UICharacterHotkeys::HotkeyJoysticks().empty());
    EXPECT_FALSE(Korvane::UICharacterHotkeys::HotkeyJoystickForAimming());
}

}  // namespace hotkey_bar_test

namespace hotkey_bar_test {

// The binding names the item and not a stack, so the view has to look up a matching stack again
// when the inventory changes.
TEST_F(HotkeyBarTest, AnItemBoundByItsDefinitionFollowsToTheNextStackAndHidesWhenNoneIsLeft)
{
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*bandage, 1, 1),
                              Korvane::CharacterItem::Create(*rounds, 1, 5),
                              Korvane::CharacterItem::Create(*bandage, 1, 2)});
    // The ids are copied as strings before any stack is removed, since the entries move to other
    // positions later.
    const std::string firstStack = player->NonEquipItems().Get(0).id;
    const std::string secondStack = player->NonEquipItems().Get(2).id;
    PutBandageOn(1);
    // The slot has to start on the first stack, or its later change to the second would prove
    // nothing.
    ASSERT_TRUE(StepUntil([&] { return Slot(1)->uiCharacterItem->CharacterItem().id == firstStack; }));

    // Removing index 0 moves the rounds to 0 and the second bandage stack to 1, so the slot must
    // search by item and not stay at its old position.
    player->NonEquipItems().RemoveAt(0);
    EXPECT_TRUE(StepUntil([&] { return Slot(1)->uiCharacterItem->CharacterItem().id == secondStack; }))
        << "the slot names the item, so it goes on with the next stack of it";
    EXPECT_TRUE(Slot(1)->IsAssigned());

    // Index 1 is now the second bandage stack; after this only the rounds are left.
    player->NonEquipItems().RemoveAt(1);
    EXPECT_TRUE(StepUntil([&] { return !Slot(1)->IsAssigned(); })) << "no stack left: the item view hides";
    StepFrame();
    EXPECT_TRUE(Slot(1)->Owner().GetTransform().Find("Empty")->Owner().ActiveSelf()) << "and the place holder shows";
    // Being assigned depends on a stack to show, while the stored binding does not, so the two can
    // differ.
    EXPECT_EQ(Slot(1)->Data().relateId, bandage->Id()) << "the binding itself stays";
}

TEST_F(HotkeyBarTest, FilterCategoriesAreTrimmedAndLoweredInPlaceButAnItemsOwnCategoryIsNot)
{
    // This is a reference to the slot's own link, so the filter changes below act on the real bar
    // and are seen by the next call.
    const Engine::Ref<Korvane::UICharacterHotkeys>& bar = Slot(1)->Bar();
    ASSERT_TRUE(bar);
    const Korvane::CharacterItem record = Korvane::CharacterItem::Create(*bandage, 1, 1);
    bar->filterCategories = {"  MediCine "};
    EXPECT_TRUE(Slot(1)->CanAssignCharacterItem(record)) << "the bandage's category is medicine";
    // The check itself rewrites the stored entry: the spaces around it go and the capitals are
    // lowered. Code that reads the list afterwards sees the changed text.
    EXPECT_EQ(bar->filterCategories, std::vector<std::string>{"medicine"});
    // The rounds fail the filter, so an entry in the list does restrict the slot and is not
    // ignored.
    EXPECT_FALSE(Slot(1)->CanAssignCharacterItem(Korvane::CharacterItem::Create(*rounds, 1, 1)));

    const std::string category = bandage->category;
    // The item's category keeps its leading space and so does not match the cleaned filter entry.
    // The old value is put back afterwards, because the checks below use the same bandage.
    bandage->category = " medicine";
    EXPECT_FALSE(Slot(1)->CanAssignCharacterItem(record)) << "only the filter entries are trimmed";
    bandage->category = category;

    // The filter is emptied first, so that only the flag can be the reason for the refusal.
    bar->filterCategories.clear();
    bar->doNotIncludeItems = true;
    EXPECT_FALSE(Slot(1)->CanAssignCharacterItem(record));
    bar->doNotIncludeItems = false;
    // The flag is off again and the filter is empty, so the record is refused only because it is
    // an empty slot.
    EXPECT_FALSE(Slot(1)->CanAssignCharacterItem(Korvane::CharacterItem::CreateEmptySlot()));
}

}  // namespace hotkey_bar_test
