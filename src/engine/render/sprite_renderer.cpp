/*
 * Mirrors a component's sprite settings into one render item that is created with the component
 * and shared with the render world. SyncItem copies the fields across, and the size and bounds
 * queries sync first so that they answer for the current field values.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/base/describe.h"
#include "engine/render/render_world.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

DESCRIBE(Engine::SpriteRenderer, Engine::Component,
         FIELDS(texture, rect, pivot, pixelsPerUnit, color, flipX, flipY, material, sortingOrder));

namespace Engine {

SpriteRenderer::SpriteRenderer() : _sprite(RenderSystem::World().CreateSpriteRenderer())
{
    // The item exists from construction on but stays hidden until SetItemEnabled switches it on.
    _sprite->enabled = false;
}

glm::vec2 SpriteRenderer::Size()
{
    SyncNow();
    return _sprite->sprite.Size();
}

Bounds SpriteRenderer::WorldBounds()
{
    SyncNow();
    return _sprite->WorldBounds();
}

void SpriteRenderer::SyncItem(bool moved)
{
    RenderSprite& item = *_sprite;
    // The matrix is rewritten only after a move, while the plain fields below are cheap enough to
    // copy each time.
    if (moved)
        item.localToWorld = GetTransform().LocalToWorldMatrix();
    item.sprite.texture = texture ? texture->Texture() : nullptr;
    item.sprite.rect = rect;
    item.sprite.pivot = pivot;
    item.sprite.pixelsPerUnit = pixelsPerUnit;
    item.color = color;
    item.flipX = flipX;
    item.flipY = flipY;
    item.material = material ? material->Material() : nullptr;
    item.layer = Owner().Layer();
    item.sortingOrder = sortingOrder;
}

}  // namespace Engine
