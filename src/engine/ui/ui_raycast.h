#pragma once

#include "engine/base/ref.h"

#include <glm/glm.hpp>

#include <vector>

namespace Engine {

class Canvas;
class Graphic;
class SceneObject;

/// A graphic under a screen point.
struct UIRaycastHit {
    Ref<Graphic> graphic;
    Ref<SceneObject> object;
    Ref<Canvas> canvas;
    glm::vec2 screenPosition{0.0f};
    /// The graphic's place in its canvas's drawing order.
    int depth = 0;
    int sortingOrder = 0;
};

/// Finds the graphics of the drawing canvases under a screen point (pixels, y up), front first: higher sorting
/// order first, then later in drawing order. A graphic counts when it is drawn, a raycast target, inside every clip
/// and mask above it, under no fade group that stops raycasts, and its own test (an alpha threshold) passes.
namespace UIRaycast {

/// Clears `hits` and fills it.
void RaycastAll(glm::vec2 screenPoint, std::vector<UIRaycastHit>& hits);
std::vector<UIRaycastHit> RaycastAll(glm::vec2 screenPoint);
/// Whether anything of the UI is hit there.
bool IsPointerOverUI(glm::vec2 screenPoint);

}  // namespace UIRaycast

}  // namespace Engine
