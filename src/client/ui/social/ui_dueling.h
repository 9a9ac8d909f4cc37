#pragma once

#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_selection_entry.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/instance/ui_locale_key_setting.h"

#include <memory>
#include <vector>

namespace Engine {
class SceneObject;
}

namespace Korvane {

class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class TextWrapper;
class UICharacter;
class UITimer;

/// Another player asks this one to duel: accept or decline, answered at once.
class UIDuelingRequest : public UISelectionEntry<Engine::Ref<BasePlayerCharacterEntity>> {
public:
    Engine::Ref<UICharacter> uiAnotherCharacter;

    void OnClickAccept();
    void OnClickDecline();

protected:
    void UpdateData() override;
    void OnDestroy() override;
};

class UIDuelingCountDownEvent : public Engine::AuthoredEvent<int> {};

/// A running duel: the count-down to its start (one event per whole second), the time left, and win or lose at the
/// end, after which it closes. The server runs the duel; an end that arrives while the panel is closed is not shown.
class UIDueling : public UISelectionEntry<Engine::Ref<BasePlayerCharacterEntity>> {
public:
    using CountDownEvent = UIDuelingCountDownEvent;

    Engine::Ref<UITimer> uiTimerCountDown;
    Engine::Ref<UITimer> uiTimerDuelingTime;
    Engine::Ref<UICharacter> uiAnotherCharacter;
    float delayBeforeHideAfterEnd = 3.0f;
    CountDownEvent onCountDown;
    Engine::AuthoredEvent<> onStart;
    Engine::AuthoredEvent<> onWin;
    Engine::AuthoredEvent<> onLose;

    /// Seconds; the HUD sets both before showing the panel.
    float CountDown = 0.0f;
    float DuelingTime = 0.0f;

    /// `loser` is empty for a draw.
    void EndDueling(const Engine::Ref<BasePlayerCharacterEntity>& loser);

protected:
    void UpdateData() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    Engine::Task<> HideAfterEnd(Engine::Ref<BasePlayerCharacterEntity> loser);

    int _lastCountDown = -1;
    Engine::Ref<BasePlayerCharacterEntity> _boundEntity;
};

/// The switch to player-killing behind a warning, and the displays of the PK state, points and kill streak.
class UIPkManager : public UIBase {
public:
    UILocaleKeySetting formatPkPoint{UIFormatKeys::UI_FORMAT_SIMPLE};
    UILocaleKeySetting formatConsecutivePkKills{UIFormatKeys::UI_FORMAT_SIMPLE};
    std::vector<Engine::Ref<Engine::SceneObject>> pkOnObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> pkOffObjects;
    Engine::Ref<TextWrapper> uiTextPkPoint;
    Engine::Ref<TextWrapper> uiTextConsecutivePkKills;

    void OnClickTogglePk();
    void PlayingCharacterEntity_onIsPkOnChange(bool isPkOn);
    void PlayingCharacterEntity_onPkPointChange(int pkPoint);
    void PlayingCharacterEntity_onConsecutivePkKillsChange(int consecutivePkKills);
    /// The PK component reports none of these yet: nothing to bind.
    void AddEvents(const Engine::Ref<BasePlayerCharacterEntity>& entity);
    void RemoveEvents(const Engine::Ref<BasePlayerCharacterEntity>& entity);
    void GameInstance_onSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>& playingCharacter);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<BasePlayerCharacterEntity> _playingCharacterEntity;
};

}  // namespace Korvane
