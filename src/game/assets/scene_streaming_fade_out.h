#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class ImageGraphic;
class SceneObject;
}  // namespace Engine

namespace Korvane {

class SceneStreamingNode;

/// Covers the screen in black when the scene starts and fades it out after `fadeDelay` seconds at `fadeSpeed`
/// opacity a second (scaled time), going back to full black while any node of the loaded scenes is loading a
/// sub-scene. Draws on an overlay canvas of its own, above every other canvas.
class SceneStreamingFadeOut : public Engine::Component {
public:
    float fadeDelay = 1.0f;
    float fadeSpeed = 0.2f;

    float Alpha() const noexcept { return _alpha; }
    /// The opacity drawn now (kept while the fade is held by a loading node).
    float DrawnAlpha() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _countDown = 0.0f;
    float _alpha = 1.0f;
    Engine::Ref<Engine::SceneObject> _cover;
    Engine::Ref<Engine::ImageGraphic> _blackTexture;
    std::vector<Engine::Ref<SceneStreamingNode>> _nodes;
};

}  // namespace Korvane
