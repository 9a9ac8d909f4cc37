/*
 * Runs the registration form: two selectors that step through configured age ranges and genders,
 * and a button that sends the entered data to the auth service. Enabling the page wires the
 * buttons and selects the first option of each list. The step handlers change only the stored
 * indexes and their labels; Register reads those indexes and the input fields when it builds the
 * request. Success is reported through onRegisterSuccess, and failures are shown to the user.
 */
#include "client/ui/mmo/ui_register.h"

#include "client/ui/framework/input_field_wrapper.h"
#include "client/ui/framework/text_wrapper.h"
#include "client/ui/mmo/mmo_ui_results.h"
#include "engine/base/describe.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/button.h"
#include "game/instance/ui_text_keys.h"
#include "services/mmo/auth/auth_rest_client.h"
#include "services/mmo/instances/mmo_client_instance.h"

DESCRIBE_RECORD(Korvane::MMO::AgeRangeSetting, FIELDS(from, to));
DESCRIBE_RECORD(Korvane::MMO::GenderSetting, FIELDS(id, title));
DESCRIBE(Korvane::MMO::UIRegister, Korvane::UIBase,
         FIELDS(preloaderObject, inputUsername, inputEmail, inputPassword, inputConfirmPassword, textSelectedAgeRange,
                ageRangeFormat, ageRangeSettings, textSelectedGender, genderFormat, genderSettings, buttonPrevAgeRange,
                buttonNextAgeRange, buttonPrevGender, buttonNextGender, buttonRegister, onRegisterSuccess),
         METHODS(OnClickSelectPrevAgeRange, OnClickSelectNextAgeRange, OnClickSelectPrevGender, OnClickSelectNextGender,
                 OnClickRegister));

namespace Korvane::MMO {

namespace ui_register_cpp {

// Moves an index by one and wraps at both ends. With three options, 0 stepped back becomes 2 and 2
// stepped forward becomes 0. With an empty list, last is -1 and the result is 0 in both
// directions.
std::int32_t Stepped(std::int32_t index, std::int32_t step, std::size_t count)
{
    const auto last = static_cast<std::int32_t>(count) - 1;
    index += step;
    if (index < 0)
        return last < 0 ? 0 : last;
    return index > last ? 0 : index;
}

std::string TextOf(const Engine::Ref<InputFieldWrapper>& field)
{
    return field ? field->Text() : std::string();
}

}  // namespace ui_register_cpp

UIRegister::UIRegister()
{
    ageRangeFormat.defaultText = "AGE: {0}~{1}";
    genderFormat.defaultText = "GENDER: {0}";
}

void UIRegister::OnEnable()
{
    UIBase::OnEnable();
    MmoUI::SetBusy(preloaderObject, false);
    using Handler = void (UIRegister::*)();
    const std::pair<Engine::Ref<Engine::Button>&, Handler> buttons[] = {
        {buttonPrevAgeRange, &UIRegister::OnClickSelectPrevAgeRange},
        {buttonNextAgeRange, &UIRegister::OnClickSelectNextAgeRange},
        {buttonPrevGender, &UIRegister::OnClickSelectPrevGender},
        {buttonNextGender, &UIRegister::OnClickSelectNextGender},
        {buttonRegister, &UIRegister::OnClickRegister},
    };
    for (const auto& [button, handler] : buttons) {
        if (!button)
            continue;
        // Removing first keeps repeated enables from stacking handlers, which would make one click
        // step twice or send two registrations.
        button->onClick.RemoveListener(*this, handler);
        button->onClick.AddListener(*this, handler);
    }
    // Each enable goes back to the first options, while the text typed into the input fields is
    // left alone.
    SelectAgeRange(0);
    SelectGender(0);
}

void UIRegister::SelectAgeRange(std::int32_t index)
{
    // The index is stored before the checks, so the choice counts even when no label is assigned.
    // It may therefore lie outside an empty list, which is why Register checks the range again.
    selectedAgeRangeIndex = index;
    if (!textSelectedAgeRange || index < 0 || static_cast<std::size_t>(index) >= ageRangeSettings.size())
        return;
    const AgeRangeSetting& range = ageRangeSettings[static_cast<std::size_t>(index)];
    textSelectedAgeRange->SetText(
        Engine::Strings::Format(ageRangeFormat.Text(), static_cast<int>(range.from), static_cast<int>(range.to)));
}

void UIRegister::SelectGender(std::int32_t index)
{
    selectedGenderIndex = index;
    if (!textSelectedGender || index < 0 || static_cast<std::size_t>(index) >= genderSettings.size())
        return;
    textSelectedGender->SetText(
        Engine::Strings::Format(genderFormat.Text(), genderSettings[static_cast<std::size_t>(index)].title.Text()));
}

void UIRegister::OnClickSelectPrevAgeRange()
{
    SelectAgeRange(ui_register_cpp::Stepped(selectedAgeRangeIndex, -1, ageRangeSettings.size()));
}

void UIRegister::OnClickSelectNextAgeRange()
{
    SelectAgeRange(ui_register_cpp::Stepped(selectedAgeRangeIndex, 1, ageRangeSettings.size()));
}

void UIRegister::OnClickSelectPrevGender()
{
    SelectGender(ui_register_cpp::Stepped(selectedGenderIndex, -1, genderSettings.size()));
}

void UIRegister::OnClickSelectNextGender()
{
    SelectGender(ui_register_cpp::Stepped(selectedGenderIndex, 1, genderSettings.size()));
}

void UIRegister::OnClickRegister()
{
    // The comparison is made only if the form has a confirmation field. A missing password field
    // counts as empty text, so any text in the confirmation then stops the registration.
    if (inputConfirmPassword &&
        ui_register_cpp::TextOf(inputPassword) != ui_register_cpp::TextOf(inputConfirmPassword)) {
        MmoUI::ShowError(MmoUI::Text(UITextKeys::UI_ERROR_INVALID_CONFIRM_PASSWORD));
        return;
    }
    Register().Forget();
}

Engine::Task<> UIRegister::Register()
{
    const Engine::Ref<MMOClientInstance> client = MMOClientInstance::Singleton();
    if (!client) {
        Engine::Log::Error("Korvane.MMO.UIRegister", "There is no online client to register with");
        co_return;
    }
    // Set only after the client check, so the early return above cannot leave the preloader
    // showing.
    MmoUI::SetBusy(preloaderObject, true);
    AuthRestClient::RegisterDto data;
    if (inputUsername)
        data.username = inputUsername->Text();
    if (inputEmail)
        data.email = inputEmail->Text();
    if (inputPassword)
        data.password = inputPassword->Text();
    // An empty list sends the zero range and no gender: the service then answers what it misses.
    if (selectedAgeRangeIndex >= 0 && static_cast<std::size_t>(selectedAgeRangeIndex) < ageRangeSettings.size()) {
        data.ageFrom = ageRangeSettings[static_cast<std::size_t>(selectedAgeRangeIndex)].from;
        data.ageTo = ageRangeSettings[static_cast<std::size_t>(selectedAgeRangeIndex)].to;
    }
    if (selectedGenderIndex >= 0 && static_cast<std::size_t>(selectedGenderIndex) < genderSettings.size())
        data.genderId = genderSettings[static_cast<std::size_t>(selectedGenderIndex)].id;
    const AuthRestClient::Result<> result = co_await client->AuthRestClient()->Register(std::move(data));
    // The page may have been destroyed during the request, so neither the preloader nor the event
    // may be touched before this check.
    if (!IsAlive())
        co_return;
    // Cleared before the result is examined, so the preloader goes away after a failure as well as
    // after a success.
    MmoUI::SetBusy(preloaderObject, false);
    if (MmoUI::ShowUnhandled(result))
        co_return;
    onRegisterSuccess.Invoke();
}

}  // namespace Korvane::MMO
