/*
 * Checks a player character on a test server: hotkeys, item use, quests, party protection,
 * metadata, saved rotation, action gates, death drops and respawn, and the loading of its
 * templates. The fixture fills registries shared by the whole process with a game instance, a map
 * and five items, and spawns one player that the tests call directly. Tests change the player or
 * the map, step frames where a time limit has to pass, and read the player's state back. The two
 * loading tests also put an asset catalog in place and withdraw it before it is destroyed.
 */
#include "entity_test_support.h"

#include "game/assets/asset_reference_kinds.h"
#include "game/assets/remote_assets_manager.h"
#include "game/character/character_item.h"
#include "game/character/player_value_records.h"
#include "game/character/small_records.h"
#include "game/data/attribute.h"
#include "game/data/buff_type.h"
#include "game/data/character_appearance.h"
#include "game/data/items/usable_items.h"
#include "game/data/status_effect.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/data/world/quest.h"
#include "game/entities/combat/damageable_hit_box.h"
#include "game/entities/entity_info.h"
#include "game/entities/player/player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/instance/ui_text_keys.h"
#include "game/models/character_model_manager.h"
#include "game/models/tps/tps_character_model.h"
#include "game/network/base_game_network_manager.h"
#include "game/network/client_generic_actions.h"
#include "game/rules/default_inventory_manager.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/base/describe.h"
#include "engine/base/file_io.h"
#include "engine/physics/collider.h"
#include "engine/render/model_asset.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"
#include "support/scratch_folder.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace player_character_test {

using namespace entity_test_support;
using Korvane::CharacterItem;
using Korvane::DeadPunishmentType;
using Korvane::HotkeyType;
using Korvane::ItemDropSource;
using Korvane::PlayerItemDropMode;

/// A 3D player character whose commands the test sends as the server receives them.
class TestPlayer : public Korvane::PlayerCharacterEntity {
public:
    // Fixed, so a full-health player needs no class or level data.
    int32_t MaxHp() const override { return 100; }
    void AssignHotkey(std::string id, HotkeyType type, std::string relateId)
    {
        CmdAssignHotkey(std::move(id), type, std::move(relateId));
    }
};

/// A movement that keeps the 2D facing it is given, as a 2D game's movement does.
class FacingMovement : public RecordingMovement {
public:
    // Both overrides work on this one field, so a test can set a facing, read the rotation made
    // from it, overwrite it and see what the rotation restores.
    Korvane::DirectionVector2 facing{0.0f, -1.0f};
    Korvane::DirectionVector2 Direction2D() const override { return facing; }
    void SetDirection2D(Korvane::DirectionVector2 value) override { facing = value; }
};

// Each id ties a template registered in SetUp to the Spawn call that asks for it. The first is
// also the EntityId expected of a player without metadata.
constexpr int32_t PlayerAsset = 821;
constexpr int32_t FacingPlayerAsset = 822;

// Gives each test one living player on a map. The items keep fixed places that Stack relies on: 0
// scrap, 1 canteen, 2 rifle, 3 vest and 4 relic, the one that the map excludes from drops.
class PlayerCharacterTest : public EntityNetTest {
protected:
    void SetUp() override
    {
        EntityNetTest::SetUp();
        Engine::SceneObject& playerTemplate = Engine::CreateTemplate("player");
        playerTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = PlayerAsset;
        playerTemplate.AddComponent<TestPlayer>();
        playerTemplate.AddComponent<RecordingMovement>();
        server->RegisterSpawnable(playerTemplate);
        Engine::SceneObject& facingTemplate = Engine::CreateTemplate("facing player");
        facingTemplate.AddComponent<Engine::NetworkIdentity>().hashAssetId = FacingPlayerAsset;
        facingTemplate.AddComponent<TestPlayer>();
        facingTemplate.AddComponent<FacingMovement>();
        server->RegisterSpawnable(facingTemplate);
        instance = Engine::MakeShared<Korvane::GameInstance>();
        Korvane::GameInstance::SetSingleton(instance);
        instance->inventoryManager = Engine::DataAsset::Create<Korvane::DefaultInventoryManager>("inventory_manager");
        // Without a weight limit, the outcome of an item test does not depend on what a stack
        // weighs.
        instance->noInventoryWeightLimit = true;
        map = Engine::DataAsset::Create<Korvane::MapInfo>("wasteland");
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo(map);
        for (const char* name : {"scrap", "canteen", "rifle", "vest", "relic"}) {
            auto item = Engine::DataAsset::Create<Korvane::JunkItem>(name);
            item->maxStack = 10;
            Korvane::GameInstance::Items().insert_or_assign(item->DataId(), item);
            items.push_back(item);
        }
        map->excludeItems.push_back(items[4]);
        player = Spawn<TestPlayer>(PlayerAsset);
        // A failed ASSERT leaves SetUp here and the test body is then not run, so the tests can
        // use player without checking it.
        ASSERT_TRUE(player);
        player->SetCurrentHp(100);
    }

    // The registries are static and would carry their entries into the next test. The player
    // reference is dropped first, before the base fixture's TearDown runs.
    void TearDown() override
    {
        player = {};
        Korvane::BaseGameNetworkManager::SetCurrentMapInfo({});
        Korvane::GameInstance::Items().clear();
        Korvane::GameInstance::Quests().clear();
        Korvane::GameInstance::StatusEffects().clear();
        Korvane::GameInstance::PlayerCharacterEntityMetaDataList().clear();
        Korvane::GameInstance::SetSingleton({});
        EntityNetTest::TearDown();
    }

    // Takes an index into items, 0 to 4, and not a data id.
    CharacterItem Stack(int item, int32_t amount = 1) const { return CharacterItem::Create(*items[item], 1, amount); }

    // Keeps the order of the list, so a comparison checks both which stacks are left and where
    // they stand. Amounts are not part of it.
    std::vector<int32_t> NonEquipDataIds() const
    {
        std::vector<int32_t> ids;
        for (int i = 0; i < player->NonEquipItems().Count(); ++i)
            ids.push_back(player->NonEquipItems().Get(i).dataId);
        return ids;
    }

    Engine::Ref<Korvane::GameInstance> instance;
    Engine::Ref<Korvane::MapInfo> map;
    std::vector<Engine::Ref<Korvane::JunkItem>> items;
    Engine::Ref<TestPlayer> player;
};

TEST_F(PlayerCharacterTest, HotkeysIgnoreUndefinedTypesLongTextsAndNewIdsBeyondTheLimit)
{
    // Each of these three calls breaks one rule: an undefined type, an id of 257 bytes, and a
    // related id of 257 bytes. The count afterwards shows that none left an entry.
    player->AssignHotkey("h0", static_cast<HotkeyType>(77), "x");
    player->AssignHotkey(std::string(257, 'h'), HotkeyType::Item, "x");
    player->AssignHotkey("h0", HotkeyType::Item, std::string(257, 'r'));
    EXPECT_EQ(player->Hotkeys().Count(), 0);

    // This entry takes index 0, so the loop's h1 to h255 land on indices 1 to 255 and fill the
    // list to 256. That is why h7 can be read at index 7 below.
    player->AssignHotkey(std::string(256, 'h'), HotkeyType::Skill, std::string(256, 'r'));
    EXPECT_EQ(player->Hotkeys().Count(), 1) << "256 bytes are still allowed";
    for (int i = 1; i < 256; ++i)
        player->AssignHotkey("h" + std::to_string(i), HotkeyType::Item, "scrap");
    ASSERT_EQ(player->Hotkeys().Count(), 256);
    player->AssignHotkey("one-too-many", HotkeyType::Item, "scrap");
    EXPECT_EQ(player->Hotkeys().Count(), 256);

    // The limit holds for new ids only: h7 is already in the list, so its entry is rewritten in
    // place and nothing is added.
    player->AssignHotkey("h7", HotkeyType::GuildSkill, "rally");
    EXPECT_EQ(player->Hotkeys().Count(), 256) << "a full list still reassigns a kept id";
    EXPECT_EQ(player->Hotkeys().Get(7).type, HotkeyType::GuildSkill);
    EXPECT_EQ(player->Hotkeys().Get(7).relateId, "rally");
}

TEST_F(PlayerCharacterTest, UseItemRefusesIndicesOutsideTheInventoryBeforeReadingThem)
{
    std::vector<Korvane::UITextKeys> messages;
    Korvane::ClientGenericActions::onClientReceiveGameMessage().AddListener(
        *player, [&messages](Korvane::UITextKeys key) { messages.push_back(key); });
    // With one stack, 0 is the only valid index. The loop tries one below it, the first past the
    // end and one far beyond.
    player->SetNonEquipItems({Stack(0)});
    for (int32_t index : {-1, 1, 1000}) {
        StepFrame(1.0);  // past the action rate limit
        EXPECT_FALSE(player->ValidateRequestUseItem(index)) << index;
    }
    // The listener captures the local messages by reference, so it has to be removed before that
    // vector goes out of scope.
    Korvane::ClientGenericActions::onClientReceiveGameMessage().RemoveListeners(*player);
    // Three equal messages show that each try was refused for its index and reported once.
    EXPECT_EQ(messages, std::vector<Korvane::UITextKeys>(3, Korvane::UITextKeys::UI_ERROR_INVALID_ITEM_INDEX));
}

// Completing first gives next, and taking next abandons the quests it lists, first among them. The
// complete entry has to survive that, since it is what stops a second reward.
TEST_F(PlayerCharacterTest, CompletedQuestStaysCompleteWhenItsNextQuestAbandonsIt)
{
    auto first = Engine::DataAsset::Create<Korvane::Quest>("first");
    auto next = Engine::DataAsset::Create<Korvane::Quest>("next");
    first->nextAssignQuests.push_back(next);
    next->abandonQuests.push_back(first);
    first->rewardStatPoints = 2;
    Korvane::GameInstance::Quests().insert_or_assign(first->DataId(), first);
    Korvane::GameInstance::Quests().insert_or_assign(next->DataId(), next);

    player->AcceptQuest(first->DataId());
    ASSERT_EQ(player->Quests().Count(), 1);
    EXPECT_TRUE(player->CompleteQuest(first->DataId(), 0));

    ASSERT_EQ(player->Quests().Count(), 2) << "the complete entry is kept and the next quest given";
    EXPECT_EQ(player->Quests().Get(0).dataId, first->DataId());
    EXPECT_TRUE(player->Quests().Get(0).isComplete);
    EXPECT_EQ(player->Quests().Get(1).dataId, next->DataId());
    EXPECT_FALSE(player->Quests().Get(1).isComplete);
    EXPECT_EQ(player->StatPoint(), 2.0f);
    EXPECT_FALSE(player->CompleteQuest(first->DataId(), 0)) << "and it is rewarded once";
    // A second reward of 2 points would have made this 4.
    EXPECT_EQ(player->StatPoint(), 2.0f);
    next->abandonQuests.clear();  // the two quests name each other: let them go
}

// The strength entry of amount 4 disappears and comes back as 4 stat points. The test gives the
// quest no reward points, so the total is what was handed back.
TEST_F(PlayerCharacterTest, AQuestThatResetsAttributesHandsTheirPointsBack)
{
    auto strength = Engine::DataAsset::Create<Korvane::Attribute>("strength");
    Korvane::GameInstance::Attributes().insert_or_assign(strength->DataId(), strength);
    auto rebirth = Engine::DataAsset::Create<Korvane::Quest>("rebirth");
    rebirth->resetAttributes = true;
    Korvane::GameInstance::Quests().insert_or_assign(rebirth->DataId(), rebirth);
    player->SetAttributes({Korvane::CharacterAttribute::Create(strength->DataId(), 4)});
    player->AcceptQuest(rebirth->DataId());
    ASSERT_TRUE(player->CompleteQuest(rebirth->DataId(), 0));
    EXPECT_EQ(player->Attributes().Count(), 0);
    EXPECT_EQ(player->StatPoint(), 4.0f);
    // Attributes are not among the registries that TearDown empties, so the test that fills this
    // one clears it.
    Korvane::GameInstance::Attributes().clear();
}

TEST_F(PlayerCharacterTest, FormerPartyMembersCannotHurtForThreeSecondsAfterTheExit)
{
    // Leaving a party is setting the id to 0. The id held until then is kept in PartyIdBeforeExit,
    // and attackers of that party are refused for a while.
    player->SetPartyId(5);
    player->SetPartyId(0);
    EXPECT_EQ(player->PartyIdBeforeExit, 5);
    // One attacker carries party 5 and the other party 6, so refusing only the first is due to the
    // party just left.
    Korvane::EntityInfo formerMate("BasePlayerCharacterEntity", 90, "mate", 0, 0, 5, 0, false);
    Korvane::EntityInfo stranger("BasePlayerCharacterEntity", 91, "stranger", 0, 0, 6, 0, false);
    EXPECT_FALSE(player->CanReceiveDamageFrom(formerMate));
    EXPECT_TRUE(player->CanReceiveDamageFrom(stranger));
    // Goes just past the three seconds, after which the former mate counts like the stranger.
    StepFrame(3.1);
    EXPECT_TRUE(player->CanReceiveDamageFrom(formerMate));
}

// Metadata covers the player's own values without overwriting them: setting its id switches the
// answers to the kind, and setting 0 brings back the race that was given to the player.
TEST_F(PlayerCharacterTest, MetaDataSuppliesRaceClassesAndRequirementOnlyWhileItsIdIsSet)
{
    const auto ownRace = Engine::DataAsset::Create<Korvane::CharacterRace>("own race");
    const auto kindRace = Engine::DataAsset::Create<Korvane::CharacterRace>("kind race");
    const auto kindClass = Engine::DataAsset::Create<Korvane::PlayerCharacter>("kind class");
    const auto kind = Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("kind");
    kind->race = kindRace;
    kind->characterDatabases = {kindClass};
    kind->unlockRequirement.progression = 4;
    const Engine::Ref<Korvane::PlayerCharacterEntityMetaData> kinds[] = {kind};
    Korvane::GameInstance::AddPlayerCharacterEntityMetaDataList(kinds);
    player->SetRace(ownRace);
    // The same object seen as its base type, so the race checks also show what code that knows
    // only the base will get.
    Korvane::BaseCharacterEntity& character = *player;

    EXPECT_EQ(character.Race(), ownRace);
    EXPECT_TRUE(player->CharacterDatabases().empty());
    EXPECT_EQ(player->UnlockRequirement().progression, 0);
    // With no metadata id, the player is identified by the asset id of its template; later the
    // kind's id takes its place.
    EXPECT_EQ(player->EntityId(), PlayerAsset);

    player->SetMetaDataId(kind->DataId());
    EXPECT_EQ(character.Race(), kindRace) << "the kind's race, also through the base character";
    EXPECT_EQ(player->IndexOfCharacterDatabase(kindClass->DataId()), 0);
    EXPECT_EQ(player->UnlockRequirement().progression, 4);
    EXPECT_EQ(player->EntityId(), kind->DataId());
    EXPECT_EQ(player->UnHashedDataId(), kind->Id());

    player->SetMetaDataId(0);
    EXPECT_EQ(character.Race(), ownRace);
}

// The first part saves and reads plain angles. In 2D the player has a facing instead, so angles
// are made from the facing and must turn back into the same facing when they are set.
TEST_F(PlayerCharacterTest, SavedRotationReadsBackInTheEngineAnglesAndEveryTwoDimensionalFacing)
{
    player->SetCurrentRotation(glm::vec3(0, 120, 0));
    const glm::vec3 stored = player->CurrentRotation();
    EXPECT_NEAR(stored.x, 0.0f, 1e-3f);
    EXPECT_NEAR(stored.y, 120.0f, 1e-3f) << "a record keeps the yaw it was saved with";
    EXPECT_NEAR(stored.z, 0.0f, 1e-3f);

    // Needs no undoing, because SetUp makes a new game instance for each test.
    instance->dimensionType = Korvane::DimensionType::Dimension2D;
    Engine::Ref<TestPlayer> flat = Spawn<TestPlayer>(FacingPlayerAsset);
    ASSERT_TRUE(flat);
    auto movement = flat->Owner().GetComponent<FacingMovement>();
    ASSERT_TRUE(movement);
    // Four facings along the axes and one oblique, also of length 1, since 0.36 + 0.64 = 1.
    for (const Engine::Vec2 facing : {Engine::Vec2(0, 1), Engine::Vec2(0, -1), Engine::Vec2(1, 0), Engine::Vec2(-1, 0),
                                      Engine::Vec2(0.6f, -0.8f)}) {
        SCOPED_TRACE(testing::Message() << facing.x << "," << facing.y);
        movement->facing = Korvane::DirectionVector2(facing);
        const glm::vec3 angles = flat->CurrentRotation();
        // Each angle has to be a finite number from 0 up to but not including 360, so NaN,
        // negative angles and 360 itself all fail.
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::isfinite(angles[i]));
            EXPECT_GE(angles[i], 0.0f);
            EXPECT_LT(angles[i], 360.0f);
        }
        // Without this reset the old facing would still be there, and the check would pass even if
        // SetCurrentRotation did nothing.
        movement->facing = Korvane::DirectionVector2();
        flat->SetCurrentRotation(angles);
        const Engine::Vec2 back = movement->facing.ToVector2();
        // A component that lands on the neighbouring hundredth, such as 0.59 for 0.6, is still
        // within the 0.011 allowed.
        EXPECT_NEAR(back.x, facing.x, 0.011f) << "the facing is kept in hundredths";
        EXPECT_NEAR(back.y, facing.y, 0.011f);
    }
}

// The three causes are tried one at a time, and the first two are undone before the next, so a
// closed gate points to the cause being tested.
TEST_F(PlayerCharacterTest, GatesCloseWhileItemsUpdateWhileWarpingAndWhenDead)
{
    EXPECT_TRUE(player->CanManageItem());
    EXPECT_TRUE(player->CanDropItem());
    player->IsUpdatingItems = true;
    EXPECT_FALSE(player->CanManageItem());
    EXPECT_FALSE(player->CanEquipItem());
    EXPECT_FALSE(player->CanDropItem());
    EXPECT_FALSE(player->CanPickup());
    EXPECT_FALSE(player->CanSellItem());
    player->IsUpdatingItems = false;
    player->SetIsWarping(true);
    EXPECT_FALSE(player->CanDoActions());
    EXPECT_FALSE(player->CanMoveItem());
    EXPECT_FALSE(player->CanUseItem());
    player->SetIsWarping(false);
    // Killed is not called here: zero health alone is enough to close these gates.
    player->SetCurrentHp(0);
    EXPECT_FALSE(player->CanDropItem());
    EXPECT_FALSE(player->CanPickup());
}

// The mode set for an item group decides whether that group takes part in a given kind of death,
// and decrease caps how many entries are selected.
TEST_F(PlayerCharacterTest, DeathDropSelectionFollowsTheMapGroupsAndHighestIndexFirst)
{
    // Three weapons in all: both hands of the first set and one hand of the second.
    player->SetSelectableWeaponSets({Korvane::EquipWeapons{Stack(2), Stack(2)}, Korvane::EquipWeapons{{}, Stack(2)}});
    // Leaving out the excluded relic, three of the four stacks can drop. The last holds 3 scrap
    // but counts as one entry.
    player->SetNonEquipItems({Stack(0), Stack(4), Stack(1), Stack(0, 3)});

    // One row holds the two modes put on the map, the kind of death and the cap passed to the
    // selection, and the number of entries it must return.
    struct Case {
        PlayerItemDropMode weapons, nonEquip;
        DeadPunishmentType type;
        int32_t decrease;
        size_t expected;
    };
    // A cap of 9 lets all three stacks go, 2 lets two go and 0 none. The last two rows differ only
    // in the kind of death: a duel drops nothing, while PK drops the three weapons.
    const Case cases[] = {
        {PlayerItemDropMode::None, PlayerItemDropMode::None, DeadPunishmentType::PK, 9, 0},
        {PlayerItemDropMode::None, PlayerItemDropMode::AlwaysDrop, DeadPunishmentType::Unspecified, 0, 0},
        {PlayerItemDropMode::None, PlayerItemDropMode::AlwaysDrop, DeadPunishmentType::Unspecified, 9, 3},
        {PlayerItemDropMode::None, PlayerItemDropMode::AlwaysDrop, DeadPunishmentType::Unspecified, 2, 2},
        {PlayerItemDropMode::PkPunishmentDrop, PlayerItemDropMode::None, DeadPunishmentType::Duel, 9, 0},
        {PlayerItemDropMode::PkPunishmentDrop, PlayerItemDropMode::None, DeadPunishmentType::PK, 9, 3},
    };
    for (const Case& c : cases) {
        map->playerDeadDropsEquipWeapons = c.weapons;
        map->playerDeadDropsNonEquipItems = c.nonEquip;
        const std::vector<Korvane::ItemDropData> selected = player->SelectDeathDropItems(c.type, c.decrease);
        EXPECT_EQ(selected.size(), c.expected) << static_cast<int>(c.type) << " " << c.decrease;
        // Going from the highest index down, a removal never shifts an entry that is still to be
        // removed. With stacks 3, 2 and 0 selected, taking out 3 leaves 2 and 0 where they were.
        for (size_t i = 1; i < selected.size(); ++i)
            EXPECT_GE(selected[i - 1].index, selected[i].index);
        for (const Korvane::ItemDropData& selection : selected)
            EXPECT_NE(selection.item.dataId, items[4]->DataId()) << "the map excludes the relic";
    }

    map->playerDeadDropsEquipWeapons = PlayerItemDropMode::AlwaysDrop;
    map->playerDeadDropsNonEquipItems = PlayerItemDropMode::AlwaysDrop;
    const std::vector<Korvane::ItemDropData> all = player->SelectDeathDropItems(DeadPunishmentType::Unspecified, 9);
    ASSERT_EQ(all.size(), 6u) << "both hands of every weapon set, and every non-excluded stack";
    // Selecting leaves the player unchanged, which is why the rows above could select again and
    // again; this call is what takes the entries off.
    const std::vector<CharacterItem> removed = player->RemoveDeathDropItems(all);
    EXPECT_EQ(removed.size(), 6u);
    EXPECT_EQ(NonEquipDataIds(), (std::vector<int32_t>{items[4]->DataId()}));
    for (int set = 0; set < 2; ++set) {
        // A data id of 0 marks an empty hand.
        EXPECT_EQ(player->SelectableWeaponSets().Get(set).rightHand.dataId, 0);
        EXPECT_EQ(player->SelectableWeaponSets().Get(set).leftHand.dataId, 0);
    }
    EXPECT_EQ(player->SelectableWeaponSets().Count(), 2) << "a dropped weapon leaves an empty hand, not a gap";
}

// Takes the player through one death in order: a running buff, zero health, Killed, one frame,
// then health again and the respawn.
TEST_F(PlayerCharacterTest, BuffedPlayerDiesKeepsItemsThatNothingCanCarryAndRespawnsImmune)
{
    auto bleed = Engine::DataAsset::Create<Korvane::StatusEffect>("bleed");
    // Far longer than the single frame stepped here, so the buff is still running when the player
    // dies.
    bleed->buff.duration.baseAmount = 30;
    Korvane::GameInstance::StatusEffects().insert_or_assign(bleed->DataId(), bleed);
    map->playerDeadDropsNonEquipItems = PlayerItemDropMode::AlwaysDrop;
    player->SetNonEquipItems({Stack(0, 3), Stack(1)});

    player->ApplyBuff(bleed->DataId(), Korvane::BuffType::StatusEffect, 1, Korvane::EntityInfo::Empty,
                      CharacterItem::Empty);
    ASSERT_EQ(player->Buffs().Count(), 1);

    player->SetCurrentFood(0);
    player->SetCurrentHp(0);
    // Health is already 0 at this call, and the empty info stands for a death without a killer.
    player->Killed(Korvane::EntityInfo::Empty);
    StepFrame();
    EXPECT_GT(player->LastDeadTime(), 0);
    EXPECT_FALSE(player->CanDropItem());
    EXPECT_EQ(NonEquipDataIds(), (std::vector<int32_t>{items[0]->DataId(), items[1]->DataId()}))
        << "with no drop entity to carry them, the items stay on the character";
    // The selection still finds an entry to drop, so the items stayed for want of something to
    // carry them and not because the map left them out.
    EXPECT_EQ(player->SelectDeathDropItems(DeadPunishmentType::Unspecified, 1).size(), 1u);

    // Health comes back before OnRespawn, so the player is alive again when its invincibility is
    // checked.
    player->SetCurrentHp(player->MaxHp());
    player->OnRespawn();
    EXPECT_GT(player->RespawnInvincibleCountDown, 0.0f);
}

// Loads the game's own template instead of the one built in SetUp, and checks the layers, hit
// boxes, model and animator that come with it.
TEST_F(PlayerCharacterTest, TheAuthoredTemplateLoadsWithItsColliderOnTheEntityObject)
{
    const char* source = std::getenv("DRAVEL_SOURCE_DIR");
    if (source == nullptr)
        GTEST_SKIP() << "needs DRAVEL_SOURCE_DIR, which ctest sets";
    // The survivor's model and clips come from the art that the build makes beside the tests (<build>/art).
    const std::filesystem::path art = std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
    // The scene manager is given a pointer to this local catalog, so it has to be withdrawn before
    // the test ends.
    Engine::AssetCatalog catalog(std::vector<std::filesystem::path>{std::filesystem::path(source) / "content", art});
    // The loaders are put on the catalog before the template is loaded, because the template leads
    // on to models.
    Engine::RenderAssets::RegisterLoaders(catalog);
    Engine::SceneManager::UseAssetCatalog(&catalog);
    Engine::ClipLibrary::AddRoot(std::filesystem::path(source) / "content");
    Engine::ClipLibrary::AddRoot(art);
    const Korvane::AssetReferenceComponent<Korvane::PlayerCharacterEntity> reference(
        "templates/characters/player_character.json");
    const Engine::Ref<Korvane::PlayerCharacterEntity> entity =
        Korvane::RemoteAssetsManager::GetOrLoadAsset<Korvane::PlayerCharacterEntity>(reference);
    ASSERT_TRUE(entity);
    EXPECT_TRUE(entity->Owner().GetComponent<Engine::NetworkIdentity>());
    EXPECT_TRUE(entity->Owner().GetComponent<Engine::Collider>()) << "searches take the entity from the collider";
    EXPECT_EQ(entity->Owner().Layer(), instance->playerLayer.LayerIndex());
    std::vector<Engine::Ref<Korvane::CharacterHitBox>> boxes =
        entity->GetComponentsInChildren<Korvane::CharacterHitBox>(true);
    // An ASSERT, because the checks below index both boxes. The head is expected first and the
    // body second.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->position, Korvane::HitBoxPosition::Head);
    EXPECT_EQ(boxes[1]->position, Korvane::HitBoxPosition::Body);
    EXPECT_GT(boxes[0]->damageRate, boxes[1]->damageRate) << "a head shot counts more";
    for (const auto& box : boxes) {
        EXPECT_EQ(box->Owner().Layer(), instance->playerLayer.LayerIndex());
        EXPECT_TRUE(box->Owner().GetComponent<Engine::Collider>());
    }

    // The body: the survivor on the third-person model, and the hands for the owner's first-person view.
    auto manager = entity->Owner().GetComponent<Korvane::CharacterModelManager>();
    ASSERT_TRUE(manager);
    auto model = manager->mainTpsModel.As<Korvane::TpsCharacterModel>();
    ASSERT_TRUE(model);
    // The model hangs directly under the entity and not deeper in the tree.
    EXPECT_EQ(&model->GetTransform().Parent()->Owner(), &entity->Owner());
    EXPECT_TRUE(model->settings);
    // The art faces -z once loaded: the body and the first-person hands are turned to the entity's forward.
    EXPECT_NEAR((model->GetTransform().LocalRotation() * glm::vec3(0, 0, -1)).z, 1.0f, 1e-4f);
    // A half turn about y takes -z to +z, the same result as the body's rotation gives.
    EXPECT_NEAR(manager->fpsModelRotationOffsets.y, 180.0f, 1e-4f);
    ASSERT_TRUE(model->Owner().GetComponent<Engine::Animator>());
    EXPECT_TRUE(model->Owner().GetComponent<Engine::Animator>()->controller);
    EXPECT_EQ(manager->remoteFpsModelPrefab.AssetId(), "templates/characters/survivor/fp_hands_model.json");

    // The loaded assets are released while the catalog is still in place. The clip library's roots
    // are global, so they are cleared for the next test as well.
    Korvane::RemoteAssetsManager::ReleaseAll();
    Engine::SceneManager::UseAssetCatalog(nullptr);
    Engine::ClipLibrary::Clear();
}

// Writes a small template without a movement to a scratch folder. Its $type text decides that a 2D
// entity is made, although the reference asks only for the base player type.
TEST_F(PlayerCharacterTest, ATwoDimensionalPlayerTemplateLoadsByItsTypeName)
{
    const std::filesystem::path content = Engine::Testing::ScratchFolder("dravel-player-2d");
    std::filesystem::create_directories(content / "templates");
    Engine::FileIo::ReplaceFile(content / "templates" / "flat_player.json", R"({
        "name": "Flat Player",
        "components": [
            {"$type": "Engine.NetworkIdentity", "assetId": "templates/flat_player.json"},
            {"$type": "Korvane.PlayerCharacterEntity2D"}
        ]})");
    Engine::AssetCatalog catalog(std::vector<std::filesystem::path>{content});
    Engine::SceneManager::UseAssetCatalog(&catalog);
    const Korvane::AssetReferenceComponent<Korvane::BasePlayerCharacterEntity> reference("templates/flat_player.json");
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> entity =
        Korvane::RemoteAssetsManager::GetOrLoadAsset<Korvane::BasePlayerCharacterEntity>(reference);
    EXPECT_TRUE(entity.As<Korvane::PlayerCharacterEntity2D>());
    EXPECT_FALSE(entity && entity->Movement()) << "it stands still, with a warning";
    Korvane::RemoteAssetsManager::ReleaseAll();
    Engine::SceneManager::UseAssetCatalog(nullptr);
    // The folder is removed only after the assets are released and the catalog is withdrawn.
    std::filesystem::remove_all(content);
}

}  // namespace player_character_test
// These stand outside the namespace, so the names are written in full; the second name is the
// class that the first derives from.
DESCRIBE(player_character_test::TestPlayer, Korvane::PlayerCharacterEntity);
DESCRIBE(player_character_test::FacingMovement, entity_test_support::RecordingMovement);
