#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Engine {
class CanvasGroup;
class ImageGraphic;
class RectTransform;
class SceneObject;
class Tween;
}  // namespace Engine

namespace Korvane {

class TextWrapper;
enum class HitBoxPosition : std::int32_t;

/// One line of the kill feed: killer, victim, the weapon's icon and a head-shot sign; it pops in, then fades out
/// over its duration. A late weapon-icon load of an earlier kill is dropped, so a reused line shows its own weapon.
class UIKillNotify final : public Engine::Component {
public:
    Engine::Ref<TextWrapper> killerText;
    Engine::Ref<TextWrapper> victimText;
    Engine::Ref<Engine::ImageGraphic> weaponIcon;
    Engine::Ref<Engine::SceneObject> headshotIcon;
    float duration = 0.0f;
    float timer = 0.0f;

    void Setup(const std::string& killerName, const std::string& victimName, int32_t weaponId, int32_t skillId,
               int32_t skillLevel, float showDuration, HitBoxPosition position);
    /// Advances the timer by the frame's time and hides the line once its duration is over.
    void UpdateNotify();
    bool IsActive() const { return timer < duration; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void LoadWeaponIcon(int32_t weaponId);
    void PlayAnimation(bool isHeadshot);
    void StopAnimation();

    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::RectTransform> _rect;
    Engine::Ref<Engine::Tween> _sequence;
    Engine::Ref<Engine::Tween> _fadeOut;
    std::uint64_t _iconToken = 0;
};

/// The kill feed: a pool of lines made once, the newest drawn last; with every line in use the oldest is taken.
class UIKillNotifyManager final : public Engine::Component {
public:
    Engine::Ref<UIKillNotify> killNotifyPrefab;
    int32_t poolSize = 3;
    float showDuration = 3.0f;

    const std::vector<Engine::Ref<UIKillNotify>>& ActiveKillNotifies() const { return _activeKillNotifies; }
    void HandleKillNotify(std::uint32_t killerObjectId, const std::string& killerName, const std::string& killerId,
                          std::uint32_t victimObjectId, const std::string& victimName, const std::string& victimId,
                          int32_t weaponDataId, int32_t skillDataId, int32_t skillLevel, HitBoxPosition hitBoxPosition);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::deque<Engine::Ref<UIKillNotify>> _killNotifyPool;
    std::vector<Engine::Ref<UIKillNotify>> _activeKillNotifies;
};

}  // namespace Korvane
