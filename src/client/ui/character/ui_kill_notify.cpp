/*
 * Turns the network manager's kill events into reused on-screen lines. The feed makes its lines at
 * Start and moves them between a free list and an active list: an event activates one, and Update
 * frees it when its timer has run out. Each kill restarts a line's texts, icon, timer and
 * animation before the line is shown. The weapon picture arrives later through a coroutine and is
 * matched to its kill by a token.
 */
#include "client/ui/character/ui_kill_notify.h"

#include "client/ui/framework/text_wrapper.h"
#include "engine/base/describe.h"
#include "engine/base/task.h"
#include "engine/base/time.h"
#include "engine/render/render_assets.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_sprite.h"
#include "game/data/base_game_data.h"
#include "game/data/items/weapon_item.h"
#include "game/entities/combat/damageable_entity.h"
#include "game/instance/game_instance.h"
#include "game/network/base_game_network_manager.h"

#include <limits>

DESCRIBE(Korvane::UIKillNotify, Engine::Component,
         FIELDS(killerText, victimText, weaponIcon, headshotIcon, duration, timer));
DESCRIBE(Korvane::UIKillNotifyManager, Engine::Component, FIELDS(killNotifyPrefab, poolSize, showDuration));

namespace Korvane {

namespace ui_kill_notify_cpp {

// Parameters are taken by value because the coroutine goes on after its caller has returned.
// currentToken points into the line itself, so the test after the wait must check the line before
// it reads the token.
Engine::Task<> LoadIcon(Engine::Ref<UIKillNotify> line, Engine::Ref<Engine::ImageGraphic> icon,
                        Engine::Ref<WeaponItem> weapon, std::uint64_t token, const std::uint64_t* currentToken)
{
    Engine::Ref<Engine::TextureAsset> picture = co_await weapon->GetWeaponIcon();
    // The line shows a later kill now (or is gone): this icon is not its own.
    if (!line || !icon || *currentToken != token)
        co_return;
    if (picture && picture->Texture()) {
        icon->SetSprite(Engine::UISprite::Make(picture->Texture(), picture->DebugName()));
        icon->Owner().SetActive(true);
    } else {
        // Without a picture the icon is hidden, so that a reused line does not keep the weapon of
        // an earlier kill.
        icon->Owner().SetActive(false);
    }
}

Engine::Ref<Engine::CanvasGroup> GroupOf(Engine::SceneObject& object)
{
    if (Engine::Ref<Engine::CanvasGroup> group = object.GetComponent<Engine::CanvasGroup>())
        return group;
    return Engine::Ref<Engine::CanvasGroup>(object.AddComponent<Engine::CanvasGroup>());
}

}  // namespace ui_kill_notify_cpp

void UIKillNotify::Awake()
{
    _canvasGroup = ui_kill_notify_cpp::GroupOf(Owner());
    _rect = GetComponent<Engine::RectTransform>();
}

void UIKillNotify::OnDestroy()
{
    ++_iconToken;
    StopAnimation();
}

void UIKillNotify::Setup(const std::string& killerName, const std::string& victimName, int32_t weaponId, int32_t,
                         int32_t, float showDuration, HitBoxPosition position)
{
    if (killerText)
        killerText->SetText(killerName);
    if (victimText)
        victimText->SetText(victimName);
    LoadWeaponIcon(weaponId);
    const bool isHeadshot = position == HitBoxPosition::Head;
    if (headshotIcon)
        headshotIcon->SetActive(isHeadshot);
    duration = showDuration;
    // A line taken while still active has an old count; without this restart UpdateNotify would
    // hide the new kill early.
    timer = 0.0f;
    PlayAnimation(isHeadshot);
}

void UIKillNotify::LoadWeaponIcon(int32_t weaponId)
{
    // Counted up before the early returns, so that a kill without a weapon also outdates a pending
    // load: if that load holds token 1, the count is now 2 and its late picture is dropped.
    ++_iconToken;
    if (!weaponIcon)
        return;
    const auto found = GameInstance::Items().find(weaponId);
    const Engine::Ref<WeaponItem> weapon =
        found != GameInstance::Items().end() && found->second ? found->second.As<WeaponItem>() : nullptr;
    if (!weapon) {
        weaponIcon->Owner().SetActive(false);
        return;
    }
    ui_kill_notify_cpp::LoadIcon(Engine::Ref<UIKillNotify>(*this), weaponIcon, weapon, _iconToken, &_iconToken)
        .Forget();
}

// Covers both stages, pop-in and fade. A fade left from an earlier kill could go on writing alpha
// and, at its end, deactivate the line while it shows the new one.
void UIKillNotify::StopAnimation()
{
    if (_sequence)
        Engine::Tweens::Kill(_sequence);
    if (_fadeOut)
        Engine::Tweens::Kill(_fadeOut);
    _sequence = nullptr;
    _fadeOut = nullptr;
}

void UIKillNotify::PlayAnimation(bool isHeadshot)
{
    StopAnimation();
    Engine::Transform& transform = Owner().GetTransform();
    transform.SetLocalScale(glm::vec3(1.5f));
    if (_canvasGroup)
        _canvasGroup->SetAlpha(0.0f);
    const Engine::Ref<UIKillNotify> self(*this);
    auto sequence = Engine::Tweens::MakeSequence();
    sequence->Append(Engine::Tweens::Scale(transform, 1.0f, 0.2f));
    if (_canvasGroup)
        sequence->Join(Engine::Tweens::Float(self, 0.0f, 1.0f, 0.2f, [self](float alpha) {
            if (self && self->_canvasGroup)
                self->_canvasGroup->SetAlpha(alpha);
        }));
    if (isHeadshot && headshotIcon) {
        // Setup has already activated the sign, so it waits at alpha 0 for its turn. Being
        // appended after the line's own 0.2 s step, it makes a head shot's pop-in last 0.4 s.
        Engine::Transform& sign = headshotIcon->GetTransform();
        const Engine::Ref<Engine::CanvasGroup> signGroup = ui_kill_notify_cpp::GroupOf(*headshotIcon);
        sign.SetLocalScale(glm::vec3(2.0f));
        signGroup->SetAlpha(0.0f);
        sequence->Append(Engine::Tweens::Scale(sign, 1.0f, 0.2f));
        sequence->Join(Engine::Tweens::Float(self, 0.0f, 1.0f, 0.2f, [signGroup](float alpha) {
            if (signGroup)
                signGroup->SetAlpha(alpha);
        }));
    }
    sequence->OnComplete([self] {
        if (!self)
            return;
        // The fade reads duration when the pop-in ends, but the timer counts from Setup. With 3 s,
        // a body shot's fade starts at about 0.2 s and UpdateNotify hides the line at about 3 s.
        auto fade = Engine::Tweens::Float(self, 1.0f, 0.0f, self->duration, [self](float alpha) {
            if (self && self->_canvasGroup)
                self->_canvasGroup->SetAlpha(alpha);
        });
        fade->OnComplete([self] {
            if (self)
                self->Owner().SetActive(false);
        });
        // Kept so that StopAnimation can reach a fade that began after PlayAnimation returned.
        self->_fadeOut = fade;
    });
    _sequence = sequence;
}

void UIKillNotify::UpdateNotify()
{
    timer += Engine::Time::DeltaTime();
    if (duration <= timer)
        Owner().SetActive(false);
}

void UIKillNotifyManager::Start()
{
    if (killNotifyPrefab) {
        for (int32_t i = 0; i < poolSize; ++i) {
            UIKillNotify& line = Engine::Instantiate(*killNotifyPrefab, GetTransform());
            line.Owner().SetActive(false);
            _killNotifyPool.push_back(Engine::Ref<UIKillNotify>(line));
        }
    }
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onKillNotify.AddListener(
            *this, [this](std::uint32_t killerObjectId, const std::string& killerName, const std::string& killerId,
                          std::uint32_t victimObjectId, const std::string& victimName, const std::string& victimId,
                          int32_t weaponDataId, int32_t skillDataId, int32_t skillLevel, HitBoxPosition hitBox) {
                HandleKillNotify(killerObjectId, killerName, killerId, victimObjectId, victimName, victimId,
                                 weaponDataId, skillDataId, skillLevel, hitBox);
            });
}

void UIKillNotifyManager::OnDestroy()
{
    if (const Engine::Ref<BaseGameNetworkManager> manager = BaseGameNetworkManager::Singleton())
        manager->onKillNotify.RemoveListeners(*this);
}

void UIKillNotifyManager::HandleKillNotify(std::uint32_t, const std::string& killerName, const std::string&,
                                           std::uint32_t, const std::string& victimName, const std::string&,
                                           int32_t weaponDataId, int32_t skillDataId, int32_t skillLevel,
                                           HitBoxPosition hitBoxPosition)
{
    Engine::Ref<UIKillNotify> line;
    // Drops references to lines that no longer exist until a live one turns up.
    while (!line && !_killNotifyPool.empty()) {
        line = _killNotifyPool.front();
        _killNotifyPool.pop_front();
    }
    // Lines are added at the back, so the front is the oldest: with 3 lines, a fourth kill within
    // 3 s takes over the first kill's line. Erasing it here keeps it from being listed twice.
    if (!line && !_activeKillNotifies.empty()) {
        line = _activeKillNotifies.front();
        _activeKillNotifies.erase(_activeKillNotifies.begin());
    }
    if (!line)
        return;
    line->Setup(killerName, victimName, weaponDataId, skillDataId, skillLevel, showDuration, hitBoxPosition);
    line->Owner().SetActive(true);
    line->Owner().SetSiblingIndex(std::numeric_limits<int>::max());
    _activeKillNotifies.push_back(line);
}

void UIKillNotifyManager::Update()
{
    // Runs backwards because erasing shifts later entries down: of 0, 1, 2, erasing 1 moves 2 into
    // a place already visited, and 0 comes next. Testing before the decrement also ends the
    // unsigned count correctly for an empty list.
    for (std::size_t i = _activeKillNotifies.size(); i-- > 0;) {
        // A copy, since the erase below changes the element while the line still has to go to the
        // pool.
        const Engine::Ref<UIKillNotify> line = _activeKillNotifies[i];
        if (!line) {
            _activeKillNotifies.erase(_activeKillNotifies.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        line->UpdateNotify();
        if (line->timer >= line->duration) {
            line->Owner().SetActive(false);
            _activeKillNotifies.erase(_activeKillNotifies.begin() + static_cast<std::ptrdiff_t>(i));
            _killNotifyPool.push_back(line);
        }
    }
}

}  // namespace Korvane
