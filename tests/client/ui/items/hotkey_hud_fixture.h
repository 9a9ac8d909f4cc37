/*
 * Builds a running host in one process for HUD tests: it spawns a survivor owned by the host's own
 * client and binds a shooter controller to it. Setup has a fixed order, since each stage uses the
 * one before: input axes and items, then the host, the player, its stepper and the controller, and
 * last the frames that let delays run out. Tests then change the player's items or guild through
 * the helpers and step frames until the effect shows. The playing character and the item registry
 * are static, so teardown clears them.
 */
#pragma once

#include "client/control/camera/follow_camera_controls.h"
#include "client/control/shooter/shooter_player_character_controller.h"
#include "client/ui/items/ui_ammo_amount.h"
#include "client/ui/items/ui_character_hotkey.h"
#include "client/ui/items/ui_character_hotkeys.h"
#include "client/ui/scenes/hud_fixture.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/input/input.h"
#include "engine/input/input_injector.h"
#include "engine/input/input_settings.h"
#include "engine/net/local_transport.h"
#include "engine/net/network_identity.h"
#include "engine/net/network_manager.h"
#include "engine/render/camera.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/data/items/ammo_type.h"
#include "game/data/items/base_item.h"
#include "game/data/items/equipment_types.h"
#include "game/data/items/usable_items.h"
#include "game/data/items/weapon_item.h"
#include "game/data/skills/guild_skill.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/default_gameplay_rule.h"
#include "game/rules/default_inventory_manager.h"
#include "game/rules/guild_data.h"
#include "game/rules/social_system_setting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hotkey_hud_fixture {

class HostManager : public Engine::NetworkManager {
protected:
    std::shared_ptr<Engine::Transport> MakeTransport(bool) override
    {
        // The argument is ignored: whichever kind of transport is asked for, a new local one is
        // made.
        return std::make_shared<Engine::LocalTransport>();
    }
};

/// Steps the player's entity every frame, as the game's network manager steps its entities in the program (its
/// caches are rebuilt there after every change).
class EntityStepper : public Engine::Component {
public:
    Engine::Ref<Korvane::BaseGameEntity> entity;

protected:
    void Update() override
    {
        // The reference is empty between AddComponent and the assignment in SetUp, and an update
        // in that gap does nothing.
        if (entity)
            entity->DoUpdate();
    }
};

// Ties the template to its instance: SetUp puts this id on the template's identity and later asks
// the host to instantiate the same id.
inline constexpr int32_t PlayerAsset = 9301;

/// A survivor with room for health, which it has no class data to give it.
class Survivor : public Korvane::PlayerCharacterEntity {
public:
    // SetUp starts health at 50, which leaves 150 points of room under this cap, while stamina,
    // food and water start full at their 100.
    int32_t MaxHp() const override { return 200; }
    int32_t MaxStamina() const override { return 100; }
    int32_t MaxFood() const override { return 100; }
    int32_t MaxWater() const override { return 100; }
};

// Fills in only the name and the positive button; the axis keeps its defaults for everything else.
inline Engine::InputAxis Button(const std::string& name, const std::string& key)
{
    Engine::InputAxis axis;
    axis.name = name;
    axis.positiveButton = key;
    return axis;
}

/// The authored HUD over a host whose local player owns its survivor, bound to the shooter controller; the content's
/// bandage, patrol rifle and a box of its rounds are registered, and keys and the mouse are injected.
class HotkeyHudTest : public hud_fixture::HudTest {
protected:
    void SetUp() override
    {
        HudTest::SetUp();
        Engine::Ref<Engine::InputSettings> settings = Engine::DataAsset::Create<Engine::InputSettings>("input");
        for (const auto& [name, key] :
             std::vector<std::pair<std::string, std::string>>{{"Fire1", "mouse 0"}, {"Reload", "r"}})
            settings->axes.push_back(Button(name, key));
        Engine::Input::SetSettings(settings);

        // The instance comes from the base fixture, so HudTest::SetUp has to run before these
        // rules are put on it.
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        instance->gameplayRule = Engine::DataAsset::Create<Korvane::DefaultGameplayRule>("rule");
        instance->noInventoryWeightLimit = true;
        bandage = Register<Korvane::BaseItem>("data/items/bandage.json");
        rifle = Register<Korvane::WeaponItem>("data/weapons/patrol_rifle.json");
        rounds = Engine::DataAsset::Create<Korvane::AmmoItem>("rounds_556");
        // The rounds take their ammo type from the rifle's weapon type, so the two match; the
        // rifle has to be loaded before this line.
        rounds->ammoType = rifle->weaponType->ammoType;
        rounds->maxStack = 120;
        // An entry already filed under the same id is replaced, so the registry holds this test's
        // rounds.
        Korvane::GameInstance::Items().insert_or_assign(rounds->DataId(), Engine::Ref<Korvane::BaseItem>(rounds));

        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("survivor");
        // The id goes on the identity before the template is registered, because the host is asked
        // for that id below.
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<Survivor>();
        host = &Engine::CreateObject("host").AddComponent<HostManager>();
        host->RegisterSpawnable(playerTemplate);
        ASSERT_TRUE(host->StartHost(true));
        StepFrame();
        Engine::Ref<Engine::NetworkIdentity> identity =
            host->InstantiateSpawnable(PlayerAsset, {0, 0, 0}, Engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(identity);
        // Spawning for the local client's connection is what makes the host's own client the
        // owner, which the next assertion checks.
        ASSERT_TRUE(host->Spawn(*identity, 0, host->LocalClientConnectionId()));
        player = identity->GetComponent<Survivor>();
        ASSERT_TRUE(player && player->IsOwnerClient());
        player->SetCurrentHp(50);
        player->SetCurrentStamina(100);
        player->SetCurrentFood(100);
        player->SetCurrentWater(100);
        Engine::CreateObject("entity stepper").AddComponent<EntityStepper>().entity =
            Engine::Ref<Korvane::BaseGameEntity>(*player);

        Engine::SceneObject& rigTemplate = Engine::CreateTemplate("camera rig");
        rigTemplate.AddComponent<Engine::Camera>();
        Korvane::FollowCameraControls& rig = rigTemplate.AddComponent<Korvane::FollowCameraControls>();
        Engine::SceneObject& controllerObject = Engine::CreateObject("controller");
        // The controller is added to an inactive object and activated only once its camera prefab
        // is assigned, so its start-up finds the prefab in place.
        controllerObject.SetActive(false);
        controller = controllerObject.AddComponent<Korvane::ShooterPlayerCharacterController>();
        controller->gameplayCameraPrefab = rig;
        controllerObject.SetActive(true);
        controller->SetPlayingCharacterEntity(Engine::Ref<Korvane::BasePlayerCharacterEntity>(*player));
        // Two ordinary frames let the controller take up its new character before one long step
        // moves the clock by 3.5 seconds.
        StepFrames(2);
        StepFrame(3.5);  // past the start immunity and the first use delay
    }

    void TearDown() override
    {
        // Both are cleared before the base teardown, while the objects they refer to are still
        // there; left set, they would carry over into the next test.
        Korvane::GameInstance::SetPlayingCharacter(nullptr);
        Korvane::GameInstance::Items().clear();
        HudTest::TearDown();
    }

    // The key has to name existing content that derives from BaseItem, as the loaded item is used
    // without a check. The item returned is the one registered.
    template <class T>
    Engine::Ref<T> Register(const std::string& key)
    {
        Engine::Ref<T> item = catalog.Load<T>(key);
        Korvane::GameInstance::Items().insert_or_assign(item->DataId(), Engine::Ref<Korvane::BaseItem>(item));
        return item;
    }

    /// The HUD's slot of the given position (1 for the key 1).
    static Engine::Ref<Korvane::UICharacterHotkey> Slot(int position)
    {
        // The position becomes part of the object's name, so Slot(2) looks for Hotkey2. The HUD
        // has to be loaded first, since the result is used at once.
        return Engine::Testing::UIDriver::FindByPath("Screen/GameplayHUD/Hotkeys/Hotkey" + std::to_string(position))
            ->GetComponent<Korvane::UICharacterHotkey>();
    }

    /// Steps until the condition holds, at most `frames` frames of `seconds` each.
    template <class F>
    bool StepUntil(F&& condition, int frames = 60, double seconds = 1.0 / 30)
    {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // again after the loop, so the last step counts. With the defaults it gives up after 60
        // frames of 1/30 second, which is 2 simulated seconds.
        for (int i = 0; i < frames && !condition(); ++i)
            StepFrame(seconds);
        return condition();
    }

    /// Puts the rifle with a full magazine in the right hand and `carried` rounds in the bag.
    void HoldRifle(int32_t carried)
    {
        Korvane::CharacterItem weapon = Korvane::CharacterItem::Create(*rifle);
        weapon.ammoDataId = rounds->DataId();
        weapon.ammo = rifle->ammoCapacity;
        Korvane::EquipWeapons hands;
        hands.rightHand = weapon;
        player->SetEquipWeapons(hands);
        // This replaces the whole bag, so bandages given earlier are gone. The rounds go in as one
        // entry; keep the number within the stack size of 120 set in SetUp.
        player->SetNonEquipItems({Korvane::CharacterItem::Create(*rounds, 1, carried)});
        // Rebuilds the caches now, so a test can rely on the new items without first waiting for
        // the stepper's next frame.
        player->ForceMakeCaches();
    }

    // Counts the rounds in the weapon's magazine, not those carried in the bag.
    int32_t Ammo() const { return player->EquipWeapons().rightHand.ammo; }

    /// Registers the rallying cry and makes the player's client a member of a guild that learned it to `level`.
    Engine::Ref<Korvane::GuildSkill> JoinGuildThatLearnedRally(int32_t level)
    {
        const Engine::Ref<Korvane::GuildSkill> rally =
            catalog.Load<Korvane::GuildSkill>("data/guild_skills/rallying_cry.json");
        Korvane::GameInstance::GuildSkills().insert_or_assign(rally->DataId(), rally);
        // The guild's id, 2, has to equal the one given to the player below, or the player and the
        // joined guild would disagree.
        auto guild = std::make_shared<Korvane::GuildData>(2, "Wardens", player->Id(),
                                                          Korvane::SocialSystemSetting::DefaultGuildMemberRoles());
        // The level is stored under the same DataId that the skill was registered with above, so
        // one key finds both.
        guild->SetSkillLevel(rally->DataId(), level);
        player->SetGuildId(2);
        Korvane::GameInstance::SetJoinedGuild(guild);
        return rally;
    }

    // Content is looked up under DRAVEL_SOURCE_DIR, or under the working directory when that is
    // unset. The null test is needed because a path cannot be built from a null pointer.
    Engine::AssetCatalog catalog{
        {std::filesystem::path(std::getenv("DRAVEL_SOURCE_DIR") != nullptr ? std::getenv("DRAVEL_SOURCE_DIR") : ".") /
         "content"}};
    Engine::Ref<Korvane::BaseItem> bandage;
    Engine::Ref<Korvane::WeaponItem> rifle;
    Engine::Ref<Korvane::AmmoItem> rounds;
    // Null until SetUp adds the component to its scene object; the fixture does not delete it.
    HostManager* host = nullptr;
    Engine::Ref<Survivor> player;
    Engine::Ref<Korvane::ShooterPlayerCharacterController> controller;
    Engine::InputInjector input;
};

}  // namespace hotkey_hud_fixture
