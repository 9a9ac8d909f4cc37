#include "model_fixture.h"

#include "game/assets/remote_assets_manager.h"
#include "game/core/pool_system.h"

#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Korvane::ModelsTests {

void ModelTest::SetUp()
{
    SceneTest::SetUp();
    _root = std::filesystem::temp_directory_path() /
            ("dravel-models-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(_root);
    std::filesystem::create_directories(_root);
    catalog = std::make_unique<Engine::AssetCatalog>(std::vector<std::filesystem::path>{_root});
    Engine::SceneManager::UseAssetCatalog(catalog.get());
}

void ModelTest::TearDown()
{
    PoolSystem::Clear();
    RemoteAssetsManager::ReleaseAll();
    Engine::SceneManager::UseAssetCatalog(nullptr);
    catalog.reset();
    std::filesystem::remove_all(_root);
    SceneTest::TearDown();
}

void ModelTest::Write(const std::string& key, const std::string& text)
{
    const std::filesystem::path file = _root / key;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

bool ModelTest::StepUntil(const std::function<bool()>& done, int frames)
{
    for (int i = 0; i < frames; ++i) {
        StepFrame();
        if (done())
            return true;
    }
    return false;
}

}  // namespace Korvane::ModelsTests
