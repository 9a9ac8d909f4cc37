/*
 * Describes the marker component to the engine, listing no fields or methods.
 */
#include "client/components/minimap_creator.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::MinimapCreator, Engine::Component);
