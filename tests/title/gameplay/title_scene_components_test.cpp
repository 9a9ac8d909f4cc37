/*
 * Drives the title's scene components through stepped frames and checks their effect on real
 * engine objects, from death events, tool hotkeys and the reload button to storage tabs, overlays,
 * drag areas and tweens. The shared fixture installs a game instance and a playing character; the
 * hotkey fixture adds a recorder for inventory requests, and the reload fixture a local host that
 * spawns an owned character. Storage tabs need only a scene. The playing character, the request
 * handlers and the item table are static state of the game instance, so teardown resets them.
 * Components that act when they wake are configured on inactive objects, which are then switched
 * on.
 */
#include "title/gameplay/title_scene_components.h"
#include "title/gameplay/storage_items_filter_toggler.h"
#include "title/gameplay/tool_hotkey_weapon_set.h"

#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/ui/items/ui_storage_items.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/toggle.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/character/small_records.h"
#include "game/data/items/aim_position.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/client_handlers.h"
#include "game/network/records/inventory_request_records.h"
#include "game/rules/default_inventory_manager.h"
#include "services/rest/rest_client.h"
#include "support/http/loopback_server.h"
#include "support/scene_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace title_scene_components_test {

// Expanded by the request list once for each inventory request, this turns it into an override
// that notes its name and reports success. The response handler is never called and nothing is
// carried out, so the player's bag and hands stay as the test set them. Only Name, RequestRecord
// and ResponseRecord are used; the other parameters are there to match the list's shape.
#define TOOL_TEST_RECORD_REQUEST(id, Name, Operation, RequestRecord, ResponseRecord, Act)                             \
    bool Request##Name(const Korvane::RequestRecord& data, Engine::ResponseHandler<Korvane::ResponseRecord>) override \
    {                                                                                                                 \
        Note(#Name, data);                                                                                            \
        return true;                                                                                                  \
    }

/// Writes down the inventory requests, with the weapon set each one names.
class RecordingInventoryHandlers : public Engine::Component, public Korvane::IClientInventoryHandlers {
public:
    std::vector<std::string> requests;
    DRAVEL_INVENTORY_REQUESTS(TOOL_TEST_RECORD_REQUEST)

private:
    // Takes the requests without an overload of their own and writes down the bare name. For the
    // two messages below, overload resolution prefers the non-template function, so their entries
    // also carry the set number, as in "EquipWeapon 3".
    template <class Record>
    void Note(const char* name, const Record&)
    {
        requests.emplace_back(name);
    }
    void Note(const char* name, const Korvane::RequestSwitchEquipWeaponSetMessage& data)
    {
        requests.push_back(fmt::format("{} {}", name, data.equipWeaponSet));
    }
    void Note(const char* name, const Korvane::RequestEquipWeaponMessage& data)
    {
        requests.push_back(fmt::format("{} {}", name, data.equipWeaponSet));
    }
};

/// A playing character of the local player, with a full health bar.
class TitleSceneComponentsTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        instance = Engine::MakeShared<Korvane::GameInstance>();
        // The singleton comes before the player, so the entity is created and given its health
        // with a game instance in place. Health must be above zero, since a character at 0 counts
        // as dead in these tests.
        Korvane::GameInstance::SetSingleton(instance);
        player = Engine::Ref<Korvane::PlayerCharacterEntity>(
            Engine::CreateObject("player").AddComponent<Korvane::PlayerCharacterEntity>());
        player->SetCurrentHp(100);
        Korvane::GameInstance::SetPlayingCharacterAsEntity(player.As<Korvane::BasePlayerCharacterEntity>());
    }

    void TearDown() override
    {
        // These are static and would outlive the test. The references to the character and the
        // handlers are dropped before the base fixture tears down the scene that holds them.
        Korvane::GameInstance::SetPlayingCharacterAsEntity({});
        Korvane::GameInstance::SetClientInventoryHandlers(nullptr);
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::SetSingleton(nullptr);
        SceneTest::TearDown();
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::PlayerCharacterEntity> player;
};

/// Counts the two events of a death watcher.
class DeathCounter : public Engine::Component {
public:
    int deaths = 0, respawns = 0;
    void Dead() { ++deaths; }
    void Respawn() { ++respawns; }
};

TEST_F(TitleSceneComponentsTest, DeathAndRespawnFireOnceEachAndLeavingWhileDeadCountsAsRespawn)
{
    Engine::SceneObject& watcher = Engine::CreateObject("watcher");
    auto& events = watcher.AddComponent<Dravel::CharacterDeadEvent>();
    auto& counter = watcher.AddComponent<DeathCounter>();
    events.onCharacterDead.AddListener(counter, &DeathCounter::Dead);
    events.onCharacterRespawn.AddListener(counter, &DeathCounter::Respawn);
    // Several frames are stepped after each change so that an event raised on every frame, and not
    // only when the state changes, would push a counter past the expected number.
    StepFrames(3);
    EXPECT_EQ(counter.deaths + counter.respawns, 0) << "alive from the start raises nothing";

    player->SetCurrentHp(0);
    StepFrames(3);
    EXPECT_EQ(counter.deaths, 1);
    // Health need not be full: a rise from 0 to 40 is enough to count as a respawn.
    player->SetCurrentHp(40);
    StepFrames(2);
    EXPECT_EQ(counter.respawns, 1);

    player->SetCurrentHp(0);
    StepFrames(2);
    // The character is taken away while dead. The watcher must report the respawn that ends the
    // death, and the further frames without a character must not report another.
    Korvane::GameInstance::SetPlayingCharacterAsEntity({});
    StepFrames(3);
    EXPECT_EQ(counter.deaths, 2);
    EXPECT_EQ(counter.respawns, 2) << "no character counts as alive, once";
}

/// Tool hotkeys go through the real shooter controller; its requests are recorded.
class ToolHotkeyTest : public TitleSceneComponentsTest {
protected:
    void SetUp() override
    {
        TitleSceneComponentsTest::SetUp();
        // The recorder is installed before the controller exists, so requests sent by the
        // controller or by the component beside it arrive here.
        handlers = &Engine::CreateObject("inventory").AddComponent<RecordingInventoryHandlers>();
        Korvane::GameInstance::SetClientInventoryHandlers(Engine::Ref<Korvane::IClientInventoryHandlers>(*handlers));
        // The spaces and capitals are deliberate: this category matches "tool" only once it is
        // trimmed and lower-cased.
        wrench = Item("wrench", "  TOOL ");
        rifle = Item("rifle", "primary");
        Engine::SceneObject& controllerObject = Engine::CreateObject("controller");
        // The object stays inactive until both components are on it, so each finds the other when
        // they wake.
        controllerObject.SetActive(false);
        controller = Engine::Ref<Korvane::ShooterPlayerCharacterController>(
            controllerObject.AddComponent<Korvane::ShooterPlayerCharacterController>());
        tools = Engine::Ref<Dravel::SetToolControllerEvents>(
            controllerObject.AddComponent<Dravel::SetToolControllerEvents>());
        controllerObject.SetActive(true);
        // Set 1 is the current one, so a request that names set 3 can come only from the tool
        // handling.
        player->SetEquipWeaponSet(1);
    }

    Engine::Ref<Korvane::WeaponItem> Item(const std::string& id, const std::string& category)
    {
        auto item = Engine::DataAsset::Create<Korvane::WeaponItem>(id);
        item->category = category;
        item->maxStack = 1;
        // Hotkeys and bag entries refer to an item by id, so the weapon has to be in the item
        // table before it is used.
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
        return item;
    }

    void UseHotkey(const std::string& relateId)
    {
        // Earlier requests are cleared so that each check sees only what this one hotkey caused.
        handlers->requests.clear();
        controller->UseHotkey(Korvane::HotkeyType::Item, relateId, Korvane::AimPosition{});
    }

    // Points to a component owned by its scene object, so it must not be used after the scene is
    // torn down.
    RecordingInventoryHandlers* handlers = nullptr;
    Engine::Ref<Korvane::WeaponItem> wrench, rifle;
    Engine::Ref<Korvane::ShooterPlayerCharacterController> controller;
    Engine::Ref<Dravel::SetToolControllerEvents> tools;
};

TEST_F(ToolHotkeyTest, AToolInTheBagGoesIntoTheToolSetOtherWeaponsIntoTheCurrentOne)
{
    EXPECT_EQ(tools->categories, std::vector<std::string>{"tool"}) << "the categories are normalised when created";
    player->NonEquipItems().Add(Korvane::CharacterItem::Create(*wrench));
    player->NonEquipItems().Add(Korvane::CharacterItem::Create(*rifle));

    UseHotkey("wrench");
    // The order matters: the switch to set 3 is requested first, then the wrench is equipped into
    // that set.
    EXPECT_EQ(handlers->requests, (std::vector<std::string>{"SwitchEquipWeaponSet 3", "EquipWeapon 3"}));
    EXPECT_FALSE(tools->RememberedItem()) << "forgotten once the hotkey was used";
    EXPECT_EQ(tools->RememberedIndex(), -1);

    // The recorder carried out nothing, so the wrench's switch has not changed the current set and
    // the rifle goes into set 1.
    UseHotkey("rifle");
    EXPECT_EQ(handlers->requests, (std::vector<std::string>{"EquipWeapon 1"})) << "another category stays in its set";

    // Found by the bag entry's own id rather than the item's.
    const std::string entryId = player->NonEquipItems().Get(0).id;
    // Both weapons are still in the bag because no request was carried out, so the first entry is
    // the wrench. Its entry id must lead to the same two requests as the item's id did.
    UseHotkey(entryId);
    EXPECT_EQ(handlers->requests, (std::vector<std::string>{"SwitchEquipWeaponSet 3", "EquipWeapon 3"}));
}

TEST_F(ToolHotkeyTest, AnEquippedToolsHotkeyUnequipsItWithoutSwitchingSets)
{
    Korvane::EquipWeapons hands;
    hands.rightHand = Korvane::CharacterItem::Create(*wrench);
    player->SetEquipWeapons(hands);
    // The hotkey names the entry held in the right hand. The recorder leaves the wrench there
    // after the first request, and two unequip requests are expected. A switch to set 3 would
    // appear in the list and fail the check.
    UseHotkey(hands.rightHand.id);
    EXPECT_EQ(handlers->requests, (std::vector<std::string>{"UnEquipWeapon", "UnEquipWeapon"}))
        << "this component's, then the controller's own";
    EXPECT_EQ(controller->HotkeyEquipWeaponSet, 1);
}

class HostManager : public Engine::NetworkManager {
protected:
    // Returns a new LocalTransport whatever the flag says.
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// The reload button over a host whose local player owns its character: a pistol of six rounds that loads its
/// ammunition type, and boxes of those rounds.
class ReloadButtonTest : public TitleSceneComponentsTest {
protected:
    // The same id marks the template and selects it when spawning; if the two differed, the host
    // could not find the template.
    static constexpr std::int32_t SurvivorAsset = 861;
    static constexpr std::int32_t Capacity = 6;

    void SetUp() override
    {
        TitleSceneComponentsTest::SetUp();
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        // Without a weight limit, the rounds put in the bag cannot be refused for their weight.
        instance->noInventoryWeightLimit = true;
        auto roundsType = Engine::DataAsset::Create<Korvane::AmmoType>("rounds");
        auto handgun = Engine::DataAsset::Create<Korvane::WeaponType>("handgun");
        // The pistol has no direct link to its rounds. Its weapon type and the ammunition item
        // name the same ammunition type, and that is how a reload finds fitting rounds in the bag.
        handgun->ammoType = roundsType;
        pistol = Engine::DataAsset::Create<Korvane::WeaponItem>("pistol");
        pistol->weaponType = handgun;
        pistol->ammoCapacity = Capacity;
        pistol->maxStack = 1;
        rounds = Engine::DataAsset::Create<Korvane::AmmoItem>("pistol_rounds");
        rounds->ammoType = roundsType;
        rounds->maxStack = 50;
        // Pistol and rounds are registered because the character's items hold data ids, which are
        // looked up in this table.
        for (const Engine::Ref<Korvane::BaseItem>& item :
             {Engine::Ref<Korvane::BaseItem>(pistol), Engine::Ref<Korvane::BaseItem>(rounds)})
            Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);

        Engine::SceneObject& survivorTemplate = Engine::CreateTemplate("survivor");
        survivorTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = SurvivorAsset;
        survivorTemplate.AddComponent<Korvane::PlayerCharacterEntity>();
        host = &Engine::CreateObject("host").AddComponent<HostManager>();
        // The template is registered before the host starts, so it is known when the spawn asks
        // for it.
        host->RegisterSpawnable(survivorTemplate);
        ASSERT_TRUE(host->StartHost(true));
        StepFrame();
        Engine::Ref<Engine::NetworkIdentity> identity =
            host->InstantiateSpawnable(SurvivorAsset, {0, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(identity);
        // Spawning for the local client's connection makes the survivor owned by this client,
        // which the check below confirms.
        ASSERT_TRUE(host->Spawn(*identity, 0, host->LocalClientConnectionId()));
        survivor = identity->GetComponent<Korvane::PlayerCharacterEntity>();
        ASSERT_TRUE(survivor && survivor->IsOwnerClient());
        survivor->SetCurrentHp(100);
        // Replaces the base fixture's player, so the reload button acts on the spawned survivor.
        Korvane::GameInstance::SetPlayingCharacterAsEntity(survivor.As<Korvane::BasePlayerCharacterEntity>());
        StepFrame(3.5);  // past the start immunity and the first action delay
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when an ASSERT in SetUp failed, so this has to work with a
        // half-built fixture. The references to the survivor go before the host that spawned it
        // stops.
        survivor = {};
        Korvane::GameInstance::SetPlayingCharacterAsEntity({});
        if (host)
            host->StopHost();
        TitleSceneComponentsTest::TearDown();
    }

    /// The pistol in the right hand with `loaded` rounds, and `carried` rounds in the bag.
    void Hold(std::int32_t loaded, std::int32_t carried)
    {
        Korvane::CharacterItem weapon = Korvane::CharacterItem::Create(*pistol);
        // The weapon names the rounds it is loaded with, by data id, beside their number.
        weapon.ammoDataId = rounds->DataId();
        weapon.ammo = loaded;
        Korvane::EquipWeapons hands;
        hands.rightHand = weapon;
        survivor->SetEquipWeapons(hands);
        // Nothing carried means an empty bag, not an entry with an amount of zero.
        survivor->SetNonEquipItems(
            carried > 0 ? std::vector<Korvane::CharacterItem>{Korvane::CharacterItem::Create(*rounds, 1, carried)}
                        : std::vector<Korvane::CharacterItem>{});
        survivor->ForceMakeCaches();  // what the entity's frame does under the game's network manager
        StepFrame(0.2);
    }

    std::int32_t Loaded() const { return survivor->EquipWeapons().rightHand.ammo; }
    std::int32_t Carried() const
    {
        // Reads only the first bag entry, which is enough because Hold puts the rounds there and
        // nothing else. An emptied bag reads as 0.
        return survivor->NonEquipItems().Count() > 0 ? survivor->NonEquipItems().Get(0).amount : 0;
    }

    /// Lets a reload under way finish.
    void StepThrough()
    {
        // Ninety steps of 1/30 s make 3 simulated seconds, taken in small frames so that the
        // reload passes through its stages as it would in play.
        for (int i = 0; i < 90; ++i)
            StepFrame(1.0 / 30);
        survivor->ForceMakeCaches();
    }

    Engine::Ref<Korvane::WeaponItem> pistol;
    Engine::Ref<Korvane::AmmoItem> rounds;
    HostManager* host = nullptr;
    Engine::Ref<Korvane::PlayerCharacterEntity> survivor;
};

TEST_F(ReloadButtonTest, TheButtonReloadsTheWeaponOfItsHandFromTheBag)
{
    auto& reload = Engine::CreateObject("reload").AddComponent<Dravel::CharacterReload>();
    // With 2 of 6 rounds loaded there is room for 4, so the bag must go from 20 to 16. A second
    // reload from the extra click would show up in that count.
    Hold(2, 20);
    reload.OnClickReload();
    EXPECT_TRUE(survivor->IsReloading()) << "the click starts the reload";
    reload.OnClickReload();  // a second click while it runs starts nothing more
    StepThrough();
    EXPECT_FALSE(survivor->IsReloading());
    EXPECT_EQ(Loaded(), Capacity);
    EXPECT_EQ(Carried(), 20 - (Capacity - 2)) << "only what the magazine lacked left the bag, once";

    // There is room for 5 but the bag holds 3, so the magazine ends at 1 + 3 = 4 and the bag at 0.
    Hold(1, 3);
    reload.OnClickReload();
    StepThrough();
    EXPECT_EQ(Loaded(), 4) << "a bag with fewer rounds than the room gives what it has";
    EXPECT_EQ(Carried(), 0);
}

TEST_F(ReloadButtonTest, TheButtonIsRefusedWhereTheGameRefusesAReload)
{
    auto& reload = Engine::CreateObject("reload").AddComponent<Dravel::CharacterReload>();
    struct Case {
        const char* what;
        std::int32_t loaded, carried;
        bool leftHand;
        std::int32_t hp;
    };
    // Each row departs in one respect from a state that would reload, 2 rounds loaded and 20
    // carried in the right hand of a living character, so each refusal has a single cause. The
    // left hand counts as empty because Hold arms only the right one.
    for (const Case& c :
         {Case{"a full magazine", Capacity, 20, false, 100}, Case{"no rounds in the bag", 2, 0, false, 100},
          Case{"the other hand is empty", 2, 20, true, 100}, Case{"a dead character", 2, 20, false, 0}}) {
        SCOPED_TRACE(c.what);
        survivor->SetCurrentHp(c.hp);
        Hold(c.loaded, c.carried);
        reload.isLeftHand = c.leftHand;
        reload.OnClickReload();
        EXPECT_FALSE(survivor->IsReloading());
        // The counts are read after the full reload time as well, so a reload that began late
        // would still be noticed.
        StepThrough();
        EXPECT_EQ(Loaded(), c.loaded);
        EXPECT_EQ(Carried(), c.carried);
    }
    // Health, magazine and bag are made fit for a reload again, which leaves the missing playing
    // character as the only reason for nothing to happen.
    survivor->SetCurrentHp(100);
    Hold(2, 20);
    Korvane::GameInstance::SetPlayingCharacterAsEntity({});
    reload.isLeftHand = false;
    reload.OnClickReload();
    StepThrough();
    EXPECT_EQ(Loaded(), 2) << "without a playing character the button asks no one";
}

/// A storage list that counts its regenerations.
class CountingStorage : public Korvane::UIStorageItems {
public:
    int generated = 0;
    // Replaces the real list building, so the tests can watch the filter and the number of
    // refreshes without items to show.
    void GenerateList() override { ++generated; }
};

class StorageTabsTest : public Engine::Testing::SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::SceneObject& root = Engine::CreateObject("storage window");
        // The window stays inactive until its eight toggles are assigned, so the toggler finds
        // them all when it wakes.
        root.SetActive(false);
        storage = Engine::Ref<CountingStorage>(root.AddComponent<CountingStorage>());
        tabs =
            Engine::Ref<Dravel::UIStorageItemsFilterToggler>(root.AddComponent<Dravel::UIStorageItemsFilterToggler>());
        tabs->uiStorageItems = storage.As<Korvane::UIStorageItems>();
        // The loop goes over the addresses of the toggler's own fields, so assigning through the
        // pointer fills them in.
        for (Engine::Ref<Engine::Toggle>* toggle :
             {&tabs->allToggle, &tabs->primaryToggle, &tabs->pistolToggle, &tabs->ammoToggle, &tabs->meleeToggle,
              &tabs->armorToggle, &tabs->consumableToggle, &tabs->toolToggle}) {
            Engine::SceneObject& tab = Engine::CreateObject("tab", root.GetTransform());
            // The label is the tab's first child, and the tint test below reads it from that
            // place.
            Engine::CreateObject("label", tab.GetTransform()).AddComponent<Engine::ImageGraphic>();
            *toggle = Engine::Ref<Engine::Toggle>(tab.AddComponent<Engine::Toggle>());
        }
        root.SetActive(true);
        StepFrame();
    }

    Engine::Ref<CountingStorage> storage;
    Engine::Ref<Dravel::UIStorageItemsFilterToggler> tabs;
};

TEST_F(StorageTabsTest, TabsSetOneCategoryAndTheAllTabClearsTheFilter)
{
    // The starting state is the all tab on with an empty filter, and an empty filter means that
    // each item is shown.
    EXPECT_TRUE(tabs->allToggle->IsOn());
    EXPECT_TRUE(storage->filterCategories.empty());
    for (const Engine::Ref<Engine::Toggle>& other : {tabs->primaryToggle, tabs->ammoToggle, tabs->toolToggle})
        EXPECT_FALSE(other->IsOn());

    tabs->primaryToggle->SetIsOn(true);
    EXPECT_EQ(storage->filterCategories, std::vector<std::string>{"primary"});
    // The ammo tab goes on, then the primary tab reports going off: the filter follows the tab that went on last.
    tabs->ammoToggle->SetIsOn(true);
    tabs->primaryToggle->SetIsOn(false);
    EXPECT_EQ(storage->filterCategories, std::vector<std::string>{"primary"}) << "off also sets its own category";
    // Each change sets the filter to its own tab's category, whether on or off. The sequence
    // therefore passes through "primary" and "ammo" and ends at "ammo".
    tabs->primaryToggle->SetIsOn(true);
    tabs->ammoToggle->SetIsOn(false);
    tabs->ammoToggle->SetIsOn(true);
    EXPECT_EQ(storage->filterCategories, std::vector<std::string>{"ammo"});

    tabs->armorToggle->SetIsOn(true);
    // The armour tab filters by "equipment", not by a category named after the tab.
    EXPECT_EQ(storage->filterCategories, std::vector<std::string>{"equipment"}) << "the armour tab";
    tabs->toolToggle->SetIsOn(true);
    EXPECT_EQ(storage->filterCategories, std::vector<std::string>{"tool"}) << "the tool tab alone through its toggle";
    // Called directly, the handler sets two categories, while the toggle above gave only "tool".
    tabs->OnToggleFilterTool(true);
    EXPECT_EQ(storage->filterCategories, (std::vector<std::string>{"tool", "attachment"}));
    // The count is taken before the call because a direct handler given false must not even
    // refresh the list.
    const int generated = storage->generated;
    tabs->OnToggleFilterPistol(false);
    EXPECT_EQ(storage->generated, generated) << "a direct binding acts only when switched on";
    // The filter still holds categories at this point, so an empty one afterwards proves that
    // switching the all tab off clears it too.
    tabs->allToggle->SetIsOn(false);
    EXPECT_TRUE(storage->filterCategories.empty()) << "the all tab shows everything, on or off";
    StepFrames(20, 0.02);  // the highlight's tweens run out over the live views
}

TEST_F(StorageTabsTest, SwitchingATabTintsItsLabelBlinksTheListAndMovesTheMarkerThere)
{
    Engine::SceneObject& marker = Engine::CreateObject("marker", tabs->Owner().GetTransform());
    // The marker image and the canvas group are assigned after the window woke, so the toggler has
    // to look at them when a tab is switched.
    tabs->highlightToggleImage = Engine::Ref<Engine::ImageGraphic>(marker.AddComponent<Engine::ImageGraphic>());
    tabs->inventoryCG = Engine::Ref<Engine::CanvasGroup>(tabs->Owner().AddComponent<Engine::CanvasGroup>());
    const auto label = [](const Engine::Ref<Engine::Toggle>& tab) {
        return tab->GetTransform().GetChild(0).Owner().GetComponent<Engine::ImageGraphic>()->Color();
    };
    // The tab is moved to a distinct place first, so the marker can match it only by going there.
    tabs->meleeToggle->GetTransform().SetPosition({300, 40, 0});
    tabs->meleeToggle->SetIsOn(true);
    // Thirty frames of 0.02 s give 0.6 s, enough for the tint, the blink and the marker to finish.
    // The exact comparisons below need the tweens to land on their end values, not just near them.
    StepFrames(30, 0.02);
    EXPECT_EQ(label(tabs->meleeToggle), glm::vec4(1.0f)) << "a tab that went on is lit white";
    EXPECT_EQ(tabs->inventoryCG->Alpha(), 1.0f) << "and the list is back";
    EXPECT_EQ(marker.GetTransform().Position(), glm::vec3(300, 40, 0)) << "the marker moved to the tab";
    EXPECT_EQ(tabs->highlightToggleImage->Color().w, 1.0f);

    tabs->meleeToggle->SetIsOn(false);
    StepFrames(30, 0.02);
    const float grey = 181.0f / 255.0f;
    EXPECT_EQ(label(tabs->meleeToggle), glm::vec4(grey, grey, grey, 1.0f)) << "a tab that went off is greyed";
}

TEST_F(TitleSceneComponentsTest, TheMinimapFollowerLooksForAControllerOnlyEveryFourthFrame)
{
    Engine::SceneObject& marker = Engine::CreateObject("marker");
    marker.GetTransform().SetPosition({3, 1, 4});
    marker.AddComponent<Dravel::FollowMiniMapCameraYPosition>().yOffsets = 2;
    // The first frame searches and finds nothing, which starts the countdown to the next search.
    StepFrame();
    EXPECT_FALSE(Dravel::FollowMiniMapCameraYPosition::CachedController());

    // A controller now exists, but the follower must not see it for three more frames. The cached
    // controller is read through a static call, so the check needs no follower instance.
    Engine::CreateObject("controller").AddComponent<Korvane::ShooterPlayerCharacterController>();
    for (int frame = 0; frame < 3; ++frame) {
        StepFrame();
        EXPECT_FALSE(Dravel::FollowMiniMapCameraYPosition::CachedController()) << "counting down, frame " << frame;
    }
    StepFrame();
    EXPECT_TRUE(Dravel::FollowMiniMapCameraYPosition::CachedController()) << "the fourth frame searches again";
    // Only the height is the follower's to change, so the marker's x stays at 3.
    EXPECT_EQ(marker.GetTransform().Position().x, 3.0f);
}

TEST_F(TitleSceneComponentsTest, TheOverlayShowsWhileARestCallIsInFlight)
{
    using namespace std::chrono_literals;
    Engine::Testing::LoopbackServer server;
    // The reply is held back for 300 ms so that the call is still pending while the frames below
    // are stepped.
    server.Route("/slow", [](const Engine::Testing::ReceivedRequest&) {
        return Engine::Testing::LoopbackReply{.body = "{}", .delay = 300ms};
    });
    server.Start();
    Engine::SceneObject& overlay = Engine::CreateObject("overlay");
    overlay.SetActive(false);
    auto& enabler = Engine::CreateObject("enabler").AddComponent<Dravel::PreLoaderEnabler>();
    enabler.preloaderObject = Engine::Ref<Engine::SceneObject>(overlay);
    StepFrame();
    // The overlay is checked before a request starts, so its later appearance can be put down to
    // the call.
    EXPECT_FALSE(overlay.ActiveSelf()) << "nothing pending, no lobby";

    Engine::Task<Korvane::RestClient::Result<>> call = Korvane::RestClient::Get(server.Url("/slow"));
    StepFrame();
    EXPECT_TRUE(overlay.ActiveSelf()) << "a call in flight, with no lobby at all";
    // The same call is still pending, so only the flag can be what hides the overlay.
    enabler.doNotEnableByRestClient = true;
    StepFrame();
    EXPECT_FALSE(overlay.ActiveSelf()) << "ignoring REST calls, and with no connected lobby";
    enabler.doNotEnableByRestClient = false;
    // The server answers in real time, which stepping frames does not advance, so the loop sleeps
    // a little between frames. The deadline keeps a lost answer from hanging the test; the ASSERT
    // after the loop then reports it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!call.IsDone() && std::chrono::steady_clock::now() < deadline) {
        StepFrame();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(call.IsDone());
    // The enabler looks at the pending calls during a frame, so one more is stepped after the
    // answer arrives.
    StepFrame();
    EXPECT_FALSE(overlay.ActiveSelf()) << "the answer is in";
}

TEST_F(TitleSceneComponentsTest, ObjectsForOfflineScenesAreShownWithoutANetworkManager)
{
    Engine::SceneObject& offlineOnly = Engine::CreateObject("offline only");
    offlineOnly.SetActive(false);
    Engine::SceneObject& holder = Engine::CreateObject("holder");
    // The list is filled while the holder is inactive, because the component acts on it when it
    // wakes. No frame is stepped before the check, so the object must be shown as soon as the
    // holder is switched on.
    holder.SetActive(false);
    holder.AddComponent<Dravel::NonNetworkingDeactivator>().nonNetworkingObjects = {
        Engine::Ref<Engine::SceneObject>(offlineOnly)};
    holder.SetActive(true);
    EXPECT_TRUE(offlineOnly.ActiveSelf());
}

TEST_F(TitleSceneComponentsTest, DragAreasTurnAboutTheUpAxisAndResetThroughTheManager)
{
    Engine::SceneObject& model = Engine::CreateObject("model");
    model.GetTransform().SetEulerAngles({0, 30, 0});
    auto& area = Engine::CreateObject("area").AddComponent<Dravel::RotateObjectArea>();
    area.rotatingTransform = Engine::Ref<Engine::Transform>(model.GetTransform());
    area.defaultRotation = {0, 90, 0};
    // This frame sets the frame time of 0.1 s that the drag is scaled by.
    StepFrame(0.1);
    Engine::PointerEventData drag;
    // Only the horizontal 4 counts towards the yaw, which goes from 30 to 26; the vertical 7 must
    // not add to it.
    drag.delta = {4, 7};
    area.OnDrag(drag);
    EXPECT_NEAR(model.GetTransform().EulerAngles().y, 30 - 4 * 10 * 0.1f, 1e-3f) << "4 x -10 x 0.1 s";

    auto& manager = Engine::CreateObject("manager").AddComponent<Dravel::RotateObjectManager>();
    manager.rotatedObjects = {Engine::Ref<Dravel::RotateObjectArea>(area)};
    EXPECT_EQ(Dravel::RotateObjectManager::Instance().Get(), &manager);
    auto& button = Engine::CreateObject("reset").AddComponent<Dravel::ResetRotatedObject>();
    // The button holds no reference to the area. It reaches the area through the manager's
    // instance and its list, and the area returns to its default yaw of 90.
    button.ResetRotationByManager();
    EXPECT_NEAR(model.GetTransform().EulerAngles().y, 90, 1e-3f);
}

TEST_F(TitleSceneComponentsTest, OneShotTweensWaitTheirDelayThenReachTheTarget)
{
    Engine::SceneObject& door = Engine::CreateObject("door");
    auto& move = door.AddComponent<Dravel::SimpleTweenPosition>();
    move.tweeningTransform = Engine::Ref<Engine::Transform>(door.GetTransform());
    move.targetPosition = {0, 2, 0};
    move.duration = 0.5f;
    move.delay = 0.25f;
    auto& turn = door.AddComponent<Dravel::SimpleTweenRotation>();
    turn.tweeningTransform = move.tweeningTransform;
    turn.targetAngles = {0, -90, 0};
    turn.duration = 0.5f;
    move.PlayTween();
    turn.PlayTween();
    // Ten frames make 0.2 s, just short of the 0.25 s delay, so the door must not have moved yet.
    StepFrames(10, 0.02);
    EXPECT_EQ(door.GetTransform().LocalPosition(), glm::vec3(0)) << "still waiting out the delay";
    // The total is now 1.4 s, well past the 0.75 s that delay and duration take together. The
    // target of -90 degrees reads back as 270.
    StepFrames(60, 0.02);
    EXPECT_NEAR(door.GetTransform().LocalPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(door.GetTransform().LocalEulerAngles().y, 270.0f, 1e-2f) << "-90 the short way";
}

TEST_F(TitleSceneComponentsTest, EveryMeshRendererGetsACollierOnceInactiveOnesIncluded)
{
    auto mesh = std::make_shared<Engine::Mesh>();
    // A single triangle is enough: its three indices are what the last check uses to recognise the
    // mesh on the new collider.
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    mesh->SetTriangles({0, 1, 2});
    Engine::Ref<Engine::MeshAsset> asset = Engine::MeshAsset::Make(mesh);
    Engine::SceneObject& root = Engine::CreateObject("house");
    Engine::SceneObject& wall = Engine::CreateObject("wall", root.GetTransform());
    Engine::SceneObject& hidden = Engine::CreateObject("hidden", root.GetTransform());
    hidden.SetActive(false);
    for (Engine::SceneObject* part : {&wall, &hidden})
        part->AddComponent<Engine::MeshRenderer>().mesh = asset;
    // The wall has a collider before the pass runs. The address is compared later, so removing it
    // and adding another would fail even though the count stayed at one.
    Engine::MeshCollider& kept = wall.AddComponent<Engine::MeshCollider>();
    root.AddComponent<Dravel::AddColliderToMeshRenderer>().AddCollider();
    EXPECT_EQ(wall.GetComponents<Engine::MeshCollider>().size(), 1u);
    EXPECT_EQ(wall.GetComponent<Engine::MeshCollider>().Get(), &kept) << "an existing collider stays";
    // The hidden part is inactive, so it gets a collider only if the search takes in inactive
    // children.
    const Engine::Ref<Engine::MeshCollider> added = hidden.GetComponent<Engine::MeshCollider>();
    ASSERT_TRUE(added);
    ASSERT_TRUE(added->Mesh());
    EXPECT_EQ(added->Mesh()->indices.size(), 3u);
}

}  // namespace title_scene_components_test
