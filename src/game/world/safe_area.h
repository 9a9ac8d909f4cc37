#pragma once

#include "engine/scene/component.h"

namespace Engine {
class SceneObject;
}

namespace Korvane {

/// A trigger volume in which damageable entities are protected. It only tells them when a collider of theirs enters
/// or leaves; the immunity and what else asks IsInSafeArea live with the entities. The last area entered wins, and
/// any collider leaving the recorded area clears the state, even while others are still inside.
class SafeArea : public Engine::Component {
public:
    void TriggerEnter(Engine::SceneObject& other);
    void TriggerExit(Engine::SceneObject& other);

protected:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;
};

/// A trigger volume where no building may be placed; the placement test looks for it on what a preview touches.
class NoConstructionArea : public Engine::Component {
protected:
    void Awake() override;
};

}  // namespace Korvane
