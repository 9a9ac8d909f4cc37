#pragma once

#include "engine/base/ref.h"
#include "engine/ui/graphic.h"

namespace Engine {

class TextureAsset;

/// A texture (a picture or a render texture) drawn over the rectangle through a uv rectangle.
class RawImage final : public Graphic {
public:
    const Ref<TextureAsset>& Texture() const { return _texture; }
    void SetTexture(Ref<TextureAsset> texture);
    /// x, y, width, height in uv units; (0, 0, 1, 1) is the whole texture.
    glm::vec4 UvRect() const { return _uvRect; }
    void SetUvRect(glm::vec4 uvRect);

    /// Resizes the rectangle to the texture's pixel size.
    void SetNativeSize();

    std::shared_ptr<Engine::Texture> MainTexture() const override;

protected:
    void OnPopulateMesh(UIMeshBuilder& mesh) override;

private:
    Ref<TextureAsset> _texture;
    glm::vec4 _uvRect{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine
