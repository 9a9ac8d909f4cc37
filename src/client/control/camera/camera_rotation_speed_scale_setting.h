#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"

#include <string>
#include <string_view>

namespace Engine {
class Button;
class Slider;
}  // namespace Engine

namespace Korvane {

class TextWrapper;

/// An options-screen slider for one camera rotation speed scale, stored as a float preference under its key.
/// The static reader is where gameplay reads the scales: the first read of a key loads it, later reads use the
/// value cached for the run (also when they pass another default).
class CameraRotationSpeedScaleSetting : public Engine::Component {
public:
    Engine::Ref<Engine::Slider> slider;
    Engine::Ref<TextWrapper> textScaleValue;  ///< Optional.
    std::string valueFormat = "{0}%";
    float valueTextMultiplicator = 100.0f;
    float minValue = 0.01f;
    float maxValue = 4.0f;
    float defaultValue = 1.0f;
    float valueChangeStepOnClick = 0.01f;
    Engine::Ref<Engine::Button> buttonIncrease;  ///< Optional.
    Engine::Ref<Engine::Button> buttonDecrease;  ///< Optional.
    std::string cameraRotationSpeedScaleSaveKey = "3RD_PERSON_CAMERA_SCALE";

    /// An empty key gives the default.
    static float GetCameraRotationSpeedScaleByKey(std::string_view key, float defaultValue);

    float CameraRotationSpeedScale() const;
    /// Ignored for an empty key; otherwise cached and stored.
    void SetCameraRotationSpeedScale(float value);

    void OnValueChanged(float value);
    void OnClickIncrease();
    void OnClickDecrease();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowValue(float value);
};

}  // namespace Korvane
