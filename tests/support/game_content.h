#pragma once

#include "engine/animation/clip_library.h"
#include "engine/assets/asset_catalog.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/model_asset.h"
#include "engine/scene/scene_manager.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace Engine::Testing {

/// The folder of the art the build makes beside the test programs (<build>/art): models, clips and sounds that
/// the game's templates name. Header-only, so that only tests that link the drawing and animation modules use it.
inline std::filesystem::path ArtRoot()
{
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "art";
}

/// A catalog over content/ and the built art that the scene manager and the clip library read while it lives, as the
/// program sets them up. The test target must depend on the `art` target.
class GameContentCatalog {
public:
    explicit GameContentCatalog(const std::filesystem::path& sourceRoot)
        : catalog(std::vector<std::filesystem::path>{sourceRoot / "content", ArtRoot()})
    {
        RenderAssets::RegisterLoaders(catalog);
        catalog.RegisterLoader(".wav", std::make_shared<WavLoader>());
        SceneManager::UseAssetCatalog(&catalog);
        for (const std::filesystem::path& root : catalog.Roots())
            ClipLibrary::AddRoot(root);
    }
    ~GameContentCatalog()
    {
        SceneManager::UseAssetCatalog(nullptr);
        ClipLibrary::Clear();
    }
    GameContentCatalog(const GameContentCatalog&) = delete;
    GameContentCatalog& operator=(const GameContentCatalog&) = delete;

    AssetCatalog catalog;
};

}  // namespace Engine::Testing
