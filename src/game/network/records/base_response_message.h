#pragma once

#include "game/network/records/wire_record.h"

namespace Korvane {

/// A response that carries its outcome alone. The many responses of that form derive from it and add nothing, so
/// each keeps its own name for the request table while they share one wire form: the key as packed ushort.
struct BaseResponseMessage {
    UITextKeys message{};

    WIRE_OPERATIONS;
};

}  // namespace Korvane
