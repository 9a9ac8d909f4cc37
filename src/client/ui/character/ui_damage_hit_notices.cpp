/*
 * Flashes indicators on screen when the network manager reports a hit, and fades them out over
 * time. Start builds one fade entry for each usable indicator and then subscribes; a notice
 * restarts one entry or all of them, and Update counts them down until they are hidden again. The
 * three final classes share this cycle and differ in the event they listen to and in which hits
 * they accept. UIDamageHitFromIndicator also turns its indicators towards the source of the hit
 * while they fade.
 */
#include "client/ui/character/ui_damage_hit_notices.h"

#include "engine/base/describe.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

DESCRIBE(Korvane::UIDamageHitIndicatorsBase, Engine::Component, FIELDS(indicators, showDuration));
DESCRIBE(Korvane::UIDamageHitFromIndicator, Korvane::UIDamageHitIndicatorsBase);
DESCRIBE(Korvane::UIDamageHitFromNotify, Korvane::UIDamageHitIndicatorsBase);
DESCRIBE(Korvane::UIDamageHitToNotify, Korvane::UIDamageHitIndicatorsBase);

namespace Korvane {

namespace ui_damage_hit_notices_cpp {

/// Signed degrees about the world up axis from `from` to `to` (both horizontal, unit or zero).
float SignedAngleAboutUp(glm::vec3 from, glm::vec3 to)
{
    // A zero vector means no direction. Without this check its dot product of 0 would come out as
    // 90 degrees.
    if (glm::length(from) < 1e-5f || glm::length(to) < 1e-5f)
        return 0.0f;
    // Rounding can push the dot product of two unit vectors slightly past 1, where acos returns
    // NaN.
    const float cosine = glm::clamp(glm::dot(from, to), -1.0f, 1.0f);
    const float angle = glm::degrees(std::acos(cosine));
    // acos yields just 0 to 180, so the cross product supplies the side: from (0, 0, 1) to (1, 0,
    // 0) its y is 1 and the result is +90, and the reverse gives -90.
    return glm::cross(from, to).y < 0.0f ? -angle : angle;
}

glm::vec3 Horizontal(glm::vec3 vector)
{
    vector.y = 0.0f;
    // Normalizing a near-zero vector would give NaN or noise, so a purely vertical offset becomes
    // the zero vector that SignedAngleAboutUp recognizes.
    return glm::length(vector) > 1e-5f ? glm::normalize(vector) : glm::vec3(0.0f);
}

}  // namespace ui_damage_hit_notices_cpp

void UIHitIndicatorUpdate::Start(float showDuration)
{
    duration = showDuration;
    countDown = showDuration;
}

bool UIHitIndicatorUpdate::Fade(float dt)
{
    if (countDown <= 0.0f)
        return false;
    // Time runs on even without a playing character; the alpha and active state then stay as they
    // were until the countdown ends. With a duration of 2 and steps of 0.5, the first step leaves
    // 1.5 and an alpha of 0.75, and the fourth hides the indicator.
    countDown -= dt;
    bool shown = false;
    if (GameInstance::PlayingCharacterEntity() && indicator) {
        if (canvasGroup)
            canvasGroup->SetAlpha(duration > 0.0f ? countDown / duration : 0.0f);
        indicator->Owner().SetActive(true);
        shown = true;
    }
    if (countDown <= 0.0f) {
        // Resting at exactly 0 marks the entry as idle, which both Update and the check at the top
        // skip.
        countDown = 0.0f;
        if (indicator)
            indicator->Owner().SetActive(false);
        shown = false;
    }
    return shown;
}

void UIDamageHitIndicatorsBase::Start()
{
    // Emptying the list first keeps a repeated Start from adding the same indicators twice.
    _indicatorUpdates.clear();
    for (const Engine::Ref<Engine::RectTransform>& indicator : indicators) {
        // Missing indicators get no entry, so positions in _indicatorUpdates can differ from those
        // in indicators.
        if (!indicator)
            continue;
        indicator->Owner().SetActive(false);
        UIHitIndicatorUpdate entry;
        entry.indicator = indicator;
        entry.canvasGroup = indicator->Owner().GetComponent<Engine::CanvasGroup>();
        if (!entry.canvasGroup)
            entry.canvasGroup =
                Engine::Ref<Engine::CanvasGroup>(indicator->Owner().AddComponent<Engine::CanvasGroup>());
        _indicatorUpdates.push_back(entry);
    }
    // Subscribing comes last, so a notice finds the list of entries complete.
    Subscribe();
}

void UIDamageHitIndicatorsBase::Update()
{
    const float dt = Engine::Time::DeltaTime();
    const bool hasPlaying = static_cast<bool>(GameInstance::PlayingCharacterEntity());
    for (UIHitIndicatorUpdate& entry : _indicatorUpdates) {
        if (entry.countDown <= 0.0f)
            continue;
        // OnFading runs before Fade, so an indicator is already turned when it becomes visible.
        // The step that would end the countdown skips it, as Fade hides the indicator then.
        if (hasPlaying && entry.countDown - dt > 0.0f)
            OnFading(entry);
        entry.Fade(dt);
    }
}

void UIDamageHitIndicatorsBase::OnDestroy()
{
    Unsubscribe();
}

void UIDamageHitIndicatorsBase::StartAll()
{
    // Entries still fading go back to the full duration as well, so repeated hits extend the
    // flash.
    for (UIHitIndicatorUpdate& entry : _indicatorUpdates)
        entry.Start(showDuration);
}

void UIDamageHitFromIndicator::Subscribe()
{
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onHitFromSomeoneNotify.AddListener(
            *this, [this](glm::vec3 position, std::uint32_t attackerId, bool isDamageOverTime) {
                OnHitFromSomeone(position, attackerId, isDamageOverTime);
            });
}

void UIDamageHitFromIndicator::Unsubscribe()
{
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onHitFromSomeoneNotify.RemoveListeners(*this);
}

void UIDamageHitFromIndicator::OnHitFromSomeone(glm::vec3 position, std::uint32_t attackerId, bool isDamageOverTime)
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (isDamageOverTime || _indicatorUpdates.empty() || !playing || attackerId == playing->GetObjectId())
        return;
    // showedCount is public and the list can be rebuilt, so the index is brought back into range
    // before use.
    if (showedCount < 0 || static_cast<std::size_t>(showedCount) >= _indicatorUpdates.size())
        showedCount = 0;
    UIHitIndicatorUpdate& entry = _indicatorUpdates[static_cast<std::size_t>(showedCount)];
    // The world position is kept rather than an angle, so OnFading can follow the player and
    // camera as they move during the fade.
    entry.hitFromPosition = position;
    entry.Start(showDuration);
    // With three entries the hits use 0, 1, 2 and then 0 again, so a fourth hit takes over the
    // entry used longest ago.
    ++showedCount;
    if (static_cast<std::size_t>(showedCount) >= _indicatorUpdates.size())
        showedCount = 0;
}

void UIDamageHitFromIndicator::OnFading(UIHitIndicatorUpdate& entry)
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    if (!playing || !entry.indicator)
        return;
    using namespace ui_damage_hit_notices_cpp;
    const glm::vec3 toHit = Horizontal(entry.hitFromPosition - playing->EntityTransform().Position());
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    // Angles are measured from the camera's backward direction: a source behind the view gives 0
    // and one straight ahead gives 180. Without a main camera the zero vector leaves the indicator
    // unrotated.
    const glm::vec3 back = camera ? -camera->Owner().GetTransform().Forward() : glm::vec3(0.0f);
    const float angle = SignedAngleAboutUp(Horizontal(back), toHit);
    entry.indicator->Owner().GetTransform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, -angle));
}

void UIDamageHitFromNotify::Subscribe()
{
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onHitFromSomeoneNotify.AddListener(
            *this, [this](glm::vec3 position, std::uint32_t attackerId, bool isDamageOverTime) {
                OnHitFromSomeone(position, attackerId, isDamageOverTime);
            });
}

void UIDamageHitFromNotify::Unsubscribe()
{
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onHitFromSomeoneNotify.RemoveListeners(*this);
}

// Position and attacker are ignored, so hits by the character itself flash too, unlike in
// UIDamageHitFromIndicator.
void UIDamageHitFromNotify::OnHitFromSomeone(glm::vec3, std::uint32_t, bool isDamageOverTime)
{
    if (_indicatorUpdates.empty() || (isDamageOverTime && _indicatorUpdates.size() >= 2))
        return;
    StartAll();
}

void UIDamageHitToNotify::Subscribe()
{
    // This event carries no arguments, so hits cannot be told apart here and each one restarts the
    // flash.
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onHitToSomeoneNotify.AddListener(*this, [this] { OnHitToSomeone(); });
}

void UIDamageHitToNotify::Unsubscribe()
{
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onHitToSomeoneNotify.RemoveListeners(*this);
}

void UIDamageHitToNotify::OnHitToSomeone()
{
    if (!_indicatorUpdates.empty())
        StartAll();
}

}  // namespace Korvane
