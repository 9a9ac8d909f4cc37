#pragma once

#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/render/model_asset.h"
#include "engine/scene/scene_manager.h"
#include "support/scene_test.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace Korvane::ModelsTests {

/// A scene whose assets come from the checkout's content and the built art (the art scripts write beside the test
/// programs: <build>/art): the clip library and one catalog read both, and the scene manager loads through it.
class ContentSceneTest : public Engine::Testing::SceneTest {
protected:
    static std::filesystem::path SourceRoot()
    {
        const char* source = std::getenv("DRAVEL_SOURCE_DIR");
        return std::filesystem::path(source != nullptr ? source : ".");
    }

    static std::filesystem::path ArtFolder()
    {
        return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
    }

    void SetUp() override
    {
        SceneTest::SetUp();
        Engine::ClipLibrary::AddRoot(SourceRoot() / "content");
        Engine::ClipLibrary::AddRoot(ArtFolder());
        catalog = std::make_unique<Engine::AssetCatalog>(
            std::vector<std::filesystem::path>{SourceRoot() / "content", ArtFolder()});
        Engine::RenderAssets::RegisterLoaders(*catalog);
        Engine::SceneManager::UseAssetCatalog(catalog.get());
    }

    void TearDown() override
    {
        // The animators hold the catalog's controllers: the scene goes first.
        SceneTest::TearDown();
        Engine::SceneManager::UseAssetCatalog(nullptr);
        catalog.reset();
        Engine::ClipLibrary::Clear();
    }

    std::unique_ptr<Engine::AssetCatalog> catalog;
};

}  // namespace Korvane::ModelsTests
