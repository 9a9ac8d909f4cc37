/*
 * Sets the field order and encoding of the character records. The order of an entry is its order
 * on the wire, so both ends must agree on it.
 */
#include "game/network/records/character_request_records.h"

#include "game/network/records/wire_define.h"

namespace Korvane {

WIRE(RequestIncreaseAttributeAmountMessage, (dataId, PackedInt));
WIRE(RequestIncreaseSkillLevelMessage, (dataId, PackedInt), (characterId, String));
WIRE(ResponseIncreaseSkillLevelMessage, (message, Key), (skillPoint, PackedInt), (skillLevel, PackedInt),
     (dataId, PackedInt));
WIRE(RequestRespawnMessage, (option, PackedInt));
// The frame and title requests derive from this record and so share its form.
WIRE(RequestSetIconMessage, (dataId, PackedInt));
WIRE(ResponseSetIconMessage, (message, Key), (dataId, PackedInt));
WIRE(ResponseAvailableIconsMessage, (message, Key), (iconIds, IntArray));
WIRE(ResponseAvailableFramesMessage, (message, Key), (frameIds, IntArray));
WIRE(ResponseAvailableTitlesMessage, (message, Key), (titleIds, IntArray));

}  // namespace Korvane
