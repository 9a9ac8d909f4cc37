/*
 * Checks how game data refers to templates and scenes by catalog key: when a reference counts as
 * valid, how registration stores it under a hash asset id, and how patches export and apply it.
 * The fixture writes a few JSON files into a temporary folder and makes a catalog over that folder
 * the one SceneManager uses. Validity depends on this catalog, so a key outside these files counts
 * as missing. Registered references end up in static maps of GameInstance, which the tests read
 * back.
 */
#include "data_fixtures.h"
#include "engine/assets/asset_catalog.h"
#include "engine/base/json.h"
#include "engine/net/network_identity.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/asset_reference_utils.h"
#include "game/assets/remote_assets_manager.h"
#include "game/data/items/usable_items.h"
#include "game/data/skills/simple_area_attack_skill.h"
#include "game/data/skills/skill.h"
#include "game/data/world/map_info.h"
#include "game/data/world/player_character.h"
#include "game/instance/patch_data_manager.h"
#include "support/logged_errors.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Korvane;

/// Data whose references name templates of a small catalog made for the test.
class RemoteReferencesTest : public Testing::DataTest {
protected:
    void SetUp() override
    {
        DataTest::SetUp();
        // The folder carries the running test's name, so tests of this fixture do not share files.
        // It is removed first in case an interrupted run left something behind.
        _root = std::filesystem::temp_directory_path() /
                ("dravel-remote-data-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_root);
        Write("templates/zombie.json", R"({"name": "Zombie"})");
        // No component type has this name, so the catalog holds the key but loading the template
        // fails. That gives a reference which looks valid and still cannot be registered.
        Write("templates/broken.json", R"({"name": "Broken", "components": [{"$type": "Korvane.NoSuchThing"}]})");
        Write("scenes/town.json", R"({"name": "Town"})");
        catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
        // SceneManager gets a plain pointer while the fixture keeps ownership, so the pointer has
        // to be withdrawn before the catalog is destroyed.
        Engine::SceneManager::UseAssetCatalog(catalog.get());
    }
    void TearDown() override
    {
        // The order matters: loaded assets are released while their catalog still exists, then the
        // pointer is withdrawn, and only then are the catalog and its files removed.
        RemoteAssetsManager::ReleaseAll();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        std::filesystem::remove_all(_root);
        DataTest::TearDown();
    }
    void Write(const std::string& key, const std::string& text)
    {
        const std::filesystem::path file = _root / key;
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is fully written
        // before the catalog is built over the folder.
        std::ofstream(file) << text;
    }

    std::filesystem::path _root;
    std::unique_ptr<Engine::AssetCatalog> catalog;
};

TEST_F(RemoteReferencesTest, SummonsAndMountsNeedATemplateThatTheCatalogHolds)
{
    const auto skill = Make<Skill>("call", "call");
    EXPECT_EQ(skill->TryGetSummon(), nullptr);
    skill->summon.remoteMonsterCharacterEntity = AssetReferenceBaseMonsterCharacterEntity("templates/missing.json");
    EXPECT_EQ(skill->TryGetSummon(), nullptr);
    skill->summon.remoteMonsterCharacterEntity = AssetReferenceBaseMonsterCharacterEntity("templates/zombie.json");
    skill->mount.remoteMountEntity = AssetReferenceVehicleEntity("templates/broken.json");
    EXPECT_EQ(skill->TryGetSummon(), &skill->summon);
    // The broken template passes here because the check only needs the catalog to hold the key;
    // the failure appears when registration loads it.
    EXPECT_EQ(skill->TryGetMount(), &skill->mount);

    // Registration loads each template once: the good one is stored by its hash asset id, the broken one is logged
    // and left out, so a later registration tries again.
    Engine::Testing::ExpectLoggedError("templates/broken.json");
    skill->PrepareRelatesData();
    const std::int32_t zombie = skill->summon.remoteMonsterCharacterEntity.HashAssetId();
    ASSERT_EQ(GameInstance::RemoteMonsterCharacterEntities().size(), 1u);
    EXPECT_EQ(GameInstance::RemoteMonsterCharacterEntities().at(zombie).RuntimeKey(), "templates/zombie.json");
    EXPECT_TRUE(GameInstance::RemoteVehicleEntities().empty());

    // The first reference under a hash asset id wins.
    AssetReferenceBaseMonsterCharacterEntity other("templates/broken.json");
    // The second reference borrows the first one's id to force a collision. AddAssetReference
    // still returns true, so its result does not tell whether the new reference was stored.
    other.hashAssetId = zombie;
    EXPECT_TRUE(GameInstance::AddAssetReference(GameInstance::RemoteMonsterCharacterEntities(), other));
    EXPECT_EQ(GameInstance::RemoteMonsterCharacterEntities().at(zombie).RuntimeKey(), "templates/zombie.json");
    GameInstance::ClearData();
    EXPECT_TRUE(GameInstance::RemoteMonsterCharacterEntities().empty());
}

TEST_F(RemoteReferencesTest, AreaSkillsSpawnOnlyFromAValidTemplateWithAHashAssetId)
{
    const auto skill = Make<SimpleAreaAttackSkill>("blast", "blast");
    EXPECT_FALSE(AssetReferenceUtils::IsDataValid(skill->remoteAreaDamageEntity));
    // Validity does not look at what kind of template the key names, so the zombie file is good
    // enough for an area reference.
    skill->remoteAreaDamageEntity = AssetReferenceAreaDamageEntity("templates/zombie.json");
    EXPECT_TRUE(AssetReferenceUtils::IsDataValid(skill->remoteAreaDamageEntity));
    EXPECT_EQ(skill->remoteAreaDamageEntity.HashAssetId(), 0) << "an area template carries an authored id only";
    ASSERT_NE(skill->RemoteDamageHitEffects(), nullptr);
}

TEST_F(RemoteReferencesTest, MapsPreferAValidRemoteSceneAndMetadataGivesItsTemplateHash)
{
    const auto map = Make<MapInfo>("town", "town");
    map->scene = "town-local";
    EXPECT_FALSE(MapInfoExtensions::GetSceneInfo(map.Get()).isRemote);
    // The local scene name stays set, yet the valid remote scene wins. The result then fills only
    // the remote key and leaves sceneName empty, so a reader has to look at isRemote first.
    map->remoteScene = AssetReferenceScene("scenes/town.json");
    const MapSceneInfo info = MapInfoExtensions::GetSceneInfo(map.Get());
    EXPECT_TRUE(info.isRemote);
    EXPECT_EQ(info.remoteKey, "scenes/town.json");
    EXPECT_TRUE(info.sceneName.empty());

    const auto meta = Make<PlayerCharacterEntityMetaData>("survivor", "survivor");
    EXPECT_EQ(meta->GetPlayerCharacterEntityHashAssetId(), 0);
    meta->remoteEntityPrefab = AssetReferenceBasePlayerCharacterEntity("templates/zombie.json");
    // A reference without an id of its own yields the hash of its key. An assigned id, 77 below,
    // takes precedence over that hash.
    EXPECT_EQ(meta->GetPlayerCharacterEntityHashAssetId(),
              Engine::NetworkIdentity::HashOfAssetId("templates/zombie.json"));
    meta->remoteEntityPrefab.hashAssetId = 77;
    EXPECT_EQ(meta->GetPlayerCharacterEntityHashAssetId(), 77);
}

TEST_F(RemoteReferencesTest, PatchesCarryReferencesAsKeyRecords)
{
    const auto item = Make<AmmoItem>("bullet", "bullet");
    item->remoteDropModel = AssetReferenceGameObject("templates/zombie.json");
    item->remoteEquipModel = AssetReferenceGameObject("templates/missing.json");
    const Engine::Value exported = PatchDataManager::GetExportData(item.Get());
    EXPECT_EQ(exported["remoteDropModel"]["__KEY"].AsString(), "templates/zombie.json");
    EXPECT_EQ(exported["remoteDropModel"]["__TYPE"].AsString(), "Korvane.AssetReferenceGameObject");
    EXPECT_FALSE(exported.Contains("remoteEquipModel")) << "a reference the catalog lacks is left out";

    const auto buff = Make<PotionItem>("tonic", "tonic");
    buff->buff.remoteEffects = {AssetReferenceGameEffect("templates/zombie.json"), AssetReferenceGameEffect()};
    // The second effect has no key, so two elements become one on export and positions in the
    // exported list can differ from those in the data.
    const Engine::Value effects = PatchDataManager::GetExportData(buff.Get())["buff"]["remoteEffects"];
    ASSERT_EQ(effects.Size(), 1u) << "invalid elements are skipped";

    const Engine::Value patch = Engine::Json::Parse(R"({"__PATCHING": true,
        "remoteDropModel": {"__KEY": "templates/broken.json"},
        "remoteEquipModel": {"__KEY": "templates/zombie.json"},
        "buff": {"__PATCHING": true, "remoteEffects": [{"__KEY": "a.json"}, {}, {"__KEY": "b.json"}]}})");
    // Emptied on purpose: a patch replaces the key of a reference that is already set, as with the
    // drop model, but does not fill an empty one.
    item->remoteEquipModel = AssetReferenceGameObject();
    PatchDataManager::ApplyPatch(item.Get(), patch);
    EXPECT_EQ(item->remoteDropModel.RuntimeKey(), "templates/broken.json");
    EXPECT_TRUE(item->remoteEquipModel.RuntimeKey().empty()) << "an empty reference stays empty";
    PatchDataManager::ApplyPatch(buff.Get(), patch);
    // Unlike a single field, the list takes its length from the patch: two elements become three,
    // and the keyless record holds its place so that b.json stays at index 2. The keys are taken
    // over even though the catalog holds neither a.json nor b.json.
    ASSERT_EQ(buff->buff.remoteEffects.size(), 3u);
    EXPECT_EQ(buff->buff.remoteEffects[0].RuntimeKey(), "a.json");
    EXPECT_TRUE(buff->buff.remoteEffects[1].RuntimeKey().empty()) << "a record without a key leaves its place empty";
    EXPECT_EQ(buff->buff.remoteEffects[2].RuntimeKey(), "b.json");
}

}  // namespace
