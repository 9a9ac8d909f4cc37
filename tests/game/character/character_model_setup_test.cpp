#include "game/character/character_model_setup.h"

#include "engine/assets/asset_catalog.h"
#include "engine/assets/data_asset.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/typed_asset_references.h"
#include "game/character/player_character_data.h"
#include "game/data/world/player_character.h"
#include "game/instance/game_instance.h"
#include "support/engine_test.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

using Korvane::GameInstance;
using Reference = Korvane::AssetReferenceBasePlayerCharacterEntity;

class EntityTemplateLookup : public Engine::Testing::EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        _root = std::filesystem::temp_directory_path() / fmt::format("model_setup_{}", ::getpid());
        std::filesystem::create_directories(_root / "templates");
        std::ofstream(_root / "templates/knight.json") << R"({"name": "Knight", "components": []})";
        _catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
        Engine::SceneManager::UseAssetCatalog(_catalog.get());
    }
    void TearDown() override
    {
        GameInstance::PlayerCharacterEntityMetaDataList().clear();
        GameInstance::RemotePlayerCharacterEntities().clear();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        _catalog.reset();
        std::filesystem::remove_all(_root);
        EngineTest::TearDown();
    }

    std::filesystem::path _root;
    std::unique_ptr<Engine::AssetCatalog> _catalog;
};

TEST_F(EntityTemplateLookup, TheMetadataTemplateComesFirstThenTheRegisteredTemplate)
{
    const auto usable = Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("usable");
    usable->SetRemoteEntityPrefab(Reference("templates/knight.json"));
    const auto unusable = Engine::DataAsset::Create<Korvane::PlayerCharacterEntityMetaData>("unusable");
    unusable->SetRemoteEntityPrefab(Reference("templates/gone.json"));
    const Engine::Ref<Korvane::PlayerCharacterEntityMetaData> metas[] = {usable, unusable};
    GameInstance::AddPlayerCharacterEntityMetaDataList(metas);
    GameInstance::RemotePlayerCharacterEntities().insert_or_assign(77, Reference("templates/rogue.json"));

    struct Case {
        std::int32_t entityId;
        bool found;
        const char* key;
        std::int32_t metaDataId;
    };
    for (const Case& c : {Case{usable->DataId(), true, "templates/knight.json", usable->DataId()},
                          Case{unusable->DataId(), false, "", unusable->DataId()},
                          Case{77, true, "templates/rogue.json", 0}, Case{78, false, "", 0}}) {
        SCOPED_TRACE(c.entityId);
        Korvane::PlayerCharacterData data;
        data.SetEntityId(c.entityId);
        Reference found;
        std::int32_t metaDataId = -1;
        EXPECT_EQ(Korvane::PlayerCharacterDataExtensions::TryGetEntityRemotePrefab(data, found, metaDataId), c.found);
        EXPECT_EQ(found.RuntimeKey(), c.key);
        EXPECT_EQ(metaDataId, c.metaDataId);
    }
}

}  // namespace
