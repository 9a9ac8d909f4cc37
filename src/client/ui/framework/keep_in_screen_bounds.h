#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Korvane {

/// Keeps a UI element inside the rectangle of its canvas. A move that crosses a canvas edge is pushed back by the
/// overhang and kept; any other move is undone the next frame, so the element stays where this last accepted it.
class KeepInScreenBounds : public Engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
    Engine::Ref<Engine::Canvas> _canvas;
    glm::vec2 _lastAnchoredPosition{0.0f};
};

}  // namespace Korvane
