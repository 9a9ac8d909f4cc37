#pragma once

// Every record that the request lists name, for the code that is derived from those lists.
#include "engine/net/net_messages.h"
#include "game/network/records/base_response_message.h"
#include "game/network/records/character_request_records.h"
#include "game/network/records/friend_request_records.h"
#include "game/network/records/guild_request_records.h"
#include "game/network/records/inventory_request_records.h"
#include "game/network/records/lobby_records.h"
#include "game/network/records/mail_request_records.h"
#include "game/network/records/party_request_records.h"
#include "game/network/records/server_info_records.h"
#include "game/network/records/shop_request_records.h"
#include "game/network/records/storage_request_records.h"

namespace Korvane {

using EmptyMessage = Engine::EmptyMessage;

}  // namespace Korvane
