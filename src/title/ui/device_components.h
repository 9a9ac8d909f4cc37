#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/core/inspector_fields.h"

namespace Engine {
class CapsuleCollider2D;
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

}  // namespace Dravel
