#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"

#include <vector>

namespace Engine {
class BaseMeshRenderer;
class SceneObject;
}  // namespace Engine

namespace Korvane {

/// Hides or shows a model's hiding lists at once: objects are switched off, renderers forced off.
class ModelHiddingUpdater : public Engine::Component {
public:
    /// Either list may be empty; dead entries are skipped.
    virtual void SetHiddingObjectsAndRenderers(const std::vector<Engine::Ref<Engine::SceneObject>>& objects,
                                               const std::vector<Engine::Ref<Engine::BaseMeshRenderer>>& renderers,
                                               bool isHidding);
};

/// Fades the renderers out or in over `m_TimeAnimate` seconds instead; objects switch at once. A frame longer than a
/// third of a second does not advance a fade. Pitfall: a second call starts a second fade on the same renderer.
class FadeModelHiddingUpdater : public ModelHiddingUpdater {
public:
    float m_TimeAnimate = 0.1f;

    void SetHiddingObjectsAndRenderers(const std::vector<Engine::Ref<Engine::SceneObject>>& objects,
                                       const std::vector<Engine::Ref<Engine::BaseMeshRenderer>>& renderers,
                                       bool isHidding) override;

private:
    Engine::Task<> Fade(Engine::Ref<Engine::BaseMeshRenderer> renderer, bool isHidding);
};

}  // namespace Korvane
