/*
 * Drives the duel prompt, the duel panel with its two timers, and the PK switch and labels. The
 * duel panel counts down to the start and then runs the duel time in Update, both in local
 * unscaled time, while the end comes from the dueling component's event. That end marks both times
 * as negative, reports a win or a loss, and hides the panel after a delay unless a new duel has
 * set the times again. The PK manager tracks the playing character and asks for confirmation
 * before it toggles the mode.
 */
#include "client/ui/social/ui_dueling.h"

#include "client/ui/character/formatted_label.h"
#include "client/ui/character/ui_character.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/framework/ui_timer.h"
#include "client/ui/scenes/ui_scene_global.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/scene/scene_object.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/entities/player/player_character_dueling_component.h"
#include "game/entities/player/player_character_pk_component.h"
#include "game/instance/game_instance.h"
#include "game/instance/language_manager.h"
#include "game/rules/base_gameplay_rule.h"

#include <algorithm>
#include <cmath>

DESCRIBE(Korvane::UIDuelingCountDownEvent, Engine::AuthoredEvent<int>);
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIDuelingRequest, FIELDS(uiAnotherCharacter),
                            METHODS(OnClickAccept, OnClickDecline));
DESCRIBE_UI_SELECTION_ENTRY(Korvane::UIDueling, FIELDS(uiTimerCountDown, uiTimerDuelingTime, uiAnotherCharacter,
                                                       delayBeforeHideAfterEnd, onCountDown, onStart, onWin, onLose));
DESCRIBE(Korvane::UIPkManager, Korvane::UIBase,
         FIELDS(formatPkPoint, formatConsecutivePkKills, pkOnObjects, pkOffObjects, uiTextPkPoint,
                uiTextConsecutivePkKills),
         METHODS(OnClickTogglePk));

namespace Korvane {

namespace ui_dueling_cpp {

// Null without a playing character; the request handlers test for that and still close the prompt.
Engine::Ref<PlayerCharacterDuelingComponent> PlayingDueling()
{
    const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
    return playing ? playing->Dueling : Engine::Ref<PlayerCharacterDuelingComponent>();
}

void ShowAnother(const Engine::Ref<UICharacter>& view, const Engine::Ref<BasePlayerCharacterEntity>& character)
{
    if (!view)
        return;
    view->SetNotForOwningCharacter(true);
    if (character)
        view->SetData(CharacterDataHandle(character));
}

// Sets the time before switching the object on, so the timer does not appear with an old value.
// Switching on at each call is needed because OnEnable hides both timers.
void ShowTimer(const Engine::Ref<UITimer>& timer, float seconds)
{
    if (!timer)
        return;
    timer->UpdateTime(seconds);
    timer->Owner().SetActive(true);
}

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active)
{
    for (const Engine::Ref<Engine::SceneObject>& object : objects)
        if (object)
            object->SetActive(active);
}

}  // namespace ui_dueling_cpp

void UIDuelingRequest::UpdateData()
{
    ui_dueling_cpp::ShowAnother(uiAnotherCharacter, Data());
}

// The prompt closes at once, whether or not a command could be sent.
void UIDuelingRequest::OnClickAccept()
{
    if (const Engine::Ref<PlayerCharacterDuelingComponent> dueling = ui_dueling_cpp::PlayingDueling())
        dueling->CallCmdAcceptDuelingRequest();
    Hide();
}

void UIDuelingRequest::OnClickDecline()
{
    if (const Engine::Ref<PlayerCharacterDuelingComponent> dueling = ui_dueling_cpp::PlayingDueling())
        dueling->CallCmdDeclineDuelingRequest();
    Hide();
}

void UIDuelingRequest::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiAnotherCharacter = nullptr;
}

void UIDueling::UpdateData()
{
    ui_dueling_cpp::ShowAnother(uiAnotherCharacter, Data());
}

// Both timers stay hidden until Update has time to show on them, so a panel opened without a
// countdown shows only the duel time.
void UIDueling::OnEnable()
{
    SelectionEntryBase::OnEnable();
    if (uiTimerCountDown)
        uiTimerCountDown->Owner().SetActive(false);
    if (uiTimerDuelingTime)
        uiTimerDuelingTime->Owner().SetActive(false);
    // No whole second of a countdown equals -1, so the first one is announced even if it matches
    // the last second of the previous duel.
    _lastCountDown = -1;
    // Remembered so that OnDisable removes the listener from this same character, even if another
    // one is being played by then.
    _boundEntity = GameInstance::PlayingCharacterEntity();
    if (_boundEntity && _boundEntity->Dueling)
        _boundEntity->Dueling->onEndDueling.AddListener(*this, &UIDueling::EndDueling);
}

void UIDueling::OnDisable()
{
    SelectionEntryBase::OnDisable();
    if (_boundEntity && _boundEntity->Dueling)
        _boundEntity->Dueling->onEndDueling.RemoveListeners(*this);
    _boundEntity = nullptr;
}

void UIDueling::Update()
{
    SelectionEntryBase::Update();
    const float delta = Engine::Time::UnscaledDeltaTime();
    // The duel time waits until the countdown is used up. Time left over in the frame that ends
    // the countdown is not carried over, so the duel time starts falling in the next frame.
    if (CountDown > 0.0f) {
        CountDown = std::max(CountDown - delta, 0.0f);
        ui_dueling_cpp::ShowTimer(uiTimerCountDown, CountDown);
        // Rounding up makes the number change when a full second has passed: with steps of 0.5
        // from 2.3, the values 1.8 and 1.3 both give 2 and fire once, then 0.8 gives 1. Reaching 0
        // fires a last call with 0, just before onStart.
        const int second = static_cast<int>(std::ceil(CountDown));
        if (second != _lastCountDown) {
            _lastCountDown = second;
            onCountDown.Invoke(second);
        }
        // The clamp above makes the end exactly 0, and the outer test then fails in later frames,
        // so onStart fires once per countdown.
        if (CountDown <= 0.0f)
            onStart.Invoke();
    } else if (DuelingTime > 0.0f) {
        // Stops at 0 and does nothing more; the panel stays open until the end of the duel is
        // reported.
        DuelingTime = std::max(DuelingTime - delta, 0.0f);
        ui_dueling_cpp::ShowTimer(uiTimerDuelingTime, DuelingTime);
    }
}

void UIDueling::EndDueling(const Engine::Ref<BasePlayerCharacterEntity>& loser)
{
    HideAfterEnd(loser).Forget();
}

// The loser is taken by value because the coroutine goes on after its caller has returned, when a
// reference parameter could be gone.
Engine::Task<> UIDueling::HideAfterEnd(Engine::Ref<BasePlayerCharacterEntity> loser)
{
    // Negative means ended, which differs from the 0 that a running duel can reach by itself. It
    // also stops both branches of Update during the delay.
    CountDown = -1.0f;
    DuelingTime = -1.0f;
    if (loser) {
        const Engine::Ref<BasePlayerCharacterEntity> playing = GameInstance::PlayingCharacterEntity();
        // Compared by object id. A loser who is not the playing character counts as a win, also
        // when there is no playing character.
        if (playing && loser->GetObjectId() == playing->GetObjectId())
            onLose.Invoke();
        else
            onWin.Invoke();
    } else if (uiTimerCountDown) {
        // An end without a loser fires neither onWin nor onLose; the countdown timer is shown at
        // zero instead.
        ui_dueling_cpp::ShowTimer(uiTimerCountDown, 0.0f);
    }
    // Seconds become whole milliseconds, rounded up so the wait is not shorter than asked: 1.5
    // gives 1500.
    co_await Engine::Wait::Milliseconds(std::ceil(static_cast<double>(delayBeforeHideAfterEnd) * 1000.0));
    // A duel that the HUD started in the meantime refilled the times; its panel stays open.
    if (CountDown < 0.0f && DuelingTime < 0.0f)
        Hide();
}

void UIDueling::OnDestroy()
{
    SelectionEntryBase::OnDestroy();
    uiTimerCountDown = nullptr;
    uiTimerDuelingTime = nullptr;
    uiAnotherCharacter = nullptr;
    onCountDown.RemoveAllListeners();
    onStart.RemoveAllListeners();
    onWin.RemoveAllListeners();
    onLose.RemoveAllListeners();
}

// Subscribes first and then runs the handler once by hand, since the playing character may have
// been set before this object started.
void UIPkManager::Start()
{
    GameInstance::OnSetPlayingCharacterEvent().AddListener(*this, &UIPkManager::GameInstance_onSetPlayingCharacter);
    GameInstance_onSetPlayingCharacter(GameInstance::PlayingCharacter());
}

void UIPkManager::OnDestroy()
{
    UIBase::OnDestroy();
    // The event belongs to GameInstance and can outlive this object, so the listener has to be
    // taken off here.
    GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    RemoveEvents(_playingCharacterEntity);
    _playingCharacterEntity = nullptr;
    pkOnObjects.clear();
    pkOffObjects.clear();
    uiTextPkPoint = nullptr;
    uiTextConsecutivePkKills = nullptr;
}

// Ignores the data passed in and reads the entity from GameInstance. The old entity is released
// before the field is overwritten, because afterwards it could no longer be reached from here.
void UIPkManager::GameInstance_onSetPlayingCharacter(const std::shared_ptr<IPlayerCharacterData>&)
{
    RemoveEvents(_playingCharacterEntity);
    _playingCharacterEntity = GameInstance::PlayingCharacterEntity();
    AddEvents(_playingCharacterEntity);
}

void UIPkManager::AddEvents(const Engine::Ref<BasePlayerCharacterEntity>&) {}

void UIPkManager::RemoveEvents(const Engine::Ref<BasePlayerCharacterEntity>&) {}

void UIPkManager::OnClickTogglePk()
{
    const Engine::Ref<UISceneGlobal>& dialogs = UISceneGlobal::Singleton();
    const Engine::Ref<GameInstance>& instance = GameInstance::Singleton();
    if (!dialogs || !instance || !instance->GameplayRule())
        return;
    // The mode is toggled only from the dialog's callback. That callback looks the character up
    // again, since it may have changed or gone while the dialog was open, and it captures nothing
    // from this object.
    dialogs->ShowMessageDialog(LanguageManager::GetText(KeyName(UITextKeys::UI_LABEL_WARNING)),
                               instance->GameplayRule()->GetTurnPkOnWarningMessage(), false, true, true, false, {}, [] {
                                   const Engine::Ref<BasePlayerCharacterEntity> playing =
                                       GameInstance::PlayingCharacterEntity();
                                   if (playing && playing->Pk)
                                       playing->Pk->TogglePkMode();
                               });
}

// The two groups are opposites: one is switched on exactly when the other is switched off.
// Unassigned objects in either group are skipped.
void UIPkManager::PlayingCharacterEntity_onIsPkOnChange(bool isPkOn)
{
    ui_dueling_cpp::SetAll(pkOnObjects, isPkOn);
    ui_dueling_cpp::SetAll(pkOffObjects, !isPkOn);
}

void UIPkManager::PlayingCharacterEntity_onPkPointChange(int pkPoint)
{
    FormattedLabel::Set(uiTextPkPoint, formatPkPoint, std::to_string(pkPoint));
}

void UIPkManager::PlayingCharacterEntity_onConsecutivePkKillsChange(int consecutivePkKills)
{
    FormattedLabel::Set(uiTextConsecutivePkKills, formatConsecutivePkKills, std::to_string(consecutivePkKills));
}

}  // namespace Korvane
