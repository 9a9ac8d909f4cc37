#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class BaseMeshRenderer;
class ImageGraphic;
class SceneObject;
}  // namespace Engine

namespace Korvane {

enum class FadeState : std::uint8_t { None = 0, FadeIn = 1, FadeOut = 2 };

/// A black veil over the whole screen: FadeIn darkens it from clear to black, FadeOut clears it from black, at
/// `fadeSpeed` of alpha per second of scaled time (0.2: five seconds). The veil is a top-most overlay canvas that it
/// makes when it wakes and ends with it. Pitfall: the Prepare actions set `alpha` only; the veil keeps its shade
/// until a fade next runs.
class SimpleFade : public Engine::Component {
public:
    float awakeAlpha = 1.0f;
    FadeState currentFadeState = FadeState::None;
    float fadeSpeed = 0.2f;
    float alpha = 0.0f;

    void FadeIn();
    void FadeOut();
    void PrepareToFadeIn();
    void PrepareToFadeOut();

    /// The alpha the veil is drawn with now.
    float TextureAlpha() const { return _textureAlpha; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetTextureAlpha(float value);

    float _textureAlpha = 0.0f;
    Engine::Ref<Engine::SceneObject> _veil;
    Engine::Ref<Engine::ImageGraphic> _image;
};

/// Fades the materials of its object and its active children: FadeIn makes it appear, FadeOut vanish, at
/// `fadeSpeed` of alpha per second. Fully opaque materials draw in the opaque mode, all others blended.
/// The materials become this object's own copies.
class SimpleFadeStandardMaterial : public Engine::Component {
public:
    FadeState currentFadeState = FadeState::None;
    float fadeSpeed = 0.2f;
    float alpha = 1.0f;

    void FadeIn() { currentFadeState = FadeState::FadeIn; }
    void FadeOut() { currentFadeState = FadeState::FadeOut; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetMaterialsType();
    void SetMeterialsToOpaque();
    void SetMeterialsToFade();
    void SetMaterialsAlpha();

    std::vector<Engine::Ref<Engine::BaseMeshRenderer>> _cacheRenderers;
};

}  // namespace Korvane
