/*
 * Describes NetworkSetting as a data asset and Storage as a plain record, each with its authored
 * fields.
 */
#include "game/data/settings/network_setting.h"

#include "engine/base/describe.h"

namespace Korvane {

DESCRIBE(NetworkSetting, Engine::DataAsset,
         FIELDS(networkAddress, networkPort, maxConnections, bindAddress, announceOnLan, maxHalfOpenPerAddress));
DESCRIBE_RECORD(Storage, FIELDS(weightLimit, slotLimit));

}  // namespace Korvane
