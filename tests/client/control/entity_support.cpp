// The scene, server and client helpers of the entity tests, shared with the player controllers.
#include "game/entities/entity_test_support.cpp"
