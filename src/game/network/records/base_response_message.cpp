/*
 * Gives the key-only responses their shared wire form, one packed ushort.
 */
#include "game/network/records/base_response_message.h"

#include "game/network/records/wire_define.h"

namespace Korvane {

WIRE(BaseResponseMessage, (message, Key));

}  // namespace Korvane
