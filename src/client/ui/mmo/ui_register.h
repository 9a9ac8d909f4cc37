#pragma once

#include "client/ui/framework/ui_base.h"
#include "engine/base/authored_event.h"
#include "engine/base/ref.h"
#include "engine/base/task.h"
#include "game/instance/language.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class Button;
class SceneObject;
}  // namespace Engine

namespace Korvane {
class InputFieldWrapper;
class TextWrapper;
}  // namespace Korvane

namespace Korvane::MMO {

/// One selectable age range, shown and sent as authored.
struct AgeRangeSetting {
    std::uint8_t from = 0;
    std::uint8_t to = 0;
};

/// One selectable gender: `id` is sent, `title` shown.
struct GenderSetting {
    std::string id;
    LanguageTextSetting title;
};

/// The registration panel. It checks only that the password was confirmed; the service judges everything else.
/// A registration signs nobody in: `onRegisterSuccess` sends the player back to the login panel. Every opening
/// starts at the first age range and gender.
class UIRegister : public UIBase {
public:
    Engine::Ref<Engine::SceneObject> preloaderObject;
    Engine::Ref<InputFieldWrapper> inputUsername;
    Engine::Ref<InputFieldWrapper> inputEmail;
    Engine::Ref<InputFieldWrapper> inputPassword;
    Engine::Ref<InputFieldWrapper> inputConfirmPassword;
    Engine::Ref<TextWrapper> textSelectedAgeRange;
    LanguageTextSetting ageRangeFormat;
    std::vector<AgeRangeSetting> ageRangeSettings;
    std::int32_t selectedAgeRangeIndex = 0;
    Engine::Ref<TextWrapper> textSelectedGender;
    LanguageTextSetting genderFormat;
    std::vector<GenderSetting> genderSettings;
    std::int32_t selectedGenderIndex = 0;
    Engine::Ref<Engine::Button> buttonPrevAgeRange;
    Engine::Ref<Engine::Button> buttonNextAgeRange;
    Engine::Ref<Engine::Button> buttonPrevGender;
    Engine::Ref<Engine::Button> buttonNextGender;
    Engine::Ref<Engine::Button> buttonRegister;
    Engine::AuthoredEvent<> onRegisterSuccess;

    UIRegister();

    void SelectAgeRange(std::int32_t index);
    void SelectGender(std::int32_t index);
    void OnClickSelectPrevAgeRange();
    void OnClickSelectNextAgeRange();
    void OnClickSelectPrevGender();
    void OnClickSelectNextGender();
    void OnClickRegister();

protected:
    void OnEnable() override;

private:
    Engine::Task<> Register();
};

}  // namespace Korvane::MMO
