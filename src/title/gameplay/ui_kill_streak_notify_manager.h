#pragma once

#include "title/gameplay/ui_audio_data.h"

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Animator;
class ImageGraphic;
class UISprite;
}  // namespace Engine

namespace Korvane {
enum class HitBoxPosition : int32_t;
}

namespace Dravel {

/// A HUD widget that counts the local player's kills in quick succession and announces a double, triple, quadra or
/// penta kill: its text and icon, the announcer's line and the "Kill" or "KillHS" animation, which shows and hides
/// the images. A streak ends when no kill follows within `streakDuration` seconds of scaled time.
class UIKillStreakNotifyManager : public Engine::Component {
public:
    Engine::Ref<Engine::ImageGraphic> streakBackground;
    Engine::Ref<Engine::ImageGraphic> streakTextImage;
    Engine::Ref<Engine::ImageGraphic> streakIcon;
    /// 0: the first kill's icon; 1 to 4: DoubleKill to PentaKill.
    std::vector<Engine::Ref<Engine::UISprite>> streakeIconStandard;
    /// 0 to 3: the texts of DoubleKill to PentaKill.
    std::vector<Engine::Ref<Engine::UISprite>> streakeTextSprite;
    float streakDuration = 2.0f;

    /// The network manager's kill notification; only kills by the local player's character count.
    void ShowKillStreak(std::uint32_t killerObjectId, Korvane::HitBoxPosition hitBoxPosition);
    void SetupKillStreak(bool isHeadshot);
    void ResetStreak();

    int KillCount() const { return _killCount; }
    bool IsFirstKill() const { return _isFirstKill; }

    /// None below 2 kills, then one step a kill up to PentaKill.
    static KillStreakEnum GetStreakByKillCount(int killCount);
    static int GetStreakIndexByKillCount(int killCount);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    bool _isFirstKill = true;
    int _killCount = 0;
    float _streakTimer = 0.0f;
    Engine::Ref<Engine::Animator> _anim;
};

}  // namespace Dravel
