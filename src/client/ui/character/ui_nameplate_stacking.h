#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>

namespace Engine {
class Canvas;
class CanvasGroup;
}  // namespace Engine

namespace Korvane {

class UIFollowWorldObject;
class UIFollowWorldPosition;

/// Keeps the nameplates over the world readable in a crowd. It sits beside a plate's canvas; once a frame, after the
/// followers have aimed, the first plate to run lays out every shown one: a plate whose point lies behind the camera
/// is not drawn (its projection would be mirrored), nearer plates draw above farther ones, and a plate that overlaps
/// a nearer one fades to `coveredAlpha`. The plate over what the player selects (under the crosshair, being shot)
/// counts as the nearest: it draws above all and never fades, so its health bar stays readable. The plate's visibility
/// rule still switches its canvas; this only orders and fades what that rule shows, through a canvas group on the same
/// object (added when there is none).
class UINameplateStacking : public Engine::Component {
public:
    /// Alpha of a plate that a nearer one overlaps.
    float coveredAlpha = 0.25f;
    /// Alpha per second by which a plate fades towards what it should show; 0 or less: at once.
    float fadeSpeed = 6.0f;

    /// The alpha the plate draws with now (0 while behind the camera).
    float Alpha() const { return _alpha; }
    /// How many shown plates are nearer to the camera than this one, in the last layout.
    int NearerPlates() const { return _nearerPlates; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    /// Before the canvases rebuild what changed.
    std::int32_t ExecutionOrder() const override { return 999000; }

private:
    friend struct UINameplateStackingLayout;

    void Show(float wanted, bool atOnce, int nearerPlates);

    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<Engine::CanvasGroup> _group;
    Engine::Ref<UIFollowWorldPosition> _follower;
    Engine::Ref<UIFollowWorldObject> _objectFollower;
    int _authoredSortingOrder = 0;
    float _alpha = 1.0f;
    int _nearerPlates = 0;
};

}  // namespace Korvane
