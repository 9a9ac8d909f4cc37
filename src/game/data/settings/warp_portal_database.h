#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"
#include "game/assets/typed_asset_references.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace Korvane {

class BaseMapInfo;
class Faction;

enum class WarpPortalType : std::int32_t { Default = 0, EnterInstance = 1 };

/// A warp target that applies to characters of one faction (maps use it for their respawn points too).
struct WarpPointByCondition {
    Engine::Ref<Faction> forFaction;
    WarpPortalType warpPortalType = WarpPortalType::Default;
    Engine::Ref<BaseMapInfo> warpToMapInfo;
    glm::vec3 warpToPosition{0, 0, 0};
    bool warpOverrideRotation = false;
    glm::vec3 warpToRotation{0, 0, 0};  ///< Euler angles in degrees.
};

/// One portal placed in a map and where it leads.
struct WarpPortal {
    /// The portal entity spawned; when not valid, the game instance's default warp portal template.
    AssetReferenceWarpPortalEntity remoteEntityPrefab;
    glm::vec3 position{0, 0, 0};
    glm::vec3 rotation{0, 0, 0};  ///< Euler angles in degrees.
    Korvane::WarpPortalType warpPortalType = Korvane::WarpPortalType::Default;
    Engine::Ref<BaseMapInfo> warpToMapInfo;
    glm::vec3 warpToPosition{0, 0, 0};
    bool warpOverrideRotation = false;
    glm::vec3 warpToRotation{0, 0, 0};
    std::vector<WarpPointByCondition> warpPointsByCondition;  ///< Alternative targets by the character's faction.
};

/// The portals of one map. Several entries for one map add up.
struct WarpPortals {
    Engine::Ref<BaseMapInfo> mapInfo;
    std::vector<WarpPortal> warpPortals;
};

/// Every map's warp portals; the game instance registers them per map when game data is loaded.
class WarpPortalDatabase : public Engine::DataAsset {
public:
    std::vector<WarpPortals> maps;
};

}  // namespace Korvane
