#pragma once

#include "engine/render/render_assets.h"
#include "engine/render/render_component.h"
#include "engine/render/render_sprite.h"

#include <memory>

namespace Engine {

/// A rectangle of a texture in the object's local x-y plane, seen from both sides. Its size in local units is the
/// rectangle's pixels divided by `pixelsPerUnit`; a z scale of 0 is fine.
class SpriteRenderer final : public RenderComponent {
public:
    Ref<TextureAsset> texture;
    /// In texture pixels, origin bottom left; width or height 0 means the whole texture.
    glm::vec4 rect{0.0f};
    /// 0..1 of the rectangle; (0.5, 0.5) is the centre.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    glm::vec4 color{1.0f};
    bool flipX = false;
    bool flipY = false;
    /// None: the default sprite material.
    Ref<MaterialAsset> material;
    int sortingOrder = 0;

    SpriteRenderer();

    /// Local size in world units.
    glm::vec2 Size();
    Bounds WorldBounds();
    const RenderSprite& Item() const { return *_sprite; }

protected:
    void SyncItem(bool moved) override;
    void SetItemEnabled(bool enabled) override { _sprite->enabled = enabled; }

private:
    std::shared_ptr<RenderSprite> _sprite;
};

}  // namespace Engine
