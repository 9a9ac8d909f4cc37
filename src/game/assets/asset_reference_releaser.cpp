/*
 * Gives back one catalog load when its object is destroyed, then clears the key so that a second
 * call releases nothing.
 */
#include "game/assets/asset_reference_releaser.h"

#include "engine/assets/asset_catalog.h"
#include "engine/base/describe.h"
#include "engine/scene/scene_manager.h"

namespace Korvane {

DESCRIBE(AssetReferenceReleaser, Engine::Component, FIELDS());

void AssetReferenceReleaser::OnDestroy()
{
    if (runtimeKey.empty())
        return;
    if (Engine::AssetCatalog* catalog = Engine::SceneManager::AssetCatalogInUse())
        catalog->Release(runtimeKey);
    runtimeKey.clear();
}

}  // namespace Korvane
