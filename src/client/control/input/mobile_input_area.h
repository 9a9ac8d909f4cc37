#pragma once

#include "engine/scene/component.h"

namespace Korvane {

/// Marks an on-screen control, so that the layout editor finds (and strips) them. No operations.
class IMobileInputArea {
public:
    virtual ~IMobileInputArea() = default;
};

/// A marker on an area of the touch HUD; writes nothing.
class MobileInputArea : public Engine::Component, public IMobileInputArea {};

/// A marker on an area that holds both a swipe and a pinch area; writes nothing.
class MobileSwipeAndPinchArea : public Engine::Component, public IMobileInputArea {};

/// Keeps its object shown only while the on-screen controls are in use: on a mobile platform, or when they are
/// forced on elsewhere (InputManager::UseMobileInputOnNonMobile). Checked when it wakes and every frame after.
class MobileInputVisibility : public Engine::Component {
public:
    /// The layout whose active state follows: an object below this one, so that this component keeps running.
    Engine::Ref<Engine::SceneObject> target;

protected:
    void Awake() override;
    void Update() override;

private:
    void Apply();
};

}  // namespace Korvane
