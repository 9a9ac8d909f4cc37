/*
 * Describes the fixture's three own types to the engine, each with its base.
 */
#include "world_fixture.h"

#include "engine/base/describe.h"

DESCRIBE(world_fixture::TestCharacter, Korvane::BaseCharacterEntity);
DESCRIBE(world_fixture::HarvestRule, Korvane::BaseGameplayRule);
DESCRIBE(world_fixture::LocalManager, Engine::NetworkManager);
