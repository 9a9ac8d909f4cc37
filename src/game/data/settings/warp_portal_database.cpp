#include "game/data/settings/warp_portal_database.h"

#include "engine/base/describe.h"
#include "game/data/faction.h"

namespace Korvane {

DESCRIBE_ENUM(WarpPortalType, Default, EnterInstance);
// TODO(game/data): the map references (mapInfo, warpToMapInfo) are listed once the map info class is described.
DESCRIBE_RECORD(WarpPointByCondition,
                FIELDS(forFaction, warpPortalType, warpToPosition, warpOverrideRotation, warpToRotation));
DESCRIBE_RECORD(WarpPortal, FIELDS(position, rotation, warpPortalType, warpToPosition, warpOverrideRotation,
                                   warpToRotation, warpPointsByCondition));
DESCRIBE_RECORD(WarpPortals, FIELDS(warpPortals));
DESCRIBE(WarpPortalDatabase, Engine::DataAsset, FIELDS(maps));

}  // namespace Korvane
