/*
 * Drives the weapon attachment panel of the client UI through its slot filters, its part list and
 * its equip and unequip buttons. Picking a slot fills the list, clicking an entry makes it the
 * candidate, and the buttons change the preview on the model and send requests, whose names are
 * compared in order. No server answers those requests, so a test that needs a result writes the
 * changed weapon record into the bag itself and steps frames. The tests share one bag: scrap at 0,
 * suppressors at 1 and 3, the scope at 2 and the rifle at 4.
 */
#include "craft_vend_fixture.h"

#include "client/ui/framework/ui_list.h"
#include "client/ui/items/item_screens_fixture.h"
#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_modify_item_manager.h"
#include "client/ui/items/ui_weapon_attachments.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/models/equipment/base_equipment_entity.h"
#include "game/models/weapon/weapon_socket_appearances.h"
#include "support/logged_errors.h"

#include <string>
#include <vector>

namespace weapon_attachments_test {

using Socket = Korvane::WeaponSocketAppearances::VaskSocketEnhancerType;

/// The content's rifle with a sight and a muzzle socket, in the right hand; two suppressors and a scope in the bag;
/// a preview model whose muzzle and sight slots offer them. The inventory requests are kept, answered by none.
class WeaponAttachments : public craft_vend_fixture::CraftVendHud {
protected:
    void SetUp() override
    {
        CraftVendHud::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would run on objects that may not exist.
        if (HasFatalFailure())
            return;
        senders = Engine::MakeShared<ItemScreensTest::RecordingSenders>();
        Korvane::GameInstance::SetClientInventoryHandlers(Engine::Ref<Korvane::IClientInventoryHandlers>(*senders));
        // The order sets the socket indexes: Type3 (the scope) is index 0 and Type1 (the
        // suppressor) is index 1, matching the positions in the record's sockets.
        rifle->availableSocketEnhancerTypes = {Korvane::SocketEnhancerType::Type3, Korvane::SocketEnhancerType::Type1};
        suppressor = MakePart("suppressor", Korvane::SocketEnhancerType::Type1);
        scope = MakePart("scope_4x", Korvane::SocketEnhancerType::Type3);
        Korvane::CharacterItem weapon = Korvane::CharacterItem::Create(*rifle);
        // One entry for each socket type above; 0 marks an empty socket.
        weapon.sockets = {0, 0};
        weapon.ammoDataId = rounds->DataId();
        weapon.ammo = 12;
        // Tests name these records by bag index, so a new record belongs at the end. The
        // suppressors are kept apart as two stacks to show that the list works by place and not by
        // item.
        player->SetNonEquipItems(
            {Korvane::CharacterItem::Create(*scrap, 1, 3), Korvane::CharacterItem::Create(*suppressor, 1, 1),
             Korvane::CharacterItem::Create(*scope, 1, 1), Korvane::CharacterItem::Create(*suppressor, 1, 1), weapon});
        Engine::SceneObject& model = Engine::CreateObject("rifle model");
        appearances = model.AddComponent<Korvane::WeaponSocketAppearances>();
        for (const auto& part : {suppressor}) {
            Korvane::WeaponSocketAppearances::SocketAttachmentPivot<Korvane::SocketEnhancerItem> option;
            option.item = part;
            appearances->MuzzleSettings.options.push_back(option);
        }
        // Sight, muzzle and magazine get an option while the grip gets none, which the grip filter
        // test relies on.
        Korvane::WeaponSocketAppearances::SocketAttachmentPivot<Korvane::SocketEnhancerItem> sight;
        sight.item = scope;
        appearances->SightSettings.options.push_back(sight);
        Korvane::WeaponSocketAppearances::SocketAttachmentPivot<Korvane::AmmoItem> magazine;
        magazine.item = rounds;
        appearances->MagazineSettings.options.push_back(magazine);
        panel = Engine::FindObjectOfType<Korvane::UIModifyItemManager>(true);
        ASSERT_TRUE(panel);
        // The last argument of Setup is the rifle's bag index, which ties this view to the record
        // at place 4.
        weaponView = Engine::CreateObject("weapon view").AddComponent<Korvane::UICharacterItem>();
        weaponView->Setup(
            Korvane::UICharacterItemData(player->NonEquipItems()[4], Korvane::InventoryType::NonEquipItems), {}, 4);
        // View and model are handed over directly here; going through UIWeaponAttachments is left
        // to the last test.
        panel->FromCharacterItem = weaponView;
        panel->WeaponSocket = appearances;
        panel->Show();
        StepFrame();
    }
    void TearDown() override
    {
        // The handlers were installed through a static function of GameInstance, so this test's
        // recorder is taken out before the HUD goes.
        Korvane::GameInstance::SetClientInventoryHandlers(nullptr);
        CraftVendHud::TearDown();
    }
    Engine::Ref<Korvane::SocketEnhancerItem> MakePart(const std::string& name, Korvane::SocketEnhancerType type)
    {
        auto part = Engine::DataAsset::Create<Korvane::SocketEnhancerItem>(name);
        part->socketEnhancerType = type;
        part->defaultTitle = name == "scope_4x" ? "4x Scope" : "Suppressor";
        // Records name their item by data id, so the part has to be in the item table to be found.
        // insert_or_assign lets a later test put its own asset under an id already present.
        Korvane::GameInstance::Items().insert_or_assign(part->DataId(), Engine::Ref<Korvane::BaseItem>(part));
        return part;
    }
    // Collects the views of the active entries, in list order. Inactive entries are skipped, as
    // the cache may hold some that show nothing. The result is a snapshot: call it again after a
    // filter.
    std::vector<Engine::Ref<Korvane::UICharacterItem>> Listed() const
    {
        std::vector<Engine::Ref<Korvane::UICharacterItem>> listed;
        for (const Engine::Ref<Engine::SceneObject>& entry : panel->CacheList().VisibleUIs())
            if (entry->ActiveSelf())
                listed.push_back(entry->GetComponent<Korvane::UICharacterItem>());
        return listed;
    }
    Engine::Ref<ItemScreensTest::RecordingSenders> senders;
    Engine::Ref<Korvane::SocketEnhancerItem> suppressor, scope;
    Engine::Ref<Korvane::WeaponSocketAppearances> appearances;
    Engine::Ref<Korvane::UIModifyItemManager> panel;
    Engine::Ref<Korvane::UICharacterItem> weaponView;
};

TEST_F(WeaponAttachments, PickingASlotListsTheFittingPartsInTheBagByTheirInventoryPlaces)
{
    panel->FilterSocketItem(Socket::Muzzle);
    const auto listed = Listed();
    ASSERT_EQ(listed.size(), 2u) << "both suppressor stacks, nothing else";
    // IndexOfData is the place in the bag, not in the list: the two entries at list places 0 and 1
    // report 1 and 3, the scope at 2 being passed over.
    EXPECT_EQ(listed[0]->IndexOfData(), 1);
    EXPECT_EQ(listed[1]->IndexOfData(), 3);
    EXPECT_TRUE(panel->AttachedCharacterItem().dataId == 0) << "the muzzle socket is empty";
    // With no candidate clicked yet, the unequip button is the one on show, even though the socket
    // is empty.
    EXPECT_FALSE(panel->buttonEquipAttachment->Owner().ActiveSelf());
    EXPECT_TRUE(panel->buttonUnEquipAttachment->Owner().ActiveSelf());

    panel->FilterSocketItem(Socket::Grip);
    EXPECT_TRUE(Listed().empty()) << "the model offers no grip";
    panel->FilterMagazine();
    // For the magazine the attached item is built from the weapon's ammo fields, so its amount is
    // the 12 loaded rounds.
    EXPECT_EQ(panel->AttachedCharacterItem().dataId, rounds->DataId());
    EXPECT_EQ(panel->AttachedCharacterItem().amount, 12) << "the loaded rounds";
}

TEST_F(WeaponAttachments, FittingASuppressorPreviewsItAndAsksForItThenTakingItOffAsksToRemoveIt)
{
    panel->FilterSocketItem(Socket::Muzzle);
    // Clicking an entry swaps the buttons: equip now appears for the candidate.
    Click(Listed()[0]->Owner());
    ASSERT_TRUE(panel->buttonEquipAttachment->Owner().ActiveSelf());
    EXPECT_EQ(panel->uiAttachedItem->CharacterItem().dataId, suppressor->DataId()) << "the candidate is shown";
    Shot("weapon_attachments_1280x720");
    Click(panel->buttonEquipAttachment->Owner());
    EXPECT_EQ(appearances->MuzzleSettings.CurrentDataId(), suppressor->DataId()) << "previewed at once";
    EXPECT_EQ(senders->sent, std::vector<std::string>{"EnhanceSocketItem"}) << "an empty socket needs no removal";

    // The server's answer arrives as the weapon record with the suppressor in its muzzle socket (the second).
    Korvane::CharacterItem fitted = player->NonEquipItems()[4];
    fitted.sockets = {0, suppressor->DataId()};
    player->NonEquipItems().Set(4, fitted);
    // Nothing here calls the view or the panel; they have to pick up the changed record by
    // themselves within these frames.
    StepFrames(2, 1.0 / 30);
    EXPECT_EQ(weaponView->CharacterItem().sockets, fitted.sockets) << "the weapon view follows the record";
    EXPECT_EQ(panel->AttachedCharacterItem().dataId, suppressor->DataId());

    // The comparisons take in the whole list of sent requests, so it is emptied before each new
    // step.
    senders->sent.clear();
    Click(panel->buttonUnEquipAttachment->Owner());
    EXPECT_EQ(appearances->MuzzleSettings.CurrentDataId(), 0);
    EXPECT_EQ(senders->sent, std::vector<std::string>{"RemoveEnhancerFromItem"});

    // The removal was never answered, so the record in the bag still has the suppressor in its
    // muzzle socket. That is why fitting another one sends two requests, the removal first.
    senders->sent.clear();
    panel->FilterSocketItem(Socket::Muzzle);
    Click(Listed()[1]->Owner());
    Click(panel->buttonEquipAttachment->Owner());
    EXPECT_EQ(senders->sent, (std::vector<std::string>{"RemoveEnhancerFromItem", "EnhanceSocketItem"}))
        << "an occupied socket is emptied first";
}

TEST_F(WeaponAttachments, ASlotTheWeaponLacksIsPreviewedButNotAskedFor)
{
    Korvane::CharacterItem plain = player->NonEquipItems()[4];
    // Without Type3 the weapon has no socket index for a sight, while the model still offers the
    // scope.
    rifle->availableSocketEnhancerTypes = {Korvane::SocketEnhancerType::Type1};
    weaponView->SetData(Korvane::UICharacterItemData(plain, Korvane::InventoryType::NonEquipItems));
    panel->FilterSocketItem(Socket::Sight);
    // The list follows the options of the model, not the sockets of the weapon, so the scope is
    // still listed.
    ASSERT_EQ(Listed().size(), 1u);
    Click(Listed()[0]->Owner());
    // The expectation has to be set before the click that logs the error.
    Engine::Testing::ExpectLoggedError("Unable to enhance socket item, invalid socket index");
    Click(panel->buttonEquipAttachment->Owner());
    EXPECT_EQ(appearances->SightSettings.CurrentDataId(), scope->DataId());
    EXPECT_TRUE(senders->sent.empty());
}

TEST_F(WeaponAttachments, TheMagazineIsAlwaysAskedToBeUnloaded)
{
    panel->FilterMagazine();
    Click(panel->buttonUnEquipAttachment->Owner());
    // Unloading has its own request, different from the one that empties a socket.
    EXPECT_EQ(senders->sent, std::vector<std::string>{"RemoveAmmoFromItem"});
    panel->FromCharacterItem = nullptr;
    senders->sent.clear();
    Click(panel->buttonUnEquipAttachment->Owner());
    EXPECT_TRUE(senders->sent.empty()) << "no weapon, nothing asked";
}

/// The reach from the inventory: the item view of a rifle opens the panel only while the player holds it (only a held
/// rifle has a model to preview on), with a button for each slot the rifle has, and the opened panel fits by clicks.
TEST_F(WeaponAttachments, TheViewOfAHeldRifleOpensThePanelOnItsSlotsAndFitsByClicks)
{
    // SetUp left the panel open; it must be hidden for the visibility checks below to say anything
    // about OpenFor.
    panel->Hide();
    const auto opener = Engine::FindObjectOfType<Korvane::UIWeaponAttachments>(true);
    ASSERT_TRUE(opener) << "the panel of the HUD carries its opener";
    EXPECT_FALSE(Korvane::UIWeaponAttachments::CanOpen(*weaponView)) << "the rifle in the bag has no model";
    EXPECT_FALSE(opener->OpenFor(*weaponView));
    EXPECT_FALSE(panel->IsVisible());

    // The rifle held: its model, with the attachment component, under the playing character's object.
    Engine::SceneObject& held = Engine::CreateObject("held rifle");
    held.GetTransform().SetParent(&Korvane::GameInstance::PlayingCharacterEntity()->Owner().GetTransform());
    // The held object carries the same record as the bag view, which lets the opener match the
    // two.
    held.AddComponent<Korvane::EquipmentEntity>().SetItem(weaponView->CharacterItem());
    auto& model = held.AddComponent<Korvane::WeaponSocketAppearances>();
    // Only the muzzle gets an option, so the sight can have a button, from the rifle's sockets,
    // and yet an empty list.
    Korvane::WeaponSocketAppearances::SocketAttachmentPivot<Korvane::SocketEnhancerItem> option;
    option.item = suppressor;
    model.MuzzleSettings.options.push_back(option);
    StepFrame();
    ASSERT_TRUE(Korvane::UIWeaponAttachments::CanOpen(*weaponView));
    ASSERT_TRUE(opener->OpenFor(*weaponView));
    EXPECT_TRUE(panel->IsVisible());
    EXPECT_EQ(panel->WeaponSocket, Engine::RefTo(model));
    EXPECT_EQ(panel->FromCharacterItem, opener->uiWeapon) << "the panel's own weapon view, not the source";
    EXPECT_EQ(opener->uiWeapon->IndexOfData(), 4);
    EXPECT_TRUE(opener->buttonSight->Owner().ActiveSelf());
    EXPECT_TRUE(opener->buttonMuzzle->Owner().ActiveSelf());
    EXPECT_FALSE(opener->buttonGrip->Owner().ActiveSelf());
    EXPECT_FALSE(opener->buttonFlashLight->Owner().ActiveSelf());
    EXPECT_FALSE(opener->buttonMagazine->Owner().ActiveSelf()) << "the model has no place for a magazine";
    // The muzzle is selected although Type1 stands second in the rifle's socket types, so the
    // choice does not follow that list's order.
    EXPECT_EQ(panel->SelectedSocketType(), Socket::Muzzle) << "the first slot of the rifle";

    Click(opener->buttonSight->Owner());
    EXPECT_EQ(panel->SelectedSocketType(), Socket::Sight);
    EXPECT_TRUE(Listed().empty()) << "the held model offers no sight";
    Click(opener->buttonMuzzle->Owner());
    ASSERT_EQ(Listed().size(), 2u);
    Click(Listed()[0]->Owner());
    Click(panel->buttonEquipAttachment->Owner());
    EXPECT_EQ(senders->sent, std::vector<std::string>{"EnhanceSocketItem"});
    EXPECT_EQ(model.MuzzleSettings.CurrentDataId(), suppressor->DataId());
    // The object hangs under the player's entity, which this test did not create, so it is removed
    // by hand.
    Engine::Destroy(held);
}

}  // namespace weapon_attachments_test
