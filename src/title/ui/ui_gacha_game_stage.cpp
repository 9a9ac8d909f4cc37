/*
 * Runs a draw screen from the price check to the rewards. PressSearch opens a dialog,
 * PressCutScene starts a countdown, and its end or PressSkip shows the drag group. There the drag
 * controller turns pointer movement into screen fractions, which Update uses to scrub the door
 * animation; past the threshold the door opens and the reward copies slide in. The buttons appear
 * once those have landed, and closing or drawing again clears the copies and resets the door. A
 * separate level component picks a weighted random border.
 */
#include "title/ui/ui_gacha_game_stage.h"

#include "client/ui/framework/set_up_tween.h"
#include "client/ui/framework/text_wrapper.h"
#include "engine/animation/animator.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/event_data.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/ui_sprite.h"
#include "game/character/player_character_data.h"
#include "game/character/player_value_records.h"
#include "game/instance/game_instance.h"
#include "title/ui/ani_tween.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>

DESCRIBE_ENUM(Dravel::UIGachaPressDragController::CheckMode, Distance, RangeX, RangeY);
DESCRIBE_ENUM(Dravel::UIGachaGameStage::PopupMode, None, Normal, GoldNotEnough, NetworkError);
DESCRIBE(Dravel::UIGachaPressDragController, Engine::Component,
         FIELDS(distance, rangeX, rangeY, distancePercent, rangeXPercent, rangeYPercent, angle, isDrag, _posStart,
                _posEnd, minPercentEvent, checkMode));
DESCRIBE(Dravel::UIGachaLevel, Engine::Component, FIELDS(ImBorder, sprBorderLevels, numRate));
DESCRIBE(Dravel::UIGachaGameStage, Engine::Component,
         FIELDS(popupMode, txtShowDialog, aniDialog, strDilogNormal, strDilogNotEnough, strDilogNetworkError,
                pricePerTime, aniCutScene, txtCountCutScene, maxCountCutscene, aniDialogShowItem, trans,
                aniGachaRecrive, aniBtOK, aniBtX1, aniBtX10, aniGroupDrag, pressDragController, animDoor, keyOpened,
                keyOpening, keyNumFrame, NameAnimDoor, NameAnimDoorClose, objPanelGacha, isTestMode, currencyTest),
         METHODS(PressSearch, PressCutScene, PressSkip, PressClose));

namespace Dravel {

namespace ui_gacha_game_stage_cpp {

/// The authored text with "{0}" and "{1}" replaced; a text that is not a valid format shows as it is.
std::string Format(const std::string& text, const std::string& first, const std::string& second = {})
{
    // The text is authored data, so its format is checked only at run time: a text that asks for
    // "{2}" throws here and is shown raw.
    try {
        return fmt::format(fmt::runtime(text), first, second);
    } catch (const fmt::format_error&) {
        return text;
    }
}

void Hide(const Engine::Ref<Korvane::SetUpTween>& tween)
{
    if (tween)
        tween->FadeActive(false);
}

void Show(const Engine::Ref<Korvane::SetUpTween>& tween)
{
    if (tween)
        tween->FadeActive(true);
}

// Drops the fraction and holds negatives at zero: 4.9 gives 4, -0.2 gives 0.
int WholeSeconds(float seconds)
{
    return static_cast<int>(std::trunc(std::max(seconds, 0.0f)));
}

}  // namespace ui_gacha_game_stage_cpp

void UIGachaPressDragController::OnPointerDown(Engine::PointerEventData& eventData)
{
    isDrag = true;
    _posStart = eventData.position;
}

void UIGachaPressDragController::OnDrag(Engine::PointerEventData& eventData)
{
    _posEnd = eventData.position;
    CalDistance();
    isDrag = true;
}

void UIGachaPressDragController::OnPointerUp(Engine::PointerEventData&)
{
    // The last range must not survive the release: the next press sets isDrag before any movement,
    // and the door would jump to the old position.
    rangeXPercent = 0.0f;
    isDrag = false;
}

void UIGachaPressDragController::OnEndDrag(Engine::PointerEventData&)
{
    rangeXPercent = 0.0f;
    isDrag = false;
}

void UIGachaPressDragController::CalDistance()
{
    const glm::vec2 way = _posEnd - _posStart;
    distance = std::hypot(way.x, way.y);
    // The angle is in degrees. Rounding can push the quotient slightly past 1, where acos gives
    // NaN, hence the clamp; a drag of no length has angle 0.
    angle = distance > 0.0f ? std::acos(std::clamp(way.x / distance, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>
                            : 0.0f;
    // acos covers only 0 to 180, so a negative y is mirrored into the other half: (300, 400) gives
    // about 53 degrees, (300, -400) about 307.
    if (way.y < 0.0f)
        angle = 360.0f - angle;
    rangeX = way.x;
    rangeY = way.y;
    glm::vec2 screen = screenSize;
    // A screenSize with a side of zero or less counts as not set, and the real screen size is
    // used.
    if (screen.x <= 0.0f || screen.y <= 0.0f)
        screen = glm::vec2(Engine::Input::ScreenSize());
    const float diagonal = std::hypot(screen.x, screen.y);
    // The percent fields are fractions, not values up to 100: a (300, 400) drag on a 1600 by 1200
    // screen gives 500 / 2000 = 0.25, with 0.1875 for x. The x and y fractions keep their sign.
    distancePercent = diagonal > 0.0f ? distance / diagonal : 0.0f;
    rangeXPercent = screen.x > 0.0f ? rangeX / screen.x : 0.0f;
    rangeYPercent = screen.y > 0.0f ? rangeY / screen.y : 0.0f;
}

bool UIGachaPressDragController::IsDragSuccess() const
{
    // The two range modes compare signed values, so with a threshold of zero or more a drag in the
    // negative direction does not succeed.
    switch (checkMode) {
        case CheckMode::Distance:
            return minPercentEvent < distancePercent;
        case CheckMode::RangeX:
            return minPercentEvent < rangeXPercent;
        case CheckMode::RangeY:
            return minPercentEvent < rangeYPercent;
    }
    return false;
}

// Picks an index with a chance proportional to its weight; negative weights count as zero. Gives
// -1 when no weight is positive.
int UIGachaLevel::GetNumRandom() const
{
    int sum = 0;
    for (const int weight : numRate)
        sum += std::max(weight, 0);
    if (sum <= 0)
        return -1;
    int draw = Engine::Random::Range(0, sum);
    for (std::size_t i = 0; i < numRate.size(); ++i) {
        if (numRate[i] < 1)
            continue;
        // The draw is used up weight by weight: with {0, 30, 70}, a draw of 29 gives index 1,
        // while 30 leaves 0 for the next weight and gives index 2.
        if (draw < numRate[i])
            return static_cast<int>(i);
        draw -= numRate[i];
    }
    return -1;
}

void UIGachaLevel::SetGachaLevel(int num)
{
    if (!ImBorder)
        return;
    // A number outside the sprite list hides the border object, and nothing here shows it again.
    if (num < 0 || num >= static_cast<int>(sprBorderLevels.size())) {
        ImBorder->Owner().SetActive(false);
        return;
    }
    ImBorder->SetSprite(sprBorderLevels[static_cast<std::size_t>(num)]);
    if (const Engine::Ref<AniTween> tween = ImBorder->GetComponent<AniTween>())
        tween->vSetAlphaLoopDefault(1.0f, 0.9f, true);
}

void UIGachaLevel::Start()
{
    // Shifted by one: index 0 becomes -1 and means no border, index 1 takes the first sprite. A
    // failed draw becomes -2 and hides the border too.
    SetGachaLevel(GetNumRandom() - 1);
}

bool UIGachaGameStage::Showing(const Engine::Ref<Korvane::SetUpTween>& tween)
{
    return tween && tween->Owner().ActiveSelf();
}

void UIGachaGameStage::Start()
{
    namespace self = ui_gacha_game_stage_cpp;
    for (const auto& tween : {aniDialog, aniCutScene, aniDialogShowItem, aniGachaRecrive, aniGroupDrag})
        self::Hide(tween);
    if (objPanelGacha)
        objPanelGacha->SetActive(true);
    _isSetAnim = false;
}

// Delay in seconds, counted in sixtieths and staggered within groups of five: index 7 with random
// 6 gives (2 * 20 + 20 + 6) / 60 = 1.1. Indices 0 and 5 share the same base delay.
float UIGachaGameStage::RewardDelay(int index, float random)
{
    return (static_cast<float>(index % 5) * 20.0f + 20.0f + random) / 60.0f;
}

void UIGachaGameStage::PressSearch(int time)
{
    namespace self = ui_gacha_game_stage_cpp;
    std::int64_t have = currencyTest;
    if (!isTestMode) {
        const auto& player = Korvane::GameInstance::PlayingCharacter();
        // Without a playing character the balance counts as 0.
        have = player ? player->UserCurrencies().hardCurrency : 0;
    }
    // Widened before multiplying, so a large price cannot overflow int.
    const std::int64_t price = static_cast<std::int64_t>(time) * pricePerTime;
    popupMode = have < price ? PopupMode::GoldNotEnough : PopupMode::Normal;
    // Drawing again from the open results skips the confirmation dialog: the old rewards go, the
    // countdown restarts and the door is reset for a new drag.
    if (Showing(aniDialogShowItem) && popupMode == PopupMode::Normal) {
        ClearGacha();
        SetShowCountDown();
        self::Hide(aniDialogShowItem);
        SetupAnim();
        return;
    }
    self::Show(aniDialog);
    std::string text;
    switch (popupMode) {
        case PopupMode::NetworkError:
            text = strDilogNetworkError;
            break;
        case PopupMode::GoldNotEnough:
            // Shows the shortfall, not the price: a price of 300 with 250 in hand gives 50.
            text = self::Format(strDilogNotEnough, std::to_string(price - have));
            break;
        default:
            text = self::Format(strDilogNormal, std::to_string(pricePerTime), std::to_string(time));
            // Remembered for later steps: SetShowitem fills this many slots, and UpdateResults
            // chooses the repeat button by it.
            _sumTimeGacha = time;
            break;
    }
    if (txtShowDialog)
        txtShowDialog->SetText(text);
}

void UIGachaGameStage::PressCutScene()
{
    // With too little currency the same button only closes the dialog, and no countdown starts.
    if (popupMode == PopupMode::GoldNotEnough) {
        ui_gacha_game_stage_cpp::Hide(aniDialog);
        return;
    }
    SetShowCountDown();
}

void UIGachaGameStage::SetShowCountDown()
{
    namespace self = ui_gacha_game_stage_cpp;
    self::Show(aniCutScene);
    self::Hide(aniDialog);
    SetDelayAnim();
    // A positive value is what makes UpdateCountDown run.
    _countCutScene = maxCountCutscene;
    if (txtCountCutScene)
        txtCountCutScene->SetText(std::to_string(self::WholeSeconds(maxCountCutscene)));
}

// Replays the pop of the countdown number; does nothing if the text or its tween is missing.
void UIGachaGameStage::SetDelayAnim()
{
    if (!txtCountCutScene)
        return;
    const Engine::Ref<Korvane::SetUpTween> pop = txtCountCutScene->GetComponent<Korvane::SetUpTween>();
    if (!pop)
        return;
    pop->FadeActive(true);
    pop->SetScale(0.0f, 1.0f, 0.2f, Engine::Ease::OutSine, 0.0f, false, false);
}

void UIGachaGameStage::PressSkip()
{
    namespace self = ui_gacha_game_stage_cpp;
    // Zero stops UpdateCountDown, which would otherwise go on and show the drag group a second
    // time.
    _countCutScene = 0.0f;
    _isSetAnim = false;
    self::Hide(aniCutScene);
    self::Show(aniGroupDrag);
}

void UIGachaGameStage::Update()
{
    UpdateCountDown();
    if (aniGroupDrag && aniGroupDrag->Owner().ActiveInHierarchy())
        UpdateDoor();
    UpdateResults();
}

void UIGachaGameStage::UpdateCountDown()
{
    namespace self = ui_gacha_game_stage_cpp;
    if (_countCutScene <= 0.0f)
        return;
    const int before = self::WholeSeconds(_countCutScene);
    _countCutScene -= Engine::Time::DeltaTime();
    if (_countCutScene > 0.0f) {
        const int now = self::WholeSeconds(_countCutScene);
        // The text changes only when a whole second is crossed. It shows the second being counted,
        // so 3.9 left reads "4" and the last second reads "1" rather than "0".
        if (now != before) {
            if (txtCountCutScene)
                txtCountCutScene->SetText(std::to_string(now + 1));
            SetDelayAnim();
        }
        return;
    }
    self::Hide(aniCutScene);
    self::Show(aniGroupDrag);
}

void UIGachaGameStage::UpdateDoor()
{
    if (!animDoor || !pressDragController)
        return;
    const UIGachaPressDragController& drag = *pressDragController;
    // Once the opened flag is set, neither branch runs, which leaves the door to finish on its own
    // and keeps SetShowitem from being called every frame.
    if (drag.isDrag && !animDoor->GetBool(keyOpened)) {
        animDoor->SetBool(keyOpening, true);
        // The drag picks the animation position: 0.2 of the screen width gives 0.6. A drag to the
        // left gives 0 and holds the door at its start.
        const float p = drag.rangeXPercent > 0.0f && drag.minPercentEvent > 0.0f ? drag.rangeXPercent * 3.0f : 0.0f;
        animDoor->SetFloat(keyNumFrame, p);
        animDoor->Play(NameAnimDoor, 0, p);
        // Speed 0 freezes the animation at the dragged position, and also marks a door that still
        // has to close if the drag is let go.
        animDoor->SetSpeed(0.0f);
        // At the threshold the door plays on from the same position at normal speed, and the
        // rewards start.
        if (drag.rangeXPercent >= drag.minPercentEvent) {
            animDoor->SetBool(keyOpened, true);
            animDoor->Play(NameAnimDoor, 0, p);
            animDoor->SetSpeed(1.0f);
            SetShowitem();
        }
    } else if (!drag.isDrag && !animDoor->GetBool(keyOpened) && animDoor->Speed() == 0.0f) {
        // A door let go at 0.6 starts the closing animation at 0.4, which continues smoothly if
        // that animation mirrors the opening one. Speed 1 then keeps this branch from restarting
        // it in the next frame.
        animDoor->SetBool(keyOpening, false);
        animDoor->Play(NameAnimDoorClose, 0, 1.0f - animDoor->GetFloat(keyNumFrame));
        animDoor->SetSpeed(1.0f);
    }
}

void UIGachaGameStage::SetShowitem()
{
    namespace self = ui_gacha_game_stage_cpp;
    if (Showing(aniDialogShowItem))
        return;
    self::Show(aniDialogShowItem);
    // The template stays hidden; only its copies are shown. The buttons are hidden as well, since
    // UpdateResults treats a visible OK button as a sign that it has finished.
    self::Hide(aniGachaRecrive);
    for (const auto& button : {aniBtOK, aniBtX1, aniBtX10})
        if (Showing(button))
            self::Hide(button);
    for (std::size_t i = 0; i < trans.size(); ++i) {
        const Engine::Ref<Engine::Transform>& slot = trans[i];
        if (!slot)
            continue;
        // Slots beyond the number drawn are switched off: a single draw leaves only slot 0. There
        // is no reward without a slot, so a count above the number of slots is cut short.
        if (static_cast<int>(i) >= _sumTimeGacha || !aniGachaRecrive) {
            slot->Owner().SetActive(false);
            continue;
        }
        slot->Owner().SetActive(true);
        Engine::SceneObject& copy = Engine::Instantiate(aniGachaRecrive->Owner(), *slot);
        const Engine::Ref<Korvane::SetUpTween> reward = copy.GetComponent<Korvane::SetUpTween>();
        if (!reward)
            continue;
        // The copy of the hidden template wakes when its fade-in switches it on, so it is placed after that.
        const float wait = RewardDelay(static_cast<int>(i), Engine::Random::Range(0.0f, 15.0f));
        reward->timeDuration = 0.667158f;
        // Fade and slide share one delay, so each reward appears as it starts to move in from x =
        // 1900.
        reward->FadeActiveHasDelay(true, wait);
        Engine::Transform& place = copy.GetTransform();
        place.SetLocalScale(glm::vec3(1.0f));
        place.SetLocalPosition({1900.0f, 0.0f, 0.0f});
        reward->SetMoveAxis(1900.0f, 0.0f, 0.5f, Korvane::SetUpTween::Axis::X, Engine::Ease::OutSine, true, wait, false,
                            false);
        _aniGachaRecrive.push_back(reward);
    }
}

void UIGachaGameStage::UpdateResults()
{
    namespace self = ui_gacha_game_stage_cpp;
    // A visible OK button ends the polling, so the buttons are shown once per result.
    if (!Showing(aniDialogShowItem) || _aniGachaRecrive.empty() || Showing(aniBtOK))
        return;
    if (!aniDialogShowItem->GetFinish(Korvane::SetUpTween::Mode::Fade))
        return;
    // Waits for the slowest slide; a reward that no longer exists does not hold the buttons back.
    for (const Engine::Ref<Korvane::SetUpTween>& reward : _aniGachaRecrive)
        if (reward && !reward->GetFinish(Korvane::SetUpTween::Mode::Move))
            return;
    self::Show(aniBtOK);
    // The repeat button matches the size of this draw; other sizes get only the OK button.
    if (_sumTimeGacha == 10)
        self::Show(aniBtX10);
    else if (_sumTimeGacha == 1)
        self::Show(aniBtX1);
}

void UIGachaGameStage::PressClose()
{
    ClearGacha();
    ui_gacha_game_stage_cpp::Hide(aniDialogShowItem);
    SetupAnim();
}

void UIGachaGameStage::ClearGacha()
{
    for (const Engine::Ref<Korvane::SetUpTween>& reward : _aniGachaRecrive) {
        if (!reward)
            continue;
        // The shorter time is set before the fade starts, so old rewards leave quickly.
        reward->timeDuration = 0.1f;
        reward->FadeActiveHasDestroy(false, true);
    }
    // The list is emptied at once, without waiting for the fades, so UpdateResults cannot take
    // leaving rewards for new ones.
    _aniGachaRecrive.clear();
}

// Hides the drag group and clears the door's state for the next round. With the opened flag left
// set, UpdateDoor would ignore every later drag.
void UIGachaGameStage::SetupAnim()
{
    ui_gacha_game_stage_cpp::Hide(aniGroupDrag);
    if (!animDoor)
        return;
    animDoor->SetBool(keyOpened, false);
    animDoor->SetBool(keyOpening, false);
    animDoor->SetFloat(keyNumFrame, 0.0f);
}

}  // namespace Dravel
