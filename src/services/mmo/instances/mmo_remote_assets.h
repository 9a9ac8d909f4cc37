#pragma once

#include "game/assets/asset_reference_kinds.h"
#include "game/assets/remote_asset_download_manager.h"
#include "game/assets/typed_asset_references.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvane::MMO {
class MapNetworkManager;
class MMOClientInstance;
class MMOServerInstance;
}  // namespace Korvane::MMO

namespace Korvane {

template <>
struct AssetTarget<MMO::MapNetworkManager> {
    static std::string Name() { return "Korvane.MMO.MapNetworkManager"; }
};
template <>
struct AssetTarget<MMO::MMOClientInstance> {
    static std::string Name() { return "Korvane.MMO.MMOClientInstance"; }
};
template <>
struct AssetTarget<MMO::MMOServerInstance> {
    static std::string Name() { return "Korvane.MMO.MMOServerInstance"; }
};

}  // namespace Korvane

namespace Korvane::MMO {

/// Templates that carry the online layer's components, named by their asset id.
class AssetReferenceMapNetworkManager : public AssetReferenceComponent<MapNetworkManager> {
public:
    using AssetReferenceComponent<MapNetworkManager>::AssetReferenceComponent;
};
class AssetReferenceMMOClientInstance : public AssetReferenceComponent<MMOClientInstance> {
public:
    using AssetReferenceComponent<MMOClientInstance>::AssetReferenceComponent;
};
class AssetReferenceMMOServerInstance : public AssetReferenceComponent<MMOServerInstance> {
public:
    using AssetReferenceComponent<MMOServerInstance>::AssetReferenceComponent;
};

/// The download settings of the online build: after the authored initial objects come the map network manager, the
/// client instance, the server instance and the game instance, in that order, each also when it is not set (the
/// download manager then skips what it cannot create). The list is built on first use and kept.
class MMORemoteAssetDownloadManagerSettings : public RemoteAssetDownloadManagerSettings {
public:
    AssetReferenceMapNetworkManager mapNetworkManager;
    AssetReferenceMMOClientInstance mmoClientInstance;
    AssetReferenceMMOServerInstance mmoServerInstance;
    AssetReferenceGameInstance gameInstance;

    std::vector<AssetReferenceGameObject> InitialObjects() const override;

private:
    mutable std::optional<std::vector<AssetReferenceGameObject>> _initialObjects;
};

}  // namespace Korvane::MMO
