#pragma once

#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "game/instance/language.h"

#include <glm/vec4.hpp>

#include <vector>

namespace Engine {
class ImageGraphic;
class Slider;
class Transform;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// Raises edge events when a slider reaches or leaves its ends (once per arrival, however often the end is set
/// again), and moves the slider while its increase or decrease button is held (increase wins).
class ChangeSliderValueEvents : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;
    Engine::AuthoredEvent<> onEnterMin;
    Engine::AuthoredEvent<> onExitMin;
    Engine::AuthoredEvent<> onEnterMax;
    Engine::AuthoredEvent<> onExitMax;
    /// Value change per second while a button is held.
    float stepPerFrame = 0.1f;

    void OnValueChanged(float value);
    void OnIncreaseButtonDown() { _isBtnIncrease = true; }
    void OnIncreaseButtonUp() { _isBtnIncrease = false; }
    void OnDecreaseButtonDown() { _isBtnDecrease = true; }
    void OnDecreaseButtonUp() { _isBtnDecrease = false; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool _isBtnIncrease = false;
    bool _isBtnDecrease = false;
    bool _isReachedMin = false;
    bool _isReachedMax = false;
};

/// Scales a transform's chosen axes to a slider's value as it changes (not to the starting value).
class SetScaleBySlider : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<Engine::Transform> targetTransform;
    bool changeScaleX = false;
    bool changeScaleY = false;
    bool changeScaleZ = false;

    void OnValueChange(float value);

protected:
    void Start() override;
    void OnDestroy() override;
};

/// Tints the crosshair images late in every frame: hitColor while the controller's selected entity takes damage.
class SetCrosshairColorWhileHitDamageable : public Engine::Component {
public:
    glm::vec4 notHitColor{0, 1, 0, 1};
    glm::vec4 hitColor{1, 0, 0, 1};
    std::vector<Engine::Ref<Engine::ImageGraphic>> crosshairImages;

protected:
    void LateUpdate() override;
};

/// Cycles a text through localized texts, each for its own duration; re-enabling starts again at the first.
class TextChangingLoop : public Engine::Component {
public:
    struct Setting {
        LanguageTextSetting text;
        float showDuration = 0;
    };

    Engine::Ref<TextWrapper> uiText;
    std::vector<Setting> settings;
    int currentIndex = -1;

protected:
    void OnEnable() override;
    void Update() override;

private:
    double _lastShowTime = 0;
};

}  // namespace Korvane
