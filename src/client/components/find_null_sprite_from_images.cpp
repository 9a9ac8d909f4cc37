/*
 * Describes a marker component that adds no fields or methods.
 */
#include "client/components/find_null_sprite_from_images.h"

#include "engine/base/describe.h"

DESCRIBE(Korvane::FindNullSpriteFromImages, Engine::Component);
