/*
 * Counts the local player's kills in quick succession and shows and announces the streak. Kill
 * notices arrive from the network manager, and ShowKillStreak lets through only those of the local
 * character. Each one raises the count and restarts the timer before SetupKillStreak derives
 * sound, icon and text from that count. Update runs the timer down and resets the streak when it
 * expires.
 */
#include "title/gameplay/ui_kill_streak_notify_manager.h"

#include "title/gameplay/ui_audio_manager.h"

#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include <algorithm>

DESCRIBE(Dravel::UIKillStreakNotifyManager, Engine::Component,
         FIELDS(streakBackground, streakTextImage, streakIcon, streakeIconStandard, streakeTextSprite, streakDuration),
         METHODS(ResetStreak));

namespace Dravel {
namespace ui_kill_streak_notify_manager {

// Makes the image transparent but leaves its object active, unlike SetShown. An image without a
// canvas group is left as it is.
void HideAtOnce(const Engine::Ref<Engine::ImageGraphic>& image)
{
    if (!image)
        return;
    if (const Engine::Ref<Engine::CanvasGroup> group = image->GetComponent<Engine::CanvasGroup>())
        group->SetAlpha(0.0f);
}

void SetShown(const Engine::Ref<Engine::ImageGraphic>& image, bool shown)
{
    if (image)
        image->Owner().SetActive(shown);
}

void SetSprite(const Engine::Ref<Engine::ImageGraphic>& image,
               const std::vector<Engine::Ref<Engine::UISprite>>& sprites, int index)
{
    // An index outside the list keeps the current sprite, so a list shorter than the longest
    // streak is harmless.
    if (image && index >= 0 && static_cast<std::size_t>(index) < sprites.size())
        image->SetSprite(sprites[static_cast<std::size_t>(index)]);
}

}  // namespace ui_kill_streak_notify_manager

// The cast uses the index as the enum's number, so the values of KillStreakEnum must ascend in
// steps of 1 from 0 for a single kill.
KillStreakEnum UIKillStreakNotifyManager::GetStreakByKillCount(int killCount)
{
    return static_cast<KillStreakEnum>(GetStreakIndexByKillCount(killCount));
}

int UIKillStreakNotifyManager::GetStreakIndexByKillCount(int killCount)
{
    if (killCount < 2)
        return 0;
    // Two kills give 1 and three give 2; longer streaks stay at PentaKill.
    return std::min(killCount - 1, static_cast<int>(KillStreakEnum::PentaKill));
}

void UIKillStreakNotifyManager::Awake()
{
    for (const Engine::Ref<Engine::ImageGraphic>* image : {&streakTextImage, &streakBackground, &streakIcon})
        ui_kill_streak_notify_manager::HideAtOnce(*image);
    ResetStreak();
    _anim = GetComponent<Engine::Animator>();
    // Subscribes once, here; with no network manager at this moment the component gets no kill
    // notices.
    if (const Engine::Ref<Korvane::BaseGameNetworkManager> network = Korvane::BaseGameNetworkManager::Singleton())
        network->onKillNotify.AddListener(
            *this, [this](std::uint32_t killerObjectId, const std::string&, const std::string&, std::uint32_t,
                          const std::string&, const std::string&, std::int32_t, std::int32_t, std::int32_t,
                          Korvane::HitBoxPosition hitBoxPosition) { ShowKillStreak(killerObjectId, hitBoxPosition); });
}

void UIKillStreakNotifyManager::OnDestroy()
{
    // The listener captures this component, so it must be gone before the component is.
    if (const Engine::Ref<Korvane::BaseGameNetworkManager> network = Korvane::BaseGameNetworkManager::Singleton())
        network->onKillNotify.RemoveListeners(*this);
}

void UIKillStreakNotifyManager::ResetStreak()
{
    _killCount = 0;
    _isFirstKill = true;
}

void UIKillStreakNotifyManager::ShowKillStreak(std::uint32_t killerObjectId, Korvane::HitBoxPosition hitBoxPosition)
{
    const Engine::Ref<Korvane::BasePlayerCharacterEntity> player = Korvane::GameInstance::PlayingCharacterEntity();
    if (!player || player->GetObjectId() != killerObjectId)
        return;
    // Count and timer are set first because SetupKillStreak reads the count. With a duration of 10
    // s, kills at 0 s and 8 s make a double kill that lasts until 18 s.
    ++_killCount;
    _streakTimer = streakDuration;
    SetupKillStreak(hitBoxPosition == Korvane::HitBoxPosition::Head);
}

void UIKillStreakNotifyManager::SetupKillStreak(bool isHeadshot)
{
    if (const Engine::Ref<UIAudioManager> audio = UIAudioManager::instance())
        audio->PlayKillStreak(GetStreakByKillCount(_killCount));
    // A single kill shows only the icon, since text and background belong to streaks of two or
    // more.
    if (_isFirstKill) {
        _isFirstKill = false;
        ui_kill_streak_notify_manager::SetSprite(streakIcon, streakeIconStandard, 0);
        ui_kill_streak_notify_manager::SetShown(streakTextImage, false);
        ui_kill_streak_notify_manager::SetShown(streakBackground, false);
    } else {
        const int index = GetStreakIndexByKillCount(_killCount);
        ui_kill_streak_notify_manager::SetShown(streakTextImage, true);
        ui_kill_streak_notify_manager::SetShown(streakBackground, true);
        ui_kill_streak_notify_manager::SetSprite(streakIcon, streakeIconStandard, index);
        // The text list has no entry for a single kill and so lies one behind the icons: three
        // kills give index 2, icon 2 and text 1.
        ui_kill_streak_notify_manager::SetSprite(streakTextImage, streakeTextSprite, index - 1);
    }
    // Triggered last, so the animation starts with the new sprites in place.
    if (_anim)
        _anim->SetTrigger(isHeadshot ? "KillHS" : "Kill");
}

void UIKillStreakNotifyManager::Update()
{
    // A timer at 0 or below means no streak is running, so the reset happens once, in the frame
    // that crosses 0. streakDuration must therefore be above 0, or the count would never reset
    // here.
    if (_streakTimer <= 0.0f)
        return;
    _streakTimer -= Engine::Time::DeltaTime();
    if (_streakTimer <= 0.0f)
        ResetStreak();
}

}  // namespace Dravel
