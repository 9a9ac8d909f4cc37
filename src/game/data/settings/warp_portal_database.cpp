/*
 * Describes the warp portal data from the inside out: the portal type, the conditional target, the
 * portal, the portals of a map, then the database asset that holds them all.
 */
#include "game/data/settings/warp_portal_database.h"

#include "engine/base/describe.h"
#include "game/data/faction.h"
#include "game/data/world/map_info.h"

namespace Korvane {

DESCRIBE_ENUM(WarpPortalType, Default, EnterInstance);
DESCRIBE_RECORD(WarpPointByCondition, FIELDS(forFaction, warpPortalType, warpToMapInfo, warpToPosition,
                                             warpOverrideRotation, warpToRotation));
DESCRIBE_RECORD(WarpPortal, FIELDS(remoteEntityPrefab, position, rotation, warpPortalType, warpToMapInfo,
                                   warpToPosition, warpOverrideRotation, warpToRotation, warpPointsByCondition));
DESCRIBE_RECORD(WarpPortals, FIELDS(mapInfo, warpPortals));
// Only the database is an asset; the records above exist as values nested in its maps list.
DESCRIBE(WarpPortalDatabase, Engine::DataAsset, FIELDS(maps));

}  // namespace Korvane
