#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace Engine {
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Korvane {

/// One flashing indicator of a hit component: shown at full alpha when started, faded out over its duration.
struct UIHitIndicatorUpdate {
    Engine::Ref<Engine::RectTransform> indicator;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    float duration = 0.0f;
    float countDown = 0.0f;
    glm::vec3 hitFromPosition{0.0f};

    void Start(float showDuration);
    /// Counts down by dt; shows the indicator with the remaining alpha only while a playing character exists.
    /// Returns true while it is still fading and shown.
    bool Fade(float dt);
};

/// The indicators of one hit component: each hidden at start and given a fade group.
class UIDamageHitIndicatorsBase : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::RectTransform>> indicators;
    float showDuration = 2.0f;

    const std::vector<UIHitIndicatorUpdate>& IndicatorUpdates() const { return _indicatorUpdates; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    /// After the fade of a shown entry, before it is shown (the direction indicator turns it).
    virtual void OnFading(UIHitIndicatorUpdate&) {}
    void StartAll();

    std::vector<UIHitIndicatorUpdate> _indicatorUpdates;
};

/// Points, around the screen centre, at where each hit on the playing character came from; the entries are used in
/// turn, so the latest n hits show at once. Damage over time and the character's own hits are ignored.
class UIDamageHitFromIndicator final : public UIDamageHitIndicatorsBase {
public:
    int32_t showedCount = 0;
    void OnHitFromSomeone(glm::vec3 position, std::uint32_t attackerId, bool isDamageOverTime);

protected:
    void Subscribe() override;
    void Unsubscribe() override;
    void OnFading(UIHitIndicatorUpdate& entry) override;
};

/// Flashes every indicator when the playing character is hit (with one indicator, damage over time flashes too).
class UIDamageHitFromNotify final : public UIDamageHitIndicatorsBase {
public:
    void OnHitFromSomeone(glm::vec3 position, std::uint32_t attackerId, bool isDamageOverTime);

protected:
    void Subscribe() override;
    void Unsubscribe() override;
};

/// Flashes every indicator when a hit of the playing character lands.
class UIDamageHitToNotify final : public UIDamageHitIndicatorsBase {
public:
    void OnHitToSomeone();

protected:
    void Subscribe() override;
    void Unsubscribe() override;
};

}  // namespace Korvane
