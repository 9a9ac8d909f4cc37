/*
 * Opens the assign dialog for a hotkey slot and checks which inventory items it offers. The
 * fixture builds a bare dialog by hand, with a template for the entries and a container to hold
 * them, and gives it to slot 1, whose OnClickAssign opens it. A test fills the inventory and steps
 * a frame before opening, then counts the active entries. Binding and clearing reach the slot only
 * after further frames.
 */
#include "client/ui/items/hotkey_hud_fixture.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/items/ui_character_hotkey_assigner.h"
#include "client/ui/items/ui_character_hotkey_drop_handler.h"
#include "client/ui/items/ui_character_item.h"
#include "engine/scene/object_lifetime.h"

namespace hotkey_assigner_test {

/// An assigner dialog for the HUD's first slot, whose item entries are plain item views under a container.
class HotkeyAssignerTest : public hotkey_hud_fixture::HotkeyHudTest {
protected:
    void SetUp() override
    {
        HotkeyHudTest::SetUp();
        if (HasFatalFailure())
            return;
        LoadHud();
        Engine::SceneObject& dialogObject = Engine::CreateObject("Assigner");
        // The dialog is kept inactive until its template and container are set, because
        // hideOnAwake and the entry list need a complete dialog once it wakes.
        dialogObject.SetActive(false);
        assigner = Engine::Ref<Korvane::UICharacterHotkeyAssigner>(
            dialogObject.AddComponent<Korvane::UICharacterHotkeyAssigner>());
        assigner->hideOnAwake = true;
        Engine::SceneObject& entryTemplate = Engine::CreateTemplate("assigner entry");
        assigner->uiCharacterItemPrefab = entryTemplate.AddComponent<Korvane::UICharacterItem>();
        assigner->uiCharacterItemContainer =
            Engine::CreateObject("Entries", dialogObject.GetTransform()).GetTransform();
        dialogObject.SetActive(true);
        StepFrame();
        // The slot is pointed at this dialog after the HUD has loaded, replacing whatever it was
        // set up with.
        Slot(1)->uiCharacterHotkeyAssigner = assigner;
    }

    /// The bandages and rounds shown as entries, in inventory order.
    int ShownEntries() const
    {
        int shown = 0;
        // Entries that are gone or inactive are skipped, so the result is what a player would see
        // and not the length of the list.
        for (const Engine::Ref<Engine::SceneObject>& entry : assigner->CacheItemList()->VisibleUIs())
            if (entry && entry->ActiveSelf())
                ++shown;
        return shown;
    }

    Engine::Ref<Korvane::UICharacterHotkeyAssigner> assigner;
};

TEST_F(HotkeyAssignerTest, TheDialogListsWhatTheSlotTakesOnceForEachUsableItemAndClearsTheSlot)
{
    // Three bandage stacks, one stack of rounds and a rifle. Merged, the bandages give one entry
    // and the rifle another, 2 in total; unmerged they give 3 + 1 = 4. The rounds are left out
    // both times.
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*bandage, 1, 4),
                              Korvane::CharacterItem::Create(*rounds, 1, 30),
                              Korvane::CharacterItem::Create(*bandage, 1, 2),
                              Korvane::CharacterItem::Create(*bandage, 1, 1), Korvane::CharacterItem::Create(*rifle)});
    StepFrame();
    Slot(1)->OnClickAssign();
    ASSERT_TRUE(assigner->IsVisible());
    EXPECT_EQ(ShownEntries(), 2) << "one bandage entry and the rifle; rounds are not among the bar's item types";

    // The dialog is closed before the flag changes, so the second count comes from a newly opened
    // list.
    assigner->Hide();
    assigner->hideFoundUsableItems = false;
    Slot(1)->OnClickAssign();
    EXPECT_EQ(ShownEntries(), 4) << "every bandage stack when usable items are not merged";

    // Slot 1 has to be bound first, or the unassign below would have nothing to clear and the wait
    // would succeed at once.
    ASSERT_TRUE(Slot(1)->Owner().GetComponent<Korvane::UICharacterHotkeyDropHandler>()->DropCharacterItem(
        player->NonEquipItems().Get(0), {}));
    ASSERT_TRUE(StepUntil([&] { return Slot(1)->IsAssigned(); }));
    Slot(1)->OnClickAssign();
    assigner->OnClickUnAssign();
    EXPECT_FALSE(assigner->IsVisible());
    EXPECT_TRUE(StepUntil([&] { return !Slot(1)->IsAssigned(); })) << "the clear button unbinds the slot";
}

TEST_F(HotkeyAssignerTest, WithNothingTheSlotTakesTheDialogClosesAsItOpensWhenAskedTo)
{
    // Rounds alone leave the dialog without entries although the inventory is not empty, so the
    // flag reacts to what the slot accepts.
    player->SetNonEquipItems({Korvane::CharacterItem::Create(*rounds, 1, 30)});
    StepFrame();
    assigner->autoHideIfNothingToAssign = true;
    Slot(1)->OnClickAssign();
    EXPECT_FALSE(assigner->IsVisible());
    assigner->autoHideIfNothingToAssign = false;
    Slot(1)->OnClickAssign();
    EXPECT_TRUE(assigner->IsVisible()) << "without the flag the empty dialog stays open";
    EXPECT_EQ(ShownEntries(), 0);
}

}  // namespace hotkey_assigner_test
