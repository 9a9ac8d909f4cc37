#pragma once

#include "client/ui/character/ui_character_skill.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "engine/scene/component.h"
#include "engine/ui/event_handlers.h"

#include <memory>
#include <optional>
#include <vector>

namespace Engine {
class CanvasGroup;
class ImageGraphic;
class RectTransform;
class SceneObject;
class Text;
class Toggle;
class Tween;
class UISprite;
}  // namespace Engine

namespace Korvane {
class BasePlayerCharacterEntity;
class IPlayerCharacterData;
class UIBase;
}  // namespace Korvane

namespace Dravel {

class CharacterAbilityStateComponent;

/// The flashlight and night-vision buttons of the play screen: each is shown only while the playing character's
/// stats give it the ability, and switches it through the character's ability state.
class UIActivateFlashNightGameplay : public Engine::Component {
public:
    Engine::Ref<Engine::Toggle> FlashLightToggle;
    Engine::Ref<Engine::Toggle> NightVisionToggle;
    /// Index 0 on, 1 off.
    std::vector<Engine::Ref<Engine::UISprite>> _flashligtsprite;
    std::vector<Engine::Ref<Engine::UISprite>> _nightVisionsprite;

    void OnClickFlashLightToggle(bool isOn);
    void OnClickNightVisionToggle(bool isOn);
    void ChangeNightVisionState(bool isOn, bool isPlaySFX);
    void CheckNightvisionStatus();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>& data);
    void SetCharacter(Engine::Ref<Korvane::BasePlayerCharacterEntity> entity);
    void Refresh();
    static void SetIcon(const Engine::Ref<Engine::Toggle>& toggle,
                        const std::vector<Engine::Ref<Engine::UISprite>>& sprites, bool isOn);

    Engine::Ref<CharacterAbilityStateComponent> _characterAbility;
    Engine::Ref<Korvane::BasePlayerCharacterEntity> _previousEntity;
};

/// A blood splat placed at random in its range; it fades in over `_duration`, out over half of it, then goes.
class UIBloodDirectionAnimate : public Engine::Component {
public:
    float _duration = 0.5f;
    float posminX = 0.0f;
    float posmaxX = 50.0f;
    float posminY = 50.0f;
    float posmaxY = 50.0f;

protected:
    void Start() override;
};

/// The blood splats and the pulsing blood frame, with keys that trigger them: Z to N and A place splats 0 to 5 (A
/// the last), Q starts the frame's pulse and W stops it. The play screen turns the keys off (`keyTriggers`), as
/// they are movement keys there, and lets `UIBloodHurtController` drive the effects.
class UISplashBloodAnimationController : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> canvasShake;
    Engine::Ref<Engine::RectTransform> bloodFrame;
    std::vector<Engine::Ref<Engine::SceneObject>> prefabDirection;
    bool keyTriggers = true;

    void AnimateLoopFrame(bool isOn);
    void AnimateBloodFrame();
    void Splat(int index);
    bool IsPulsing() const { return static_cast<bool>(_pulse); }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::CanvasGroup> _frameGroup;
    Engine::Ref<Engine::Tween> _pulse;
};

/// Shows the playing character's hurt on the blood effects: every loss of health places a splat of a random kind,
/// and the frame pulses while health is at or below `lowHpRate` of the maximum (and above 0).
class UIBloodHurtController : public Engine::Component {
public:
    Engine::Ref<UISplashBloodAnimationController> blood;
    float lowHpRate = 0.3f;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ApplyPlayingCharacter(const std::shared_ptr<Korvane::IPlayerCharacterData>& data);
    void SetCharacter(Engine::Ref<Korvane::BasePlayerCharacterEntity> entity);
    void OnHpChange(int32_t hp);

    Engine::Ref<Korvane::BasePlayerCharacterEntity> _character;
    int32_t _lastHp = 0;
};

/// Opens and closes the UI view on its object with a fade and a rise of `windowPopup`. Requests that come while an
/// animation runs collapse into the last one, which runs when it ends.
class UIPopupAnimationController : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> windowPopup;
    float duration = 0.25f;

    void Show(Engine::Ref<Korvane::UIBase> ui);
    void Hide(Engine::Ref<Korvane::UIBase> ui);
    void IsVisible(Engine::Ref<Korvane::UIBase> ui, bool& visible);
    void AnimatePopup(bool isOpen);
    bool IsProceeding() const { return _isProceeding; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Task<> Close();
    void Finish();
    void StopTweens();

    Engine::Ref<Korvane::UIBase> _ui;
    bool _isProceeding = false;
    std::optional<bool> _pendingIsOpen;
    std::optional<bool> _isOpen;
    Engine::Ref<Engine::Tween> _fade;
    Engine::Ref<Engine::Tween> _move;
};

/// A button that tells a press held for `holdDuration` from a shorter one.
class ButtonHoldInteract : public Engine::Component,
                           public Engine::IPointerDownHandler,
                           public Engine::IPointerUpHandler {
public:
    bool isLongPress = false;
    float holdDuration = 1.0f;

    void OnPointerDown(Engine::PointerEventData& eventData) override;
    void OnPointerUp(Engine::PointerEventData& eventData) override;
    virtual void OnHoldDown() {}
    virtual void OnHoldFail() {}
    virtual void OnHoldSuccess() {}
    void DelayLongPress();

protected:
    void Update() override;

private:
    Engine::Task<> ClearLongPress();

    bool _isPointerDown = false;
    float _plapsedTime = 0.0f;
};

/// Hold to level a skill up: the hold shrinks the button and fills an aura; a success shakes the skill's icon and
/// sends the level-up when the detail panel has blinked; a release before the end sends nothing.
class ButtonSkillUpgrade : public ButtonHoldInteract {
public:
    Engine::Ref<Engine::RectTransform> skillIconImg;
    Engine::Ref<Engine::ImageGraphic> iconAuraImg;
    Engine::Ref<Engine::RectTransform> upgradeBtnImg;
    Engine::Ref<Engine::CanvasGroup> holdTxt;
    Engine::Ref<Engine::CanvasGroup> skillDetailPanel;
    Engine::Ref<Korvane::UICharacterSkill> skillPopupController;
    float smallScaleFactor = 0.8f;

    void OnHoldDown() override;
    void OnHoldFail() override;
    void OnHoldSuccess() override;

private:
    void StopAndReset();

    double _nextReadyTime = 0.0;
};

/// The skill entry of the hold-to-upgrade popup: a skill entry whose extra labels and images are authored for the
/// popup's look; it refreshes as any skill entry does.
class UIChracterSkillPopupController : public Korvane::UICharacterSkill {
public:
    Engine::Ref<Engine::Text> currentBuffTitleTxt;
    Engine::Ref<Engine::Text> currentLevelTxt;
    Engine::Ref<Engine::Text> currentBuffTxt;
    Engine::Ref<Engine::Text> currentSkillPointTxt;
    Engine::Ref<Engine::Text> holdUpgradeTxt;
    Engine::Ref<Engine::SceneObject> upgradeBtn;
    Engine::Ref<Engine::ImageGraphic> logoBuffImg;
};

/// A line drawn between two UI elements, the left one first.
class UIDrawLine : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> object1;
    Engine::Ref<Engine::RectTransform> object2;

    void SetObjects(Engine::Ref<Engine::RectTransform> one, Engine::Ref<Engine::RectTransform> two);

protected:
    void Start() override;
    void Update() override;
};

/// Pointer hits on the image count only where its alpha reaches 0.1.
class ButtonMinimumThreshold : public Engine::Component {
protected:
    void Start() override;
};

/// Fits its rectangle to the part of the screen that notches and rounded corners leave free.
class MobileSafeArea : public Engine::Component {
protected:
    void Awake() override;
};

}  // namespace Dravel
