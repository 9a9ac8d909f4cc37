/*
 * Appends the online build's four references to the base class's initial objects and keeps the
 * result, so references changed after the first call do not show in it.
 */
#include "services/mmo/instances/mmo_remote_assets.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::MMO::MMORemoteAssetDownloadManagerSettings, Korvane::RemoteAssetDownloadManagerSettings,
         FIELDS(mapNetworkManager, mmoClientInstance, mmoServerInstance, gameInstance));

namespace Korvane::MMO {

std::vector<AssetReferenceGameObject> MMORemoteAssetDownloadManagerSettings::InitialObjects() const
{
    if (!_initialObjects) {
        std::vector<AssetReferenceGameObject> objects = RemoteAssetDownloadManagerSettings::InitialObjects();
        // The four references have different types, so each is cast to the common base pointer to
        // fit one list; only the asset id is carried over.
        for (const AssetReference* reference : {static_cast<const AssetReference*>(&mapNetworkManager),
                                                static_cast<const AssetReference*>(&mmoClientInstance),
                                                static_cast<const AssetReference*>(&mmoServerInstance),
                                                static_cast<const AssetReference*>(&gameInstance)})
            objects.emplace_back(reference->AssetId());
        _initialObjects = std::move(objects);
    }
    return *_initialObjects;
}

}  // namespace Korvane::MMO
