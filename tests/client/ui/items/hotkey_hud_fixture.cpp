/*
 * Describes the survivor and the stepper to the engine, each with its base class.
 */
#include "client/ui/items/hotkey_hud_fixture.h"

#include "engine/base/describe.h"

DESCRIBE(hotkey_hud_fixture::Survivor, Korvane::PlayerCharacterEntity);
DESCRIBE(hotkey_hud_fixture::EntityStepper, Engine::Component);
