#pragma once

#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class SceneObject;
class TimelineDirector;
class Transform;
}  // namespace Engine

namespace Korvane {
enum class RarityType : std::uint8_t;
}

namespace Korvane::MMO {

class UIGachas;

/// One authored cut scene: its director, the drag window in frames (60 a second), the swipe axis and the swipe
/// guide's placement. The rarity variants are the track groups "Rarity_Common" to "Rarity_Legendary".
class GachaTimeline : public Engine::Component {
public:
    Engine::Ref<Engine::TimelineDirector> playableDirector;
    std::int32_t startFrameGrag = 0;
    std::int32_t endFrameGrag = 0;
    glm::ivec2 direction{0, 1};
    std::vector<Engine::Ref<Engine::SceneObject>> fxRaritys;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};
    glm::vec3 scale{1.0f};

    /// Stops, mutes every rarity group but the one of `rarity` (none above Legendary) and plays.
    void SetCutsceneRarity(RarityType rarity);
    void Clear();
    static void MuteTrackGroupByName(Engine::TimelineDirector& director, const std::string& groupName, bool isActive);
};

/// Plays the cut scene of a draw: the box's timeline with the best reward's rarity. Inside the drag window a swipe
/// along the axis scrubs it (one second per 350 screen units), a fast one (over 50 hundred units a second) lets it
/// play on, and letting go rolls it back to the window's start; the skip button ends it.
class GachaCutScene : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IDragHandler {
public:
    static constexpr float kEndMargin = 0.3f;

    Engine::Ref<UIGachas> uiGachas;
    std::vector<Engine::Ref<GachaTimeline>> cutscenes;
    Engine::Ref<Engine::Transform> swipeGuide;

    /// Ends when the scene does. An index without an authored scene ends at once, showing nothing.
    Engine::Task<> ShowCutScene(RarityType maxRarity, std::int32_t indexCutscene);
    void SkipCutscene() { _isSkip = true; }
    void Show();
    void Hide();
    void SwipeGuideActive(bool isActive);
    float CalDragSpeed(float curPositionY);

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;

    bool IsPlaying() const noexcept { return static_cast<bool>(_curCutscene); }
    bool IsRollback() const noexcept { return _isRollback; }
    bool IsSkipDrag() const noexcept { return _isSkipDrag; }

protected:
    void OnDestroy() override;

private:
    void DragStep(double time, double frame);

    Engine::Ref<GachaTimeline> _curCutscene;
    Engine::Ref<Engine::TimelineDirector> _curPlayable;
    bool _isPointer = false;
    float _lastTime = 0.0f;
    float _lastPositionY = 0.0f;
    float _dragspeed = 0.0f;
    float _dragDistance = 0.0f;
    bool _isSkipDrag = false;
    bool _isRollback = false;
    bool _isSkip = false;
};

}  // namespace Korvane::MMO
