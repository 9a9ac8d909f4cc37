/*
 * Turns an object's world height into its sprite's draw order in each update, using the renderer
 * found on waking.
 */
#include "client/components/sort_sprite_order_y.h"

#include "engine/base/describe.h"
#include "engine/base/numbers.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"

DESCRIBE(Korvane::SortSpriteOrderY, Engine::Component, FIELDS());

namespace Korvane {

int SortSpriteOrderY::SortingOrderAt(float y)
{
    // y = 1.5 gives -150 and y = -2 gives 200, so the lower sprite gets the higher order.
    return -Engine::Numbers::ToInt(y * 100.0f);
}

void SortSpriteOrderY::Awake()
{
    _cacheRenderer = GetComponent<Engine::SpriteRenderer>();
}

void SortSpriteOrderY::Update()
{
    if (_cacheRenderer)
        _cacheRenderer->sortingOrder = SortingOrderAt(GetTransform().Position().y);
}

}  // namespace Korvane
