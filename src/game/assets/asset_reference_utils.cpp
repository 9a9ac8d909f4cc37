#include "game/assets/asset_reference_utils.h"

#include "engine/assets/asset_catalog.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/asset_reference.h"

namespace Korvane::AssetReferenceUtils {

bool IsDataValid(const AssetReference* asset)
{
    if (asset == nullptr || !asset->RuntimeKeyIsValid())
        return false;
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    if (catalog == nullptr)
        return false;
    // A spawn or a drop asks each time; one already loaded was found then, without asking the file system again.
    if (catalog->IsLoaded(asset->RuntimeKey()))
        return true;
    try {
        return catalog->Locate(asset->RuntimeKey()).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Korvane::AssetReferenceUtils
