/*
 * Describes the fixture's two classes to the engine, naming each one's base.
 */
#include "player_net_fixture.h"

#include "engine/base/describe.h"

DESCRIBE(player_net_fixture::NetPlayer, Korvane::PlayerCharacterEntity);
DESCRIBE(player_net_fixture::RecordedMessages, Korvane::DefaultServerGameMessageHandlers);
