#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"

#include <vector>

namespace Engine {
class CanvasGroup;
class ImageGraphic;
class RichText;
class ScrollRect;
class Toggle;
class Transform;
class Tween;
}  // namespace Engine

namespace Korvane {
class SetUpTween;
}

namespace Dravel {

/// A tab bar whose highlight (each tab's graphic) slides from the old tab to the new one; an optional marker per
/// tab fades with the choice.
class GameMenuMove : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Toggle>> ObjToggles;
    /// One marker per tab, or none.
    std::vector<Engine::Ref<Korvane::SetUpTween>> tweenReds;
    int Index = 0;
    bool IsResetPos = true;
    bool isMove = true;

    void PressToggle(int index);
    void PressToggleTransform(Engine::Transform& trans);

protected:
    void Start() override;
};

/// A title label that slides in from NumRange to the right and fades in whenever it is shown.
class GameMoveTextTitle : public Engine::Component {
public:
    float NumRange = 200.0f;

    void SetStart();
    void SetEnd();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void KillTweens();

    float _posXStart = 0.0f;
    bool _isSetPosXStart = false;
    Engine::Ref<Engine::ImageGraphic> _imageComp;
    std::vector<Engine::Ref<Engine::Tween>> _tweeners;
};

/// Reveals a rich text character by character, each fading in, after a delay; starts again on every enable.
class TextAnimate : public Engine::Component {
public:
    Engine::Ref<Engine::RichText> txtRead;
    /// Characters revealed per second.
    float speedText = 10.0f;
    /// Alpha (0..255) a character gains per character interval.
    float speedRunText = 255.0f;
    float numDelay = 0.0f;
    bool isCanPlay = true;

    void vUpdateAnimText();
    void vSetDisableText();
    void vResetTxt();
    bool IsComplete() const { return _isCompleteText; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    /// Whether character `index` of the laid-out text draws anything.
    bool IsVisible(int index);
    int Length();

    std::vector<float> _alphaChar;
    float _countText = 0.0f;
    float _numDelayUse = 0.0f;
    bool _isCompleteText = false;
};

/// Fades its canvas group in whenever it is shown.
class FadeInCanvasGroup : public Engine::Component {
public:
    float FadeDuaration = 0.3f;
    Engine::Ease Ease = Engine::Ease::InBack;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::CanvasGroup> _canvasGroup;
    Engine::Ref<Engine::Tween> _tweener;
};

/// Opens its scroll views at their start.
class GameControllScrollview : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::ScrollRect>> ObjScrollRect;

protected:
    void Start() override;
};

}  // namespace Dravel
