#pragma once

#include "engine/assets/data_asset.h"
#include "engine/base/ref.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace Engine {

class Texture;
class TextureAsset;

/// A picture for the UI: a rectangle of a texture, with a border that nine-slicing keeps unscaled. Authored in
/// content ("$type": "Engine.UISprite") or made at run time; the Refs that hold it keep it alive.
class UISprite final : public DataAsset {
public:
    Ref<TextureAsset> texture;
    /// In texture pixels, origin bottom left: x, y, width, height. Width or height 0 means the whole texture.
    glm::vec4 rect{0.0f};
    /// In pixels: left, bottom, right, top.
    glm::vec4 border{0.0f};
    /// 0..1 of the rectangle.
    glm::vec2 pivot{0.5f};
    float pixelsPerUnit = 100.0f;

    /// A sprite of a whole texture (or of `rect` of it).
    static Ref<UISprite> Make(std::shared_ptr<Engine::Texture> texture, std::string name = {},
                              glm::vec4 rect = glm::vec4(0.0f), glm::vec4 border = glm::vec4(0.0f));

    /// Null when the sprite has no texture.
    std::shared_ptr<Engine::Texture> Texture() const;
    /// The rectangle in pixels, resolved against the texture's size.
    glm::vec4 PixelRect() const;
    /// The rectangle as uvs: min x, min y, max x, max y.
    glm::vec4 OuterUv() const;
    /// The border-inset rectangle as uvs: min x, min y, max x, max y.
    glm::vec4 InnerUv() const;
    /// The rectangle's size in pixels.
    glm::vec2 Size() const;
    bool HasBorder() const { return border != glm::vec4(0.0f); }
};

}  // namespace Engine
