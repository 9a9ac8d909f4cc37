/*
 * Describes the fixture's three component classes, each with the class it derives from.
 */
#include "controller_fixture.h"

#include "engine/base/describe.h"

DESCRIBE(controller_fixture::TestController, Korvane::BasePlayerCharacterController);
DESCRIBE(controller_fixture::NetPlayer, Korvane::PlayerCharacterEntity);
DESCRIBE(controller_fixture::GameManager, Korvane::BaseGameNetworkManager);
