#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/physics/physics.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class Camera;
class Transform;
}  // namespace Engine

namespace Korvane {

/// An object in the world that acts as a button: a click on it raises onClick. Its collider becomes a trigger at
/// start (so ordinary contacts ignore it), and the scene's manager is made on demand.
class RaycastButton3D : public Engine::Component {
public:
    Engine::AuthoredEvent<> onClick;

    void InvokeOnClick() { onClick.Invoke(); }

protected:
    void Start() override;
};

/// Recognises clicks of the primary pointer (press and release within clickDetectDuration unscaled seconds and
/// less than clickDetectDistance pixels apart) and raises every RaycastButton3D along the ray through the release
/// point, nearest first. Without any camera it does nothing. One per scene, made by the first button.
class RaycastButtonManager3D : public Engine::Component {
public:
    Engine::Ref<Engine::Camera> targetCamera;
    std::int32_t allocSize = 64;
    float maxDistance = 1000.0f;
    float clickDetectDuration = 1.0f;
    float clickDetectDistance = 10.0f;

    static Engine::Ref<RaycastButtonManager3D> Instance();
    static void SetupInstance();

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetupCamera();

    Engine::Ref<Engine::Transform> _cacheTransform;
    std::vector<Engine::RaycastHit> _hits;
    float _pressCountDown = 0.0f;
    glm::vec2 _pressPosition{0.0f};
};

}  // namespace Korvane
