/*
 * Drives separate screen pieces: ability toggles, blood effects, an animated popup, a
 * hold-to-upgrade button and layout helpers. The ability toggles and the blood effects follow the
 * playing character: both listen to GameInstance's change event, read the current entity at Start,
 * and move their own listeners in SetCharacter. UIBloodHurtController turns health changes into
 * calls on UISplashBloodAnimationController, which spawns splats and runs the frame's pulse.
 * UIPopupAnimationController takes over the show, hide and visibility paths of the UIBase on its
 * object. ButtonHoldInteract times the press, and ButtonSkillUpgrade supplies the look and the
 * level-up through its hooks.
 */
#include "title/ui/gameplay_hud_pieces.h"

#include "title/gameplay/ui_audio_manager.h"

#include "client/ui/character/ui_character_skill.h"
#include "client/ui/framework/ui_base.h"
#include "client/ui/framework/ui_tweens.h"
#include "engine/base/describe.h"
#include "engine/base/random.h"
#include "engine/base/time.h"
#include "engine/base/wait.h"
#include "engine/input/input.h"
#include "engine/scene/object_lifetime.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image_graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_graphic.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_stats.h"
#include "game/entities/player/base_player_character_entity.h"
#include "game/instance/game_instance.h"
#include "game/rules/caches/character_data_cache.h"
#include "title/gameplay/character_ability_state_component.h"

#include <cmath>

DESCRIBE(Dravel::UIActivateFlashNightGameplay, Engine::Component,
         FIELDS(FlashLightToggle, NightVisionToggle, _flashligtsprite, _nightVisionsprite),
         METHODS(OnClickFlashLightToggle, OnClickNightVisionToggle, CheckNightvisionStatus));
DESCRIBE(Dravel::UIBloodDirectionAnimate, Engine::Component, FIELDS(_duration, posminX, posmaxX, posminY, posmaxY));
DESCRIBE(Dravel::UISplashBloodAnimationController, Engine::Component,
         FIELDS(canvasShake, bloodFrame, prefabDirection, keyTriggers),
         METHODS(AnimateLoopFrame, AnimateBloodFrame, Splat));
DESCRIBE(Dravel::UIBloodHurtController, Engine::Component, FIELDS(blood, lowHpRate));
DESCRIBE(Dravel::UIPopupAnimationController, Engine::Component, FIELDS(windowPopup, duration), METHODS(AnimatePopup));
DESCRIBE(Dravel::ButtonHoldInteract, Engine::Component, FIELDS(isLongPress, holdDuration));
DESCRIBE(Dravel::ButtonSkillUpgrade, Dravel::ButtonHoldInteract,
         FIELDS(skillIconImg, iconAuraImg, upgradeBtnImg, holdTxt, skillDetailPanel, skillPopupController,
                smallScaleFactor));
DESCRIBE(Dravel::UIChracterSkillPopupController, Korvane::UICharacterSkill,
         FIELDS(currentBuffTitleTxt, currentLevelTxt, currentBuffTxt, currentSkillPointTxt, holdUpgradeTxt, upgradeBtn,
                logoBuffImg));
DESCRIBE(Dravel::UIDrawLine, Engine::Component, FIELDS(object1, object2));
DESCRIBE(Dravel::ButtonMinimumThreshold, Engine::Component);
DESCRIBE(Dravel::MobileSafeArea, Engine::Component);

namespace Dravel {
namespace gameplay_hud_pieces {

// Returns the object's canvas group, adding one when it has none, so callers use the result
// without a null check.
Engine::Ref<Engine::CanvasGroup> GroupOf(Engine::SceneObject& object)
{
    Engine::Ref<Engine::CanvasGroup> group = object.GetComponent<Engine::CanvasGroup>();
    if (!group)
        group = object.AddComponent<Engine::CanvasGroup>();
    return group;
}

}  // namespace gameplay_hud_pieces

using Korvane::UITweens::GroupAlpha;

// --- Flashlight and night vision -------------------------------------------------------------------------------

void UIActivateFlashNightGameplay::Start()
{
    if (FlashLightToggle) {
        FlashLightToggle->onValueChanged.AddListener(*this, &UIActivateFlashNightGameplay::OnClickFlashLightToggle);
        FlashLightToggle->Owner().SetActive(false);
    }
    if (NightVisionToggle) {
        NightVisionToggle->onValueChanged.AddListener(*this, &UIActivateFlashNightGameplay::OnClickNightVisionToggle);
        NightVisionToggle->Owner().SetActive(false);
    }
    Korvane::GameInstance::OnSetPlayingCharacterEvent().AddListener(
        *this, &UIActivateFlashNightGameplay::ApplyPlayingCharacter);
    // A character set before this point raises no new event, so it is taken over here.
    SetCharacter(Korvane::GameInstance::PlayingCharacterEntity());
}

void UIActivateFlashNightGameplay::OnDestroy()
{
    Korvane::GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    SetCharacter({});
    if (FlashLightToggle)
        FlashLightToggle->onValueChanged.RemoveListeners(*this);
    if (NightVisionToggle)
        NightVisionToggle->onValueChanged.RemoveListeners(*this);
}

void UIActivateFlashNightGameplay::ApplyPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>&)
{
    SetCharacter(Korvane::GameInstance::PlayingCharacterEntity());
}

// Moves the onRecached listener from the old character to the new one. The removal runs even when
// the same entity comes again, so Refresh is not registered twice.
void UIActivateFlashNightGameplay::SetCharacter(Engine::Ref<Korvane::BasePlayerCharacterEntity> entity)
{
    if (_previousEntity)
        _previousEntity->onRecached.RemoveListeners(*this);
    _previousEntity = std::move(entity);
    _characterAbility = {};
    if (!_previousEntity)
        return;
    _previousEntity->onRecached.AddListener(*this, &UIActivateFlashNightGameplay::Refresh);
    // Looked up before Refresh, which may switch abilities off through it. The character can lack
    // the component, and the handlers then skip the switch.
    _characterAbility = _previousEntity->GetComponent<CharacterAbilityStateComponent>();
    Refresh();
}

void UIActivateFlashNightGameplay::Refresh()
{
    if (!_previousEntity)
        return;
    const auto& cache = _previousEntity->CachedData;
    const bool flashLight = cache && cache->FlashLight();
    const bool nightVision = cache && cache->NightVision();
    if (FlashLightToggle)
        FlashLightToggle->Owner().SetActive(flashLight);
    if (!flashLight)
        OnClickFlashLightToggle(false);
    if (NightVisionToggle)
        NightVisionToggle->Owner().SetActive(nightVision);
    if (!nightVision)
        CheckNightvisionStatus();
}

void UIActivateFlashNightGameplay::SetIcon(const Engine::Ref<Engine::Toggle>& toggle,
                                           const std::vector<Engine::Ref<Engine::UISprite>>& sprites, bool isOn)
{
    // A list that holds just the on sprite leaves the icon unchanged when the toggle goes off, as
    // index 1 is then out of range.
    const std::size_t index = isOn ? 0 : 1;
    if (!toggle || index >= sprites.size() || toggle->GetTransform().ChildCount() == 0)
        return;
    if (const auto icon = toggle->GetTransform().GetChild(0).Owner().GetComponent<Engine::ImageGraphic>())
        icon->SetSprite(sprites[index]);
}

void UIActivateFlashNightGameplay::OnClickFlashLightToggle(bool isOn)
{
    SetIcon(FlashLightToggle, _flashligtsprite, isOn);
    if (!_characterAbility)
        return;
    if (isOn)
        _characterAbility->TurnFlashLightOn();
    else
        _characterAbility->TurnFlashLightOff();
}

void UIActivateFlashNightGameplay::OnClickNightVisionToggle(bool isOn)
{
    ChangeNightVisionState(isOn, true);
}

void UIActivateFlashNightGameplay::ChangeNightVisionState(bool isOn, bool isPlaySFX)
{
    SetIcon(NightVisionToggle, _nightVisionsprite, isOn);
    if (_characterAbility) {
        if (isOn)
            _characterAbility->TurnNightVisionOn();
        else
            _characterAbility->TurnNightVisionOff();
    }
    if (const Engine::Ref<UIAudioManager> audio = UIAudioManager::instance(); audio && isPlaySFX)
        audio->PlaySFX(isOn ? EnumSFXUIList::UI_NightVisionOn : EnumSFXUIList::UI_NightVisionOff, false, 1, true);
}

// Turns night vision off without a sound: the toggle is reset without notifying, since its
// listener would go through OnClickNightVisionToggle and play the off effect.
void UIActivateFlashNightGameplay::CheckNightvisionStatus()
{
    if (NightVisionToggle)
        NightVisionToggle->SetIsOnWithoutNotify(false);
    ChangeNightVisionState(false, false);
}

// --- Blood -------------------------------------------------------------------------------------------------------

void UIBloodDirectionAnimate::Start()
{
    if (const auto rect = GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition({Engine::Random::Range(posminX, posmaxX), Engine::Random::Range(posminY, posmaxY)});
    const Engine::Ref<Engine::CanvasGroup> group = gameplay_hud_pieces::GroupOf(Owner());
    group->SetAlpha(0.0f);
    const Engine::Ref<Engine::Sequence> sequence = Engine::Tweens::MakeSequence();
    // The steps run one after the other: with the default 0.5 the splat fades in for 0.5 s and out
    // for 0.25 s, so it goes after 0.75 s.
    sequence->Append(GroupAlpha(group, 1.0f, _duration)).Append(GroupAlpha(group, 0.0f, _duration / 2.0f));
    sequence->OnComplete([object = Engine::Ref<Engine::SceneObject>(Owner())] {
        if (object)
            Engine::Destroy(*object);
    });
}

void UISplashBloodAnimationController::Start()
{
    if (bloodFrame) {
        // The frame stays invisible until AnimateLoopFrame fades it in. Without a frame,
        // _frameGroup stays empty and AnimateLoopFrame does nothing.
        _frameGroup = gameplay_hud_pieces::GroupOf(bloodFrame->Owner());
        _frameGroup->SetAlpha(0.0f);
    }
}

void UISplashBloodAnimationController::Update()
{
    if (!keyTriggers)
        return;
    static constexpr Engine::KeyCode SplatKeys[] = {Engine::KeyCode::Z, Engine::KeyCode::X, Engine::KeyCode::C,
                                                    Engine::KeyCode::V, Engine::KeyCode::B, Engine::KeyCode::N};
    for (int i = 0; i < 6; ++i)
        if (Engine::Input::GetKeyUp(SplatKeys[i]))
            Splat(i);
    if (Engine::Input::GetKeyUp(Engine::KeyCode::A))
        Splat(5);
    if (Engine::Input::GetKeyUp(Engine::KeyCode::Q))
        AnimateLoopFrame(true);
    if (Engine::Input::GetKeyUp(Engine::KeyCode::W))
        AnimateLoopFrame(false);
}

// Places a copy of the prefab at this index under canvasShake. An index out of range, an empty
// slot or a missing parent is ignored, so a key without a prefab does no harm.
void UISplashBloodAnimationController::Splat(int index)
{
    if (index < 0 || index >= static_cast<int>(prefabDirection.size()) ||
        !prefabDirection[static_cast<std::size_t>(index)] || !canvasShake)
        return;
    Engine::SceneObject& splat =
        Engine::Instantiate(*prefabDirection[static_cast<std::size_t>(index)], canvasShake->GetTransform());
    splat.SetActive(true);
}

// Starts or stops the pulse. _pulse doubles as the running flag, so a repeated call with the same
// value changes nothing, and OnHpChange can call this on every health change.
void UISplashBloodAnimationController::AnimateLoopFrame(bool isOn)
{
    if (!_frameGroup || !bloodFrame)
        return;
    if (isOn) {
        if (_pulse)
            return;
        GroupAlpha(_frameGroup, 1.0f, 0.2f);
        AnimateBloodFrame();
    } else if (_pulse) {
        _pulse->Kill();
        _pulse = {};
        // The killed pulse leaves the frame at whatever size it had reached, so alpha and scale
        // are put back for the next start.
        _frameGroup->SetAlpha(0.0f);
        bloodFrame->GetTransform().SetLocalScale(glm::vec3(1.0f));
    }
}

// One cycle grows the frame to twice its size in one second and shrinks it back in another, and it
// repeats until killed. The sequence is kept in _pulse so that AnimateLoopFrame can stop it.
void UISplashBloodAnimationController::AnimateBloodFrame()
{
    if (!bloodFrame)
        return;
    Engine::Transform& frame = bloodFrame->GetTransform();
    const Engine::Ref<Engine::Sequence> sequence = Engine::Tweens::MakeSequence();
    auto grow = Engine::Tweens::Scale(frame, 2.0f, 1.0f);
    grow->SetEase(Engine::Ease::InOutSine);
    auto shrink = Engine::Tweens::Scale(frame, 1.0f, 1.0f);
    shrink->SetEase(Engine::Ease::InOutSine);
    sequence->Append(grow).Append(shrink);
    sequence->SetLoops(-1);
    _pulse = sequence;
}

void UIBloodHurtController::Start()
{
    Korvane::GameInstance::OnSetPlayingCharacterEvent().AddListener(*this,
                                                                    &UIBloodHurtController::ApplyPlayingCharacter);
    SetCharacter(Korvane::GameInstance::PlayingCharacterEntity());
}

void UIBloodHurtController::OnDestroy()
{
    Korvane::GameInstance::OnSetPlayingCharacterEvent().RemoveListeners(*this);
    SetCharacter({});
}

void UIBloodHurtController::ApplyPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>&)
{
    SetCharacter(Korvane::GameInstance::PlayingCharacterEntity());
}

// The same entity returns at once, so a repeated event keeps _lastHp and the pulse. A different
// one first stops the pulse of the old character.
void UIBloodHurtController::SetCharacter(Engine::Ref<Korvane::BasePlayerCharacterEntity> entity)
{
    if (_character == entity)
        return;
    if (_character)
        _character->onCurrentHpChange.RemoveListeners(*this);
    _character = std::move(entity);
    if (blood)
        blood->AnimateLoopFrame(false);
    if (!_character)
        return;
    _lastHp = _character->CurrentHp();
    _character->onCurrentHpChange.AddListener(*this, &UIBloodHurtController::OnHpChange);
    // Called with hp equal to _lastHp, so it places no splat but starts the pulse when the
    // character already has low health.
    OnHpChange(_lastHp);
}

void UIBloodHurtController::OnHpChange(int32_t hp)
{
    if (!blood || !_character)
        return;
    if (hp < _lastHp && !blood->prefabDirection.empty())
        blood->Splat(Engine::Random::Range(0, static_cast<int32_t>(blood->prefabDirection.size())));
    _lastHp = hp;
    const int32_t maxHp = _character->MaxHp();
    // With a MaxHp of 200 and a rate of 0.3 the limit is 60, so 60 pulses and 61 does not. At 0
    // health the pulse stops, and a maximum of 0 keeps it off.
    blood->AnimateLoopFrame(hp > 0 && maxHp > 0 && static_cast<float>(hp) <= lowHpRate * static_cast<float>(maxHp));
}

// --- Popup -------------------------------------------------------------------------------------------------------

void UIPopupAnimationController::Awake()
{
    _ui = GetComponent<Korvane::UIBase>();
    if (!_ui)
        return;
    _ui->overrideShow.AddListener(*this, &UIPopupAnimationController::Show);
    _ui->overrideHide.AddListener(*this, &UIPopupAnimationController::Hide);
    _ui->overrideIsVisible.AddListener(*this, &UIPopupAnimationController::IsVisible);
}

void UIPopupAnimationController::OnDestroy()
{
    if (!_ui)
        return;
    _ui->overrideShow.RemoveListeners(*this);
    _ui->overrideHide.RemoveListeners(*this);
    _ui->overrideIsVisible.RemoveListeners(*this);
}

void UIPopupAnimationController::Show(Engine::Ref<Korvane::UIBase>)
{
    AnimatePopup(true);
}

void UIPopupAnimationController::Hide(Engine::Ref<Korvane::UIBase>)
{
    AnimatePopup(false);
}

void UIPopupAnimationController::IsVisible(Engine::Ref<Korvane::UIBase>, bool& visible)
{
    // Answers from the requested state, so a popup that is fading out already counts as hidden.
    // Before the first request _isOpen is empty and the object's active state decides.
    visible = _isOpen.value_or(Owner().ActiveInHierarchy());
}

void UIPopupAnimationController::StopTweens()
{
    if (_fade)
        _fade->Kill();
    if (_move)
        _move->Kill();
    _fade = {};
    _move = {};
}

// Starts an opening or a closing. _isProceeding is held through a whole close, but an opening
// releases it at once, so a hide that comes during the fade-in starts straight away and cuts it
// short.
void UIPopupAnimationController::AnimatePopup(bool isOpen)
{
    // An empty _isOpen equals neither value, so the first request always gets past this test.
    if (_isOpen == isOpen)
        return;
    if (_isProceeding) {
        _pendingIsOpen = isOpen;
        return;
    }
    _isProceeding = true;
    _isOpen = isOpen;
    StopTweens();
    const Engine::Ref<Engine::CanvasGroup> group =
        windowPopup ? gameplay_hud_pieces::GroupOf(windowPopup->Owner()) : Engine::Ref<Engine::CanvasGroup>();
    if (isOpen) {
        if (!Owner().ActiveSelf())
            Owner().SetActive(true);
        if (windowPopup) {
            group->SetAlpha(0.0f);
            windowPopup->SetAnchoredPosition({0.0f, -90.0f});
            _fade = GroupAlpha(group, 1.0f, duration);
            _move = Korvane::UITweens::AnchoredPosition(windowPopup, {0.0f, 0.0f}, duration);
        }
        Finish();
        return;
    }
    if (windowPopup) {
        group->SetAlpha(1.0f);
        windowPopup->SetAnchoredPosition({0.0f, 0.0f});
        _fade = GroupAlpha(group, 0.0f, duration);
        _move = Korvane::UITweens::AnchoredPosition(windowPopup, {0.0f, -90.0f}, duration);
    }
    // Runs unattached: a routine of this component would end with the deactivation it waits to make.
    Close().Forget();
}

Engine::Task<> UIPopupAnimationController::Close()
{
    // The wait is as long as both tweens, so the object stays active until the fade has had its
    // time. The component may be destroyed meanwhile, hence the test before its members are
    // touched.
    co_await Engine::Wait::Seconds(duration);
    if (!IsAlive())
        co_return;
    if (Owner().ActiveSelf())
        Owner().SetActive(false);
    Finish();
}

void UIPopupAnimationController::Finish()
{
    _isProceeding = false;
    // The request is cleared before it runs, because an opening calls Finish again and must find
    // nothing pending.
    if (const std::optional<bool> pending = _pendingIsOpen) {
        _pendingIsOpen.reset();
        AnimatePopup(*pending);
    }
}

// --- Press and hold ----------------------------------------------------------------------------------------------

void ButtonHoldInteract::OnPointerDown(Engine::PointerEventData&)
{
    _isPointerDown = true;
    OnHoldDown();
}

void ButtonHoldInteract::OnPointerUp(Engine::PointerEventData&)
{
    _isPointerDown = false;
    DelayLongPress();
    _plapsedTime = 0.0f;
    OnHoldFail();
}

// Adds up frame time while the pointer is down, and stops counting once isLongPress is set, so a
// continued hold does not succeed again. With a holdDuration of 1 and frames of 0.4 s, success
// comes on the third frame, at 1.2 s.
void ButtonHoldInteract::Update()
{
    if (!_isPointerDown || isLongPress)
        return;
    _plapsedTime += Engine::Time::DeltaTime();
    if (_plapsedTime >= holdDuration) {
        _plapsedTime = 0.0f;
        isLongPress = true;
        OnHoldSuccess();
    }
}

void ButtonHoldInteract::DelayLongPress()
{
    ClearLongPress().Forget();
}

// Clears the flag 0.1 s after the release, so code that handles the release can still see that the
// hold was completed.
Engine::Task<> ButtonHoldInteract::ClearLongPress()
{
    co_await Engine::Wait::Seconds(0.1);
    if (!IsAlive())
        co_return;
    isLongPress = false;
    if (const auto button = GetComponent<Engine::Button>())
        button->SetEnabled(true);
}

void ButtonSkillUpgrade::OnHoldDown()
{
    if (Engine::Time::Seconds() < _nextReadyTime)
        return;
    if (holdTxt)
        GroupAlpha(holdTxt, 1.0f, 0.3f);
    if (upgradeBtnImg) {
        Engine::Transform& button = upgradeBtnImg->GetTransform();
        // Taken from the current size, so a button at 1 shrinks to 0.8 with the default factor.
        // The tween lasts holdDuration and so ends with the hold.
        const float small = button.LocalScale().x * smallScaleFactor;
        Engine::Tweens::Scale(button, glm::vec3(small, small, 1.0f), holdDuration);
    }
    if (iconAuraImg) {
        iconAuraImg->SetFillAmount(0.0f);
        glm::vec4 colour = iconAuraImg->Color();
        // An earlier run may have faded the aura to 0, and it would then fill unseen.
        colour.w = 1.0f;
        iconAuraImg->SetColor(colour);
        const Engine::Ref<Engine::Sequence> sequence = Engine::Tweens::MakeSequence();
        sequence->Append(Korvane::UITweens::ImageFill(iconAuraImg, 1.0f, holdDuration))
            .Append(Korvane::UITweens::ImageAlpha(iconAuraImg, 0.0f, 0.1f));
    }
}

// Brings the button back to its resting look. The tweens that do this start after the kill, which
// would otherwise stop them too.
void ButtonSkillUpgrade::StopAndReset()
{
    // Every running tween of the application stops, a pending panel blink of a success included.
    Engine::Tweens::KillAll();
    if (holdTxt)
        GroupAlpha(holdTxt, 0.0f, 0.2f);
    if (upgradeBtnImg)
        Engine::Tweens::Scale(upgradeBtnImg->GetTransform(), glm::vec3(1.0f), 0.2f);
    if (iconAuraImg) {
        iconAuraImg->SetFillAmount(0.0f);
        glm::vec4 colour = iconAuraImg->Color();
        colour.w = 1.0f;
        iconAuraImg->SetColor(colour);
    }
}

void ButtonSkillUpgrade::OnHoldFail()
{
    _nextReadyTime = Engine::Time::Seconds() + 0.25;
    StopAndReset();
}

void ButtonSkillUpgrade::OnHoldSuccess()
{
    _nextReadyTime = Engine::Time::Seconds() + 0.55;
    // Comes before the shake and the blink, because it would stop both.
    StopAndReset();
    if (skillIconImg)
        Engine::Tweens::ShakePosition(skillIconImg->GetTransform(), 0.5f, glm::vec3(7.5f), 10);
    if (!skillDetailPanel)
        return;
    // The level-up is sent when the fade-out ends, as the panel starts to fade back in, so without
    // a panel none is sent. The callback holds its own references and uses nothing of this button.
    GroupAlpha(skillDetailPanel, 0.0f, 0.2f)->OnComplete([panel = skillDetailPanel, skill = skillPopupController] {
        if (panel)
            GroupAlpha(panel, 1.0f, 0.2f);
        if (skill)
            skill->OnClickAdd();
    });
}

// --- Small pieces ------------------------------------------------------------------------------------------------

void UIDrawLine::Start()
{
    SetObjects(object1, object2);
}

// Keeps object1 as the left end by swapping the two when its x is larger. Local positions are
// compared, which fits elements under one parent.
void UIDrawLine::SetObjects(Engine::Ref<Engine::RectTransform> one, Engine::Ref<Engine::RectTransform> two)
{
    object1 = std::move(one);
    object2 = std::move(two);
    if (object1 && object2 && object1->GetTransform().LocalPosition().x > object2->GetTransform().LocalPosition().x)
        std::swap(object1, object2);
}

void UIDrawLine::Update()
{
    if (!object1 || !object2 || !object1->Owner().ActiveInHierarchy() || !object2->Owner().ActiveInHierarchy())
        return;
    const glm::vec3 a = object1->GetTransform().LocalPosition();
    const glm::vec3 b = object2->GetTransform().LocalPosition();
    Engine::Transform& transform = GetTransform();
    // The line sits at the midpoint and is as wide as the distance. Ends at (0, 0) and (30, 40)
    // give position (15, 20), width 50 and an angle of about 53 degrees.
    transform.SetLocalPosition((a + b) * 0.5f);
    if (const auto rect = GetComponent<Engine::RectTransform>())
        rect->SetSizeDelta({glm::distance(a, b), 5.0f});
    const float dx = b.x - a.x;
    // The factor turns radians into degrees. A vertical line would divide by zero, so it gets 90
    // or -90 directly. On a sloped line the angle holds even if the ends trade sides later, as
    // both differences change sign.
    const float angle = dx != 0.0f ? std::atan((b.y - a.y) / dx) * 57.29578f : (b.y >= a.y ? 90.0f : -90.0f);
    transform.SetLocalEulerAngles({0.0f, 0.0f, angle});
}

void ButtonMinimumThreshold::Start()
{
    if (const auto image = GetComponent<Engine::ImageGraphic>())
        image->SetAlphaHitTestMinimumThreshold(0.1f);
}

// Turns the safe area from pixels into anchors, which are fractions of the screen. The area holds
// x, y, width and height: on a 2000 by 1000 screen, (100, 0, 1800, 1000) gives anchors (0.05, 0)
// and (0.95, 1).
void MobileSafeArea::Awake()
{
    const auto rect = GetComponent<Engine::RectTransform>();
    const glm::vec2 screen = Engine::UIScreen::Size();
    if (!rect || screen.x <= 0.0f || screen.y <= 0.0f)
        return;
    const glm::vec4 area = Engine::UIScreen::SafeArea();
    rect->SetAnchorMin({area.x / screen.x, area.y / screen.y});
    rect->SetAnchorMax({(area.x + area.z) / screen.x, (area.y + area.w) / screen.y});
}

}  // namespace Dravel
