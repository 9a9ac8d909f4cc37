/*
 * Exercises the compass and its markers, the world indicators tied to them, death markers, the
 * boss respawn countdown, the legend's stored choices, automatic pick-up and equipping, and the
 * party positions on the compass. The fixture wires one compass to a key-location manager and a
 * death-marker manager, so a change made through either manager is checked on the compass as well.
 * The player's position and hit points steer the results, and frames must be stepped before
 * positions, labels and timers are read. Items, the game instance, the inventory handlers and the
 * preferences are shared by the process, so the tests that fill them empty them again.
 */
#include "title/gameplay/auto_pick_items_component.h"
#include "title/gameplay/compass.h"
#include "title/gameplay/death_marker_manager.h"
#include "title/gameplay/gameplay_party_manager.h"
#include "title/gameplay/key_location_markers.h"
#include "title/gameplay/legend_marker_manager.h"

#include "client/ui/items/ui_character_item.h"
#include "client/ui/items/ui_items_container.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/core/ui_setting_toggle_utils.h"
#include "game/data/items/base_equipment_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/records/inventory_request_records.h"
#include "game/rules/default_inventory_manager.h"
#include "game/world/monster_spawn_area.h"

#include "support/logged_errors.h"
#include "support/scene_test.h"

#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/device/preferences.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

namespace markers_test {

using namespace Dravel;

// Turns one row of the request list into an override that notes the call and reports success. The
// request's type picks the Note overload, and #Name supplies the text, so the equip-weapon row is
// written down as "EquipWeapon ...". The response handler has no name and is never called, so a
// caller waiting for an answer gets none; the other columns are ignored.
#define MARKERS_TEST_RECORD_REQUEST(id, Name, Operation, RequestRecord, ResponseRecord, Act)                          \
    bool Request##Name(const Korvane::RequestRecord& data, Engine::ResponseHandler<Korvane::ResponseRecord>) override \
    {                                                                                                                 \
        Note(#Name, data);                                                                                            \
        return true;                                                                                                  \
    }

/// Writes down the equip requests sent, with the bag index and the weapon set.
class EquipRecorder : public Engine::Component, public Korvane::IClientInventoryHandlers {
public:
    // Kept in the order of the calls, so a test can compare the whole list and notice an extra
    // request as well as a missing one.
    std::vector<std::string> requests;
    DRAVEL_INVENTORY_REQUESTS(MARKERS_TEST_RECORD_REQUEST)

private:
    // The fallback for requests whose details don't matter here. An overload that isn't a template
    // wins on an exact match, so the two equip messages below don't end up in it.
    template <class Record>
    void Note(const char* name, const Record&)
    {
        requests.emplace_back(name);
    }
    // "EquipWeapon 2 0" reads as the item at bag index 2 going to weapon set 0.
    void Note(const char* name, const Korvane::RequestEquipWeaponMessage& data)
    {
        requests.push_back(fmt::format("{} {} {}", name, data.nonEquipIndex, data.equipWeaponSet));
    }
    void Note(const char* name, const Korvane::RequestEquipArmorMessage& data)
    {
        requests.push_back(fmt::format("{} {}", name, data.nonEquipIndex));
    }
};

/// A compass 480 wide (180 degrees across it) with marker templates, a key-location manager and a death-marker
/// manager, beside a playing character at the origin facing +z.
class MarkersTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Stored settings outlive a test, so they are wiped before any component could read them,
        // and again in TearDown.
        Engine::Preferences::Shared().DeleteAll();
        player = Engine::Ref<Korvane::PlayerCharacterEntity>(
            Engine::CreateObject("player").AddComponent<Korvane::PlayerCharacterEntity>());
        // The character has to be alive: at 0 hit points it would not take away a death marker
        // that it reaches.
        player->SetCurrentHp(100);
        Korvane::GameInstance::SetPlayingCharacterAsEntity(player.As<Korvane::BasePlayerCharacterEntity>());
        Engine::SceneObject& bar = Engine::CreateObject("compass");
        // Kept inactive while the components are added and linked, and activated as the last step,
        // so that they come to life with their references in place.
        bar.SetActive(false);
        bar.AddComponent<Engine::RectTransform>().SetSizeDelta({480, 34});
        auto& made = bar.AddComponent<Compass>();
        made.compasRect = bar.GetComponent<Engine::RectTransform>();
        made.markerPrefab = MakeMarker("Template");
        compass = Engine::Ref<Compass>(made);
        auto& keys = bar.AddComponent<UIKeyLocationManager>();
        keys.compass = compass;
        // One template serves five kinds of place. The boss template is not among them, so the
        // boss test sets its own.
        keys.shopMarkerPrefab = keys.normalMobMarkerPrefab = keys.hardMobMarkerPrefab = keys.safeZoneMarkerPrefab =
            keys.deathMarkerPrefab = MakeMarker("KindTemplate");
        keys.indicatorPrefab = Engine::Ref<UIKeyLocationIndicator>(
            Engine::CreateTemplate("indicator").AddComponent<UIKeyLocationIndicator>());
        manager = Engine::Ref<UIKeyLocationManager>(keys);
        auto& deaths = bar.AddComponent<UIDeathMarkerManager>();
        deaths.compass = compass;
        // Built with a remove range of 3, unlike the other markers, so that the player's approach
        // can take it away.
        deaths.markerPrefab = MakeMarker("DeathTemplate", 3);
        deaths.keyLocationManager = manager;
        deathMarkers = Engine::Ref<UIDeathMarkerManager>(deaths);
        bar.SetActive(true);
    }

    void TearDown() override
    {
        // The playing character is cleared before the scene that holds it goes away.
        Korvane::GameInstance::SetPlayingCharacterAsEntity({});
        Engine::Preferences::Shared().DeleteAll();
        SceneTest::TearDown();
    }

    /// The HUD's list of nearby drops, with an entry template of its own.
    static Korvane::UIPickupItemList& MakeNearbyList()
    {
        // The entry is a template that the list copies for its rows. It needs the item component,
        // because the list's prefab reference is looked up from it.
        Engine::SceneObject& entry = Engine::CreateTemplate("entry");
        entry.AddComponent<Engine::RectTransform>();
        entry.AddComponent<Korvane::UICharacterItem>();
        Engine::SceneObject& listObject = Engine::CreateObject("nearby");
        listObject.AddComponent<Engine::RectTransform>();
        auto& list = listObject.AddComponent<Korvane::UIPickupItemList>();
        list.uiPrefab = entry.GetComponent<Korvane::UICharacterItem>();
        list.uiContainer = Engine::Ref<Engine::Transform>(listObject.GetTransform());
        return list;
    }

    /// A marker that moves itself (its own canvas group) with a distance label below.
    Engine::Ref<CompassMarker> MakeMarker(const char* name, float removeRange = -1)
    {
        Engine::SceneObject& object = Engine::CreateTemplate(name);
        object.AddComponent<Engine::RectTransform>();
        auto& marker = object.AddComponent<CompassMarker>();
        // The canvas group sits on the marker's own object, so MarkerX can reach the marker's
        // rectangle through it.
        marker.canvasGroup = Engine::Ref<Engine::CanvasGroup>(object.AddComponent<Engine::CanvasGroup>());
        Engine::SceneObject& label = Engine::CreateObject("Distance");
        label.GetTransform().SetParent(&object.GetTransform(), false);
        marker.lowerText = Engine::Ref<Engine::TextGraphic>(label.AddComponent<Engine::Text>());
        marker.removeMarkerRange = removeRange;
        return Engine::Ref<CompassMarker>(marker);
    }

    // Reads the horizontal offset from the middle of the strip. A key that isn't registered makes
    // at() throw, so a missing marker fails the test instead of passing as 0.
    float MarkerX(const std::string& key)
    {
        const Engine::Ref<CompassMarker> marker = compass->GetElementDict().at(key);
        return marker->canvasGroup->GetComponent<Engine::RectTransform>()->AnchoredPosition().x;
    }

    Engine::Ref<Korvane::PlayerCharacterEntity> player;
    Engine::Ref<Compass> compass;
    Engine::Ref<UIKeyLocationManager> manager;
    Engine::Ref<UIDeathMarkerManager> deathMarkers;
};

TEST_F(MarkersTest, MarkersSitAtTheirBearingsAndTheStripFollowsTheHeading)
{
    // Half the compass width of 480, the furthest a marker can sit from the middle.
    const float end = 240.0f;
    struct Case {
        glm::vec3 target;
        float x;
        const char* distance;
    };
    // Offsets are measured from the middle: 0.9437 * 240 is about 226.5 for a target at a right
    // angle. The overhead case shows that height counts in the distance although it gives no
    // bearing, and 1000.5 shows the switch to kilometres.
    const Case cases[] = {
        {{0, 0, 10}, 0.0f, "10.0 m"},             // straight ahead: the middle
        {{10, 0, 0}, 0.9437f * end, "10.0 m"},    // 90 degrees right
        {{-10, 0, 0}, -0.9437f * end, "10.0 m"},  // 90 degrees left
        {{0, 0, -10}, end, "10.0 m"},             // behind: the right-hand end
        {{0, 10, 0}, 0.0f, "10.0 m"},             // overhead: no bearing, the distance still
        {{0, 0, 1000.5f}, 0.0f, "1.0 km"},
    };
    // The label needs this setting as well as the flag passed at registration, so it is switched
    // on before the texts are read.
    Korvane::UISettingToggleUtils::SetValue(Korvane::UISettingToggleEnumKey::UI_COMPASS_SHOW_DISTANCE, 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        compass->RegisterCompassElement(cases[i].target, std::to_string(i), "", "", true);
    StepFrames(2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_NEAR(MarkerX(std::to_string(i)), cases[i].x, 0.05f) << i;
        const Engine::Ref<CompassMarker> marker = compass->GetElementDict().at(std::to_string(i));
        EXPECT_EQ(marker->lowerText->GetText(), cases[i].distance) << i;
    }
    // With the setting off the distance is hidden, whatever the registration asked.
    Korvane::UISettingToggleUtils::SetValue(Korvane::UISettingToggleEnumKey::UI_COMPASS_SHOW_DISTANCE, 0);
    StepFrame();
    EXPECT_FALSE(compass->GetElementDict().at("0")->lowerText->Owner().ActiveSelf());

    // Exactly 1000 is still written in metres, so the change to kilometres lies just above it.
    // Compare the target at 1000.5, which gives "1.0 km".
    EXPECT_EQ(CompassMarker::UpdateDistance(1000), "1000.0 m");
    EXPECT_EQ(CompassMarker::UpdateDistance(12.34f), "12.3 m");
    struct Heading {
        glm::vec3 forward;
        float fraction;
    };
    // The fraction is the clockwise turn from +z over a full circle: facing +x is 90 / 360 = 0.25.
    // Facing +z gives 1 and not 0.
    for (const Heading heading :
         {Heading{{1, 0, 0}, 0.25f}, Heading{{0, 0, -1}, 0.5f}, Heading{{-1, 0, 0}, 0.75f}, Heading{{0, 0, 1}, 1.0f}})
        EXPECT_NEAR(compass->StripFraction(heading.forward), heading.fraction, 1e-4f);
}

/// The minimap's boss marker while its spawn area waits 90 s to bring the boss back.
TEST_F(MarkersTest, ABossAreaCountsDownToItsRespawn)
{
    manager->bossMarkerPrefab = MakeMarker("BossTemplate");
    Engine::SceneObject& yard = Engine::CreateObject("yard");
    // Inactive until the spawn area is linked, so the boss location starts with its area known.
    yard.SetActive(false);
    auto& area = yard.AddComponent<Korvane::MonsterSpawnArea>();
    auto& boss = yard.AddComponent<KeyLocationNetworkObject>();
    boss.spawnArea = Engine::Ref<Korvane::GameSpawnArea>(area);
    yard.SetActive(true);
    StepFrame();

    Engine::SceneObject& mark = Engine::CreateObject("minimap boss");
    auto& timer = mark.AddComponent<UISubMarkerTimer>();
    timer.icon = Engine::Ref<Engine::ImageGraphic>(mark.AddComponent<Engine::ImageGraphic>());
    Engine::SceneObject& text = Engine::CreateObject("time");
    text.GetTransform().SetParent(&mark.GetTransform(), false);
    timer.timerText = Engine::Ref<Engine::TextGraphic>(text.AddComponent<Engine::Text>());
    boss.markerTimer = Engine::Ref<UISubMarkerTimer>(timer);
    // The area reports a spawn due in 90 s. After one frame of 0.02 s, 89.98 s remain, and the
    // label drops the fraction and shows 00:01:29.
    area.onSpawning.Invoke("templates/characters/zombie_brute.json", 10, 90.0f, 0.0f);
    StepFrame(0.02);
    EXPECT_NE(timer.timerText->GetText().find("\n00:01:29</color>"), std::string::npos) << timer.timerText->GetText();
    EXPECT_TRUE(text.ActiveSelf());
    EXPECT_EQ(timer.icon->Color(), timer.disableStateColor) << "greyed while the boss is away";
    // Half-second frames shorten the wait. The limit of 200 frames covers 100 s, more than the 90
    // s needed, and keeps a stuck countdown from looping for ever.
    for (int i = 0; i < 200 && boss.currentTime > 0; ++i)
        StepFrame(0.5);
    StepFrame();
    EXPECT_EQ(boss.currentTime, 0.0f);
    EXPECT_FALSE(text.ActiveSelf()) << "no countdown once it is back";
    EXPECT_EQ(timer.icon->Color(), glm::vec4(1.0f));
}

TEST_F(MarkersTest, AKeyIsRegisteredOnceAndNumberedElsewhere)
{
    // Two separate marker objects, so that comparing references shows which registration the
    // compass kept.
    const Engine::Ref<CompassMarker> first = MakeMarker("first");
    const Engine::Ref<CompassMarker> second = MakeMarker("second");
    compass->RegisterCompassElement({1, 0, 1}, "A", "", "", true, first);
    compass->RegisterCompassElement({2, 0, 2}, "A", "", "", true, second);
    EXPECT_EQ(compass->GetElementDict().at("A"), first) << "the first registration stays";

    EXPECT_EQ(manager->SetIndicator(KeyLocation::Shop, {5, 0, 5}, "SHOP_3"), "SHOP_3");
    EXPECT_EQ(manager->SetIndicator(KeyLocation::Shop, {5, 0, 5}, "SHOP_3"), "") << "the same place twice";
    // The id is taken but the place is new, so a 1 is appended to the whole id: "SHOP_3" becomes
    // "SHOP_31". The caller has to keep the returned key, because the one it asked for belongs to
    // the first place.
    EXPECT_EQ(manager->SetIndicator(KeyLocation::Shop, {9, 0, 5}, "SHOP_3"), "SHOP_31");
    EXPECT_EQ(manager->SetIndicator(KeyLocation::NormalMob, {20, 0, 0}, "NORMMOB_0"), "NORMMOB_0");
    EXPECT_EQ(manager->SetIndicator(KeyLocation::HardMob, {30, 0, 0}, "HARDMOB_0"), "HARDMOB_0");
    const std::string made = manager->SetIndicator(KeyLocation::SafeZone, {0, 0, 9}, "");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the rest of the generated key open.
    EXPECT_EQ(made.rfind("SAFE_", 0), 0u) << made;

    // Hiding works by kind. The marker stays registered with an alpha of 0 and its world indicator
    // is deactivated, while the other kind of mob stays visible.
    manager->SetAllMarkerActiveState(KeyLocation::NormalMob, false);
    EXPECT_EQ(compass->GetElementDict().at("NORMMOB_0")->canvasGroup->Alpha(), 0.0f);
    EXPECT_EQ(compass->GetElementDict().at("HARDMOB_0")->canvasGroup->Alpha(), 1.0f);
    EXPECT_FALSE(manager->GetAllIndicator().at("NORMMOB_0")->Owner().ActiveSelf());

    // Clearing takes the key off the compass and out of the indicators together. An unknown key is
    // ignored, and SHOP_31 survives because keys are matched whole and not by prefix.
    manager->ClearIndicator("SHOP_3");
    manager->ClearIndicator("nothing");
    EXPECT_FALSE(compass->HasElement("SHOP_3"));
    EXPECT_FALSE(manager->GetAllIndicator().contains("SHOP_3"));
    EXPECT_TRUE(manager->GetAllIndicator().contains("SHOP_31"));
}

TEST_F(MarkersTest, DeathMarkersKeepTheNewestAndGoWhenReached)
{
    EXPECT_NO_THROW(deathMarkers->DeleteMarker()) << "nothing to delete does nothing";
    // AddMarker takes no position here, so the player is moved before each call to make two
    // separate places. They lie 60 apart, so the second marker replaces the first because of the
    // limit and not because they coincide.
    player->GetTransform().SetPosition({30, 0, 0});
    deathMarkers->AddMarker();
    StepFrame();
    player->GetTransform().SetPosition({-30, 0, 0});
    deathMarkers->AddMarker();
    ASSERT_EQ(deathMarkers->deathLocations.size(), 1u) << "the default limit keeps one";
    // Copied now, because the entry it comes from is gone by the time the later checks ask for it.
    const std::string key = deathMarkers->deathLocations[0].markerId;
    EXPECT_EQ(key.rfind("DEAD_", 0), 0u);
    EXPECT_TRUE(manager->GetAllIndicator().contains(key)) << "a world indicator marks the place";
    // Counts by prefix over the whole compass, which would reveal an older marker that was dropped
    // from the list but left on the strip.
    int deadOnCompass = 0;
    for (const auto& [id, marker] : compass->GetElementDict())
        deadOnCompass += id.rfind("DEAD_", 0) == 0;
    EXPECT_EQ(deadOnCompass, 1);

    // A dead character standing there keeps it; the living one reaching it takes it away.
    player->SetCurrentHp(0);
    // The player still stands where the second marker was placed, at distance 0 and inside the
    // range of 3, so the hit points alone decide whether it goes.
    StepFrames(3);
    EXPECT_EQ(deathMarkers->deathLocations.size(), 1u);
    player->SetCurrentHp(100);
    StepFrames(3);
    EXPECT_TRUE(deathMarkers->deathLocations.empty());
    EXPECT_FALSE(compass->HasElement(key));
    EXPECT_FALSE(manager->GetAllIndicator().contains(key));

    // A group of dropped items keeps one marker until its last item goes.
    player->GetTransform().SetPosition({50, 0, 50});
    // Two objects stand for two dropped items; the group is told which one has gone by the object
    // itself.
    const Engine::Ref<Engine::SceneObject> a(Engine::CreateObject("a"));
    const Engine::Ref<Engine::SceneObject> b(Engine::CreateObject("b"));
    // The same group name comes twice, so the second item joins the existing marker. No frame is
    // stepped from here on, so the player's nearness can't remove the marker, and its end comes
    // from RemoveDropItemList.
    deathMarkers->AddMarker("bag", a);
    deathMarkers->AddMarker("bag", b);
    EXPECT_EQ(deathMarkers->deathLocations.size(), 1u);
    deathMarkers->RemoveDropItemList("bag", a);
    EXPECT_EQ(deathMarkers->deathLocations.size(), 1u);
    deathMarkers->RemoveDropItemList("bag", b);
    EXPECT_TRUE(deathMarkers->deathLocations.empty());
}

TEST_F(MarkersTest, LegendChoicesAreStoredUnderTheKindsName)
{
    Engine::SceneObject& object = Engine::CreateObject("legend");
    auto& legend = object.AddComponent<UILegendMarkerManager>();
    EXPECT_TRUE(legend.GetSettingData(KeyLocation::Shop)) << "nothing stored reads as shown";
    Engine::SceneObject& toggleObject = Engine::CreateObject("toggle");
    auto& toggle = toggleObject.AddComponent<UISubMarkerVisibleToggle>();
    // The label differs from the kind's name on purpose, so the check of the stored key can tell
    // which of the two was used.
    toggle.Init(MarkerTypeInfo{"Shops and traders", KeyLocation::Shop, {}}, true);
    // The toggle needs both managers before its state changes: the choice is stored, and the
    // markers of its kind are hidden on the compass.
    toggle.SetLegendManager(Engine::Ref<UILegendMarkerManager>(legend));
    toggle.SetKeyLocationManager(manager);
    manager->SetIndicator(KeyLocation::Shop, {5, 0, 5}, "SHOP_1");
    toggle.ChangeState(false);
    EXPECT_EQ(Engine::Preferences::Shared().GetInt("Shop", 1), 0) << "stored under the kind's name, not the label";
    EXPECT_EQ(compass->GetElementDict().at("SHOP_1")->canvasGroup->Alpha(), 0.0f);
    // A second manager has seen none of the changes, so its answer must come from the stored
    // preferences and not from memory.
    auto& fresh = Engine::CreateObject("again").AddComponent<UILegendMarkerManager>();
    EXPECT_FALSE(fresh.GetSettingData(KeyLocation::Shop)) << "read back after a restart";
    EXPECT_TRUE(fresh.GetSettingData(KeyLocation::SafeZone));
}

TEST_F(MarkersTest, AutomaticPickUpRules)
{
    // Letter case is ignored: primary is set 0, pistol 1 and melee 2. Another category gives -1,
    // which means that no weapon set belongs to it.
    EXPECT_EQ(UIAutoPickItemsComponent::WeaponSetOfCategory("Primary"), 0);
    EXPECT_EQ(UIAutoPickItemsComponent::WeaponSetOfCategory("pistol"), 1);
    EXPECT_EQ(UIAutoPickItemsComponent::WeaponSetOfCategory("MELEE"), 2);
    EXPECT_EQ(UIAutoPickItemsComponent::WeaponSetOfCategory("thrown"), -1);
    const Engine::Ref<Korvane::JunkItem> scrap = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
    Korvane::GameInstance::Items().insert_or_assign(scrap->DataId(), scrap);
    // Created with an amount of 5. The category is set on the registered item afterwards and still
    // changes the result, so the rule reads the item's data at the time of the call.
    Korvane::CharacterItem item = Korvane::CharacterItem::Create(*scrap, 1, 5);
    EXPECT_EQ(UIAutoPickItemsComponent::GetAmountIfIsItem(item), 0) << "junk without a category weighs nothing";
    scrap->category = "metal";
    EXPECT_EQ(UIAutoPickItemsComponent::GetAmountIfIsItem(item), 5);
    Korvane::GameInstance::Items().clear();
}

/// What is picked up last is equipped after the next recalculation into a free place only, and only when it is in
/// the bag by then.
TEST_F(MarkersTest, APickedUpWeaponOrArmourGoesIntoAFreePlaceOnce)
{
    // The game instance and its inventory manager are put in place before any item is picked up;
    // the last lines take the shared state down again.
    const auto instance = Engine::MakeShared<Korvane::GameInstance>();
    instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
    Korvane::GameInstance::SetSingleton(instance);
    auto& recorder = Engine::CreateObject("inventory").AddComponent<EquipRecorder>();
    Korvane::GameInstance::SetClientInventoryHandlers(Engine::Ref<Korvane::IClientInventoryHandlers>(recorder));
    const auto weapon = [](const std::string& id, const std::string& category) {
        // Registers the weapon under its id with a stack size of 1, so that a pick-up takes up a
        // bag entry of its own.
        auto item = Engine::DataAsset::Create<Korvane::WeaponItem>(id);
        item->category = category;
        item->maxStack = 1;
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
        return item;
    };
    const auto helmetType = Engine::DataAsset::Create<Korvane::ArmorType>("helmet");
    const auto helmet = Engine::DataAsset::Create<Korvane::ArmorItem>("cap");
    helmet->SetArmorType(helmetType);
    helmet->maxStack = 1;
    Korvane::GameInstance::Items().insert_or_assign(helmet->DataId(), helmet);
    const auto pistol = weapon("pistol", "Pistol");
    const auto revolver = weapon("revolver", "PISTOL");
    const auto rifle = weapon("rifle", "primary");
    const auto bow = weapon("bow", "thrown");

    auto& list = MakeNearbyList();
    auto& picker = Engine::CreateObject("auto pick").AddComponent<UIAutoPickItemsComponent>();
    picker.itemList = Engine::Ref<Korvane::UIPickupItemList>(list);

    // Picks the one drop near by, then equips it as the stats are recalculated.
    const auto pickAndRecalculate = [&](const Engine::Ref<Korvane::BaseItem>& item, bool arrived) {
        // Cleared for each round, so the returned list holds just the requests of this pick-up.
        recorder.requests.clear();
        const Korvane::CharacterItem drop = Korvane::CharacterItem::Create(*item);
        // The nearby list and the picker are given the same drop, so that the item being picked is
        // also one the list shows.
        list.UpdateData(std::vector<Korvane::CharacterItem>{drop});
        picker.AutoPickUpItem({drop});
        // Steps until the pick is done, for at most 60 * 0.05 = 3 s of game time.
        for (int i = 0; i < 60 && picker.IsPicking(); ++i)
            StepFrame(0.05);
        // The bag is filled by hand, because the recorder answers no request. Leaving this out
        // plays the case in which the item never arrives.
        if (arrived)
            player->NonEquipItems().Add(drop);
        picker.EquipItem();
        // The remembered item is used up by the first call, so a second request in the result
        // would be a failure.
        picker.EquipItem();  // used once
        return recorder.requests;
    };
    using Requests = std::vector<std::string>;
    EXPECT_EQ(pickAndRecalculate(pistol, false), Requests{}) << "a pick-up refused or not yet applied equips nothing";
    // The refused pistol before it never reached the bag, so this one is at index 0. Each later
    // item that arrives adds one: revolver 1, rifle 2, bow 3 and helmet 4, which explains the
    // indices expected below.
    EXPECT_EQ(pickAndRecalculate(pistol, true), Requests{"EquipWeapon 0 1"}) << "a pistol goes to the pistol set";
    // Set 0 stays empty and set 1 holds a pistol, so the revolver finds its place taken while the
    // rifle still finds one free.
    Korvane::EquipWeapons sidearm;
    sidearm.rightHand = Korvane::CharacterItem::Create(*pistol);
    player->SetSelectableWeaponSets({Korvane::EquipWeapons{}, sidearm});
    EXPECT_EQ(pickAndRecalculate(revolver, true), Requests{}) << "a second pistol, whatever the letter case";
    EXPECT_EQ(pickAndRecalculate(rifle, true), Requests{"EquipWeapon 2 0"});
    EXPECT_EQ(pickAndRecalculate(bow, true), Requests{}) << "another category is never equipped by itself";
    EXPECT_EQ(pickAndRecalculate(helmet, true), Requests{"EquipArmor 4"});
    // With a cap already worn, the same helmet now yields no request, although it is in the bag
    // again.
    player->EquipItems().Add(Korvane::CharacterItem::Create(*helmet));
    EXPECT_EQ(pickAndRecalculate(helmet, true), Requests{}) << "a helmet of the same kind is worn";

    Korvane::GameInstance::SetClientInventoryHandlers({});
    Korvane::GameInstance::Items().clear();
    Korvane::GameInstance::SetSingleton({});
}

/// Drops near by are picked up one after another, one every pickUpInterval seconds of game time whatever the frame
/// rate, within a frame and a physics step or two; a new list of nearby drops starts the wait over.
TEST_F(MarkersTest, AutomaticPickUpKeepsItsPaceAtEveryFrameRate)
{
    const auto instance = Engine::MakeShared<Korvane::GameInstance>();
    instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
    // Keeps the carrying weight from stopping a pick, so the timing is the one thing measured.
    instance->noInventoryWeightLimit = true;
    Korvane::GameInstance::SetSingleton(instance);
    const auto scrap = Engine::DataAsset::Create<Korvane::JunkItem>("scrap");
    scrap->category = "metal";
    scrap->maxStack = 10;
    Korvane::GameInstance::Items().insert_or_assign(scrap->DataId(), scrap);
    auto& list = MakeNearbyList();
    auto& picker = Engine::CreateObject("auto pick").AddComponent<UIAutoPickItemsComponent>();
    picker.itemList = Engine::Ref<Korvane::UIPickupItemList>(list);
    // Amounts rise from 1, so four drops of the same item hold 1, 2, 3 and 4 and no two are equal.
    // The nearby list gets the same items that the picker is then asked to take.
    const auto drops = [&](int count) {
        std::vector<Korvane::CharacterItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back(Korvane::CharacterItem::Create(*scrap, 1, 1 + i));
        list.UpdateData(items);
        return items;
    };
    // Read from the component, so the expectations follow a changed default.
    const double interval = picker.pickUpInterval;
    const double step = Engine::Time::FixedDeltaTime();

    // The same picker serves the three rates in turn, so it also has to start afresh after it has
    // emptied its list.
    for (const double frame : {1.0 / 144, 1.0 / 30, 0.1}) {
        SCOPED_TRACE(fmt::format("frames of {:.4f} s", frame));
        picker.AutoPickUpItem(drops(4));
        ASSERT_EQ(picker.ItemsToPick(), 4u);
        // The game time at which each pick left the list.
        std::vector<double> picks;
        double now = 0;
        std::size_t left = picker.ItemsToPick();
        // The limit of 10 s of game time ends the loop if a pick never happens.
        while (picker.IsPicking() && now < 10) {
            StepFrame(frame);
            now += frame;
            // Records one time for each item that left during the frame, so two picks in one long
            // frame would show up as a gap of 0 and fail the spacing check.
            for (; left > picker.ItemsToPick(); --left)
                picks.push_back(now);
        }
        ASSERT_EQ(picks.size(), 4u) << "every drop is picked";
        // Counted down in physics steps: a pick comes in the frame that runs the step where the interval is spent.
        for (std::size_t i = 0; i < picks.size(); ++i)
            EXPECT_NEAR(picks[i] - (i == 0 ? 0.0 : picks[i - 1]), interval, frame + 2 * step) << "pick " << i;
        EXPECT_FALSE(picker.IsPicking());
    }

    // Part-way through the wait a new list comes: the next pick is a whole interval after it.
    picker.AutoPickUpItem(drops(3));
    double now = 0;
    // Stops half-way through the wait, before the first pick is due. If the new list kept the old
    // countdown, the next pick would come after about half an interval and miss the expected time.
    while (now < interval / 2) {
        StepFrame(1.0 / 60);
        now += 1.0 / 60;
    }
    ASSERT_EQ(picker.ItemsToPick(), 3u);
    picker.AutoPickUpItem(drops(3));
    const double renewed = now;
    while (picker.ItemsToPick() == 3u && now < 10) {
        StepFrame(1.0 / 60);
        now += 1.0 / 60;
    }
    // Measured from the moment the second list was given, with one frame and two physics steps of
    // leeway.
    EXPECT_NEAR(now - renewed, interval, 1.0 / 60 + 2 * step);
    // Two drops may still be waiting, so picking is stopped, and two frames are run, before the
    // items and the game instance it uses are taken away.
    picker.StopPicking();
    StepFrames(2);

    Korvane::GameInstance::Items().clear();
    Korvane::GameInstance::SetSingleton({});
}

TEST_F(MarkersTest, ThePartyDriverPutsItsPositionsOnTheCompass)
{
    // The party manager logs this line as an error, so it has to be announced before the frames
    // run.
    Engine::Testing::ExpectLoggedError("SET!!");
    auto& party = Engine::CreateObject("party").AddComponent<GameplayPartyManager>();
    // The ids start at 2 and follow the place in the list. The second position equals the first
    // and shares its id, so 3 is skipped and the third position becomes "4".
    party.eachFriendPlayerPosition = {{5, 0, 5}, {5, 0, 5}, {-5, 0, 5}};
    StepFrames(2);
    EXPECT_TRUE(compass->HasElement("2"));
    EXPECT_FALSE(compass->HasElement("3")) << "an equal position takes the first one's id";
    EXPECT_TRUE(compass->HasElement("4"));
    // Gives the registered positions new places within the manager's bounds. With the bounds at 0
    // the only possible place is the origin, which makes the result exact.
    party.PerformAction();
    EXPECT_EQ(compass->GetElementDict().at("2")->targetPosition, glm::vec3(0.0f)) << "the default bounds are 0";
    EXPECT_EQ(compass->GetElementDict().at("4")->targetPosition, glm::vec3(0.0f));
}

}  // namespace markers_test
