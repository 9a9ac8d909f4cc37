/*
 * These tests drive the item detail panel and the weapon attachment screen through the same screen
 * templates the play screen loads. OpenInventory links the screens and fills detail and modify, so
 * it has to run before anything uses them; Select then feeds a record to the panel, and
 * OnClickModify hands the weapon over to the attachment screen. Both screens share one inventory
 * canvas and one night-vision button, which is why opening one is checked through the other. A
 * second fixture adds a hosted survivor and a real night-vision volume, so that the switching runs
 * through ownership, equipment stats and fades.
 */
#include "title/gameplay/base_night_vision_manager.h"
#include "title/gameplay/character_ability_state_component.h"
#include "title/gameplay/night_vision_ambient_manager.h"
#include "title/ui/gameplay_hud_pieces.h"
#include "title/ui/modify_rotation_object.h"
#include "title/ui/ui_modify_controller.h"
#include "title/ui/ui_selected_item_controller.h"

#include "client/ui/framework/text_wrapper.h"
#include "client/ui/items/item_screens_fixture.h"
#include "client/ui/items/ui_character_item_selection_manager.h"
#include "client/ui/items/ui_character_items.h"
#include "client/ui/items/ui_equip_items.h"
#include "client/ui/items/ui_modify_item_manager.h"
#include "engine/assets/data_asset.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/render/post_volume.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/toggle.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/player/player_character_entity.h"
#include "game/models/weapon/weapon_socket_appearances.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace selected_item_test {

/// A night-vision look that only keeps its state.
class PlainNightVision : public Dravel::BaseNightVisionManager {
protected:
    // With an empty body, SetIsOn changes only the state that IsOn reports, so a test needs
    // neither a volume nor time for fades.
    void UpdateIsOn(bool) override {}
};

using Korvane::CharacterItem;
using Korvane::InventoryType;

/// The inventory screen with the title's detail panel, the weapon attachment screen and its stage, as the play
/// screen puts them together.
class SelectedItem : public ItemScreensTest::ItemScreens {
protected:
    void OpenInventory()
    {
        // References have the form "#id/child path:Type" and name entries of this same list, also
        // ones further down, so renaming an id means changing each reference to it. Detail and
        // UIModifyController must point to the same CanvasInventory and flashNightManager: the
        // tests expect opening the attachment screen to hide the canvas that detail refers to.
        Open(R"({"template": "ui/items/inventory_screen.json", "id": "inventoryScreen", "name": "InventoryScreen",
                 "set": {"Detail:Dravel.UISelectedItemController": {
                     "modifyDetail": "#weaponModify:Dravel.UIModifyController", "CanvasInventory": "#inventoryScreen",
                     "flashNightManager": "#abilities:Dravel.UIActivateFlashNightGameplay"}}},
               {"template": "ui/hud/ability_buttons.json", "id": "abilities"},
               {"template": "ui/items/weapon_modify.json", "id": "weaponModify", "name": "WeaponModify",
                 "set": {"Dravel.UIModifyController": {"CanvasInventory": "#inventoryScreen", "flashNightManager": "#abilities:Dravel.UIActivateFlashNightGameplay", "RotateObjectManager": "#weaponStage/Turntable:Dravel.ModifyRotationObject", "weaponContainer": "#weaponStage/Turntable/Weapon:Engine.Transform"}}},
               {"template": "ui/items/weapon_stage.json", "id": "weaponStage", "name": "WeaponStage"})");
        // Both references are null until the screens are open, and a failed lookup leaves them
        // null, so the tests assert on them before the first use.
        detail = Find<Dravel::UISelectedItemController>("Detail");
        modify = Find<Dravel::UIModifyController>();
    }
    // Shows the record as an unequipped item at the given index, with no character passed along.
    // Setup comes before Show, and the 60 frames let the panel settle before it is read. The tests
    // call this again after changing the weapon's data, because the bars and buttons are expected
    // to follow the data on a new selection.
    void Select(const CharacterItem& record, int index)
    {
        detail->Setup(Korvane::UICharacterItemData(record, InventoryType::NonEquipItems), {}, index);
        detail->Show();
        StepFrames(60);
    }
    /// Each bar's label and value, in order.
    std::vector<std::string> Bars() const
    {
        // Reads the rows by child order, so a result like "DAMAGE=20" also fixes the place of the
        // bar in the list. Every child of the container has to carry a stat controller, as the
        // pointer is used without a check.
        std::vector<std::string> bars;
        const Engine::Transform& container = *detail->containerWeaponStat;
        for (std::size_t i = 0; i < container.ChildCount(); ++i) {
            const auto bar = container.GetChild(i).Owner().GetComponent<Dravel::UISelectedItemStatController>();
            bars.push_back(bar->titleStat->Text() + "=" + bar->floatStat->Text());
        }
        return bars;
    }
    // An unset reference counts as inactive, so an EXPECT_FALSE on this passes for a slot that is
    // hidden as well as for one the panel does not have. Only the object's own flag is read, not
    // those of its parents.
    static bool Active(const Engine::Ref<Engine::SceneObject>& object) { return object && object->ActiveSelf(); }

    Engine::Ref<Dravel::UISelectedItemController> detail;
    Engine::Ref<Dravel::UIModifyController> modify;
};

TEST(SelectedItemLabels, StatNamesBecomeKeysAndDefaultTexts)
{
    struct Row {
        const char *name, *key, *text;
    };
    // A new word starts at each capital except a leading one, so "RecoveryHp" gives RECOVERY_HP
    // without an underscore in front. A digit does not start a word: "Type1" stays TYPE1. The
    // default text has the same words with spaces and without the ITEM_STATS prefix.
    for (const Row& row : {Row{"moveSpeed", "ITEM_STATS_MOVE_SPEED", "MOVE SPEED"},
                           Row{"durability", "ITEM_STATS_DURABILITY", "DURABILITY"},
                           Row{"RecoveryHp", "ITEM_STATS_RECOVERY_HP", "RECOVERY HP"},
                           Row{"increaseDamageType1", "ITEM_STATS_INCREASE_DAMAGE_TYPE1", "INCREASE DAMAGE TYPE1"}}) {
        EXPECT_EQ(Dravel::UISelectedItemController::StatTextKey(row.name), row.key);
        EXPECT_EQ(Dravel::UISelectedItemController::StatDefaultText(row.name), row.text);
    }
}

TEST_F(SelectedItem, ARifleShowsItsBarsSlotsAndModifyAndAMeleeWeaponNone)
{
    OpenInventory();
    ASSERT_TRUE(detail && modify);
    auto weapon = rifle.As<Korvane::WeaponItem>();
    // Gives a damage of 10 + 20 / 2 = 20, the number expected in the bars below.
    weapon->damageAmount.amount.baseAmount = {10, 20};
    CharacterItem record = CharacterItem::Create(*rifle);
    record.durability = 0;
    player->NonEquipItems().Add(record);
    Select(record, 0);
    EXPECT_EQ(Bars(), (std::vector<std::string>{"DURABILITY=0", "DAMAGE=20", "FIRE RATE=600", "RECOIL=1.8"}))
        << "durability is shown at 0; the damage is min + half of max";
    // Child 1 is the damage bar because durability comes first; a change in the order of the bars
    // has to be followed here.
    const auto damage =
        detail->containerWeaponStat->GetChild(1).Owner().GetComponent<Dravel::UISelectedItemStatController>();
    // The fill is a fraction of 250, so a damage of 20 fills 0.08 of the bar.
    EXPECT_FLOAT_EQ(damage->sliderStat->FillAmount(), 20.0f / 250.0f);
    EXPECT_TRUE(Active(detail->rootMuzzle));
    EXPECT_TRUE(Active(detail->rootMagazine)) << "a magazine of 30 has a slot";
    EXPECT_FALSE(Active(detail->rootSight) || Active(detail->rootGrip) || Active(detail->rootFlashlight));
    EXPECT_TRUE(Active(detail->placeHolderMuzzle)) << "nothing in the muzzle yet";
    EXPECT_TRUE(detail->modifyBtn->Owner().ActiveSelf());
    EXPECT_TRUE(Active(detail->weaponBtnGroup));
    Shot("selected_rifle_1280x720");

    // A shotgun's pellets replace the rate of fire.
    weapon->fireSpreadAmount = 8;
    Select(record, 0);
    EXPECT_EQ(Bars(), (std::vector<std::string>{"DURABILITY=0", "DAMAGE=20", "SPREAD=8", "RECOIL=1.8"}));

    // Melee in any case, or a weapon without a magazine, offers no modding.
    weapon->category = "Melee Weapon";
    Select(record, 0);
    EXPECT_FALSE(detail->modifyBtn->Owner().ActiveSelf());
    EXPECT_FALSE(Active(detail->gadgetGroup));
    // The category goes back to a firearm before the magazine is emptied, so the second check
    // rests on the ammo capacity alone.
    weapon->category = "firearm";
    weapon->ammoCapacity = 0;
    Select(record, 0);
    EXPECT_FALSE(detail->modifyBtn->Owner().ActiveSelf());

    // Something else than a weapon: its own rows, not the weapon's buttons.
    Select(CharacterItem::Create(*bandage, 1, 3), 0);
    EXPECT_FALSE(Active(detail->weaponBtnGroup));
    EXPECT_FALSE(Active(detail->rootMuzzle) || Active(detail->rootMagazine)) << "no slots of the rifle stay";
}

TEST_F(SelectedItem, ModifyBuildsTheLiveModelAndBackReturnsToTheInventory)
{
    OpenInventory();
    ASSERT_TRUE(detail && modify);
    ASSERT_TRUE(detail->flashNightManager && modify->flashNightManager);
    auto& nightVision = Engine::CreateObject("NightVision").AddComponent<PlainNightVision>();
    // Switched on before the click, since the attachment screen notes the state it finds when it
    // opens.
    nightVision.SetIsOn(true);
    const CharacterItem record = CharacterItem::Create(*rifle);
    player->NonEquipItems().Add(record);
    Select(record, 0);
    detail->OnClickModify();
    StepFrames(30);
    ASSERT_TRUE(modify->Owner().ActiveSelf());
    EXPECT_TRUE(modify->IsNightVisionActive) << "kept through the play screen's button, to switch back at close";
    ASSERT_TRUE(modify->WeaponSocket) << "the model of the rifle, with its attachment component";
    EXPECT_EQ(modify->WeaponSocket->Owner().Layer(), 17);
    EXPECT_TRUE(modify->HasSlot(Dravel::UIModifyController::SocketKind::Muzzle));
    EXPECT_FALSE(modify->HasSlot(Dravel::UIModifyController::SocketKind::Sight));
    EXPECT_TRUE(modify->MuzzleItemBtn->Owner().ActiveSelf());
    EXPECT_FALSE(modify->SightItemBtn->Owner().ActiveSelf());
    EXPECT_FALSE(detail->CanvasInventory->ActiveSelf()) << "the inventory is hidden behind the screen";
    // Opening has made this screen the controller of the item manager, which knows it only through
    // the interface.
    EXPECT_EQ(modify->itemManager->UIController, Engine::Ref<Korvane::IModifyItemController>(*modify));
    // The same number of rows as the detail panel shows for a rifle: durability, damage, fire rate
    // and recoil.
    EXPECT_EQ(modify->statTransform->ChildCount(), 4u) << "the weapon's bars on the screen too";
    Shot("weapon_modify_1280x720");

    // A slot frames its attachment point; back goes to the main view, then to the inventory.
    modify->MuzzleItemBtn->onClick.Invoke();
    StepFrames(30);
    EXPECT_TRUE(modify->RotateObjectManager->Target) << "the muzzle is framed";
    EXPECT_FALSE(modify->MuzzleItemBtn->Owner().ActiveSelf());
    Shot("weapon_modify_muzzle_1280x720");
    modify->backBtn->onClick.Invoke();
    StepFrames(30);
    EXPECT_FALSE(modify->RotateObjectManager->Target);
    EXPECT_TRUE(modify->MuzzleItemBtn->Owner().ActiveSelf());
    // With Target empty the same button now closes the screen, which brings the inventory canvas
    // back and restores night vision.
    modify->backBtn->onClick.Invoke();
    StepFrames(30);
    EXPECT_FALSE(modify->Owner().ActiveSelf());
    EXPECT_TRUE(detail->CanvasInventory->ActiveSelf());
    EXPECT_FALSE(modify->IsNightVisionActive) << "given back at close";

    // Without the play screen's button the panel leaves night vision to the player.
    detail->flashNightManager = {};
    detail->OnClickModify();
    StepFrames(30);
    EXPECT_FALSE(modify->IsNightVisionActive);
    EXPECT_TRUE(nightVision.IsOn());
}

}  // namespace selected_item_test

namespace selected_item_test {

TEST_F(SelectedItem, OneItemStaysSelectedAcrossTheInventorysPanels)
{
    const CharacterItem worn = CharacterItem::Create(*helmet);
    // The helmet and the bandage are handed to the player before the screens open, so both panels
    // have an item to select.
    player->SetEquipItems({worn});
    player->NonEquipItems().Add(CharacterItem::Create(*bandage, 1, 3));
    OpenInventory();
    const auto equipment = Find<Korvane::UIEquipItems>();
    const auto bag = Find<Korvane::UINonEquipItems>();
    ASSERT_TRUE(equipment && bag);
    // Without the shared detail each panel keeps its own selection; the rule alone decides.
    equipment->uiDialog = nullptr;
    bag->uiDialog = nullptr;
    auto& worn_ = equipment->CacheSelectionManager();
    auto& carried = bag->CacheSelectionManager();
    Engine::Ref<Korvane::UICharacterItem> head;
    // The slot is found by the record's id and not by a position, so the test does not depend on
    // the order of the equipment slots.
    for (const auto& slot : worn_.GetAllUIs())
        if (slot->CharacterItem().id == worn.id)
            head = slot;
    ASSERT_TRUE(head);
    worn_.Select(Engine::Ref<Engine::Object>(head));
    // Both panels hold a selection until the next frame, and the bag's is the later one. The frame
    // then clears the bag's, so rank decides and not the order of the clicks.
    carried.Select(0);
    StepFrame();
    EXPECT_TRUE(worn_.GetSelectedUI()) << "the equipment ranks first";
    EXPECT_FALSE(carried.GetSelectedUI());
    worn_.DeselectSelectedUI();
    carried.Select(0);
    StepFrame();
    EXPECT_TRUE(carried.GetSelectedUI()) << "with nothing worn selected the bag's stays";
}

}  // namespace selected_item_test

namespace selected_item_test {

class HostManager : public Engine::NetworkManager {
protected:
    // Returns a local transport whatever the flag says, so the host and its own client need no
    // real connection.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// The weapon screens switch the title's own night-vision look through the play screen's button, for a survivor
/// whose goggles grant it, owned by the local client of a host.
class SelectedItemAtNight : public SelectedItem {
protected:
    // Has to be the same in the template's hashAssetId and in the InstantiateSpawnable call,
    // because the host finds the registered template by it.
    static constexpr std::int32_t SurvivorAsset = 9311;

    /// Opens the screens, then hosts the survivor and makes the look.
    void OpenAtNight()
    {
        OpenInventory();
        goggles = Engine::DataAsset::Create<Korvane::ArmorItem>("goggles");
        goggles->increaseStats.baseStats.nightVision = true;
        // The goggles enter the item table under their own data id before the survivor wears a
        // record of them.
        Korvane::GameInstance::Items().insert_or_assign(goggles->DataId(), Engine::Ref<Korvane::BaseItem>(goggles));
        Engine::SceneObject& survivorTemplate = Engine::CreateTemplate("survivor");
        survivorTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = SurvivorAsset;
        survivorTemplate.AddComponent<Korvane::PlayerCharacterEntity>();
        survivorTemplate.AddComponent<Dravel::CharacterAbilityStateComponent>();
        host = &Engine::CreateObject("host").AddComponent<HostManager>();
        host->RegisterSpawnable(survivorTemplate);
        // A failed ASSERT ends only this helper and not the test that called it, which is why the
        // test asserts on survivor again.
        ASSERT_TRUE(host->StartHost(true));
        StepFrame();
        const Engine::Ref<Engine::NetworkIdentity> identity =
            host->InstantiateSpawnable(SurvivorAsset, {0, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        // Spawning with the connection id of the host's own client makes that client the owner,
        // which IsOwnerClient confirms two lines down.
        ASSERT_TRUE(identity && host->Spawn(*identity, 0, host->LocalClientConnectionId()));
        survivor = identity->GetComponent<Korvane::PlayerCharacterEntity>();
        ASSERT_TRUE(survivor && survivor->IsOwnerClient());
        survivor->SetCurrentHp(100);
        // The night-vision stat comes from what is worn, so each change of EquipItems here is
        // followed by ForceMakeCaches.
        survivor->EquipItems().Add(CharacterItem::Create(*goggles));
        survivor->ForceMakeCaches();

        Engine::SceneObject& look = Engine::CreateObject("Night Vision");
        // Kept inactive while it is put together, so that the manager wakes with _volume already
        // assigned.
        look.SetActive(false);
        volume = Engine::RefTo(look.AddComponent<Engine::PostVolume>());
        // Both overrides are optional parts of the volume and have to exist, as Look reads through
        // them without a check.
        volume->vignette.emplace();
        volume->colorAdjust.emplace();
        nightVision = Engine::RefTo(look.AddComponent<Dravel::NightVisionAmbientManager>());
        nightVision->_volume = volume;
        look.SetActive(true);
        StepFrame();
    }

    void TearDown() override
    {
        // GameInstance outlives the test, so the survivor is taken out of it before the base class
        // tears the scene down. Clearing does no harm when a test never set a character.
        Korvane::GameInstance::SetPlayingCharacterAsEntity({});
        SelectedItem::TearDown();
    }

    /// The look's state once its fades have run: (volume weight, vignette, post exposure).
    std::tuple<float, float, float> Look()
    {
        // 30 frames of 0.05 s make 1.5 s, which has to outlast the fades. Each call therefore
        // moves the whole scene on and is not a plain read.
        StepFrames(30, 0.05);
        return {volume->weight, volume->vignette->intensity, volume->colorAdjust->postExposure};
    }

    HostManager* host = nullptr;
    Engine::Ref<Korvane::ArmorItem> goggles;
    Engine::Ref<Korvane::PlayerCharacterEntity> survivor;
    Engine::Ref<Engine::PostVolume> volume;
    Engine::Ref<Dravel::NightVisionAmbientManager> nightVision;
};

TEST_F(SelectedItemAtNight, ModifyFadesTheNightVisionOutStoppingEveryTweenAndClosingFadesItBackIn)
{
    using Faded = std::tuple<float, float, float>;
    OpenAtNight();
    ASSERT_TRUE(detail && modify && survivor);
    Korvane::GameInstance::SetPlayingCharacterAsEntity(survivor.As<Korvane::BasePlayerCharacterEntity>());
    StepFrame();
    EXPECT_EQ(Look(), (Faded{0.0f, 0.0f, 5.0f})) << "the look starts faded out";
    const Engine::Ref<Dravel::UIActivateFlashNightGameplay> buttons = detail->flashNightManager;
    ASSERT_TRUE(buttons && buttons->NightVisionToggle);
    ASSERT_TRUE(buttons->NightVisionToggle->Owner().ActiveSelf()) << "the goggles show the button";
    buttons->NightVisionToggle->SetIsOn(true);
    EXPECT_TRUE(nightVision->IsOn() && nightVision->On());
    // The tuples are compared exactly, so a finished fade has to land on its targets: weight 1,
    // vignette 0.35 and exposure 0 when on; 0, 0 and 5 when off.
    EXPECT_EQ(Look(), (Faded{1.0f, 0.35f, 0.0f}));

    // A tween of something else entirely, still running when the screen opens.
    Engine::SceneObject& other = Engine::CreateObject("Other");
    float otherValue = 0.0f;
    // Its 60 s keep it from ending by itself during the frames that Select steps, so the kill
    // checked below can only come from the click.
    const Engine::Ref<Engine::ValueTween<float>> elsewhere = Engine::Tweens::Float(
        Engine::RefTo(other), 0.0f, 1.0f, 60.0f, [&otherValue](float value) { otherValue = value; });
    StepFrames(2, 0.05);
    const CharacterItem record = CharacterItem::Create(*rifle);
    survivor->NonEquipItems().Add(record);
    Select(record, 0);
    ASSERT_TRUE(elsewhere->IsPlaying());
    detail->OnClickModify();
    // No frame is stepped after the click: the kill and the change of state happen within the
    // call, and only the look needs time.
    EXPECT_TRUE(elsewhere->IsKilled()) << "switching night vision stops every tween in the game";
    const float stoppedAt = otherValue;
    EXPECT_TRUE(modify->IsNightVisionActive);
    EXPECT_FALSE(nightVision->IsOn() || nightVision->On());
    // The fade still completes although every tween was stopped, so its own tweens have to start
    // after that stop. The other tween's value must not move during the same 1.5 s.
    EXPECT_EQ(Look(), (Faded{0.0f, 0.0f, 5.0f})) << "faded out while the weapon is looked at";
    EXPECT_EQ(otherValue, stoppedAt);

    modify->OnModifyClose();
    EXPECT_TRUE(nightVision->IsOn() && nightVision->On()) << "given back at close";
    EXPECT_FALSE(modify->IsNightVisionActive);
    EXPECT_EQ(Look(), (Faded{1.0f, 0.35f, 0.0f}));

    // Without the goggles the button cannot switch it back on.
    detail->OnClickModify();
    // The goggles come off while the screen is open, after night vision has been switched off for
    // it, so the difference shows only at the close.
    survivor->EquipItems().Clear();
    survivor->ForceMakeCaches();
    modify->OnModifyClose();
    EXPECT_FALSE(nightVision->IsOn());
    EXPECT_EQ(Look(), (Faded{0.0f, 0.0f, 5.0f}));
}

}  // namespace selected_item_test
