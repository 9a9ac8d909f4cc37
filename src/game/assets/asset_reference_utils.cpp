#include "game/assets/asset_reference_utils.h"

#include "engine/assets/asset_catalog.h"
#include "engine/scene/scene_manager.h"
#include "game/assets/asset_reference.h"
#include "game/assets/remote_assets_manager.h"

namespace Korvane::AssetReferenceUtils {

bool IsDataValid(const AssetReference* asset)
{
    if (asset == nullptr || !asset->RuntimeKeyIsValid())
        return false;
    Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse();
    if (catalog == nullptr)
        return false;
    // A spawn or a drop asks each time; one already loaded was found then, without asking the file system again. A
    // template file is kept by the scene module rather than the catalog, so the one the cache holds counts alike.
    if (catalog->IsLoaded(asset->RuntimeKey()) || RemoteAssetsManager::Detail::CachedObject(asset->RuntimeKey()))
        return true;
    try {
        return catalog->Locate(asset->RuntimeKey()).has_value();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace Korvane::AssetReferenceUtils
