/*
 * Draws a texture as one rectangle, with the uv rectangle choosing which part is shown. Setters
 * mark only what they affect, and OnPopulateMesh builds the quad from the current rectangle, uv
 * values and colour.
 */
#include "engine/ui/raw_image.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

DESCRIBE(Engine::RawImage, Engine::Graphic, PROPERTIES((texture, Texture, SetTexture), (uvRect, UvRect, SetUvRect)));

namespace Engine {

void RawImage::SetTexture(Ref<TextureAsset> texture)
{
    if (texture == _texture)
        return;
    _texture = std::move(texture);
    SetVerticesDirty();
    // A new texture also changes what the material binds; a new uv rectangle touches only the
    // vertices.
    SetMaterialDirty();
}

void RawImage::SetUvRect(glm::vec4 uvRect)
{
    if (uvRect == _uvRect)
        return;
    _uvRect = uvRect;
    SetVerticesDirty();
}

void RawImage::SetNativeSize()
{
    const std::shared_ptr<Engine::Texture> texture = MainTexture();
    if (!texture)
        return;
    RectTransform& rect = GetRectTransform();
    // Scaled by the uv size, so texels keep their size: a 256 by 128 texture with uv width 0.5 and
    // height 1 gives 128 by 128.
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, static_cast<float>(texture->Width()) * _uvRect.z);
    rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, static_cast<float>(texture->Height()) * _uvRect.w);
}

std::shared_ptr<Engine::Texture> RawImage::MainTexture() const
{
    return _texture ? _texture->Texture() : nullptr;
}

void RawImage::OnPopulateMesh(UIMeshBuilder& mesh)
{
    const RectTransform::Rect rect = GetRectTransform().GetRect();
    // The mesh wants two uv corners, not a size: x 0.25 with width 0.5 runs from 0.25 to 0.75.
    mesh.AddRect(rect.Min(), rect.Max(), {_uvRect.x, _uvRect.y}, {_uvRect.x + _uvRect.z, _uvRect.y + _uvRect.w},
                 Color());
}

}  // namespace Engine
