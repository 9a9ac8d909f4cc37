#pragma once

#include "engine/scene/component.h"

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Dravel {

/// Which texture of a character material an animated-texture entry scrolls.
enum class TextureSlot : std::int32_t {
    Main = 0,
    Specular = 1,
    Emissive = 2,
    Detail = 3,
    Lightmap = 4,
    MatCap = 5,
};

/// One scrolling texture of a renderer's material.
struct AnimatedTextureEntry {
    int materialIndex = 0;
    TextureSlot slot = TextureSlot::Main;
    /// Offset per second, in texture units.
    glm::vec2 scrollSpeed{0.0f};
    bool pingPong = false;
    float frequency = 0.0f;
    float framesPerSecond = 1.0f;
    std::vector<int> frames;
};

/// Scrolls textures of the renderer on its object while enabled, by writing the slot's "<texture>_ST" offset on the
/// renderer's own material copies; the standard shader reads the reflection offset from "_MatCapTex_ST".
class AnimatedTexture : public Engine::Component {
public:
    std::vector<AnimatedTextureEntry> animatedTextures;

    /// The material property of a slot's texture ("_MainTex", ..., "_MatCapTex").
    static std::string TextureProperty(TextureSlot slot);

protected:
    void Update() override;

private:
    float _time = 0.0f;
};

}  // namespace Dravel
