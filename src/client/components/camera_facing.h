#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Korvane {

/// Late in every frame turns its object to the orientation of `targetCamera`, so a flat sprite faces the view.
/// An empty camera takes the main camera when enabled and keeps it.
class Billboard : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> targetCamera;

    Engine::Transform& CacheTransform() const { return GetTransform(); }

protected:
    void OnEnable() override;
    void LateUpdate() override;
};

/// Late in every frame scales its object with its distance to the camera: `scale` at `oneScaledDistance`, so it
/// keeps one size on screen. An empty camera takes the main camera when enabled and keeps it.
class DistanceToCameraBasedScaling : public Engine::Component {
public:
    float oneScaledDistance = 5.0f;
    float scale = 1.0f;
    Engine::Ref<Engine::Camera> targetCamera;

    Engine::Transform& CacheTransform() const { return GetTransform(); }

protected:
    void OnEnable() override;
    void LateUpdate() override;
};

}  // namespace Korvane
