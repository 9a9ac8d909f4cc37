#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/core/inspector_fields.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine {
class Camera;
class CapsuleCollider2D;
class Transform;
class LineRenderer;
class SceneObject;
}  // namespace Engine

namespace Korvane {
class BaseEquipmentEntity;
}

namespace Dravel {

/// A weapon's laser: its line shows while the weapon is held in a hand (not stowed) and reaches to what it points
/// at, where the hit marker sits; with nothing hit the line is `Distance` long.
class LaserRaycastTrack : public Engine::Component {
public:
    float Distance = 30.0f;
    Engine::Ref<Engine::SceneObject> Point;

    void UpdateEnabled();
    bool IsShown() const;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::LineRenderer> _line;
    Engine::Ref<Korvane::BaseEquipmentEntity> _equipment;
};

/// Puts its object and everything below it on `layer` when it starts.
class LayerMaskChanger : public Engine::Component {
public:
    Korvane::LayerField layer;

protected:
    void Start() override;
};

/// Logs when a click's ray from the main camera hits a 3D collider.
class Test2DSpriteCollider : public Engine::Component {
protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::CapsuleCollider2D> _collider;
};

/// Reports the device's tilt every frame once it has found and switched on a gyroscope; the camera fields are the
/// look settings that the gyroscope's camera steering is authored with. Without a gyroscope (a desktop) it stays
/// off.
class GyroscopeController : public Engine::Component {
public:
    bool Enable = false;
    float SensitivityTPS = 1.0f;
    float SensitivityFPS = 1.0f;
    bool InvertControlsTPS = false;
    bool InvertControlsFPS = false;
    Engine::Ref<Engine::Camera> CameraTPS;
    Engine::Ref<Engine::Transform> target;
    glm::vec3 offset{0.0f, 5.0f, -10.0f};
    glm::quat rot{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat initialRotation{1.0f, 0.0f, 0.0f, 0.0f};

    /// Whether the device has a gyroscope; when it has, it is switched on.
    bool EnableGyro();
    /// A sensor attitude (right-handed) as an engine rotation (left-handed): (x, y, -z, -w).
    static glm::quat GyroToEngine(glm::quat q);

protected:
    void Start() override;
    void Update() override;
};

/// Turns its object toward the device's attitude, corrected by the two offset angles and without roll.
class GyroTest : public Engine::Component {
public:
    float slerpValue = 0.2f;
    int verticalOffsetAngle = -90;
    int horizontalOffsetAngle = 0;

    const glm::quat& PhoneOrientation() const noexcept { return _phoneOrientation; }
    const glm::quat& CorrectedPhoneOrientation() const noexcept { return _correctedPhoneOrientation; }
    const glm::quat& InGameOrientation() const noexcept { return _inGameOrientation; }

protected:
    void Start() override;
    void Update() override;

private:
    glm::quat _phoneOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _correctedPhoneOrientation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _inGameOrientation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Dravel
