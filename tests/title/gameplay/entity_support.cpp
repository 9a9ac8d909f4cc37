// The scene, server and client helpers of the entity tests, shared with the title's brains.
#include "game/entities/entity_test_support.cpp"
#include "game/entities/player_net_fixture.cpp"
