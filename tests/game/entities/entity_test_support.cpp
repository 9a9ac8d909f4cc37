/*
 * Describes the component types of the header to the engine, each with a base, so TestVehicle
 * leads through TestEntity to BaseGameEntity.
 */
#include "entity_test_support.h"

#include "engine/base/describe.h"

DESCRIBE(entity_test_support::JournalComponent, Engine::Component);
DESCRIBE(entity_test_support::RecordingMovement, Engine::NetworkBehaviour);
DESCRIBE(entity_test_support::TestEntity, Korvane::BaseGameEntity);
DESCRIBE(entity_test_support::TestVehicle, entity_test_support::TestEntity);
DESCRIBE(entity_test_support::LocalManager, Engine::NetworkManager);
