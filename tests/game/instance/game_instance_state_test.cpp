/*
 * Checks the answers GameInstance derives from its settings and static state: layer masks, play
 * state and its events, the refresh token, purchases and unlock requirements. It also covers
 * PatchDataManager, which exports a data asset as a record and writes marked records back into the
 * fields. Tests that need an instance wake one without a database and expect the error this logs
 * once loading starts. The other tests work on static functions and data assets alone. Registries,
 * callbacks and the catalog in use are static, so the order of setting and clearing them matters.
 */
#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/base/json.h"
#include "engine/device/data_folder.h"
#include "engine/device/environment.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/player_character_data.h"
#include "game/data/attribute.h"
#include "game/data/character_appearance.h"
#include "game/data/player_cosmetics.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "game/instance/patch_data_manager.h"
#include "support/logged_errors.h"
#include "support/scene_test.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace StateFixture {

/// A record with the kinds of field that patches meet: plain values, text, a nested record, a game data reference
/// and a list of references.
struct Nested {
    std::int32_t count = 0;
    std::string label;
};

// A game data asset that other assets can refer to, with one field for each kind of value a patch
// can meet. The default power of 1 matters: a test reads it as the sign that no patch was applied.
class PatchedData : public Korvane::Attribute {
public:
    std::int32_t power = 1;
    std::string motto;
    Nested nested;
    Engine::Ref<Korvane::Attribute> partner;
    std::vector<Engine::Ref<Korvane::Attribute>> partners;
};

DESCRIBE_RECORD(Nested, FIELDS(count, label));
// The names listed here are the keys of the exported records and of the patches, so renaming a
// field also changes the patch texts and lookups below.
DESCRIBE(PatchedData, Korvane::Attribute, FIELDS(power, motto, nested, partner, partners));

}  // namespace StateFixture

namespace {

using Korvane::GameInstance;
namespace PatchDataManager = Korvane::PatchDataManager;

class GameInstanceStateTest : public Engine::Testing::SceneTest {
protected:
    // The object is active, so Awake runs inside AddComponent with default settings. Fields that a
    // test sets on the returned instance are therefore changed after start-up.
    GameInstance& MakeInstance()
    {
        GameInstance& instance = Engine::CreateObject("Game").AddComponent<GameInstance>();
        return instance;
    }
};

// Changes the layer settings between calls and expects each mask to follow, which rules out masks
// computed once and kept.
TEST_F(GameInstanceStateTest, LayerMasksFollowTheSettingsAtEveryCall)
{
    Engine::Testing::ExpectLoggedError("No game database");
    GameInstance& game = MakeInstance();
    constexpr auto bit = [](int layer) { return 1u << layer; };
    EXPECT_EQ(game.GetDamageableLayerMask(), bit(17) | bit(18) | bit(20) | bit(13) | bit(14));
    // 0x804 is bit 11 plus bit 2: 2048 + 4. Layer 11 comes from the settings, while bit 2 remains
    // even when that list is emptied further down.
    EXPECT_EQ(game.GetIgnoreRaycastLayerMask(), 0x804u);
    EXPECT_EQ(game.GetAttackObstacleLayerMask(), 1u);
    // The mask for hits on damageable entities is the damageable layers joined with the attack
    // obstacles, here bit 0.
    EXPECT_EQ(game.GetDamageEntityHitLayerMask(), game.GetDamageableLayerMask() | 1u);
    EXPECT_TRUE(game.IsDamageableLayer(13));
    EXPECT_FALSE(game.IsDamageableLayer(19));
    EXPECT_TRUE(game.IsLimitInventoryWeight());
    EXPECT_FALSE(game.IsLimitInventorySlot());

    // Layers 1, 2 and 4 never enter the build mask, a layer only ignored for raycasts does.
    game.npcLayer = Korvane::LayerField(4);
    const std::uint32_t build = game.GetBuildLayerMask();
    // 0x16 is bits 1, 2 and 4: 2 + 4 + 16.
    EXPECT_EQ(build & 0x16u, 0u);
    EXPECT_NE(build & bit(11), 0u);
    EXPECT_NE(build & bit(13), 0u);
    EXPECT_EQ(build & bit(17), 0u);
    // None of the bits 1, 4, 9 and 11 may count as ground for dropped items; 0x12 stands for the
    // first two of them.
    EXPECT_EQ(game.GetItemDropGroundDetectionLayerMask() & (bit(11) | 0x12u | bit(9)), 0u);
    EXPECT_EQ(game.GetGameEntityGroundDetectionLayerMask(), game.GetItemDropGroundDetectionLayerMask());
    EXPECT_EQ(game.GetHarvestableSpawnGroundDetectionLayerMask() & (bit(13) | bit(14)), 0u);

    game.ignoreRaycastLayers.clear();
    // Beyond the 32 bits of the mask, to test the wrapping: 35 - 32 = 3.
    game.attackObstacleLayers = {Korvane::LayerField(35)};
    EXPECT_EQ(game.GetIgnoreRaycastLayerMask(), 4u);
    EXPECT_EQ(game.GetAttackObstacleLayerMask(), bit(3));  // 35 wraps to 3
    EXPECT_EQ(game.MixWithAttackObstacleLayers(bit(7)), bit(7) | bit(3));
    StepFrame();
}

// First shows which setters raise events, then fills the static play state and wakes an instance
// to see what start-up resets.
TEST_F(GameInstanceStateTest, PlayStateEventsAndTheirResetAtStartUp)
{
    std::vector<std::string> seen;
    auto& owner = Engine::CreateObject("Listener");
    GameInstance::OnSetPlayingCharacterEvent().AddListener(
        owner, [&](const std::shared_ptr<Korvane::IPlayerCharacterData>& character) {
            // The event is also raised for no character, so a listener must accept an empty
            // pointer.
            seen.push_back(character ? character->Id() : "none");
        });
    GameInstance::OnSetPlayingUserHandleEvent().AddListener(
        owner, [&](const Korvane::UserHandleData& handle) { seen.push_back("handle " + handle.handleName); });

    auto record = std::make_shared<Korvane::PlayerCharacterData>();
    record->SetId("c1");
    GameInstance::SetPlayingCharacter(record);
    EXPECT_EQ(GameInstance::SelectedCharacterId(), "c1");
    // Setting the same record again raises the event again: there is no check for a change, hence
    // the two "c1" entries below.
    GameInstance::SetPlayingCharacter(record);
    GameInstance::SetPlayingCharacter(nullptr);
    // Clearing the character empties the selected id too, as it follows the playing character.
    EXPECT_EQ(GameInstance::SelectedCharacterId(), "");
    GameInstance::SetUserHandle({.id = "u", .handleName = "Ash"});
    EXPECT_EQ(seen, (std::vector<std::string>{"c1", "c1", "none", "handle Ash"}));

    GameInstance::SetPlayingCharacter(record);
    GameInstance::SetUserId("user");
    GameInstance::SetAccessToken("token");
    GameInstance::SetEnteringChannelPassword("secret");
    GameInstance::OpenedStorages()["1_c1"] = {Korvane::StorageId(Korvane::StorageType::Player, "c1"), {}};
    // Emptied just before the instance wakes, so that an event raised by the reset would be the
    // only thing in it.
    seen.clear();

    Engine::Testing::ExpectLoggedError("No game database");
    MakeInstance();
    // Reset directly, raising nothing; the channel choice stays.
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(GameInstance::PlayingCharacter());
    EXPECT_FALSE(GameInstance::UserId().has_value());
    EXPECT_FALSE(GameInstance::AccessToken().has_value());
    EXPECT_EQ(GameInstance::UserHandle(), Korvane::UserHandleData());
    EXPECT_TRUE(GameInstance::OpenedStorages().empty());
    // The channel password is not part of the reset. It stays from before start-up.
    EXPECT_EQ(GameInstance::EnteringChannelPassword(), "secret");
    StepFrame();
}

TEST_F(GameInstanceStateTest, TheRefreshTokenSurvivesInTheSecretStore)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dravel-refresh-token-test";
    // Leftovers of an aborted run could hold a token, and the first read below expects none.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    Engine::DataFolder::SetPath(folder);
    // Without a session bus the owner-only file serves, so no desktop keyring is touched.
    const std::optional<std::string> bus = Engine::ProcessEnvironment::Get("DBUS_SESSION_BUS_ADDRESS");
    Engine::ProcessEnvironment::Unset("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_EQ(GameInstance::RefreshToken(), "");
    GameInstance::SetRefreshToken("refresh-1");
    EXPECT_EQ(GameInstance::RefreshToken(), "refresh-1");
    // Storing an empty token works as removal: the next read gives the same answer as before
    // anything was stored.
    GameInstance::SetRefreshToken("");
    EXPECT_EQ(GameInstance::RefreshToken(), "");
    // If the variable was not set at the start, leaving it unset already restores the old state.
    if (bus)
        Engine::ProcessEnvironment::Set("DBUS_SESSION_BUS_ADDRESS", *bus);
    std::filesystem::remove_all(folder);
}

TEST_F(GameInstanceStateTest, PurchasesAreNotOfferedAndTheirCallbackRunsOnce)
{
    Engine::Testing::ExpectLoggedError("No game database");
    GameInstance& game = MakeInstance();
    int calls = 0;
    std::string message;
    // The callback is static but captures locals of this test by reference. The first result uses
    // it up, so it is not kept with references to variables that are gone.
    GameInstance::PurchaseCallback() = [&](bool success, const std::string& error) {
        ++calls;
        message = error;
        EXPECT_FALSE(success);
    };
    // Asking for a product neither calls nor drops the callback: it is still there after two
    // requests, and the count ends at 1.
    game.Purchase("gems");
    game.Purchase("gems");
    EXPECT_TRUE(GameInstance::PurchaseCallback());
    EXPECT_FALSE(GameInstance::IsPurchasingInitialized());
    GameInstance::PurchaseResult(false, "x");
    // Finds no callback any more, so this result goes nowhere: the count stays at 1 and the
    // message stays "x".
    GameInstance::PurchaseResult(false, "y");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(message, "x");
    EXPECT_TRUE(game.GetGameMapIds().empty());
    StepFrame();
}

TEST_F(GameInstanceStateTest, UnlockableRequirementsByTypeAndId)
{
    Engine::Testing::ExpectLoggedError("No game database");
    GameInstance& game = MakeInstance();
    // Presets have no data asset. Their id is the position in this list, so 0 is the locked one
    // and 1 the one for 50 soft currency.
    game.characterPresetUnlockRequirements = {{.isLocked = true, .progression = 3}, {.softCurrency = 50}};
    using Type = Korvane::UnlockableContentType;
    EXPECT_EQ(GameInstance::GetUnlockableContentRequirement(Type::CharacterPreset, 0).progression, 3);
    EXPECT_EQ(GameInstance::GetUnlockableContentRequirement(Type::CharacterPreset, 1).softCurrency, 50);
    // Positions outside the list, here -1 and 2, give a default requirement, which is not locked.
    EXPECT_FALSE(GameInstance::GetUnlockableContentRequirement(Type::CharacterPreset, -1).isLocked);
    EXPECT_FALSE(GameInstance::GetUnlockableContentRequirement(Type::CharacterPreset, 2).isLocked);
    EXPECT_EQ(GameInstance::GetUnlockableContentRequirements(Type::CharacterPreset).size(), 2u);

    const auto icon = Engine::DataAsset::Create<Korvane::PlayerIcon>("skull");
    icon->unlockRequirement.isLocked = true;
    const Engine::Ref<Korvane::PlayerIcon> icons[] = {icon};
    GameInstance::AddPlayerIcons(icons);
    // The cast makes both sides pointers to the same interface, since the asset and its interface
    // part need not share an address.
    EXPECT_EQ(GameInstance::GetUnlockableGameData(Type::Icon, icon->DataId()),
              static_cast<const Korvane::IUnlockableGameData*>(icon.Get()));
    EXPECT_TRUE(GameInstance::GetUnlockableContentRequirement(Type::Icon, icon->DataId()).isLocked);
    // Unknown content is open to everybody.
    EXPECT_FALSE(GameInstance::GetUnlockableContentRequirement(Type::Frame, icon->DataId()).isLocked);
    // A preset has a requirement but no object behind it, so this lookup returns null even for a
    // valid position.
    EXPECT_EQ(GameInstance::GetUnlockableGameData(Type::CharacterPreset, 0), nullptr);
    const auto icons2 = GameInstance::GetUnlockableContentRequirements(Type::Icon);
    ASSERT_EQ(icons2.size(), 1u);
    EXPECT_TRUE(icons2.at(icon->DataId()).isLocked);
    EXPECT_TRUE(GameInstance::GetUnlockableContentRequirements(Type::Skin).empty());
    StepFrame();
}

// Character entities can get their unlock requirement from metadata or from the entity inside a
// template file. This covers both sources, the precedence between them, and templates that give no
// answer.
TEST_F(GameInstanceStateTest, PlayerCharacterTemplatesAnswerAsUnlockableContentBehindTheirMetadata)
{
    Engine::Testing::ExpectLoggedError("No game database");
    // A second expected error: one of the template paths added below has no file.
    Engine::Testing::ExpectLoggedError("templates/missing.json");
    // The process id keeps test runs that happen at the same time from sharing, and deleting, one
    // folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / fmt::format("unlockable_templates_{}", ::getpid());
    std::filesystem::create_directories(root / "templates");
    // The stream is a temporary, so it is closed at the end of the statement and the file is
    // complete before the catalog reads it.
    std::ofstream(root / "templates/hero.json") << R"({"name": "Hero", "components": [
        {"$type": "Korvane.BasePlayerCharacterEntity",
         "unlockRequirement": {"isLocked": true, "progression": 7}}]})";
    std::ofstream(root / "templates/crate.json") << R"({"name": "Crate", "components": []})";
    Engine::AssetCatalog catalog({root});
    Engine::SceneManager::UseAssetCatalog(&catalog);
    MakeInstance();
    using Type = Korvane::UnlockableContentType;
    using Reference = Korvane::AssetReferenceBasePlayerCharacterEntity;

    const auto meta = Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("knight");
    meta->unlockRequirement.softCurrency = 90;
    const Engine::Ref<Korvane::PlayerCharacterEntityMetaData> metas[] = {meta};
    GameInstance::AddPlayerCharacterEntityMetaDataList(metas);
    auto& templates = GameInstance::RemotePlayerCharacterEntities();
    templates.insert_or_assign(11, Reference("templates/hero.json"));
    templates.insert_or_assign(12, Reference("templates/crate.json"));
    templates.insert_or_assign(13, Reference("templates/missing.json"));
    // A template under the metadata's id: the metadata wins, for one lookup and for the table.
    templates.insert_or_assign(meta->DataId(), Reference("templates/hero.json"));

    // The lookup goes through the template file to the entity component, whose requirement was
    // written there as progression 7.
    const Korvane::IUnlockableGameData* hero = GameInstance::GetUnlockableGameData(Type::CharacterEntity, 11);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->UnlockRequirement().progression, 7);
    EXPECT_EQ(GameInstance::GetUnlockableGameData(Type::CharacterEntity, meta->DataId()),
              static_cast<const Korvane::IUnlockableGameData*>(meta.Get()));
    // The crate loads, but it has no player character component, so it counts as unknown content
    // and its requirement is the open default.
    EXPECT_EQ(GameInstance::GetUnlockableGameData(Type::CharacterEntity, 12), nullptr);
    EXPECT_EQ(GameInstance::GetUnlockableGameData(Type::CharacterEntity, 99), nullptr);
    EXPECT_TRUE(GameInstance::GetUnlockableContentRequirement(Type::CharacterEntity, 11).isLocked);
    EXPECT_FALSE(GameInstance::GetUnlockableContentRequirement(Type::CharacterEntity, 12).isLocked);
    EXPECT_EQ(GameInstance::GetUnlockableContentRequirement(Type::CharacterEntity, meta->DataId()).softCurrency, 90);

    const auto table = GameInstance::GetUnlockableContentRequirements(Type::CharacterEntity);
    ASSERT_EQ(table.size(), 2u);  // the crate has no player entity; the missing file is logged and skipped
    EXPECT_EQ(table.at(11).progression, 7);
    // The template under the same id is locked with progression 7. Finding 90 and no lock shows
    // that the metadata's entry was not overwritten by it.
    EXPECT_EQ(table.at(meta->DataId()).softCurrency, 90);
    EXPECT_FALSE(table.at(meta->DataId()).isLocked);

    // The table is static and its references depend on the catalog of this test, so it is emptied
    // before the catalog is withdrawn.
    templates.clear();
    Engine::SceneManager::UseAssetCatalog(nullptr);
    StepFrame();
    std::filesystem::remove_all(root);
}

// Exports one asset, checks the record, then applies a partial patch to the same asset. References
// to other game data are written as a short record of type and id, and a patch does not change
// them.
TEST_F(GameInstanceStateTest, PatchExportAndApply)
{
    const auto partner = Engine::DataAsset::Create<Korvane::Attribute>("agility");
    const auto nameless = Engine::DataAsset::Create<Korvane::Attribute>("");
    const auto data = Engine::DataAsset::Create<StateFixture::PatchedData>("vigour");
    data->power = 7;
    data->motto = "stand";
    data->nested = {2, "two"};
    data->partner = partner;
    data->partners = {partner, nullptr, nameless};

    const Engine::Value record = PatchDataManager::GetExportDataForPatching(data.Get());
    EXPECT_TRUE(record["__PATCHING"].AsBool());
    EXPECT_EQ(record["__TYPE"].AsString(), "StateFixture.PatchedData");
    EXPECT_EQ(record["__ID"].AsString(), "vigour");
    EXPECT_EQ(record["power"].AsInt64(), 7);
    EXPECT_EQ(record["nested"]["label"].AsString(), "two");
    EXPECT_EQ(record["partner"]["__ID"].AsString(), "agility");
    EXPECT_EQ(record["partner"]["__TYPE"].AsString(), "Korvane.Attribute");
    // The empty and the nameless partners are left out.
    EXPECT_EQ(record["partners"].Size(), 1u);

    // Names a key without a matching field, leaves out the label of the nested record and points
    // the partner elsewhere, so that one patch tries all three. The nested record carries its own
    // mark; the outer one gets its mark later.
    Engine::Value patch =
        Engine::Json::Parse(R"({"power": 9, "nested": {"__PATCHING": true, "count": 5}, "motto": "run", "nothing": 1,
                                                  "partner": {"__TYPE": "Korvane.Attribute", "__ID": "other"}})");
    PatchDataManager::ApplyPatch(data.Get(), patch);
    EXPECT_EQ(data->power, 7) << "a record without the patching mark changes nothing";
    patch.Set("__PATCHING", Engine::Value(true));
    PatchDataManager::ApplyPatch(data.Get(), patch);
    EXPECT_EQ(data->power, 9);
    EXPECT_EQ(data->motto, "run");
    EXPECT_EQ(data->nested.count, 5);
    // The patch gave just the count, so the rest of the nested record is kept and not replaced by
    // defaults.
    EXPECT_EQ(data->nested.label, "two");
    EXPECT_EQ(data->partner, partner) << "game data references stay as they are";

    Engine::Value list = Engine::Value::MakeArray();
    PatchDataManager::StoreGameDataPatchData(list, partner.Get());
    // Data without an id could not be found again from a record, so nothing is stored for it. The
    // list form and the keyed form both pass over null in the same way.
    PatchDataManager::StoreGameDataPatchData(list, nameless.Get());
    PatchDataManager::StoreGameDataPatchData(list, nullptr);
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list[0], record["partner"]);
    Engine::Value fields = Engine::Value::MakeObject();
    PatchDataManager::StoreGameDataPatchData(fields, "partner", partner.Get());
    PatchDataManager::StoreGameDataPatchData(fields, "nobody", nullptr);
    EXPECT_EQ(fields.Size(), 1u);
    EXPECT_TRUE(PatchDataManager::GetExportData(nullptr).IsNull());
}

// A pending patch waits under a key made of type name and id, and is applied while an asset with
// that key is being created. The first asset to come holds the key; others with the same id are
// left unpatched until it is free.
TEST_F(GameInstanceStateTest, EnabledDataGetsItsPendingPatchOnlyWhenItHoldsTheKey)
{
    Engine::Value patch = Engine::Json::Parse(R"({"__PATCHING": true, "power": 42})");
    PatchDataManager::PatchingData()["StateFixture.PatchedData_vigour"] = patch;

    // The patch is already in place when Create returns, without a call to ApplyPatch.
    const auto first = Engine::DataAsset::Create<StateFixture::PatchedData>("vigour");
    EXPECT_EQ(first->power, 42);
    const auto second = Engine::DataAsset::Create<StateFixture::PatchedData>("vigour");
    EXPECT_EQ(second->power, 1) << "the key is taken";
    EXPECT_EQ(PatchDataManager::PatchableData().at("StateFixture.PatchedData_vigour").Get(), first.Get());

    // Destroying the holder frees the key, while first itself still refers to the destroyed asset.
    // The next asset of that name can then take the key and the patch.
    Engine::DataAsset::Destroy(*first);
    EXPECT_FALSE(PatchDataManager::PatchableData().contains("StateFixture.PatchedData_vigour"));
    const auto third = Engine::DataAsset::Create<StateFixture::PatchedData>("vigour");
    EXPECT_EQ(third->power, 42) << "the pending patch stays for the next one";
    EXPECT_TRUE(PatchDataManager::PatchingData().contains("StateFixture.PatchedData_vigour"));

    // Registering holds nothing: an object freed by its last Ref, without being destroyed first, leaves its key.
    PatchDataManager::PatchingData()["StateFixture.PatchedData_agility"] = patch;
    Engine::Ref<StateFixture::PatchedData> fifth = Engine::DataAsset::Create<StateFixture::PatchedData>("agility");
    EXPECT_TRUE(PatchDataManager::PatchableData().contains("StateFixture.PatchedData_agility"));
    // Drops the only Ref, which frees the asset. The entry has to go with it, or the table would
    // keep a key that nobody can take.
    fifth = nullptr;
    EXPECT_FALSE(PatchDataManager::PatchableData().contains("StateFixture.PatchedData_agility"));
    EXPECT_EQ(Engine::DataAsset::Create<StateFixture::PatchedData>("agility")->power, 42);
}

}  // namespace
