/*
 * Resolves a sprite's pixel rectangle and divides it by the texture's size to get uvs. Size and
 * both uv methods build on PixelRect. Nothing is cached, so a change to the public fields shows on
 * the next call.
 */
#include "engine/ui/ui_sprite.h"

#include "engine/base/describe.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"

DESCRIBE(Engine::UISprite, Engine::DataAsset, FIELDS(texture, rect, border, pivot, pixelsPerUnit));

namespace Engine {

Ref<UISprite> UISprite::Make(std::shared_ptr<Engine::Texture> texture, std::string name, glm::vec4 rect,
                             glm::vec4 border)
{
    Ref<UISprite> sprite = DataAsset::Create<UISprite>(std::move(name));
    // Without a texture the Ref stays empty and Texture() returns null.
    if (texture)
        sprite->texture = TextureAsset::Make(std::move(texture));
    sprite->rect = rect;
    sprite->border = border;
    return sprite;
}

std::shared_ptr<Engine::Texture> UISprite::Texture() const
{
    return texture ? texture->Texture() : nullptr;
}

glm::vec4 UISprite::PixelRect() const
{
    const std::shared_ptr<Engine::Texture> t = Texture();
    // Both must be above 0: width 64 with height 0 yields the whole texture, and x and y are
    // dropped too.
    if (rect.z > 0.0f && rect.w > 0.0f)
        return rect;
    if (!t)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    return {0.0f, 0.0f, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
}

glm::vec4 UISprite::OuterUv() const
{
    const std::shared_ptr<Engine::Texture> t = Texture();
    if (!t)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const glm::vec2 size(static_cast<float>(t->Width()), static_cast<float>(t->Height()));
    const glm::vec4 r = PixelRect();
    // A 200 by 100 texture with rect 50, 20, 100, 40 gives 0.25, 0.2, 0.75, 0.6.
    return {r.x / size.x, r.y / size.y, (r.x + r.z) / size.x, (r.y + r.w) / size.y};
}

glm::vec4 UISprite::InnerUv() const
{
    const std::shared_ptr<Engine::Texture> t = Texture();
    if (!t)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const glm::vec2 size(static_cast<float>(t->Width()), static_cast<float>(t->Height()));
    const glm::vec4 r = PixelRect();
    // A whole 100 by 50 texture with border 10, 5, 20, 10 gives 0.1, 0.1, 0.8, 0.8.
    return {(r.x + border.x) / size.x, (r.y + border.y) / size.y, (r.x + r.z - border.z) / size.x,
            (r.y + r.w - border.w) / size.y};
}

glm::vec2 UISprite::Size() const
{
    const glm::vec4 r = PixelRect();
    return {r.z, r.w};
}

}  // namespace Engine
